#ifndef KX4700FP_DECIMATEDCURVE_H
#define KX4700FP_DECIMATEDCURVE_H

#include <qwt_plot_curve.h>

// A line curve of evenly spaced values (kx4700fp_valueSeries) that draws, where it has far more
// points than the canvas has pixel columns, only the visible ones thinned to their column
// extremes: the same pixels at a cost that stays well within a frame for 0x10000 points on
// software rendering. Other series are drawn as Qwt draws them.
class kx4700fp_decimatedCurve : public QwtPlotCurve
{
public:
    using QwtPlotCurve::QwtPlotCurve;

protected:
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap, const QRectF &canvasRect,
                   int from, int to) const override;

private:
    int firstRightOf(const QwtScaleMap &xMap, double pixel, int from, int to) const;
};

#endif
