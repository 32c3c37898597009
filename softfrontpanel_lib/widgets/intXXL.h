#ifndef INTXXL_H
#define INTXXL_H

#include <QtGlobal>

// An 80-bit two's-complement integer with value semantics: the digit control
// holds its values, limits and steps in it so that the full unsigned 64-bit range
// and the sign can both be represented and compared.
// words[0] is the least significant word; words[4] carries the sign.
class intXXL
{
public:
    static constexpr int wordCount = 5;
    static constexpr int bitCount = 80;
    static constexpr int textSize = 22;

    intXXL();
    // Implicit on purpose: limits and steps are written as plain 64-bit numbers.
    intXXL(qint64 v);
    // Takes an array by reference, so that intXXL(0) stays the number zero.
    explicit intXXL(const quint16 (&wordsMostSignificantFirst)[wordCount]);

    // The low 64 bits; the fifth word is dropped.
    qint64 toInt64() const;
    explicit operator qint64() const { return toInt64(); }

    quint16 word(int i) const { return words[i]; }
    bool isNegative() const { return (words[wordCount - 1] & 0x8000u) != 0; }

    // Wrap at 80 bits.
    intXXL operator+(const intXXL &other) const;
    intXXL operator-(const intXXL &other) const;
    intXXL operator&(const intXXL &other) const;
    intXXL operator|(const intXXL &other) const;
    intXXL operator~() const;
    // Bits shifted out are lost; n of 80 or more gives zero, a negative n changes nothing.
    intXXL operator<<(int n) const;
    // Signed, truncating toward zero; the quotient is taken to 64 bits and
    // sign-extended. A zero divisor gives zero.
    intXXL operator/(qint16 divisor) const;

    // Equality over the five words; ordering as signed 80-bit numbers.
    bool operator==(const intXXL &other) const;
    bool operator!=(const intXXL &other) const { return !(*this == other); }
    bool operator<(const intXXL &other) const;
    bool operator<=(const intXXL &other) const { return !(other < *this); }
    bool operator>(const intXXL &other) const { return other < *this; }
    bool operator>=(const intXXL &other) const { return !(*this < other); }

    // Mode 0: the five words most significant first as twenty lower-case hex
    // digits; any other mode gives "not supported". The text lives in this value
    // and is valid until the next call or until the value is changed or destroyed.
    const char *toString(int mode = 0);

    quint16 words[wordCount];

private:
    char m_text[textSize];
};

#endif
