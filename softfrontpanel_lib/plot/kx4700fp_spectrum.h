#ifndef KX4700FP_SPECTRUM_H
#define KX4700FP_SPECTRUM_H

#include <QVector>

#include <memory>

// The magnitude spectrum of a block of values, one value per frequency bin from 0 up to half
// the transform length. Plain computation, usable without any widget; one object serves one
// thread, as it keeps the transform's tables for the next block of the same count.
class kx4700fp_spectrum
{
public:
    enum class window { rectangular, hann };

    kx4700fp_spectrum();
    ~kx4700fp_spectrum();
    kx4700fp_spectrum(kx4700fp_spectrum &&) noexcept;
    kx4700fp_spectrum &operator=(kx4700fp_spectrum &&) noexcept;

    void setWindow(window kind) { m_window = kind; }
    window windowKind() const { return m_window; }
    void setMeanRemoved(bool removed) { m_meanRemoved = removed; }
    bool meanRemoved() const { return m_meanRemoved; }

    // Single-sided amplitude in dB (20·log10), corrected for the window's gain: a sine of
    // amplitude A centred on a bin reads 20·log10(A) there with either window. Bins without
    // energy read floorDb rather than minus infinity.
    QVector<double> magnitudeDb(const QVector<double> &values) const;

    // The length the values are transformed at: their count where it has only the factors
    // 2, 3 and 5, else the next such length, the values padded with zeros. A prime count would
    // otherwise cost a time that grows with its square.
    static int transformLength(int valueCount);

    static constexpr double floorDb = -300.0;

private:
    struct tables;
    tables &tablesFor(int valueCount) const;
    void fillInput(const QVector<double> &values, tables &forCount) const;

    window m_window = window::rectangular;
    bool m_meanRemoved = false;
    // Building the twiddle factors and the window costs about as much as the transform itself.
    mutable std::unique_ptr<tables> m_tables;
};

#endif
