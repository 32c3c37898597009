#include "plot/kx4700fp_curvePlot.h"

#include "plot/kx4700fp_decimatedCurve.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

kx4700fp_curvePlot::kx4700fp_curvePlot(const QString &xTitle, const QString &yTitle,
                                       kx4700fp_plotCursor::sampleText cursorText, QWidget *parent)
    : QwtPlot(parent), m_curve(new kx4700fp_decimatedCurve)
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

    m_cursor = new kx4700fp_plotCursor(canvas(), m_curve, std::move(cursorText));
    auto *panner = new QwtPlotPanner(canvas());
    panner->setMouseButton(Qt::MiddleButton);
    auto *magnifier = new QwtPlotMagnifier(canvas());
    // The right button already steps the zoom back.
    magnifier->setMouseButton(Qt::NoButton);
    // Turning the wheel away zooms in, as in most programs; the magnifier's own default is the reverse.
    magnifier->setWheelFactor(1.0 / magnifier->wheelFactor());
}

void kx4700fp_curvePlot::setSamples(const QVector<QPointF> &samples)
{
    m_curve->setSamples(samples);
    // A line needs two points: a single value is shown as a dot of the curve's colour.
    const QColor colour = m_curve->pen().color();
    m_curve->setSymbol(samples.size() == 1 ? new QwtSymbol(QwtSymbol::Ellipse, colour, colour, QSize(7, 7)) : nullptr);
    setAxisAutoScale(QwtPlot::xBottom);
    setAxisAutoScale(QwtPlot::yLeft);
    updateAxes();
    limitDepth();
    m_cursor->setZoomBase(false);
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

void kx4700fp_curvePlot::setXTitle(const QString &title)
{
    setAxisTitle(QwtPlot::xBottom, title);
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
