/*
 * Reads input through a scanf-like format and stores the converted values into the caller's
 * arguments. The format is checked as a whole first; then each literal, whitespace run or
 * conversion consumes bytes from the shared input, and the first mismatch ends the scan. Numbers
 * go through two stages: a token is gathered byte by byte under the width limit, then its text is
 * converted and fitted to the target type. Bytes taken are not put back after a failed match, so
 * every path that takes input also advances m_consumed, the value %n reports. Blocks bypass the
 * tokens and are read in chunks.
 */
#include "format/sim_formatScanner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Stands for "no width given"; the remaining-room subtractions start from it, so a token then ends
// by its content and not by its length.
constexpr size_t unlimited = SIZE_MAX;
const char *const decimalDigits = "0123456789";
const char *const octalDigits = "01234567";
const char *const hexDigits = "0123456789abcdefABCDEF";

// std::isspace is undefined for negative values other than EOF, so the test on c keeps a negative
// peek() result out of it and also makes the whitespace loop end there.
bool isSpace(int c)
{
    return c >= 0 && std::isspace(c);
}

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. The limits are tested before the cast
// because converting an out-of-range real to an integer is undefined.
long long clampedInteger(long double value)
{
    if (std::isnan(value))
        return 0;
    // Where long double is no wider than double, LLONG_MAX rounds up to 2^63, which does not fit.
    // Testing with >= catches that value too; > would let it reach the cast.
    if (value >= static_cast<long double>(LLONG_MAX))
        return LLONG_MAX;
    if (value <= static_cast<long double>(LLONG_MIN))
        return LLONG_MIN;
    return static_cast<long long>(value);
}

template <typename T>
long long signedInRange(long long value)
{
    return std::min<long long>(std::max<long long>(value, std::numeric_limits<T>::min()),
                               std::numeric_limits<T>::max());
}

// Takes the value as unsigned, so a strtoull result above LLONG_MAX, which looks negative as a
// long long, is still seen as large and clamps to the upper limit instead of to 0.
template <typename T>
long long unsignedInRange(unsigned long long value)
{
    return static_cast<long long>(std::min<unsigned long long>(value, std::numeric_limits<T>::max()));
}

// A decimal number too large for its target saturates at the target's limit, as strtol and
// strtoul do at theirs, instead of wrapping to a value the device never sent.
long long saturatedInteger(const sim_formatConversion &conversion, long long value)
{
    const bool isSigned = conversion.code == 'd' || conversion.code == 'i';
    const auto unsignedValue = static_cast<unsigned long long>(value);
    switch (conversion.length) {
    case sim_formatConversion::charLength:
        return isSigned ? signedInRange<signed char>(value) : unsignedInRange<unsigned char>(unsignedValue);
    case sim_formatConversion::shortLength:
        return isSigned ? signedInRange<short>(value) : unsignedInRange<unsigned short>(unsignedValue);
    case sim_formatConversion::longLength:
        return isSigned ? signedInRange<long>(value) : unsignedInRange<unsigned long>(unsignedValue);
    // Both strtoll and strtoull have already saturated at 64 bits, so there is nothing left to
    // narrow.
    case sim_formatConversion::longLongLength:
        return value;
    default:
        return isSigned ? signedInRange<int>(value) : unsignedInRange<unsigned>(unsignedValue);
    }
}

// A real number beyond the target's range becomes an infinity of its sign (HUGE_VALF, HUGE_VAL),
// as strtof and strtod give, rather than a conversion C leaves undefined.
template <typename T>
T realInRange(long double value)
{
    // Infinities and NaN skip this test and pass through the cast unchanged. For a float target,
    // 1e39 exceeds the largest finite float and becomes infinity, and -1e39 becomes negative
    // infinity.
    if (std::isfinite(value) && std::fabs(value) > static_cast<long double>(std::numeric_limits<T>::max()))
        return std::copysign(std::numeric_limits<T>::infinity(), static_cast<T>(value > 0 ? 1 : -1));
    return static_cast<T>(value);
}

// The value of an IEEE 488.2 non-decimal number ("#HFF", "-#B101").
unsigned long long nonDecimalValue(const std::string &token, bool *negative)
{
    // Expects a token built by nonDecimalToken, so '#', a form letter and at least one digit are
    // present. For "-#B101" hash is 1, the base is 2 and the result is 5 with negative set.
    const size_t hash = token.find('#');
    *negative = hash > 0 && token[0] == '-';
    const char form = static_cast<char>(std::toupper(static_cast<unsigned char>(token[hash + 1])));
    const int base = form == 'H' ? 16 : form == 'Q' ? 8 : 2;
    return std::strtoull(token.c_str() + hash + 2, nullptr, base);
}

