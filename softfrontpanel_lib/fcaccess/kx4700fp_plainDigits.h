#ifndef KX4700FP_PLAINDIGITS_H
#define KX4700FP_PLAINDIGITS_H

#include <QtAlgorithms>
#include <QtEndian>
#include <QtGlobal>

// Every x86-64 processor has SSE2; elsewhere the 64-bit words serve alone.
#if defined(__SSE2__) && defined(__x86_64__)
#define KX4700FP_PLAINDIGITS_SSE2 1
#include <emmintrin.h>
#endif

// Runs of decimal or hexadecimal digits, read eight bytes at a time: the bytes of a
// 64-bit word are tested and combined side by side, where a digit at a time costs a
// dependent multiply and a branch each. With SSE2, sixteen bytes are tested and
// combined at once in its lanes. Nearly every byte of a buffer file's lines is a
// digit, so this is most of what reading one costs.
//
// Each takes the digits at `place`, reading nothing at or past `end`, and gives the
// place after them; null when there is no digit, more than 20 decimal or 16
// hexadecimal digits, or a value past 64 bits. What follows the digits is the caller's
// to check; what is refused here, the caller leaves to slower rules.
// Header only, so that a reader's loop has it inline.
struct kx4700fp_plainDigits {
    static const char *decimal(const char *place, const char *end, quint64 *value);
    static const char *hexadecimal(const char *place, const char *end, quint64 *value);

    // Decimal digits after an optional '-', which sets `negative`: the place of the
    // digits does not wait for the sign, and no branch is taken on it, which in a
    // file of signed values would be mispredicted on every other line. After a sign,
    // null for more than 19 digits, as no negative value of 64 bits has more.
    static const char *signedDecimal(const char *place, const char *end, quint64 *magnitude, bool *negative);

    // The same with 64-bit words alone, as processors without SSE2 read them.
    static const char *decimalByWords(const char *place, const char *end, quint64 *value);
    static const char *hexadecimalByWords(const char *place, const char *end, quint64 *value);

    // A byte's value as a hexadecimal digit, or -1.
    static int hexDigitValue(char c);

private:
    static constexpr quint64 ones = 0x0101010101010101;
    static constexpr quint64 highBits = ones * 0x80;

    static quint64 wordAt(const char *place) { return qFromLittleEndian<quint64>(place); }

    // The high bit of each byte of `sevenBits` (high bits clear) within [low, high]: both
    // sums stay inside their byte.
    static quint64 bytesWithin(quint64 sevenBits, unsigned low, unsigned high)
    {
        return (sevenBits + ones * (0x80 - low)) & ~(sevenBits + ones * (0x7F - high)) & highBits;
    }

    // How many bytes of the word (in the file's order) come before the first marked
    // one: 0 to 8.
    static int leadingRun(quint64 stops) { return int(qCountTrailingZeroBits(stops)) / 8; }

    // The high bit of each byte that is no decimal digit; `values` gets the digits'
    // values. A sum carries out of no digit's byte, so only into bytes past the run.
    static quint64 nonDecimalBytes(quint64 word, quint64 *values)
    {
        *values = word ^ ones * '0';
        return ((*values + ones * 0x76) | *values) & highBits;
    }

    static quint64 nonHexadecimalBytes(quint64 word, quint64 *letters)
    {
        const quint64 sevenBits = word & ~highBits;
        *letters = bytesWithin(sevenBits | ones * 0x20, 'a', 'f') & ~word;
        const quint64 digits = bytesWithin(sevenBits, '0', '9') & ~word;
        return ~(digits | *letters) & highBits;
    }

    // Eight digit values, one a byte, the first the most significant: pairs, then
    // fours, then all eight combined by three multiplications.
    static quint64 eightDecimalDigits(quint64 digits)
    {
        digits = digits * 10 + (digits >> 8);
        return ((digits & 0x000000FF000000FF) * (100 + (quint64(1000000) << 32)) +
                ((digits >> 16) & 0x000000FF000000FF) * (1 + (quint64(10000) << 32))) >>
               32;
    }

    // Each step adds a copy shifted onto the free half of the lane beside: pairs,
    // fours, then all eight; no sum reaches into another lane.
    static quint64 eightHexadecimalDigits(quint64 word, quint64 letters)
    {
        const quint64 nibbles = (word & ones * 0x0F) + (letters >> 7) * 9;
        const quint64 pairs = (nibbles * 0x1001 >> 8) & 0x00FF00FF00FF00FF;
        const quint64 fours = (pairs * 0x1000001 >> 16) & 0x0000FFFF0000FFFF;
        return fours * 0x1000000000001 >> 32;
    }

    // The first `run` (1 to 8) digit values of the word; the bytes past them are
    // shifted out.
    static quint64 leadingDecimalDigits(quint64 values, int run)
    {
        return eightDecimalDigits(values << (8 * (8 - run)));
    }

