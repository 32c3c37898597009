#include "plot/kx4700fp_curvePlot.h"

#include "plot/kx4700fp_decimatedCurve.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

#include <cmath>

namespace {

// Axis labels in a unit of their own, the ticks still placed on the base unit's values.
class unitScaleDraw : public QwtScaleDraw
{
public:
    explicit unitScaleDraw(double perUnit) : m_perUnit(perUnit) {}

    QwtText label(double value) const override { return QwtScaleDraw::label(value / m_perUnit); }

private:
    double m_perUnit;
};

} // namespace

kx4700fp_curvePlot::kx4700fp_curvePlot(const QString &xTitle, const QString &yTitle,
                                       kx4700fp_plotCursor::sampleText cursorText, QWidget *parent)
    : QwtPlot(parent), m_curve(new kx4700fp_decimatedCurve), m_marker(new QwtPlotMarker)
{
    canvas()->setObjectName(QStringLiteral("plotCanvas"));
    setCanvasBackground(palette().base());
    setAxisTitle(QwtPlot::xBottom, xTitle);
    // The x axis ends at the first and last index, not at the next round number past them.
    axisScaleEngine(QwtPlot::xBottom)->setAttribute(QwtScaleEngine::Floating, true);
    setAxisTitle(QwtPlot::yLeft, yTitle);

    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(palette().mid().color(), 0, Qt::DotLine);
    grid->attach(this);

    m_curve->setPen(palette().highlight().color(), 0);
    m_curve->attach(this);
    m_marker->setLineStyle(QwtPlotMarker::VLine);
    m_marker->setLinePen(palette().text().color(), 0, Qt::DashLine);
    m_marker->setVisible(false);
    m_marker->attach(this);

    m_cursor = new kx4700fp_plotCursor(canvas(), m_curve, std::move(cursorText));
    auto *panner = new QwtPlotPanner(canvas());
    panner->setMouseButton(Qt::MiddleButton);
    auto *magnifier = new QwtPlotMagnifier(canvas());
    // The right button already steps the zoom back.
    magnifier->setMouseButton(Qt::NoButton);
    // Turning the wheel away zooms in, as in most programs; the magnifier's own default is the reverse.
    magnifier->setWheelFactor(1.0 / magnifier->wheelFactor());
}

void kx4700fp_curvePlot::setValues(const QVector<double> &values, double xStep,
                                   const kx4700fp_valueSeries::valueMap &shownAs, bool keepZoom)
{
    const bool keep = keepZoom && isZoomed();
    const QRectF zoomed = shownRange();
    m_curve->setData(new kx4700fp_valueSeries(values, xStep, shownAs));
    // A line needs two points: a single value is shown as a dot of the curve's colour.
    const QColor colour = m_curve->pen().color();
    m_curve->setSymbol(values.size() == 1 ? new QwtSymbol(QwtSymbol::Ellipse, colour, colour, QSize(7, 7)) : nullptr);
    setAxisAutoScale(QwtPlot::xBottom);
    setAxisAutoScale(QwtPlot::yLeft);
    updateAxes();
    limitDepth();
    m_cursor->setZoomBase(false);
    if (keep)
        m_cursor->zoom(zoomed);
    replot();
}

// Zoomed in any way (a dragged rectangle, the wheel, a pan, the keys): the x axis no longer
// spans the whole curve, which is what it does after showing all of it.
bool kx4700fp_curvePlot::isZoomed() const
{
    if (m_curve->dataSize() < 2)
        return false;
    const QRectF bounds = m_curve->boundingRect();
    const QwtInterval x = axisInterval(QwtPlot::xBottom);
    const double tolerance = bounds.width() * 1e-9;
    return x.minValue() > bounds.left() + tolerance || x.maxValue() < bounds.right() - tolerance;
}

void kx4700fp_curvePlot::setXUnit(const QString &title, double perUnit)
{
    // Asked again with every block: a new title or scale draw lays the plot out anew.
    if (title == m_xTitle && perUnit == m_xPerUnit)
        return;
    m_xTitle = title;
    m_xPerUnit = perUnit;
    setAxisTitle(QwtPlot::xBottom, title);
    setAxisScaleDraw(QwtPlot::xBottom, new unitScaleDraw(perUnit));
}

void kx4700fp_curvePlot::zoomBy(double factor)
{
    const QwtInterval x = axisInterval(QwtPlot::xBottom);
    const QwtInterval y = axisInterval(QwtPlot::yLeft);
    const QPointF centre((x.minValue() + x.maxValue()) / 2, (y.minValue() + y.maxValue()) / 2);
    const QSizeF size(x.width() * factor, y.width() * factor);
    // Through the zoomer, so that a right click steps back from it like from a dragged zoom.
    m_cursor->zoom(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
}

double kx4700fp_curvePlot::markerX() const
{
    return m_marker->isVisible() ? m_marker->xValue() : std::nan("");
}

void kx4700fp_curvePlot::setMarker(double x)
{
    const bool shown = !std::isnan(x);
    if (shown == m_marker->isVisible() && (!shown || x == m_marker->xValue()))
        return;
    m_marker->setVisible(shown);
    if (shown)
        m_marker->setXValue(x);
    // A marker changes the canvas alone: the axes need not be worked out again.
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas()))
        plotCanvas->replot();
    else
        replot();
}

QVector<QPointF> kx4700fp_curvePlot::samples() const
{
    QVector<QPointF> result;
    result.reserve(static_cast<int>(m_curve->dataSize()));
    for (size_t i = 0; i < m_curve->dataSize(); ++i)
        result.append(m_curve->sample(i));
    return result;
}

QRectF kx4700fp_curvePlot::shownRange() const
{
    const QwtInterval x = axisInterval(QwtPlot::xBottom);
    const QwtInterval y = axisInterval(QwtPlot::yLeft);
    return QRectF(QPointF(x.minValue(), y.minValue()), QPointF(x.maxValue(), y.maxValue()));
}

void kx4700fp_curvePlot::setYTitle(const QString &title)
{
    if (axisTitle(QwtPlot::yLeft).text() != title)
        setAxisTitle(QwtPlot::yLeft, title);
}

void kx4700fp_curvePlot::limitDepth()
{
    if (m_depthBelowPeak <= 0 || m_curve->dataSize() == 0)
        return;
    const QRectF bounds = m_curve->boundingRect();
    // The bounding rectangle's top is its smallest y.
    const double lowest = bounds.top();
    const double peak = bounds.bottom();
    if (peak - lowest <= m_depthBelowPeak)
        return;
    setAxisScale(QwtPlot::yLeft, peak - m_depthBelowPeak, peak);
    updateAxes();
}
