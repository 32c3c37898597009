/*
 * Does 80-bit two's-complement arithmetic on five 16-bit words, least significant first. Addition
 * and subtraction pass a carry or borrow up the words, and division runs down them on magnitudes,
 * restoring the sign at the end. Operators return new values; only toString() writes to its
 * object, filling the text buffer it returns.
 */
#include "widgets/intXXL.h"

#include <cstdio>
#include <cstring>

namespace {

// |value| as the 80-bit unsigned magnitude (the most negative value stays
// 0x8000...0, which is exactly its magnitude read unsigned).
intXXL magnitude(const intXXL &value)
{
    return value.isNegative() ? intXXL() - value : value;
}

} // namespace

intXXL::intXXL() : words{0, 0, 0, 0, 0}, m_text{} {}

intXXL::intXXL(qint64 v) : m_text{}
{
    const quint64 bits = static_cast<quint64>(v);
    for (int i = 0; i < 4; ++i)
        words[i] = static_cast<quint16>(bits >> (16 * i));
    // Sign extension: -1 becomes five words of 0xFFFF, so it still compares below zero at 80 bits.
    words[4] = v < 0 ? 0xFFFFu : 0u;
}

intXXL::intXXL(const quint16 (&wordsMostSignificantFirst)[wordCount]) : m_text{}
{
    for (int i = 0; i < wordCount; ++i)
        words[i] = wordsMostSignificantFirst[wordCount - 1 - i];
}

qint64 intXXL::toInt64() const
{
    quint64 bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 16) | words[i];
    return static_cast<qint64>(bits);
}

intXXL intXXL::operator+(const intXXL &other) const
{
    intXXL sum;
    quint32 carry = 0;
    for (int i = 0; i < wordCount; ++i) {
        const quint32 s = quint32(words[i]) + quint32(other.words[i]) + carry;
        sum.words[i] = static_cast<quint16>(s);
        // The sum is at most 0xFFFF + 0xFFFF + 1 = 0x1FFFF, so the carry is 0 or 1; the one out of
        // the top word is dropped.
        carry = s >> 16;
    }
    return sum;
}

intXXL intXXL::operator-(const intXXL &other) const
{
    intXXL difference;
    quint32 borrow = 0;
    for (int i = 0; i < wordCount; ++i) {
        const quint32 d = quint32(words[i]) - quint32(other.words[i]) - borrow;
        difference.words[i] = static_cast<quint16>(d);
        // A negative difference wraps in 32 bits and sets bit 16: 0 - 1 gives 0xFFFFFFFF, so word
        // 0xFFFF and borrow 1.
        borrow = (d >> 16) & 1u;
    }
    return difference;
}

intXXL intXXL::operator&(const intXXL &other) const
{
    intXXL result;
    for (int i = 0; i < wordCount; ++i)
        result.words[i] = words[i] & other.words[i];
    return result;
}

intXXL intXXL::operator|(const intXXL &other) const
{
    intXXL result;
    for (int i = 0; i < wordCount; ++i)
        result.words[i] = words[i] | other.words[i];
    return result;
}

intXXL intXXL::operator~() const
{
    intXXL result;
    for (int i = 0; i < wordCount; ++i)
        result.words[i] = static_cast<quint16>(~words[i]);
    return result;
}

intXXL intXXL::operator<<(int n) const
{
    if (n <= 0)
        return *this;
    intXXL result;
    if (n >= bitCount)
        return result;
    const int wordShift = n / 16;
    const int bitShift = n % 16;
    // For n = 20 each word takes its lower neighbour shifted by 4, plus the top 4 bits of the word
    // below that; word 0 stays zero.
    for (int i = wordCount - 1; i >= wordShift; --i) {
        quint32 w = quint32(words[i - wordShift]) << bitShift;
        if (bitShift != 0 && i - wordShift - 1 >= 0)
            w |= quint32(words[i - wordShift - 1]) >> (16 - bitShift);
        result.words[i] = static_cast<quint16>(w);
    }
    return result;
}

intXXL intXXL::operator/(qint16 divisor) const
{
    if (divisor == 0)
        return intXXL();
    const intXXL dividend = magnitude(*this);
    // Widened before negating, so that -32768 gives 32768.
    const quint32 d = static_cast<quint32>(divisor < 0 ? -qint32(divisor) : qint32(divisor));
    intXXL quotient;
    quint32 remainder = 0;
    for (int i = wordCount - 1; i >= 0; --i) {
        // The remainder stays below d, at most 32768, so the shift fits 32 bits and each quotient
        // digit fits 16.
        const quint32 part = (remainder << 16) | dividend.words[i];
        quotient.words[i] = static_cast<quint16>(part / d);
        remainder = part % d;
    }
    const bool negative = isNegative() != (divisor < 0);
    if (negative)
        quotient = intXXL() - quotient;
    // A quotient of 2^63 or more changes sign here: 2^63 / 1 returns -2^63.
    return intXXL(quotient.toInt64());
}

bool intXXL::operator==(const intXXL &other) const
{
    return std::memcmp(words, other.words, sizeof words) == 0;
}

bool intXXL::operator<(const intXXL &other) const
{
    if (isNegative() != other.isNegative())
        return isNegative();
    // With equal signs, unsigned word order is also signed order: -2 ends in 0xFFFE, below the
    // 0xFFFF of -1.
    for (int i = wordCount - 1; i >= 0; --i) {
        if (words[i] != other.words[i])
            return words[i] < other.words[i];
    }
    return false;
}

const char *intXXL::toString(int mode)
{
    if (mode == 0)
        std::snprintf(m_text, sizeof m_text, "%04hx%04hx%04hx%04hx%04hx", words[4], words[3], words[2], words[1],
                      words[0]);
    else
        std::snprintf(m_text, sizeof m_text, "%s", "not supported");
    return m_text;
}
