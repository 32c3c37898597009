#ifndef KX4700FP_SPECTRUMAVERAGE_H
#define KX4700FP_SPECTRUMAVERAGE_H

#include "plot/kx4700fp_spectrum.h"

#include <QVector>

#include <deque>

// The mean of the last N spectra, taken on power (the root of the mean square of each
// bin's amplitude), as a digitizer's averaging does: noise settles to its mean level and a
// steady tone stays as it is. A spectrum of another size or window starts it again.
class kx4700fp_spectrumAverage
{
public:
    void setCount(int count);
    int count() const { return m_count; }
    // How many spectra the mean holds now (up to count()).
    int held() const { return int(m_spectra.size()); }
    void reset();

    // Takes one spectrum's amplitudes and gives the mean over the last count() of them.
    QVector<double> add(const QVector<double> &amplitudes, kx4700fp_spectrum::window kind);
    // The mean over the spectra held now.
    QVector<double> mean() const;

private:
    void subtract(const QVector<double> &power);

    int m_count = 1;
    kx4700fp_spectrum::window m_window = kx4700fp_spectrum::window::rectangular;
    std::deque<QVector<double>> m_spectra; // powers, oldest first
    QVector<double> m_sum;                 // of the powers held
};

#endif
