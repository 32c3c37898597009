#ifndef KX4700FP_VALUESERIES_H
#define KX4700FP_VALUESERIES_H

#include <qwt_series_data.h>

#include <QVector>

// Values at evenly spaced x, a point's x being its index times a step (1, or the seconds or hertz
// between two samples), as both views draw them. The values are kept as handed over (shared,
// not copied into points), and the bounding rectangle is worked out once here with the values'
// extremes: Qwt's own point series would build a point per value and walk them all again.
class kx4700fp_valueSeries : public QwtSeriesData<QPointF>
{
public:
    kx4700fp_valueSeries(const QVector<double> &values, double xStep);

    size_t size() const override;
    QPointF sample(size_t index) const override;
    // From (first x, lowest value) to (last x, highest value); invalid (negative size) when empty.
    QRectF boundingRect() const override;

    const QVector<double> &values() const { return m_values; }
    double xStep() const { return m_xStep; }

private:
    QVector<double> m_values;
    double m_xStep;
    QRectF m_bounds;
};

#endif
