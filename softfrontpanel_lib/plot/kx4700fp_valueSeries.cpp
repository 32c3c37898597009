/*
 * Serves curve points to Qwt on demand: the constructor scans the raw values once for the bounds,
 * and each sample is then computed from its index alone.
 */
#include "plot/kx4700fp_valueSeries.h"

#include <algorithm>

kx4700fp_valueSeries::kx4700fp_valueSeries(const QVector<double> &values, double xStep, valueMap shownAs)
    : m_values(values), m_xStep(xStep), m_shownAs(std::move(shownAs))
{
    if (values.isEmpty()) {
        // What Qwt's own series give for no points: a rectangle of negative size.
        m_bounds = QRectF(1.0, 1.0, -2.0, -2.0);
        return;
    }
    double lowest = values.first();
    double highest = values.first();
    for (const double value : values) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Mapping only the two extremes is enough because the map never decreases. Five values at step
    // 0.5 end at x = 2.0.
    m_bounds = QRectF(QPointF(0.0, shown(lowest)), QPointF((values.size() - 1) * xStep, shown(highest)));
}

size_t kx4700fp_valueSeries::size() const
{
    return size_t(m_values.size());
}

QPointF kx4700fp_valueSeries::sample(size_t index) const
{
    const int at = int(index);
    return QPointF(at * m_xStep, shown(m_values[at]));
}

QRectF kx4700fp_valueSeries::boundingRect() const
{
    return m_bounds;
}
