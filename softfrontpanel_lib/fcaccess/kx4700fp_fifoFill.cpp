#include "fcaccess/kx4700fp_fifoFill.h"

#include "fcaccess/kx4700fp_parsedNumber.h"
#include "kx4700.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

namespace {

using Number = kx4700fp_fifoFill::Number;

const char *const patternNames[kx4700fp_fifoFill::patternCount] = {
    QT_TRANSLATE_NOOP("kx4700fp_fifoFill", "Index ramp"), QT_TRANSLATE_NOOP("kx4700fp_fifoFill", "Constant"),
    QT_TRANSLATE_NOOP("kx4700fp_fifoFill", "Ramp"),       QT_TRANSLATE_NOOP("kx4700fp_fifoFill", "Sine"),
    QT_TRANSLATE_NOOP("kx4700fp_fifoFill", "Square"),     QT_TRANSLATE_NOOP("kx4700fp_fifoFill", "Random")};

struct viewRange {
    Number minimum;
    Number maximum;
};

viewRange rangeOf(int widthBits, bool isSigned)
{
    if (isSigned)
        return {-(Number(1) << (widthBits - 1)), (Number(1) << (widthBits - 1)) - 1};
    return {0, (Number(1) << widthBits) - 1};
}

quint64 clipped(Number value, const viewRange &range)
{
    // The bit pattern of the width: a negative value's low bits are its two's complement.
    return quint64(std::clamp(value, range.minimum, range.maximum));
}

// Exact halves round away from zero, as everywhere else: a/2 with a odd.
Number halfAwayFromZero(Number amplitude)
{
    return amplitude >= 0 ? (amplitude + 1) / 2 : -((1 - amplitude) / 2);
}

// Fixed point with 126 fraction bits in 128 (values below 4): sin's argument, its terms and
// its value keep about 120 bits, far more than a double's 53 or a long double's 64.
using fixed = unsigned __int128;
constexpr int fractionBits = 126;

struct wide {
    fixed high;
    fixed low;
};

// The full 256-bit product, from four 64-bit ones.
wide multiplyFull(fixed a, fixed b)
{
    const fixed mask = ~quint64(0);
    const fixed a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    const fixed low = a0 * b0;
    const fixed middle1 = a1 * b0;
    const fixed middle2 = a0 * b1;
    fixed high = a1 * b1 + (middle1 >> 64) + (middle2 >> 64);
    const fixed lowPart = low + (middle1 << 64);
    high += lowPart < low;
    const fixed lowTotal = lowPart + (middle2 << 64);
    high += lowTotal < lowPart;
    return {high, lowTotal};
}

fixed multiply(fixed a, fixed b)
{
    const wide product = multiplyFull(a, b);
    return (product.high << (128 - fractionBits)) | (product.low >> fractionBits);
}

// sin(theta) for 0 <= theta <= pi/2 by its Taylor series: the terms fall below the last bit
// after some twenty, each truncated by at most one unit of the last place.
fixed sine(fixed theta)
{
    const fixed square = multiply(theta, theta);
    fixed term = theta;
    fixed sum = theta;
    for (unsigned n = 3; term != 0; n += 2) {
        term = multiply(term, square) / (fixed(n - 1) * n);
        sum = n % 4 == 3 ? sum - term : sum + term;
    }
    return sum;
}

// sin(pi/2 * r / period) * amplitude for 0 <= r <= period, rounded to the nearest integer.
// sin takes a rational value at a rational multiple of pi only at 0, 1/2 and 1 (Niven);
// those are exact here, and every other product is irrational: rounded from about 120 bits,
// it is the exact rounding for every amplitude of 64 bits.
Number quarterWave(Number amplitude, int r, int period)
{
    if (r == 0)
        return 0;
    if (r == period)
        return amplitude;
    if (3 * qint64(r) == period)
        return halfAwayFromZero(amplitude);
    // pi / 2 with 126 fraction bits.
    constexpr fixed halfPi = (fixed(0x6487ED5110B4611AULL) << 64) | 0x62633145C06E0E68ULL;
    // halfPi * r / period without overflow: the quotient and the remainder apart.
    const fixed theta =
        halfPi / unsigned(period) * unsigned(r) + halfPi % unsigned(period) * unsigned(r) / unsigned(period);
    const bool negative = amplitude < 0;
    const fixed magnitude = negative ? fixed(-amplitude) : fixed(amplitude);
    const wide product = multiplyFull(magnitude, sine(theta));
    const fixed whole = (product.high << (128 - fractionBits)) | (product.low >> fractionBits);
    const fixed fraction = product.low & ((fixed(1) << fractionBits) - 1);
    const fixed rounded = whole + (fraction >= (fixed(1) << (fractionBits - 1)) ? 1 : 0);
    return negative ? -Number(rounded) : Number(rounded);
}

// The wave of one period from its first quarter: sin(2 pi k / period) is the quarter
// wave read forwards, backwards, negated forwards and negated backwards, so the
// second half is exactly the first half negated and the first half is symmetric.
class sineWave
{
public:
    sineWave(Number amplitude, int period) : m_amplitude(amplitude), m_period(period) {}