// The target type follows the conversion: long double, double for the long length, otherwise
// float. The index counts elements of that type, so the caller's array must hold the same type.
// memcpy avoids any demand on the alignment of target.
void storeReal(const sim_formatConversion &conversion, void *target, size_t index, long double value)
{
    char *at = static_cast<char *>(target);
    if (conversion.longDouble) {
        std::memcpy(at + index * sizeof value, &value, sizeof value);
    } else if (conversion.length == sim_formatConversion::longLength) {
        const double element = realInRange<double>(value);
        std::memcpy(at + index * sizeof element, &element, sizeof element);
    } else {
        const float element = realInRange<float>(value);
        std::memcpy(at + index * sizeof element, &element, sizeof element);
    }
}

// One block element from its bytes in the block's byte order into the caller's array.
void storeElement(const unsigned char *bytes, int size, bool littleEndian, char *target, size_t index)
{
    // Assembling by shifts makes the result independent of the host's byte order. The bytes 01 02
    // give 0x0102 (258) as big-endian and 0x0201 (513) as little-endian; the memcpy below then
    // writes the value in host order.
    unsigned long long bits = 0;
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (littleEndian ? i : size - 1 - i);
        bits |= static_cast<unsigned long long>(bytes[i]) << shift;
    }
    char *at = target + index * static_cast<size_t>(size);
    if (size == 1) {
        *at = static_cast<char>(bits);
    } else if (size == 2) {
        const uint16_t value = static_cast<uint16_t>(bits);
        std::memcpy(at, &value, 2);
    } else if (size == 4) {
        const uint32_t value = static_cast<uint32_t>(bits);
        std::memcpy(at, &value, 4);
    } else {
        const uint64_t value = bits;
        std::memcpy(at, &value, 8);
    }
}

} // namespace

// Returns the format check's status if that fails, before any input is read or argument fetched.
// Arguments are fetched in format order as conversions are reached, so those after a mismatch stay
// untouched.
ViStatus sim_formatScanner::scan(const char *format, sim_formatArgs &args)
{
    const ViStatus checked = sim_formatConversion::checkAll(format, sim_formatConversion::scanning);
    if (checked != VI_SUCCESS)
        return checked;
    const char *cursor = format;
    bool matching = true;
    bool converted = false;
    while (matching && *cursor) {
        const char c = *cursor;
        // Whitespace in the format matches any amount of input whitespace, including none, so it
        // can't fail.
        if (isSpace(static_cast<unsigned char>(c))) {
            skipWhitespace();
            ++cursor;
        } else if (c != '%') {
            matching = takeIf(c);
            ++cursor;
        } else {
            sim_formatConversion conversion;
            // The result needs no test here because checkAll has already accepted the format;
            // parse moves cursor past the conversion.
            sim_formatConversion::parse(&cursor, sim_formatConversion::scanning, &conversion);
            matching = scanConversion(conversion, args);
            // Counted as C's scanf counts: assignments, not suppressed matches.
            converted = converted || (matching && !conversion.suppress && conversion.code != '%' &&
                                      conversion.code != 'n');
        }
    }
    // An input failure outranks the match result: even when some conversions were stored, the
    // caller gets the input's status.
    if (m_input.status() != VI_SUCCESS)
        return m_input.status();
    // As C's scanf tells a scan that matched nothing by its count, this one tells it by its status:
    // an answer that held none of what the format asks for is no success.
    return matching || converted ? VI_SUCCESS : VI_ERROR_IO;
}

bool sim_formatScanner::scanConversion(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    if (conversion.code == '%') {
        skipWhitespace();
        return takeIf('%');
    }
    // Consumes no input and can't fail. A suppressed %n fetches no argument, and a null target is
    // skipped.
    if (conversion.code == 'n') {
        void *target = conversion.suppress ? nullptr : args.next<void *>();
        if (target)
            conversion.storeInteger(target, 0, static_cast<long long>(m_consumed));
        return true;
    }
    if (conversion.isInteger() || conversion.isReal())
        return scanNumbers(conversion, args);
    if (conversion.isBinary())
        return scanBlock(conversion, args);
    return scanText(conversion, args);
}

