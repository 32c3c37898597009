#ifndef KX4700FP_CURVEDECIMATION_H
#define KX4700FP_CURVEDECIMATION_H

#include <QPolygonF>

// Thins a polyline that has many points per pixel column down to what a one-pixel line shows
// of it: per column the first point, the lowest, the highest and the last. Drawn without antialiasing, the result
// covers the same pixels as the whole polyline, at a cost that follows the window's width instead of the number of
// points.
class kx4700fp_curveDecimation
{
public:
    // points: in device pixels, ordered by x. The result lies on whole pixels, where drawing
    // without antialiasing puts the points anyway: a column's points then share one x.
    static QPolygonF columnExtremes(const QPolygonF &points);
};

#endif
