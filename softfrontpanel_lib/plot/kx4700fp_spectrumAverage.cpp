#include "plot/kx4700fp_spectrumAverage.h"

#include <algorithm>
#include <cmath>

void kx4700fp_spectrumAverage::setCount(int count)
{
    m_count = std::max(count, 1);
    while (int(m_spectra.size()) > m_count) {
        subtract(m_spectra.front());
        m_spectra.pop_front();
    }
}

void kx4700fp_spectrumAverage::reset()
{
    m_spectra.clear();
    m_sum.clear();
}

QVector<double> kx4700fp_spectrumAverage::add(const QVector<double> &amplitudes, kx4700fp_spectrum::window kind)
{
    if (kind != m_window || amplitudes.size() != m_sum.size()) {
        reset();
        m_window = kind;
        m_sum.fill(0.0, amplitudes.size());
    }
    // The oldest spectrum's storage is taken for the new one: no allocation per block.
    QVector<double> power;
    if (int(m_spectra.size()) == m_count) {
        power = std::move(m_spectra.front());
        m_spectra.pop_front();
        subtract(power);
    }
    power.resize(amplitudes.size());
    // Through plain pointers: QVector's operator[] checks for sharing at every element.
    const double *amplitude = amplitudes.constData();
    double *squared = power.data();
    double *sum = m_sum.data();
    for (int bin = 0; bin < power.size(); ++bin) {
        squared[bin] = amplitude[bin] * amplitude[bin];
        sum[bin] += squared[bin];
    }
    m_spectra.push_back(std::move(power));
    return mean();
}

QVector<double> kx4700fp_spectrumAverage::mean() const
{
    // A running sum drifts by rounding; no bin is let below zero by it.
    QVector<double> result(m_sum.size());
    const double held = std::max(double(m_spectra.size()), 1.0);
    const double *sum = m_sum.constData();
    double *out = result.data();
    for (int bin = 0; bin < result.size(); ++bin)
        out[bin] = std::sqrt(std::max(sum[bin], 0.0) / held);
    return result;
}

void kx4700fp_spectrumAverage::subtract(const QVector<double> &power)
{
    const double *leaving = power.constData();
    double *sum = m_sum.data();
    for (int bin = 0; bin < m_sum.size(); ++bin)
        sum[bin] -= leaving[bin];
}
