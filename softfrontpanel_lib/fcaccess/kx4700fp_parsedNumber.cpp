/*
 * Splits text into sign, base and 64-bit magnitude, writing the result only when the whole text is
 * a number.
 */
#include "fcaccess/kx4700fp_parsedNumber.h"

#include <charconv>

bool kx4700fp_parsedNumber::parse(const char *begin, const char *end, kx4700fp_parsedNumber *number)
{
    kx4700fp_parsedNumber parsed;
    parsed.negative = begin < end && *begin == '-';
    if (begin < end && (*begin == '-' || *begin == '+'))
        ++begin;
    // More than two characters are required, so a bare "0x" is tried as decimal and fails at the
    // 'x'.
    parsed.hexadecimal = end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X');
    if (parsed.hexadecimal)
        begin += 2;
    if (begin == end)
        return false;
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(begin, end, magnitude, parsed.hexadecimal ? 16 : 10);
    // On overflow from_chars still moves past all the digits, so trailing characters are caught
    // below; the magnitude stays 0.
    parsed.outOfRange = result.ec == std::errc::result_out_of_range;
    if ((result.ec != std::errc() && !parsed.outOfRange) || result.ptr != end)
        return false;
    parsed.magnitude = magnitude;
    *number = parsed;
    return true;
}
