#ifndef KX4700FP_PLOTWINDOW_H
#define KX4700FP_PLOTWINDOW_H

#include "plot/kx4700fp_spectrum.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class kx4700fp_curvePlot;

// A window of its own showing a block of values: the values against their index, and their
// spectrum. It takes plain numbers and knows nothing of where they came from; the drawing
// library stays behind this header so that callers build the same with or without it.
class kx4700fp_plotWindow : public QWidget
{
    Q_OBJECT

public:
    explicit kx4700fp_plotWindow(QWidget *parent = nullptr);
    ~kx4700fp_plotWindow() override;

    // Value against index; replaces what is shown (the curve and the spectrum).
    void setValues(const QVector<double> &values);

    // False where the build has no plotting library.
    static bool isAvailable();
    // A user text saying why the plot is missing (empty where it is available).
    static QString unavailableReason();

    // What the two views draw: (index, value) and (bin, dB); empty where the plot is missing.
    QVector<QPointF> curveSamples() const;
    QVector<QPointF> spectrumSamples() const;
    // What the value plot's cursor reads at this x (index) position; empty off the curve.
    QString cursorText(double index) const;
    // The part of the values the value plot shows: from (first index, lowest value) to
    // (last index, highest value); empty where the plot is missing.
    QRectF shownValueRange() const;

private:
    void buildPlots();
    void buildUnavailableNotice();
    void updateSpectrum();

    QVector<double> m_values;
    kx4700fp_curvePlot *m_valuePlot = nullptr;
    kx4700fp_curvePlot *m_spectrumPlot = nullptr;
    QComboBox *m_windowChoice = nullptr;
    QCheckBox *m_removeMean = nullptr;
    kx4700fp_spectrum m_spectrum;
};

#endif
