#include "fcaccess/kx4700fp_fifoFill.h"

#include "fcaccess/kx4700fp_parsedNumber.h"
#include "kx4700.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <random>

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

Number sineElement(const kx4700fp_fifoFill::Parameters &parameters, int index)
{
    static const long double pi = 3.141592653589793238462643383279502884L;
    const int period = std::max(parameters.period, 1);
    // The phase restarts each period, so every period holds the same values.
    const long double phase = 2.0L * pi * (long double)(index % period) / (long double)period;
    const long double swing = std::round((long double)parameters.amplitude * std::sin(phase));
    return parameters.offset + Number(swing);
}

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
    for (int i = 0; i < elements.size(); ++i) {
        Number value = 0;
        switch (parameters.pattern) {
        case IndexRamp:
            value = i;
            break;
        case Constant:
            value = parameters.constant;
            break;
        case Ramp:
            value = parameters.start + Number(i) * parameters.step;
            break;
        case Sine:
            value = sineElement(parameters, i);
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
    if (!kx4700fp_parsedNumber::parse(bytes.constData(), bytes.constData() + bytes.size(), &parsed)
        || parsed.outOfRange)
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
