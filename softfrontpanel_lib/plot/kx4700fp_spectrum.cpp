#include "plot/kx4700fp_spectrum.h"

#include <kiss_fft.h>

#include <QtMath>

#include <cmath>
#include <numeric>
#include <type_traits>
#include <vector>

namespace {

struct kissConfigFree {
    void operator()(kiss_fft_cfg config) const { kiss_fft_free(config); }
};
using kissConfig = std::unique_ptr<std::remove_pointer_t<kiss_fft_cfg>, kissConfigFree>;

QVector<double> hannWeights(int count)
{
    // The periodic form: a sine centred on a bin then leaks into its two neighbours only.
    QVector<double> weights(count);
    for (int i = 0; i < count; ++i)
        weights[i] = 0.5 * (1.0 - std::cos(2.0 * M_PI * i / count));
    return weights;
}

double toDb(double amplitude)
{
    static const double floorAmplitude = std::pow(10.0, kx4700fp_spectrum::floorDb / 20.0);
    return 20.0 * std::log10(std::max(amplitude, floorAmplitude));
}

} // namespace

struct kx4700fp_spectrum::tables {
    int valueCount;
    int length;
    kissConfig config;
    QVector<double> hann; // built on first use
    // Past valueCount the input stays zero: the padding.
    std::vector<kiss_fft_cpx> input;
    std::vector<kiss_fft_cpx> output;

    explicit tables(int count)
        : valueCount(count), length(transformLength(count)), config(kiss_fft_alloc(length, 0, nullptr, nullptr)),
          input(length, kiss_fft_cpx{0, 0}), output(length)
    {
    }
};

kx4700fp_spectrum::kx4700fp_spectrum() = default;
kx4700fp_spectrum::~kx4700fp_spectrum() = default;
kx4700fp_spectrum::kx4700fp_spectrum(kx4700fp_spectrum &&) noexcept = default;
kx4700fp_spectrum &kx4700fp_spectrum::operator=(kx4700fp_spectrum &&) noexcept = default;

int kx4700fp_spectrum::transformLength(int valueCount)
{
    return valueCount > 0 ? kiss_fft_next_fast_size(valueCount) : 0;
}

kx4700fp_spectrum::tables &kx4700fp_spectrum::tablesFor(int valueCount) const
{
    if (!m_tables || m_tables->valueCount != valueCount)
        m_tables = std::make_unique<tables>(valueCount);
    if (m_window == window::hann && m_tables->hann.isEmpty())
        m_tables->hann = hannWeights(valueCount);
    return *m_tables;
}

void kx4700fp_spectrum::fillInput(const QVector<double> &values, tables &forCount) const
{
    const int count = values.size();
    // In double before the float transform: a small signal on a large offset keeps its digits.
    const double mean = m_meanRemoved ? std::accumulate(values.cbegin(), values.cend(), 0.0) / count : 0.0;
    for (int i = 0; i < count; ++i) {
        const double weight = m_window == window::hann ? forCount.hann[i] : 1.0;
        forCount.input[i] = kiss_fft_cpx{static_cast<kiss_fft_scalar>((values[i] - mean) * weight), 0};
    }
}

QVector<double> kx4700fp_spectrum::magnitudeDb(const QVector<double> &values) const
{
    const int count = values.size();
    if (count == 0)
        return {};
    tables &forCount = tablesFor(count);
    fillInput(values, forCount);
    kiss_fft(forCount.config.get(), forCount.input.data(), forCount.output.data());

    // The window's sum is its gain for a sine on a bin; the single-sided view folds the
    // negative frequencies onto the positive ones, except at 0 and at half the length.
    const double windowSum = m_window == window::hann ? count / 2.0 : count;
    const int length = forCount.length;
    QVector<double> result(length / 2 + 1);
    for (int bin = 0; bin < result.size(); ++bin) {
        const bool unfolded = bin == 0 || 2 * bin == length;
        const kiss_fft_cpx &value = forCount.output[bin];
        const double magnitude = std::sqrt(double(value.r) * value.r + double(value.i) * value.i);
        result[bin] = toDb(magnitude / windowSum * (unfolded ? 1.0 : 2.0));
    }
    return result;
}
