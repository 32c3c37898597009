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

QPointF onPixel(const QPointF &point)
{
    return QPointF(std::round(point.x()), std::round(point.y()));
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
