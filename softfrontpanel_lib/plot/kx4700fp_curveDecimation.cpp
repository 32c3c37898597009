#include "plot/kx4700fp_curveDecimation.h"

#include <algorithm>
#include <cmath>

namespace {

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

// The last index from `from` on whose point rounds to the same pixel column. Rounding a
// non-decreasing map keeps it non-decreasing, so the column's indices are one run.
int lastInColumn(int from, int last, double column, const kx4700fp_curveDecimation::indexToPixel &xPixel)
{
    int low = from + 1;
    int high = last + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (roundedToPixel(xPixel(middle)) == column)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

} // namespace

QPolygonF kx4700fp_curveDecimation::columnExtremes(const double *values, int first, int last,
                                                   const indexToPixel &xPixel, const valueToPixel &yPixel)
{
    QPolygonF line;
    const auto onPixel = [&](double column, double value) { return QPointF(column, roundedToPixel(yPixel(value))); };
    for (int start = first; start <= last;) {
        const double column = roundedToPixel(xPixel(start));
        const int end = lastInColumn(start, last, column, xPixel);
        double smallest = values[start];
        double largest = values[start];
        for (int i = start + 1; i <= end; ++i) {
            smallest = std::min(smallest, values[i]);
            largest = std::max(largest, values[i]);
        }
        // The pixel map keeps or reverses the values' order (screen y grows downwards), so the
        // extreme values land on the extreme pixels, one way round or the other.
        const QPointF fromSmallest = onPixel(column, smallest);
        const QPointF fromLargest = onPixel(column, largest);
        const bool reversed = fromLargest.y() < fromSmallest.y();
        line << onPixel(column, values[start]) << (reversed ? fromLargest : fromSmallest)
             << (reversed ? fromSmallest : fromLargest) << onPixel(column, values[end]);
        start = end + 1;
    }
    return line;
}
