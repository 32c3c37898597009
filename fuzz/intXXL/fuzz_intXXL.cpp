// The digit control's 80-bit integer against unsigned __int128 arithmetic kept
// to 80 bits. Input: two 10-byte numbers, then operation bytes, each followed by
// the bytes its operand needs; every result becomes the next left operand.

#include "widgets/intXXL.h"
#include "kxfuzz_support.h"

#include <cstdio>
#include <cstring>

namespace {

using u128 = unsigned __int128;
using s128 = __int128;

const u128 mask80 = (u128(1) << 80) - 1;

// The 80-bit pattern read as a signed number.
s128 signedOf(u128 bits)
{
    // Higher bits are dropped first, so unmasked sums are accepted. With bit 79 set, 2^80 is
    // subtracted: eighty one-bits read as -1, and 2^79 as -2^79.
    bits &= mask80;
    return (bits >> 79) ? s128(bits) - (s128(1) << 80) : s128(bits);
}

u128 bitsOf(const intXXL &value)
{
    u128 bits = 0;
    // word(0) is the least significant word, so the loop runs down from the top one.
    for (int i = intXXL::wordCount - 1; i >= 0; --i)
        bits = (bits << 16) | value.word(i);
    return bits;
}

intXXL valueOf(u128 bits)
{
    quint16 words[intXXL::wordCount];
    // The constructor takes the most significant word first, the reverse of word()'s index: i = 0
    // puts the low 16 bits in the last slot.
    for (int i = 0; i < intXXL::wordCount; ++i)
        words[intXXL::wordCount - 1 - i] = quint16(bits >> (16 * i));
    return intXXL(words);
}

class reader
{
public:
    reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_position >= m_size; }
    // Past the end every read gives 0, so a cut-off input still yields complete operands.
    uint8_t byte() { return atEnd() ? 0 : m_data[m_position++]; }
    u128 number80()
    {
        // The first byte is the most significant: a lone 0x01 at the end of the input gives 2^72.
        u128 bits = 0;
        for (int i = 0; i < 10; ++i)
            bits = (bits << 8) | byte();
        return bits;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_position = 0;
};

void checkSame(const intXXL &value, u128 expected)
{
    // Callers pass raw 128-bit results; a carry into bit 80 or a borrow below zero is cut off
    // here.
    KXFUZZ_REQUIRE(bitsOf(value) == (expected & mask80));
}

void checkComparisons(const intXXL &a, const intXXL &b, u128 x, u128 y)
{
    // Order follows the signed reading, so the pattern 2^80 - 1 must compare below 0.
    const s128 sx = signedOf(x), sy = signedOf(y);
    KXFUZZ_REQUIRE((a == b) == (sx == sy));
    KXFUZZ_REQUIRE((a != b) == (sx != sy));
    KXFUZZ_REQUIRE((a < b) == (sx < sy));
    KXFUZZ_REQUIRE((a <= b) == (sx <= sy));
    KXFUZZ_REQUIRE((a > b) == (sx > sy));
    KXFUZZ_REQUIRE((a >= b) == (sx >= sy));
}

void checkConversions(intXXL value, u128 bits)
{
    // Only the low 64 bits count here, while isNegative() follows bit 79: 2^63 converts to a
    // negative qint64 yet is not negative itself.
    KXFUZZ_REQUIRE(value.toInt64() == qint64(quint64(bits)));
    KXFUZZ_REQUIRE(value.isNegative() == (signedOf(bits) < 0));
    char expected[intXXL::textSize];
    std::snprintf(expected, sizeof expected, "%04x%016llx", unsigned(quint16(bits >> 64)),
                  static_cast<unsigned long long>(quint64(bits)));
    KXFUZZ_REQUIRE(std::strcmp(value.toString(0), expected) == 0);
    KXFUZZ_REQUIRE(std::strcmp(value.toString(1), "not supported") == 0);
    // From a 64-bit number: the sign fills the fifth word.
    const qint64 low = value.toInt64();
    checkSame(intXXL(low), u128(s128(low)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reader in(data, size);
    u128 x = in.number80();
    intXXL a = valueOf(x);
    checkSame(a, x);
    checkSame(intXXL(), 0);
    // Each round reads at least one byte, so the loop ends. The last result gets only checkSame,
    // as the other checks run at the start of a round.
    while (!in.atEnd()) {
        const u128 y = in.number80();
        const intXXL b = valueOf(y);
        checkComparisons(a, b, x, y);
        checkConversions(a, x);
        const uint8_t operation = in.byte();
        u128 result = 0;
        intXXL value;
        switch (operation % 7) {
        case 0:
            value = a + b;
            result = x + y;
            break;
        case 1:
            value = a - b;
            result = x - y;
            break;
        case 2:
            value = a & b;
            result = x & y;
            break;
        case 3:
            value = a | b;
            result = x | y;
            break;
        case 4:
            value = ~a;
            result = ~x;
            break;
        case 5: {
            const int n = int(int8_t(in.byte()));
            value = a << n;
            // n lies in -128 to 127: a negative count must leave the value unchanged, and 80 or
            // more must clear it.
            result = n < 0 ? x : n >= 80 ? u128(0) : x << n;
            break;
        }
        default: {
            const qint16 divisor = qint16(quint16(in.byte()) << 8 | in.byte());
            value = a / divisor;
            // Truncating toward zero; the quotient's low 64 bits, sign-extended.
            const s128 quotient = divisor == 0 ? 0 : signedOf(x) / divisor;
            // A quotient of 2^63, from 2^63 / 1, is therefore expected as -2^63. A zero divisor is
            // expected to give 0.
            result = u128(s128(qint64(quint64(u128(quotient)))));
            break;
        }
        }
        checkSame(value, result);
        a = value;
        // Keeps x the exact 80-bit pattern of a for the next round; ~x, for one, also sets the 48
        // bits above.
        x = result & mask80;
    }
    return 0;
}