    Number at(int index)
    {
        const qint64 quarters = 4 * qint64(index % m_period);
        const int quadrant = int(quarters / m_period);
        const int r = int(quarters % m_period);
        const Number value = quarter(quadrant % 2 == 0 ? r : m_period - r);
        return quadrant < 2 ? value : -value;
    }

private:
    Number quarter(int r)
    {
        const auto known = m_quarter.find(r);
        if (known != m_quarter.end())
            return known->second;
        const Number value = quarterWave(m_amplitude, r, m_period);
        m_quarter.emplace(r, value);
        return value;
    }

    Number m_amplitude;
    int m_period;
    // Each value is worked out once: the quarter-wave is far cheaper than 0x10000 sines.
    std::unordered_map<int, Number> m_quarter;
};

Number squareElement(const kx4700fp_fifoFill::Parameters &parameters, int index)
{
    const int period = std::max(parameters.period, 1);
    const bool high = 2 * (index % period) < period;
    return high ? parameters.offset + parameters.amplitude : parameters.offset - parameters.amplitude;
}

} // namespace

QVector<quint64> kx4700fp_fifoFill::values(const Parameters &parameters, int widthBits, bool isSigned, int count)
{
    QVector<quint64> elements(std::max(count, 0));
    const viewRange range = rangeOf(widthBits, isSigned);
    const quint64 mask = kx4700::widthMask(widthBits);
    // The engine's output sequence is fixed by the C++ standard, unlike the
    // library's distributions, so a seed gives the same elements everywhere.
    std::mt19937_64 generator(parameters.seed);
    sineWave sine(parameters.amplitude, std::max(parameters.period, 1));
    for (int i = 0; i < elements.size(); ++i) {
        Number value = 0;
        switch (parameters.pattern) {
        case IndexRamp:
            // The buffer's own bit pattern, whatever the view: never clipped.
            elements[i] = quint64(i) & mask;
            continue;
        case Constant:
            value = parameters.constant;
            break;
        case Ramp:
            value = parameters.start + Number(i) * parameters.step;
            break;
        case Sine:
            value = parameters.offset + sine.at(i);
            break;
        case Square:
            value = squareElement(parameters, i);
            break;
        case Random:
            elements[i] = generator() & mask;
            continue;
        }
        elements[i] = clipped(value, range) & mask;
    }
    return elements;
}

QString kx4700fp_fifoFill::patternName(Pattern pattern)
{
    return tr(patternNames[pattern]);
}

bool kx4700fp_fifoFill::parseNumber(const QString &text, Number *number)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    kx4700fp_parsedNumber parsed;
    if (!kx4700fp_parsedNumber::parse(bytes.constData(), bytes.constData() + bytes.size(), &parsed) ||
        parsed.outOfRange)
        return false;
    *number = parsed.negative ? -Number(parsed.magnitude) : Number(parsed.magnitude);
    return true;
}

QString kx4700fp_fifoFill::numberText(Number number)
{
    const bool negative = number < 0;
    unsigned __int128 magnitude = negative ? -(unsigned __int128)(number) : (unsigned __int128)(number);
    QByteArray digits;
    do {
        digits.prepend(char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits.prepend('-');
    return QString::fromLatin1(digits);
}
