#include "kx4700fp_spectrum.h"

#include <kiss_fft.h>

#include <QtMath>

#include <cmath>
#include <memory>
#include <numeric>
#include <type_traits>
#include <vector>

namespace {

struct kissConfigFree {
    void operator()(kiss_fft_cfg config) const { kiss_fft_free(config); }
};
using kissConfig = std::unique_ptr<std::remove_pointer_t<kiss_fft_cfg>, kissConfigFree>;

double hannWeight(int index, int count)
{
    // The periodic form: a sine centred on a bin then leaks into its two neighbours only.
    return 0.5 * (1.0 - std::cos(2.0 * M_PI * index / count));
}

double toDb(double amplitude)
{
    const double floorAmplitude = std::pow(10.0, kx4700fp_spectrum::floorDb / 20.0);
    return 20.0 * std::log10(std::max(amplitude, floorAmplitude));
}

} // namespace

int kx4700fp_spectrum::transformLength(int valueCount)
{
    return valueCount > 0 ? kiss_fft_next_fast_size(valueCount) : 0;
}

QVector<double> kx4700fp_spectrum::windowed(const QVector<double> &values) const
{
    const int count = values.size();
    const double mean = m_meanRemoved ? std::accumulate(values.cbegin(), values.cend(), 0.0) / count : 0.0;
    QVector<double> result(count);
    for (int i = 0; i < count; ++i) {
        const double weight = m_window == window::hann ? hannWeight(i, count) : 1.0;
        result[i] = (values[i] - mean) * weight;
    }
    return result;
}

QVector<double> kx4700fp_spectrum::magnitudeDb(const QVector<double> &values) const
{
    const int count = values.size();
    if (count == 0)
        return {};
    const int length = transformLength(count);
    const QVector<double> weighted = windowed(values);

    std::vector<kiss_fft_cpx> input(length, kiss_fft_cpx{0, 0});
    for (int i = 0; i < count; ++i)
        input[i].r = static_cast<kiss_fft_scalar>(weighted[i]);
    std::vector<kiss_fft_cpx> output(length);
    const kissConfig config(kiss_fft_alloc(length, 0, nullptr, nullptr));
    kiss_fft(config.get(), input.data(), output.data());

    // The window's sum is its gain for a sine on a bin; the single-sided view folds the
    // negative frequencies onto the positive ones, except at 0 and at half the length.
    const double windowSum = m_window == window::hann ? count / 2.0 : count;
    const int binCount = length / 2 + 1;
    QVector<double> result(binCount);
    for (int bin = 0; bin < binCount; ++bin) {
        const bool unfolded = bin == 0 || 2 * bin == length;
        const double magnitude = std::hypot(double(output[bin].r), double(output[bin].i));
        result[bin] = toDb(magnitude / windowSum * (unfolded ? 1.0 : 2.0));
    }
    return result;
}