    static const char *wordsOfDecimalDigits(const char *place, quint64 *value);
    static const char *wordsOfHexadecimalDigits(const char *place, const char *end, quint64 *value);

    static bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

    // Up to four digits more after a total of 16 or more, in the word at `place`.
    static const char *lastDecimalDigits(const char *place, quint64 total, quint64 *value);

#ifdef KX4700FP_PLAINDIGITS_SSE2
    static const char *sixteenHexadecimalBytes(const char *place, const char *end, quint64 *value);
    static bool sixteenDecimalDigits(const char *place, quint64 *value, const char **after, bool signAllowed = false);
#endif

    static constexpr quint64 powersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
};

inline const char *kx4700fp_plainDigits::lastDecimalDigits(const char *place, quint64 total, quint64 *value)
{
    quint64 last = 0;
    const int run = leadingRun(nonDecimalBytes(wordAt(place), &last));
    // More than 20 digits are leading zeros at best: the full rules take those.
    if (run > 4)
        return nullptr;
    if (run && (__builtin_mul_overflow(total, powersOfTen[run], &total) ||
                __builtin_add_overflow(total, leadingDecimalDigits(last, run), &total)))
        return nullptr;
    *value = total;
    return place + run;
}

#ifdef KX4700FP_PLAINDIGITS_SSE2
// The bytes' tests as unsigned minimums: a byte is within [0, n] when the smaller of
// it and n is itself. The caller leaves 16 bytes to read.
inline const char *kx4700fp_plainDigits::sixteenHexadecimalBytes(const char *place, const char *end, quint64 *value)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(place));
    const __m128i digits = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
    const __m128i letters = _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letters, _mm_set1_epi8(5)), letters);
    const unsigned hexBytes = unsigned(_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)));
    const int run = int(qCountTrailingZeroBits(~hexBytes));
    if (run == 0 || (run == 16 && end - place > 16 && hexDigitValue(place[16]) >= 0))
        return nullptr;
    // Each byte's nibble, then each pair of them in the low byte of its 16-bit lane, the
    // lanes packed to eight bytes: the value's bytes, the most significant first.
    const __m128i nibbles =
        _mm_and_si128(_mm_or_si128(_mm_and_si128(isDigit, digits),
                                   _mm_andnot_si128(isDigit, _mm_add_epi8(letters, _mm_set1_epi8(10)))),
                      _mm_set1_epi8(0x0F));
    const __m128i pairs =
        _mm_or_si128(_mm_and_si128(_mm_slli_epi16(nibbles, 4), _mm_set1_epi16(0xF0)), _mm_srli_epi16(nibbles, 8));
    const quint64 all = qFromBigEndian(quint64(_mm_cvtsi128_si64(_mm_packus_epi16(pairs, pairs))));
    *value = all >> (4 * (16 - run));
    return place + run;
}

// Sixteen decimal digits, as pairs, fours and eights in the lanes; false, leaving the
// rest to the words, when there are fewer. Where a sign is allowed, a '-' in the first
// byte counts as a leading zero. The caller leaves 24 bytes to read.
inline bool kx4700fp_plainDigits::sixteenDecimalDigits(const char *place, quint64 *value, const char **after,
                                                       bool signAllowed)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(place));
    const __m128i sign = signAllowed ? _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), _mm_cvtsi32_si128(0xFF))
                                     : _mm_setzero_si128();
    const __m128i digits = _mm_andnot_si128(sign, _mm_sub_epi8(bytes, _mm_set1_epi8('0')));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
    if (_mm_movemask_epi8(isDigit) != 0xFFFF)
        return false;
    const __m128i pairs = _mm_add_epi16(
        _mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)), _mm_srli_epi16(digits, 8));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000));
    const quint64 total = quint64(quint32(_mm_cvtsi128_si32(eights))) * powersOfTen[8] +
                          quint32(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    *after = lastDecimalDigits(place + 16, total, value);
    return true;
}
#endif

// Up to 20 digits in three words, each step a branch on whether the word was all
// digits rather than on a sum: lines of the same length then cost no wait on the
// place the last one ended at. The caller leaves 24 bytes to read.
inline const char *kx4700fp_plainDigits::wordsOfDecimalDigits(const char *place, quint64 *value)
{
    quint64 first = 0;
    const int firstRun = leadingRun(nonDecimalBytes(wordAt(place), &first));
    if (firstRun < 8) {
        *value = firstRun ? leadingDecimalDigits(first, firstRun) : 0;
        return firstRun ? place + firstRun : nullptr;
    }
    quint64 total = eightDecimalDigits(first);
    quint64 second = 0;
    const int secondRun = leadingRun(nonDecimalBytes(wordAt(place + 8), &second));
    if (secondRun < 8) {
        *value = secondRun ? total * powersOfTen[secondRun] + leadingDecimalDigits(second, secondRun) : total;
        return place + 8 + secondRun;
    }
    return lastDecimalDigits(place + 16, total * powersOfTen[8] + eightDecimalDigits(second), value);
}

