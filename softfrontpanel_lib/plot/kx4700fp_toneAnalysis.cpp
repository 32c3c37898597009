#include "plot/kx4700fp_toneAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct lobe {
    int first;
    int last; // inclusive
};

lobe lobeAround(int centre, int halfWidth, int binCount)
{
    return {std::max(centre - halfWidth, 0), std::min(centre + halfWidth, binCount - 1)};
}

// Where a harmonic of a tone at `frequency` bins lands in a single-sided spectrum.
double foldedFrequency(double frequency, int transformLength)
{
    double folded = std::fmod(frequency, double(transformLength));
    if (folded > transformLength / 2.0)
        folded = transformLength - folded;
    return folded;
}

class powerSpectrum
{
public:
    explicit powerSpectrum(const QVector<double> &amplitudes) : m_power(std::size_t(amplitudes.size()))
    {
        for (int bin = 0; bin < amplitudes.size(); ++bin)
            m_power[std::size_t(bin)] = amplitudes[bin] * amplitudes[bin];
    }

    int size() const { return int(m_power.size()); }
    double at(int bin) const { return m_power[std::size_t(bin)]; }

    double sum(lobe range) const
    {
        double total = 0;
        for (int bin = range.first; bin <= range.last; ++bin)
            total += at(bin);
        return total;
    }

    int largestIn(lobe range) const
    {
        int largest = range.first;
        for (int bin = range.first; bin <= range.last; ++bin) {
            if (at(bin) > at(largest))
                largest = bin;
        }
        return largest;
    }

    double centre(lobe range) const
    {
        double weighted = 0;
        const double total = sum(range);
        for (int bin = range.first; bin <= range.last; ++bin)
            weighted += bin * at(bin);
        return total > 0 ? weighted / total : range.first;
    }

    void claim(lobe range, std::vector<bool> &taken) const
    {
        for (int bin = range.first; bin <= range.last; ++bin)
            taken[std::size_t(bin)] = true;
    }

private:
    std::vector<double> m_power;
};

// The median of the mean of `count` exponential variables of mean 1: ln 2 for one, the
// gamma distribution's close approximation (Choi) for more.
double medianOfMean(int count)
{
    if (count <= 1)
        return std::log(2.0);
    const double k = count;
    return (k - 1.0 / 3.0 + 8.0 / (405.0 * k)) / k;
}

} // namespace

kx4700fp_toneAnalysis::result kx4700fp_toneAnalysis::analyse(const QVector<double> &amplitudes,
                                                             kx4700fp_spectrum::window kind, double noiseBandwidth,
                                                             int transformLength, int averaged)
{
    result found;
    const int halfWidth = kx4700fp_spectrum::lobeHalfWidth(kind);
    const powerSpectrum power(amplitudes);
    const int bins = power.size();
    // The DC lobe, the tone's and some noise besides.
    if (bins <= 2 * halfWidth + 4)
        return found;
    // The single-sided power of a bin is amplitude², twice a sine's mean power; the lobe's
    // sum counts the window's noise bandwidth that many times over.
    const double toPower = 1.0 / (2.0 * noiseBandwidth);

    std::vector<bool> taken(std::size_t(bins), false);
    const lobe dc = lobeAround(0, halfWidth, bins);
    power.claim(dc, taken);
    found.peakBin = power.largestIn({dc.last + 1, bins - 1});
    if (power.at(found.peakBin) <= 0)
        return found;
    const lobe tone = lobeAround(found.peakBin, halfWidth, bins);
    power.claim(tone, taken);
    const double tonePower = power.sum(tone) * toPower;
    found.frequency = power.centre(tone);
    found.amplitude = std::sqrt(2.0 * tonePower);

    double harmonicPower = 0;
    for (int harmonic = 2; harmonic < 2 + harmonicCount; ++harmonic) {
        const double at = foldedFrequency(harmonic * found.frequency, transformLength);
        const int expected = std::min(int(std::lround(at)), bins - 1);
        const lobe search = lobeAround(expected, 1, bins);
        const lobe around = lobeAround(power.largestIn(search), halfWidth, bins);
        // A harmonic folded onto the tone or onto DC is no harmonic of its own.
        bool overlaps = false;
        for (int bin = around.first; bin <= around.last; ++bin)
            overlaps = overlaps || taken[std::size_t(bin)];
        if (overlaps)
            continue;
        harmonicPower += power.sum(around) * toPower;
        power.claim(around, taken);
    }

    std::vector<double> noise;
    noise.reserve(std::size_t(bins));
    for (int bin = 0; bin < bins; ++bin) {
        if (!taken[std::size_t(bin)])
            noise.push_back(power.at(bin));
    }
    // The median, not the mean: a window's leakage reaches far past its main lobe and
    // would count as noise, while half the bins stay clean. A bin of Gaussian noise has
    // an exponential power (a gamma one, averaged), whose median is a known part of its mean.
    double noisePower = 0;
    if (!noise.empty()) {
        const auto middle = noise.begin() + std::ptrdiff_t(noise.size() / 2);
        std::nth_element(noise.begin(), middle, noise.end());
        noisePower = *middle / medianOfMean(averaged) * (bins - 1) * toPower;
    }
    const auto ratioDb = [](double numerator, double denominator) {
        return kx4700fp_spectrum::toDb(std::sqrt(numerator / denominator));
    };
    found.snrDb = noisePower > 0 ? ratioDb(tonePower, noisePower) : -kx4700fp_spectrum::floorDb;
    found.thdDb = ratioDb(harmonicPower, tonePower);
    found.valid = true;
    return found;
}
