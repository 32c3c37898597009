#include "plot/kx4700fp_spectrum.h"

#include <kiss_fft.h>
#include <kiss_fftr.h>

#include <QCoreApplication>
#include <QtMath>

#include <cmath>
#include <numeric>
#include <type_traits>
#include <vector>

namespace {

struct kissConfigFree {
    void operator()(void *config) const { kiss_fft_free(config); }
};
using complexConfig = std::unique_ptr<std::remove_pointer_t<kiss_fft_cfg>, kissConfigFree>;
using realConfig = std::unique_ptr<std::remove_pointer_t<kiss_fftr_cfg>, kissConfigFree>;

// Cosine-sum windows, a0 - a1 cos(x) + a2 cos(2x) - ...: the coefficients of each.
struct cosineSum {
    int terms;
    double a[5];
};

cosineSum coefficientsOf(kx4700fp_spectrum::window kind)
{
    switch (kind) {
    case kx4700fp_spectrum::window::hann:
        return {2, {0.5, 0.5}};
    case kx4700fp_spectrum::window::hamming:
        return {2, {0.54, 0.46}};
    case kx4700fp_spectrum::window::blackmanHarris:
        return {4, {0.35875, 0.48829, 0.14128, 0.01168}};
    case kx4700fp_spectrum::window::flatTop:
        return {5, {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368}};
    case kx4700fp_spectrum::window::rectangular:
        break;
    }
    return {1, {1.0}};
}

} // namespace

struct kx4700fp_spectrum::tables {
    int valueCount;
    int length;
    // Even lengths take the real transform (half the work); odd ones the complex one.
    realConfig real;
    complexConfig complex;
    bool weightsReady = false;
    window weightsFor = window::rectangular;
    std::vector<double> weights; // of the window weightsFor; empty for rectangular
    double weightSum = 0;
    double weightSquares = 0;
    // Past valueCount the input stays zero: the padding.
    std::vector<kiss_fft_scalar> realInput;
    std::vector<kiss_fft_cpx> complexInput;
    std::vector<kiss_fft_cpx> output;

    explicit tables(int count) : valueCount(count), length(transformLength(count)), output(std::size_t(length))
    {
        if (length % 2 == 0) {
            real.reset(kiss_fftr_alloc(length, 0, nullptr, nullptr));
            realInput.assign(std::size_t(length), 0);
        } else {
            complex.reset(kiss_fft_alloc(length, 0, nullptr, nullptr));
            complexInput.assign(std::size_t(length), kiss_fft_cpx{0, 0});
        }
    }

    void useWindow(window kind)
    {
        if (weightsReady && kind == weightsFor)
            return;
        weightsReady = true;
        weightsFor = kind;
        const QVector<double> all = kx4700fp_spectrum::weights(kind, valueCount);
        weights.assign(all.cbegin(), all.cend());
        weightSum = std::accumulate(weights.cbegin(), weights.cend(), 0.0);
        weightSquares = std::inner_product(weights.cbegin(), weights.cend(), weights.cbegin(), 0.0);
        if (kind == window::rectangular)
            weights.clear();
    }

    void setInput(int i, double value)
    {
        if (real)
            realInput[std::size_t(i)] = static_cast<kiss_fft_scalar>(value);
        else
            complexInput[std::size_t(i)] = kiss_fft_cpx{static_cast<kiss_fft_scalar>(value), 0};
    }