// Reads a comma-separated list, or one number when the conversion is not an array. With a size
// from the argument list, the count pointer comes before the array pointer; it supplies the
// capacity and receives the number stored. A negative or null count means room for none, which
// matches without reading input.
bool sim_formatScanner::scanNumbers(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    ViInt32 *countTarget = nullptr;
    size_t wanted = 1;
    if (conversion.isArray) {
        countTarget = conversion.arraySizeFromArgument ? args.next<ViInt32 *>() : nullptr;
        wanted = conversion.arraySizeFromArgument
                     ? (countTarget ? static_cast<size_t>(std::max<ViInt32>(*countTarget, 0)) : 0)
                     : static_cast<size_t>(conversion.arraySize);
    }
    void *target = conversion.suppress ? nullptr : args.next<void *>();
    size_t got = 0;
    while (got < wanted && scanNumber(conversion, target, got)) {
        ++got;
        // Stops before the separator once the array is full: with room for 2, the input "1,2,3"
        // leaves ",3" for the rest of the format.
        if (got == wanted)
            break;
        skipWhitespace();
        if (!takeIf(','))
            break;
    }
    if (countTarget)
        *countTarget = static_cast<ViInt32>(got);
    // One number is enough for an array to match, so a shorter list succeeds and the count tells
    // how many elements were filled.
    return got > 0 || wanted == 0;
}

// Leading whitespace is skipped before the width applies. A suppressed conversion has a null
// target, yet its token is still consumed and must still be a valid number.
bool sim_formatScanner::scanNumber(const sim_formatConversion &conversion, void *target, size_t index)
{
    skipWhitespace();
    const std::string token =
        numberToken(conversion, conversion.width > 0 ? static_cast<size_t>(conversion.width) : unlimited);
    if (token.empty())
        return false;
    if (!target)
        return true;
    // strtold and strtoll don't know the '#' forms, so these are converted separately. Their bits
    // go to storeInteger without saturatedInteger, and negation is done as 0 - bits in unsigned
    // arithmetic, where wrapping is well defined.
    if (token.find('#') != std::string::npos) {
        bool negative = false;
        const unsigned long long bits = nonDecimalValue(token, &negative);
        if (conversion.isReal())
            storeReal(conversion, target, index, negative ? -static_cast<long double>(bits) : bits);
        else
            conversion.storeInteger(target, index, static_cast<long long>(negative ? 0 - bits : bits));
        return true;
    }
    if (conversion.isReal()) {
        storeReal(conversion, target, index, std::strtold(token.c_str(), nullptr));
        return true;
    }
    long long value = 0;
    errno = 0;
    // strtoll would stop at the point or exponent and read "1.5E3" as 1; going through strtold
    // gives 1500.
    if (conversion.code == 'd' && token.find_first_of(".eE") != std::string::npos)
        value = clampedInteger(std::strtold(token.c_str(), nullptr)); // NR2 or NR3 read into an integer
    else if (conversion.code == 'd' || conversion.code == 'i')
        value = std::strtoll(token.c_str(), nullptr, conversion.code == 'd' ? 10 : 0);
    else
        value = static_cast<long long>(std::strtoull(token.c_str(), nullptr,
                                                     conversion.code == 'o'   ? 8
                                                     : conversion.code == 'u' ? 10
                                                                              : 16));
    conversion.storeInteger(target, index, saturatedInteger(conversion, value));
    return true;
}

// The characters of one number, at most limit of them; empty when no number starts here.
std::string sim_formatScanner::numberToken(const sim_formatConversion &conversion, size_t limit)
{
    std::string sign;
    // The sign counts toward the width and is passed on as the start of the token, so the helpers
    // measure their remaining room from its size.
    if (limit > 0 && (peek() == '+' || peek() == '-')) {
        sign += static_cast<char>(peek());
        take();
    }
    // %d and the real codes read any IEEE 488.2 number; the others only their C forms.
    if (conversion.code != 'd' && !conversion.isReal())
        return integerToken(conversion.code, sign, limit);
    if (sign.size() < limit && peek() == '#')
        return nonDecimalToken(sign, limit);
    return decimalToken(sign, limit);
}

// "#H1F", "#Q17", "#B101" after the sign.
std::string sim_formatScanner::nonDecimalToken(std::string token, size_t limit)
{
    take();
    const int form = std::toupper(peek());
    if (form != 'H' && form != 'Q' && form != 'B')
        return std::string();
    token += '#';
    token += static_cast<char>(peek());
    take();
    const char *digits = form == 'H' ? hexDigits : form == 'Q' ? octalDigits : "01";
    const std::string value = digitsToken(digits, limit - std::min(limit, token.size()));
    // A form letter without a valid digit is no number; the empty token makes scanNumber fail.
    return value.empty() ? std::string() : token + value;
}

