#include "plot/kx4700fp_decimatedCurve.h"

#include "plot/kx4700fp_curveDecimation.h"
#include "plot/kx4700fp_valueSeries.h"

#include <qwt_clipper.h>
#include <qwt_scale_map.h>

#include <QPainter>

#include <algorithm>

namespace {

// Below this many points per column, thinning saves less than it costs.
constexpr double pointsPerColumnWorthThinning = 2.0;

} // namespace

int kx4700fp_decimatedCurve::firstRightOf(const QwtScaleMap &xMap, double pixel, int from, int to) const
{
    int low = from;
    int high = to + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (xMap.transform(sample(static_cast<size_t>(middle)).x()) <= pixel)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void kx4700fp_decimatedCurve::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                        const QRectF &canvasRect, int from, int to) const
{
    // One point either side of the canvas keeps the lines that enter and leave it.
    const int first = std::max(from, firstRightOf(xMap, canvasRect.left(), from, to) - 1);
    const int last = std::min(to, firstRightOf(xMap, canvasRect.right(), from, to));
    const bool thinningPays = last - first + 1 > pointsPerColumnWorthThinning * canvasRect.width();
    const auto *series = dynamic_cast<const kx4700fp_valueSeries *>(data());
    if (!thinningPays || painter->testRenderHint(QPainter::Antialiasing) || first > last || !series) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, first, last);
        return;
    }

    // The values straight from the series, mapped only where drawn: as sample() gives them, their
    // x is the index times the step and their y the value through the series' map.
    const double step = series->xStep();
    QPolygonF line = kx4700fp_curveDecimation::columnExtremes(
        series->values().constData(), first, last, [&xMap, step](int index) { return xMap.transform(index * step); },
        [&yMap, series](double value) { return yMap.transform(series->shown(value)); });
    if (testPaintAttribute(QwtPlotCurve::ClipPolygons)) {
        // Far off-canvas coordinates (a deep zoom into large values) are more than a painter should get.
        const qreal margin = std::max<qreal>(1.0, painter->pen().widthF());
        line = QwtClipper::clipPolygonF(canvasRect.adjusted(-margin, -margin, margin, margin), line);
    }
    // In one piece: Qwt's own drawing splits a line into pieces of seven points for the raster
    // engine, each a stroke of its own, which a thinned line (already clipped) does not need.
    painter->drawPolyline(line);
}
