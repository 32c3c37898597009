#ifndef KX4700FP_SPECTRUM_H
#define KX4700FP_SPECTRUM_H

#include <QString>
#include <QVector>

#include <memory>

// The amplitude spectrum of a block of values, one value per frequency bin from 0 up to half
// the transform length. Plain computation, usable without any widget; one object serves one
// thread, as it keeps the transform's tables for the next block of the same count.
class kx4700fp_spectrum
{
public:
    // Periodic windows. Flat-top is the five-term one whose passband is flat to a few
    // thousandths of a dB, so a sine between two bins reads its amplitude.
    enum class window { rectangular, hann, hamming, blackmanHarris, flatTop };
    static constexpr int windowCount = 5;

    // What a window does to a sine and to noise: its coherent gain (mean weight; a sine
    // on a bin reads that much of its amplitude before correction) and its equivalent
    // noise bandwidth in bins (N * sum of squares / square of the sum).
    struct windowFigures {
        double coherentGain;
        double noiseBandwidth;
    };

    kx4700fp_spectrum();
    ~kx4700fp_spectrum();
    kx4700fp_spectrum(kx4700fp_spectrum &&) noexcept;
    kx4700fp_spectrum &operator=(kx4700fp_spectrum &&) noexcept;

    void setWindow(window kind) { m_window = kind; }
    window windowKind() const { return m_window; }
    void setMeanRemoved(bool removed) { m_meanRemoved = removed; }
    bool meanRemoved() const { return m_meanRemoved; }

    // Single-sided amplitude in the values' own unit, corrected for the window's coherent
    // gain: a sine of amplitude A centred on a bin reads A there with every window.
    QVector<double> amplitudes(const QVector<double> &values) const;
    // The same in dB (20·log10); bins without energy read floorDb rather than minus infinity.
    QVector<double> magnitudeDb(const QVector<double> &values) const;

    // The figures of the window the last block was transformed with, from the weights kept
    // for it (no new ones worked out).
    windowFigures lastFigures() const;

    static double toDb(double amplitude);
    static QVector<double> weights(window kind, int count);
    static windowFigures figures(window kind, int count);
    // The name the window is offered under ("Blackman-Harris").
    static QString windowName(window kind);
    // Bins on either side of a tone's centre that its main lobe covers in this window.
    static int lobeHalfWidth(window kind);

    // The length the values are transformed at: their count where it has only the factors
    // 2, 3 and 5, else the next such length, the values padded with zeros. A prime count would
    // otherwise cost a time that grows with its square.
    static int transformLength(int valueCount);

    static constexpr double floorDb = -300.0;

private:
    struct tables;
    tables &tablesFor(int valueCount) const;

    window m_window = window::rectangular;
    bool m_meanRemoved = false;
    // Building the twiddle factors and the window costs about as much as the transform itself.
    mutable std::unique_ptr<tables> m_tables;
};

#endif