// %i, %o, %u, %x: digits in the code's base; %i takes the base from a 0 or 0x prefix, %x allows 0x.
std::string sim_formatScanner::integerToken(char code, std::string token, size_t limit)
{
    // The digit set has to agree with the base scanNumber hands to strtoll or strtoull, so that
    // the token holds just what those functions will convert.
    const char *digits = code == 'o' ? octalDigits : code == 'x' || code == 'X' ? hexDigits : decimalDigits;
    bool leadingZero = false;
    if ((code == 'x' || code == 'X' || code == 'i') && token.size() < limit && peek() == '0') {
        token += '0';
        take();
        // Remembers that "0" is a complete number even if no digit follows. After an 'x' the flag
        // is cleared, since "0x" needs at least one hex digit. With %i, "0x1F" gives 31 and "017"
        // gives 15.
        leadingZero = true;
        if (token.size() < limit && (peek() == 'x' || peek() == 'X')) {
            token += static_cast<char>(peek());
            take();
            digits = hexDigits;
            leadingZero = false;
        } else if (code == 'i') {
            digits = octalDigits;
        }
    }
    const std::string value = digitsToken(digits, limit - std::min(limit, token.size()));
    return value.empty() && !leadingZero ? std::string() : token + value;
}

// NR1, NR2 or NR3: digits, a fraction, an exponent.
std::string sim_formatScanner::decimalToken(std::string token, size_t limit)
{
    // Computes the room left under the width from the token so far; the min keeps the unsigned
    // subtraction from wrapping.
    auto rest = [&] { return limit - std::min(limit, token.size()); };
    std::string mantissa = digitsToken(decimalDigits, rest());
    token += mantissa;
    if (rest() > 0 && peek() == '.') {
        token += '.';
        take();
        const std::string fraction = digitsToken(decimalDigits, rest());
        // mantissa gathers digits without the point, so ".5" and "5." pass while a lone "." is
        // rejected below.
        mantissa += fraction;
        token += fraction;
    }
    if (mantissa.empty())
        return std::string();
    if (rest() > 0 && (peek() == 'e' || peek() == 'E')) {
        token += static_cast<char>(peek());
        take();
        if (rest() > 0 && (peek() == '+' || peek() == '-')) {
            token += static_cast<char>(peek());
            take();
        }
        const std::string exponent = digitsToken(decimalDigits, rest());
        // The 'e' is already taken and can't be returned, so "1e" followed by no digit fails as a
        // whole instead of yielding 1.
        if (exponent.empty())
            return std::string();
        token += exponent;
    }
    return token;
}

std::string sim_formatScanner::digitsToken(const char *digits, size_t limit)
{
    std::string token;
    // peek() > 0 also excludes a NUL byte, which strchr would otherwise find as the terminator of
    // digits.
    while (token.size() < limit && peek() > 0 && std::strchr(digits, peek())) {
        token += static_cast<char>(peek());
        take();
    }
    return token;
}

// Handles the text codes with one loop: %c takes one byte by default and adds no NUL, %s skips
// leading whitespace and stops at the next, %[ stops at the first byte outside its set, and %T
// stops after the termination character, which is stored too.
bool sim_formatScanner::scanText(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    ViInt32 *sizeTarget = conversion.widthFromArgument ? args.next<ViInt32 *>() : nullptr;
    char *target = conversion.suppress ? nullptr : args.next<char *>();
    const bool terminated = conversion.code != 'c';
    size_t limit = conversion.width > 0     ? static_cast<size_t>(conversion.width)
                   : conversion.code == 'c' ? 1
                                            : unlimited;
    bool roomForNul = true;
    if (conversion.widthFromArgument) {
        // The argument is the size of the caller's buffer, the terminating NUL included.
        const size_t size = sizeTarget ? static_cast<size_t>(std::max<ViInt32>(*sizeTarget, 0)) : 0;
        roomForNul = size > 0 || !terminated;
        // Leaves one byte for the NUL: a size of 10 allows 9 characters. A size of 0 makes the
        // limit 0, and roomForNul then prevents a write into a buffer with no space.
        limit = terminated && size > 0 ? size - 1 : size;
    }
    if (conversion.code == 's')
        skipWhitespace();
    size_t got = 0;
    for (int c = peek(); got < limit && c >= 0; c = peek()) {
        if (conversion.code == 's' && isSpace(c))
            break;
        // The two sides are equal when the byte must be refused: found in a negated set, or
        // missing from a plain one.
        if (conversion.code == '[' &&
            (conversion.scanset.find(static_cast<char>(c)) != std::string::npos) == conversion.scansetNegated)
            break;
        take();
        if (target)
            target[got] = static_cast<char>(c);
        ++got;
        if (conversion.code == 'T' && c == m_termChar)
            break;
    }
    // A conversion that matched nothing leaves its arguments as they were, as C's does.
    const bool matched = got > 0 || limit == 0;
    if (!matched)
        return false;
    if (target && terminated && roomForNul)
        target[got] = '\0';
    // Reports the characters stored without the terminating NUL, so the argument changes from a
    // buffer size into a length.
    if (sizeTarget)
        *sizeTarget = static_cast<ViInt32>(got);
    return true;
}

