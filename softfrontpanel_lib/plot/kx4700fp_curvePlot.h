#ifndef KX4700FP_CURVEPLOT_H
#define KX4700FP_CURVEPLOT_H

#include "plot/kx4700fp_plotCursor.h"
#include "plot/kx4700fp_valueSeries.h"

#include <qwt_plot.h>

#include <QVector>

class QwtPlotCurve;
class QwtPlotMarker;

// One curve over an index-like x axis with the usual ways around it: drag a rectangle to zoom
// (right click steps back), drag with the middle button to pan, turn the wheel to zoom about
// the middle, and a cursor that reads the curve where the mouse is.
class kx4700fp_curvePlot : public QwtPlot
{
    Q_OBJECT

public:
    kx4700fp_curvePlot(const QString &xTitle, const QString &yTitle, kx4700fp_plotCursor::sampleText cursorText,
                       QWidget *parent = nullptr);

    // Replaces the curve by the values (kept shared, not copied) at x = index * xStep, drawn at
    // y = shownAs(value) (a map that does not decrease; none: the value itself), and shows
    // all of it, or, with keepZoom while the user has zoomed in (isZoomed), keeps showing the
    // part zoomed to (a right click then steps back to all of the new curve).
    void setValues(const QVector<double> &values, double xStep, const kx4700fp_valueSeries::valueMap &shownAs,
                   bool keepZoom);
    QVector<QPointF> samples() const;

    // The x axis in a unit of its own: samples stay in their base unit (seconds, hertz) and
    // the labels show x / perUnit ("ms": 0.001).
    void setXUnit(const QString &title, double perUnit);
    // Zooms about the middle of what is shown: a factor below 1 zooms in.
    void zoomBy(double factor);
    // A vertical line at x (the keyboard's cursor, the spectrum's peak); hidden for a NaN.
    void setMarker(double x);
    // Where the line is; NaN while it is hidden.
    double markerX() const;
    bool isZoomed() const;

    // Keeps the y axis from reaching further than this below the curve's highest point, so
    // that a few empty spectrum bins do not squeeze everything else into a line.
    void setDepthBelowPeak(double depth) { m_depthBelowPeak = depth; }

    // The axes' ranges as a rectangle from (lowest x, lowest y) to (highest x, highest y).
    QRectF shownRange() const;

    void setYTitle(const QString &title);
    kx4700fp_plotCursor *cursor() const { return m_cursor; }

private:
    void limitDepth();

    QwtPlotCurve *m_curve;
    QwtPlotMarker *m_marker;
    kx4700fp_plotCursor *m_cursor;
    double m_depthBelowPeak = 0;
    QString m_xTitle;
    double m_xPerUnit = 0;
};

#endif
