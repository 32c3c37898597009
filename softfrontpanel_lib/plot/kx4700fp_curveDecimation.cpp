#include "plot/kx4700fp_curveDecimation.h"

#include <cmath>

namespace {

// The points of one pixel column seen so far. They share one x, so the lines between them are
// vertical and together cover the lowest to the highest; their order does not show.
struct column {
    QPointF first, lowest, highest, last;

    explicit column(const QPointF &point) : first(point), lowest(point), highest(point), last(point) {}

    void add(const QPointF &point)
    {
        last = point;
        if (point.y() < lowest.y())
            lowest = point;
        if (point.y() > highest.y())
            highest = point;
    }

    void appendTo(QPolygonF &line) const { line << first << lowest << highest << last; }
};

// std::round, halves away from zero, without a library call per coordinate: the
// fraction left by truncation is exact below 2^52, and above it every double is whole.
double roundedToPixel(double coordinate)
{
    if (!(std::fabs(coordinate) < 4503599627370496.0))
        return coordinate;
    const double truncated = double(qint64(coordinate));
    const double fraction = coordinate - truncated;
    return fraction >= 0.5 ? truncated + 1 : fraction <= -0.5 ? truncated - 1 : truncated;
}

QPointF onPixel(const QPointF &point)
{
    return QPointF(roundedToPixel(point.x()), roundedToPixel(point.y()));
}

} // namespace

QPolygonF kx4700fp_curveDecimation::columnExtremes(const QPolygonF &points)
{
    if (points.isEmpty())
        return points;
    QPolygonF line;
    column current(onPixel(points.first()));
    for (int i = 1; i < points.size(); ++i) {
        const QPointF point = onPixel(points[i]);
        if (point.x() == current.first.x()) {
            current.add(point);
            continue;
        }
        current.appendTo(line);
        current = column(point);
    }
    current.appendTo(line);
    return line;
}
