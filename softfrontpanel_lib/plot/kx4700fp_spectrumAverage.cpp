#include "plot/kx4700fp_spectrumAverage.h"

#include <algorithm>
#include <cmath>

void kx4700fp_spectrumAverage::setCount(int count)
{
    m_count = std::max(count, 1);
    while (int(m_spectra.size()) > m_count) {
        const QVector<double> &oldest = m_spectra.front();
        for (int bin = 0; bin < m_sum.size(); ++bin)
            m_sum[bin] -= oldest[bin];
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
    QVector<double> power(amplitudes.size());
    for (int bin = 0; bin < power.size(); ++bin)
        power[bin] = amplitudes[bin] * amplitudes[bin];
    if (int(m_spectra.size()) == m_count) {
        const QVector<double> &oldest = m_spectra.front();
        for (int bin = 0; bin < m_sum.size(); ++bin)
            m_sum[bin] -= oldest[bin];
        m_spectra.pop_front();
    }
    for (int bin = 0; bin < m_sum.size(); ++bin)
        m_sum[bin] += power[bin];
    m_spectra.push_back(std::move(power));
    return mean();
}

QVector<double> kx4700fp_spectrumAverage::mean() const
{
    // A running sum drifts by rounding; no bin is let below zero by it.
    QVector<double> result(m_sum.size());
    const double held = std::max(double(m_spectra.size()), 1.0);
    for (int bin = 0; bin < result.size(); ++bin)
        result[bin] = std::sqrt(std::max(m_sum[bin], 0.0) / held);
    return result;
}
