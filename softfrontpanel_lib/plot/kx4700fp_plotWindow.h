#ifndef KX4700FP_PLOTWINDOW_H
#define KX4700FP_PLOTWINDOW_H

#include "plot/kx4700fp_spectrum.h"
#include "plot/kx4700fp_spectrumAverage.h"
#include "plot/kx4700fp_toneAnalysis.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class kx4700fp_curvePlot;

// A window of its own showing a block of values: the values against their index (or time,
// with a sample rate), and their spectrum against bin (or frequency) with a digitizer's tone
// readout. It takes plain numbers and knows nothing of where they came from; the drawing
// library stays behind this header so that callers build the same with or without it.
// The spectrum is worked out once per change of the values or of its settings, never to paint.
class kx4700fp_plotWindow : public QWidget
{
    Q_OBJECT

public:
    enum class scale { dbCounts, dbFullScale, linear };

    explicit kx4700fp_plotWindow(QWidget *parent = nullptr);
    ~kx4700fp_plotWindow() override;

    // Value against index; replaces what is shown (the curve and the spectrum). The zoom is
    // kept unless "Follow data" is on or nothing is zoomed.
    void setValues(const QVector<double> &values);
    // Samples per second; 0 for none: then the axes are index and bin.
    void setSampleRate(double hertz);
    double sampleRate() const { return m_sampleRate; }
    // The range of the view the values come from; its half is the full-scale amplitude of dBFS.
    void setValueRange(double lowest, double highest);

    // False where the build has no plotting library.
    static bool isAvailable();
    // A user text saying why the plot is missing (empty where it is available).
    static QString unavailableReason();

    // What the two views draw: (index or seconds, value) and (bin or hertz, magnitude in the
    // chosen scale); empty where the plot is missing.
    QVector<QPointF> curveSamples() const;
    QVector<QPointF> spectrumSamples() const;
    // What the value plot's cursor reads at this index; empty off the curve.
    QString cursorText(double index) const;
    // What the spectrum's cursor reads at this bin; empty off the curve.
    QString spectrumCursorText(double bin) const;
    // The part of the values the value plot shows: from (first x, lowest value) to
    // (last x, highest value); empty where the plot is missing.
    QRectF shownValueRange() const;
    // The largest tone of the (averaged) spectrum and the text the window shows of it.
    kx4700fp_toneAnalysis::result toneReadout() const { return m_readout; }
    QString readoutText() const;
    // Where the spectrum's peak marker stands (hertz with a sample rate, else bins); NaN for none.
    double peakMarker() const;
    // The keyboard cursor's index on the value plot (the arrow keys move it).
    int keyboardCursor() const { return m_keyboardCursor; }

    // The spectrum's bins as CSV: bin, frequency in Hz (with a sample rate), magnitude.
    QByteArray spectrumCsv() const;
    bool saveSpectrumCsv(const QString &path, QString *error) const;
    // Both views as a picture: PNG or SVG by the name's suffix.
    bool saveImage(const QString &path, QString *error);
    void copyImage();

private:
    void buildPlots();
    void buildUnavailableNotice();
    void buildShortcuts();
    void buildPlotKeys();
    QWidget *buildSpectrumControls();
    QWidget *buildOutputRow();
    void spectrumSettingsChanged();
    void averagingChanged();
    void computeSpectrum(bool averageAnew);
    void showSpectrum(bool keepZoom);
    void showValues(bool keepZoom);
    void updateAxes();
    void moveKeyboardCursor(int step);
    void askSaveImage();
    void askExportSpectrum();
    double binStep() const;
    scale shownScale() const;
    double magnitudeIn(double amplitude) const { return magnitudeIn(amplitude, shownScale(), m_fullScale); }
    // With the scale read once: a spectrum converts many bins.
    static double magnitudeIn(double amplitude, scale shown, double fullScale);
    QString magnitudeUnit() const;

    QVector<double> m_values;
    double m_sampleRate = 0;
    double m_fullScale = 0;
    QVector<double> m_amplitudes; // of the averaged spectrum, in counts
    kx4700fp_toneAnalysis::result m_readout;
    int m_keyboardCursor = -1;

    QWidget *m_plots = nullptr;
    kx4700fp_curvePlot *m_valuePlot = nullptr;
    kx4700fp_curvePlot *m_spectrumPlot = nullptr;
    QComboBox *m_windowChoice = nullptr;
    QComboBox *m_scaleChoice = nullptr;
    QSpinBox *m_averageCount = nullptr;
    QCheckBox *m_removeMean = nullptr;
    QCheckBox *m_followData = nullptr;
    QLineEdit *m_readoutLine = nullptr;
    QLabel *m_cursorLabel = nullptr;
    kx4700fp_spectrum m_spectrum;
    kx4700fp_spectrumAverage m_average;
};

#endif