// Up to 16 digits in two words, and the byte after them checked. The caller leaves 17 bytes to read.
inline const char *kx4700fp_plainDigits::wordsOfHexadecimalDigits(const char *place, const char *end, quint64 *value)
{
    quint64 letters = 0;
    const quint64 first = wordAt(place);
    const int firstRun = leadingRun(nonHexadecimalBytes(first, &letters));
    const quint64 firstValue = eightHexadecimalDigits(first, letters);
    if (firstRun < 8) {
        *value = firstValue >> (4 * (8 - firstRun));
        return firstRun ? place + firstRun : nullptr;
    }
    const quint64 second = wordAt(place + 8);
    const int secondRun = leadingRun(nonHexadecimalBytes(second, &letters));
    const quint64 secondValue = eightHexadecimalDigits(second, letters);
    if (secondRun < 8) {
        *value = (firstValue << (4 * secondRun)) | secondValue >> (4 * (8 - secondRun));
        return place + 8 + secondRun;
    }
    if (place + 16 < end && hexDigitValue(place[16]) >= 0)
        return nullptr;
    *value = firstValue << 32 | secondValue;
    return place + 16;
}

inline int kx4700fp_plainDigits::hexDigitValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
}

inline const char *kx4700fp_plainDigits::decimalByWords(const char *place, const char *end, quint64 *value)
{
    if (end - place >= 24)
        return wordsOfDecimalDigits(place, value);
    // Near the end of what is read: a word at a time while one fits.
    const char *const start = place;
    quint64 total = 0;
    int run = 8;
    for (; run == 8 && end - place >= 8; place += run) {
        quint64 values = 0;
        run = leadingRun(nonDecimalBytes(wordAt(place), &values));
        if (place - start + run > 20)
            return nullptr;
        if (run == 0)
            break;
        const quint64 chunk = leadingDecimalDigits(values, run);
        if (__builtin_mul_overflow(total, powersOfTen[run], &total) || __builtin_add_overflow(total, chunk, &total))
            return nullptr;
    }
    // The last bytes before `end`, where a word would reach past it.
    for (; run == 8 && place < end && isDecimalDigit(*place); ++place) {
        if (place - start == 20 || __builtin_mul_overflow(total, quint64(10), &total) ||
            __builtin_add_overflow(total, quint64(*place - '0'), &total))
            return nullptr;
    }
    if (place == start)
        return nullptr;
    *value = total;
    return place;
}

inline const char *kx4700fp_plainDigits::hexadecimalByWords(const char *place, const char *end, quint64 *value)
{
    if (end - place >= 17)
        return wordsOfHexadecimalDigits(place, end, value);
    const char *const start = place;
    quint64 total = 0;
    int run = 8;
    for (; run == 8 && end - place >= 8; place += run) {
        const quint64 word = wordAt(place);
        quint64 letters = 0;
        run = leadingRun(nonHexadecimalBytes(word, &letters));
        if (place - start + run > 16)
            return nullptr;
        if (run == 0)
            break;
        total = total << (4 * run) | eightHexadecimalDigits(word, letters) >> (4 * (8 - run));
    }
    for (int digit; run == 8 && place < end && (digit = hexDigitValue(*place)) >= 0; ++place) {
        if (place - start == 16)
            return nullptr;
        total = total << 4 | quint64(digit);
    }
    if (place == start)
        return nullptr;
    *value = total;
    return place;
}

inline const char *kx4700fp_plainDigits::decimal(const char *place, const char *end, quint64 *value)
{
#ifdef KX4700FP_PLAINDIGITS_SSE2
    const char *after = nullptr;
    if (end - place >= 24 && sixteenDecimalDigits(place, value, &after))
        return after;
#endif
    return decimalByWords(place, end, value);
}

inline const char *kx4700fp_plainDigits::signedDecimal(const char *place, const char *end, quint64 *magnitude,
                                                       bool *negative)
{
    *negative = place < end && *place == '-';
#ifdef KX4700FP_PLAINDIGITS_SSE2
    const char *after = nullptr;
    if (end - place >= 24 && sixteenDecimalDigits(place, magnitude, &after, true))
        return after;
#endif
    const char *digits = place + *negative;
    const char *digitsEnd = decimal(digits, end, magnitude);
    return digitsEnd && *negative && digitsEnd - digits > 19 ? nullptr : digitsEnd;
}

inline const char *kx4700fp_plainDigits::hexadecimal(const char *place, const char *end, quint64 *value)
{
#ifdef KX4700FP_PLAINDIGITS_SSE2
    if (end - place >= 16)
        return sixteenHexadecimalBytes(place, end, value);
#endif
    return hexadecimalByWords(place, end, value);
}

#endif
