#ifndef KX4700FP_VALUESERIES_H
#define KX4700FP_VALUESERIES_H

#include <qwt_series_data.h>

#include <QVector>

#include <functional>

// Values at evenly spaced x, a point's x being its index times a step (1, or the seconds or hertz
// between two samples), as both views draw them. The values are kept as handed over (shared,
// not copied into points), and the bounding rectangle is worked out once here with the values'
// extremes: Qwt's own point series would build a point per value and walk them all again.
//
// A point's y is its value through the series' map (the spectrum's amplitudes in dB), worked out
// when a point is asked for. The map must not decrease, so the extremes of the values give the
// extremes of the curve: a thinned curve maps only the few points it draws.
class kx4700fp_valueSeries : public QwtSeriesData<QPointF>
{
public:
    using valueMap = std::function<double(double value)>;

    // An empty map shows the values as they are.
    kx4700fp_valueSeries(const QVector<double> &values, double xStep, valueMap shownAs = {});

    size_t size() const override;
    QPointF sample(size_t index) const override;
    // From (first x, lowest y) to (last x, highest y); invalid (negative size) when empty.
    QRectF boundingRect() const override;

    const QVector<double> &values() const { return m_values; }
    double xStep() const { return m_xStep; }
    // A value's y.
    double shown(double value) const { return m_shownAs ? m_shownAs(value) : value; }

private:
    QVector<double> m_values;
    double m_xStep;
    valueMap m_shownAs;
    QRectF m_bounds;
};

#endif
