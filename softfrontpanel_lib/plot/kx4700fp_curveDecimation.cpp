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
// non-decreasing map keeps it non-decreasing, so the column's indices are one run. Evenly spaced
// points fill the columns nearly alike: the column before's count is tried first, and its
// neighbour; past them the search reaches out doubling while still in the column, then bisects.
int lastInColumn(int from, int last, double column, int expected,
                 const kx4700fp_curveDecimation::indexToPixel &xPixel)
{
    int inside = from;      // known to be in the column
    int outside = last + 1; // known to be past it
    const auto probe = [&](int index) {
        if (index <= inside || index >= outside)
            return false;
        const bool in = roundedToPixel(xPixel(index)) == column;
        (in ? inside : outside) = index;
        return in;
    };
    probe(from + expected - 1);
    probe(inside > from ? inside + 1 : outside - 1);
    for (int reach = 1; probe(inside + reach);)
        reach *= 2;
    while (outside - inside > 1)
        probe(inside + (outside - inside) / 2);
    return inside;
}

} // namespace

QPolygonF kx4700fp_curveDecimation::columnExtremes(const double *values, int first, int last,
                                                   const indexToPixel &xPixel, const valueToPixel &yPixel)
{
    QPolygonF line;
    const auto onPixel = [&](double column, double value) { return QPointF(column, roundedToPixel(yPixel(value))); };
    int expected = 1;
    for (int start = first; start <= last;) {
        const double column = roundedToPixel(xPixel(start));
        const int end = lastInColumn(start, last, column, expected, xPixel);
        expected = end - start + 1;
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
