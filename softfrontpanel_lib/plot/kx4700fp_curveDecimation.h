#ifndef KX4700FP_CURVEDECIMATION_H
#define KX4700FP_CURVEDECIMATION_H

#include <QPolygonF>

#include <functional>

// Thins a polyline that has many points per pixel column down to what a one-pixel line shows
// of it: per column the first point, the lowest, the highest and the last. Drawn without
// antialiasing, the result covers the same pixels as the whole polyline. It works on the values
// themselves: each column's index range is found by bisection on the pixel map and its extremes
// by a plain pass over the values, so only a few points per column are mapped to pixels and the
// cost beyond that pass follows the window's width instead of the number of points.
class kx4700fp_curveDecimation
{
public:
    // Where the point of an index is drawn across (non-decreasing in the index), and where a
    // value is drawn up or down (monotonic, either way round), in device pixels.
    using indexToPixel = std::function<double(int index)>;
    using valueToPixel = std::function<double(double value)>;

    // The points values[first] to values[last], ordered by x. The result lies on whole pixels,
    // where drawing without antialiasing puts the points anyway: a column's points then share one x.
    static QPolygonF columnExtremes(const double *values, int first, int last, const indexToPixel &xPixel,
                                    const valueToPixel &yPixel);
};

#endif