    void transform()
    {
        if (real)
            kiss_fftr(real.get(), realInput.data(), output.data());
        else
            kiss_fft(complex.get(), complexInput.data(), output.data());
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

QVector<double> kx4700fp_spectrum::weights(window kind, int count)
{
    // The periodic form: a sine centred on a bin then leaks into the lobe's bins only.
    const cosineSum sum = coefficientsOf(kind);
    QVector<double> result(count);
    for (int i = 0; i < count; ++i) {
        const double x = 2.0 * M_PI * i / count;
        double weight = 0;
        for (int term = 0; term < sum.terms; ++term)
            weight += (term % 2 ? -sum.a[term] : sum.a[term]) * std::cos(term * x);
        result[i] = weight;
    }
    return result;
}

kx4700fp_spectrum::windowFigures kx4700fp_spectrum::figures(window kind, int count)
{
    const QVector<double> all = weights(kind, count);
    double sum = 0;
    double squares = 0;
    for (const double weight : all) {
        sum += weight;
        squares += weight * weight;
    }
    return {sum / count, count * squares / (sum * sum)};
}

QString kx4700fp_spectrum::windowName(window kind)
{
    switch (kind) {
    case window::hann:
        return QCoreApplication::translate("kx4700fp_plotWindow", "Hann");
    case window::hamming:
        return QCoreApplication::translate("kx4700fp_plotWindow", "Hamming");
    case window::blackmanHarris:
        return QCoreApplication::translate("kx4700fp_plotWindow", "Blackman-Harris");
    case window::flatTop:
        return QCoreApplication::translate("kx4700fp_plotWindow", "Flat-top");
    case window::rectangular:
        break;
    }
    return QCoreApplication::translate("kx4700fp_plotWindow", "Rectangular");
}

int kx4700fp_spectrum::lobeHalfWidth(window kind)
{
    // The main lobe's half width is the number of cosine terms, in bins; one more takes
    // in what a tone between two bins spreads into its shoulders.
    return coefficientsOf(kind).terms + 1;
}

double kx4700fp_spectrum::toDb(double amplitude)
{
    static const double floorAmplitude = std::pow(10.0, floorDb / 20.0);
    return 20.0 * std::log10(std::max(amplitude, floorAmplitude));
}

kx4700fp_spectrum::tables &kx4700fp_spectrum::tablesFor(int valueCount) const
{
    if (!m_tables || m_tables->valueCount != valueCount)
        m_tables = std::make_unique<tables>(valueCount);
    m_tables->useWindow(m_window);
    return *m_tables;
}

QVector<double> kx4700fp_spectrum::amplitudes(const QVector<double> &values) const
{
    const int count = values.size();
    if (count == 0)
        return {};
    tables &forCount = tablesFor(count);
    // In double before the float transform: a small signal on a large offset keeps its digits.
    const double mean = m_meanRemoved ? std::accumulate(values.cbegin(), values.cend(), 0.0) / count : 0.0;
    if (forCount.weights.empty()) {
        for (int i = 0; i < count; ++i)
            forCount.setInput(i, values[i] - mean);
    } else {
        for (int i = 0; i < count; ++i)
            forCount.setInput(i, (values[i] - mean) * forCount.weights[std::size_t(i)]);
    }
    forCount.transform();

    // The window's sum is its gain for a sine on a bin; the single-sided view folds the
    // negative frequencies onto the positive ones, except at 0 and at half the length.
    const int length = forCount.length;
    QVector<double> result(length / 2 + 1);
    const double scale = 1.0 / forCount.weightSum;
    for (int bin = 0; bin < result.size(); ++bin) {
        const bool unfolded = bin == 0 || 2 * bin == length;
        const kiss_fft_cpx &value = forCount.output[std::size_t(bin)];
        const double magnitude = std::sqrt(double(value.r) * value.r + double(value.i) * value.i);
        result[bin] = magnitude * scale * (unfolded ? 1.0 : 2.0);
    }
    return result;
}

kx4700fp_spectrum::windowFigures kx4700fp_spectrum::lastFigures() const
{
    if (!m_tables || m_tables->weightSum == 0)
        return {1.0, 1.0};
    const tables &last = *m_tables;
    return {last.weightSum / last.valueCount, last.valueCount * last.weightSquares / (last.weightSum * last.weightSum)};
}

QVector<double> kx4700fp_spectrum::magnitudeDb(const QVector<double> &values) const
{
    QVector<double> result = amplitudes(values);
    for (double &value : result)
        value = toDb(value);
    return result;
}
