/*
 * Turns the mouse position into a readout of the nearest sample and sets which clicks undo a zoom:
 * trackerTextF gets a position in plot coordinates, textAt turns its x into an index, and the
 * function given at construction words the result.
 */
#include "plot/kx4700fp_plotCursor.h"

#include <qwt_plot_curve.h>

#include <QWidget>

#include <cmath>

kx4700fp_plotCursor::kx4700fp_plotCursor(QWidget *canvas, const QwtPlotCurve *curve, sampleText text)
    : QwtPlotZoomer(canvas), m_curve(curve), m_text(std::move(text))
{
    setTrackerMode(QwtPicker::AlwaysOn);
    // A right click steps back one zoom, with Ctrl all the way; the middle button is the panner's.
    setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    setMousePattern(QwtEventPattern::MouseSelect6, Qt::NoButton);
}

QString kx4700fp_plotCursor::textAt(const QPointF &position) const
{
    const int count = static_cast<int>(m_curve->dataSize());
    // With a step of 0.5 an x of 1.3 is 2.6 steps, so index 3 is read.
    const double nearest = std::round(position.x() / m_xStep);
    if (count == 0 || nearest < 0 || nearest >= count)
        return QString();
    const int index = static_cast<int>(nearest);
    return m_text(index, m_curve->sample(index).y());
}

QwtText kx4700fp_plotCursor::trackerTextF(const QPointF &position) const
{
    QwtText text(textAt(position));
    text.setBackgroundBrush(canvas()->palette().base());
    return text;
}
