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
    // Handed out shared: while the caller lets it go before the next block, no block
    // allocates (and faults in) a new quarter of a megabyte.
    QVector<double> amplitudes;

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

    // The values less their mean, weighted, as the transform's input: one plain loop per
    // case, as this is most of the spectrum's work besides the transform itself.
    void fillInput(const double *values, double mean)
    {
        const double *weight = weights.empty() ? nullptr : weights.data();
        if (real) {
            kiss_fft_scalar *input = realInput.data();
            for (int i = 0; i < valueCount; ++i)
                input[i] = static_cast<kiss_fft_scalar>(weight ? (values[i] - mean) * weight[i] : values[i] - mean);
        } else {
            kiss_fft_cpx *input = complexInput.data();
            for (int i = 0; i < valueCount; ++i)
                input[i] = {static_cast<kiss_fft_scalar>(weight ? (values[i] - mean) * weight[i] : values[i] - mean),
                            0};
        }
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
    forCount.fillInput(values.constData(), mean);
    forCount.transform();

    // The window's sum is its gain for a sine on a bin; the single-sided view folds the
    // negative frequencies onto the positive ones, except at 0 and at half the length.
    const int length = forCount.length;
    QVector<double> &result = forCount.amplitudes;
    result.resize(length / 2 + 1);
    // Through plain pointers: QVector's operator[] checks for sharing at every element.
    const double folded = 2.0 / forCount.weightSum;
    const kiss_fft_cpx *bins = forCount.output.data();
    double *out = result.data();
    const int binCount = result.size();
    for (int bin = 0; bin < binCount; ++bin)
        out[bin] = folded * std::sqrt(double(bins[bin].r) * bins[bin].r + double(bins[bin].i) * bins[bin].i);
    out[0] /= 2;
    if (length % 2 == 0)
        out[binCount - 1] /= 2;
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