// Parses '#', a digit count, then that many length digits: "#210" announces 10 data bytes. "#0"
// has no length and sets indefinite. The count is at most 9 digits, so length can't overflow.
bool sim_formatScanner::readBlockHeader(bool *indefinite, unsigned long long *length)
{
    skipWhitespace();
    if (!takeIf('#') || peek() < '0' || peek() > '9')
        return false;
    const int digits = peek() - '0';
    take();
    *indefinite = digits == 0;
    *length = 0;
    for (int i = 0; i < digits; ++i) {
        if (peek() < '0' || peek() > '9')
            return false;
        *length = *length * 10 + static_cast<unsigned>(peek() - '0');
        take();
    }
    return true;
}

bool sim_formatScanner::scanBlock(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    ViInt32 *countTarget = conversion.widthFromArgument ? args.next<ViInt32 *>() : nullptr;
    const size_t wanted = conversion.widthFromArgument
                              ? (countTarget ? static_cast<size_t>(std::max<ViInt32>(*countTarget, 0)) : 0)
                              : static_cast<size_t>(conversion.width);
    char *target = conversion.suppress ? nullptr : args.next<char *>();
    const size_t size = static_cast<size_t>(conversion.elementSize());
    bool indefinite = false;
    // Without a header, as for binary codes other than 'b', the bytes to read are exactly what the
    // caller asked for; readBlockHeader replaces this with the block's own length.
    unsigned long long length = static_cast<unsigned long long>(wanted) * size;
    if (conversion.code == 'b' && !readBlockHeader(&indefinite, &length))
        return false;
    // The caller's elements are kept, one byte more for an indefinite block's closing newline;
    // the rest of the block is read and dropped.
    const size_t kept = wanted * size + (indefinite ? 1 : 0);
    std::string data;
    unsigned long long total = 0;
    char last = 0;
    char chunk[4096];
    // An indefinite block runs until takeMany gives nothing more; a definite one stops at its
    // length, so bytes after it stay in the input.
    while (indefinite || total < length) {
        const size_t asked =
            indefinite ? sizeof chunk : static_cast<size_t>(std::min<unsigned long long>(sizeof chunk, length - total));
        const size_t taken = m_input.takeMany(chunk, asked);
        if (taken == 0)
            break;
        // Appends at most what is still missing up to kept, while total keeps counting, so a large
        // block doesn't grow data beyond the caller's needs.
        data.append(chunk, std::min(taken, kept - std::min(kept, data.size())));
        last = chunk[taken - 1];
        total += taken;
    }
    m_consumed += static_cast<size_t>(total);
    // total equals data.size() only if nothing was dropped, so the last byte kept is the block's
    // last. With room for 4 bytes, "abc\n" is kept whole and shrinks to 3 elements.
    if (indefinite && last == '\n' && total == data.size())
        data.pop_back(); // NL^END closes an indefinite block; it is not data
    // A trailing partial element is dropped: 7 bytes of 4-byte elements store one.
    const size_t stored = std::min(wanted, data.size() / size);
    if (target && size == 1)
        std::memcpy(target, data.data(), stored);
    else if (target)
        for (size_t i = 0; i < stored; ++i)
            storeElement(reinterpret_cast<const unsigned char *>(data.data()) + i * size, static_cast<int>(size),
                         conversion.littleEndian, target, i);
    if (countTarget)
        *countTarget = static_cast<ViInt32>(stored);
    // A 'b' block may hold fewer elements than the caller has room for, with the count telling how
    // many; the headerless form must deliver them all.
    return conversion.code == 'b' || stored == wanted;
}

void sim_formatScanner::skipWhitespace()
{
    while (isSpace(peek()))
        take();
}

void sim_formatScanner::take()
{
    m_input.take();
    ++m_consumed;
}

bool sim_formatScanner::takeIf(char c)
{
    // The cast matters for bytes from 0x80 up, which are negative where char is signed and would
    // not equal the value from peek().
    if (peek() != static_cast<unsigned char>(c))
        return false;
    take();
    return true;
}
