#ifndef KX4700FP_FIFOFILL_H
#define KX4700FP_FIFOFILL_H

#include <QCoreApplication>
#include <QString>
#include <QVector>

// Test patterns for the FIFO buffer, as pure functions: the same parameters
// give the same elements on every run and every machine. Values are worked
// out exactly (the sine is rounded to the nearest integer, halves away from
// zero) and clipped to the range of the element view: signed or unsigned, of
// 16, 32 or 64 bits. The elements come back as the width's bit patterns.
class kx4700fp_fifoFill
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_fifoFill)
public:
    // Wide enough for every value of a 64-bit view, signed or unsigned, and for
    // a ramp's last element before it is clipped.
    using Number = __int128;

    enum Pattern { IndexRamp, Constant, Ramp, Sine, Square, Random };
    static constexpr int patternCount = 6;

    struct Parameters {
        Pattern pattern = IndexRamp;
        Number constant = 0;
        Number start = 0;
        Number step = 1;
        Number amplitude = 0x4000;
        Number offset = 0;
        int period = 64; // in elements
        quint64 seed = 1;
    };

    // Element i of the index ramp is i as the width's bit pattern, whatever the view
    // (a new buffer's 16-bit view). The ramp is start + i * step; the sine
    // offset + amplitude * sin(2 pi i / period), from the quarter wave so that its second
    // half is its first negated, exact for amplitudes of 64 bits;
    // the square offset + amplitude for the first half of each period, offset - amplitude
    // for the rest; the random elements are the low bits of a 64-bit Mersenne twister
    // seeded with the seed, one draw per element.
    static QVector<quint64> values(const Parameters &parameters, int widthBits, bool isSigned, int count);

    static QString patternName(Pattern pattern);

    // A parameter typed by the user: decimal or 0x hexadecimal, with an optional
    // sign, of at most 64 bits' magnitude.
    static bool parseNumber(const QString &text, Number *number);
    static QString numberText(Number number);
};

#endif
