#ifndef KX4700FP_PLOTCURSOR_H
#define KX4700FP_PLOTCURSOR_H

#include <qwt_plot_zoomer.h>

#include <functional>

class QwtPlotCurve;

// Zooms to a dragged rectangle (a right click steps back) and, wherever the mouse is over the
// canvas, reads the curve at the nearest index: the sample's x is its index times the x step
// (1, or the time or frequency between two samples), so the text shows
// the value stored there rather than the height of the mouse.
class kx4700fp_plotCursor : public QwtPlotZoomer
{
    Q_OBJECT

public:
    using sampleText = std::function<QString(int index, double value)>;

    kx4700fp_plotCursor(QWidget *canvas, const QwtPlotCurve *curve, sampleText text);

    // The text the cursor shows at a position in plot coordinates; empty off the curve.
    QString textAt(const QPointF &position) const;
    // The x distance between two samples (a sample's x is its index times this).
    void setXStep(double step) { m_xStep = step; }

protected:
    QwtText trackerTextF(const QPointF &position) const override;

private:
    const QwtPlotCurve *m_curve;
    sampleText m_text;
    double m_xStep = 1.0;
};

#endif
