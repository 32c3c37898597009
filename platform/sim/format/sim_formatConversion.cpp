/*
 * Reads one printf-like or scanf-like conversion into a plain record and refuses those that cannot
 * be carried out. The parts are read in a fixed order: flags, width, precision, array size,
 * length, code and, for '[', the set of characters. The combination of modifiers is judged only
 * once the code is known, since most of them are tied to certain codes. checkAll runs the same
 * parse over a whole format, so a caller that has passed it can parse again without expecting an
 * error.
 */
#include "format/sim_formatConversion.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// Fails both when no digit is there and when the number exceeds INT_MAX, leaving *value untouched.
// Callers for whom the number is optional test for a digit first, so that for them failure can
// only mean overflow.
bool readNumber(const char **cursor, int *value)
{
    if (!std::isdigit(static_cast<unsigned char>(**cursor)))
        return false;
    long long number = 0;
    while (std::isdigit(static_cast<unsigned char>(**cursor))) {
        number = number * 10 + (**cursor - '0');
        // Checked at each digit, so number never gets past INT_MAX * 10 + 9 and cannot overflow a
        // long long.
        if (number > INT_MAX)
            return false;
        ++*cursor;
    }
    *value = static_cast<int>(number);
    return true;
}

// Codes of the C library that the simulator leaves out: wide characters, hexadecimal
// floating point and pointers mean nothing to an instrument.
bool isUnsupportedCode(char code, sim_formatConversion::direction_t direction)
{
    // strchr also finds the terminating zero, so a format that ends here gives true; parse tests
    // for code 0 itself.
    if (std::strchr("aApCS", code))
        return true;
    return direction == sim_formatConversion::scanning && code == 'B';
}

bool isKnownCode(char code, sim_formatConversion::direction_t direction)
{
    // Only printing has 'B', and only scanning has 't', 'T' and '['.
    const char *codes = direction == sim_formatConversion::printing ? "diouxXeEfFgGcsnbBy%" : "diouxXeEfFgGcsntTby[%";
    return code != 0 && std::strchr(codes, code) != nullptr;
}

// Takes flags in any order and any number until some other character comes. A '0' here is always
// the flag, so "%08d" gives zeroPad and leaves the 8 to be read as the width.
ViStatus readFlags(const char **cursor, sim_formatConversion::direction_t direction, sim_formatConversion *conversion)
{
    for (;;) {
        const char c = **cursor;
        if (c == '-')
            conversion->leftAlign = true;
        else if (c == '+')
            conversion->plusSign = true;
        else if (c == ' ')
            conversion->spaceSign = true;
        else if (c == '0')
            conversion->zeroPad = true;
        else if (c == '#')
            conversion->alternate = true;
        else if (c == '*' && direction == sim_formatConversion::scanning)
            conversion->suppress = true;
        else if (c == '@') {
            const char form = (*cursor)[1];
            // The test for 0 is needed because strchr would accept the end of the string as one of
            // the listed forms.
            if (!std::strchr("123HQB", form) || form == 0)
                return VI_ERROR_INV_FMT;
            conversion->numericForm = form;
            // Moves onto the form's character; the step at the end of the loop then passes it. The
            // '!' branch likewise moves two of its three characters.
            ++*cursor;
        } else if (c == '!') {
            // The tests run left to right and stop at the first mismatch, so a format that ends
            // after '!' or "!o" is not read past its end.
            if ((*cursor)[1] != 'o' || ((*cursor)[2] != 'b' && (*cursor)[2] != 'l'))
                return VI_ERROR_INV_FMT;
            conversion->littleEndian = (*cursor)[2] == 'l';
            *cursor += 2;
        } else
            return VI_SUCCESS;
        ++*cursor;
    }
}

ViStatus readSizes(const char **cursor, sim_formatConversion::direction_t direction, sim_formatConversion *conversion)
{
    const bool printing = direction == sim_formatConversion::printing;
    // When scanning, a '*' has already been taken by readFlags as the sign to store nothing.
    if (**cursor == '*' && printing) {
        conversion->widthFromArgument = true;
        ++*cursor;
    } else if (std::isdigit(static_cast<unsigned char>(**cursor)) && !readNumber(cursor, &conversion->width))
        return VI_ERROR_INV_FMT;
    // In "%1$d" the 1 has just been read as a width; the '$' shows that it was an argument number.
    if (**cursor == '$')
        return VI_ERROR_NSUP_FMT; // numbered arguments
    if (**cursor == '.') {
        ++*cursor;
        // A point with nothing after it means precision 0, as in C, which differs from the -1 of
        // no precision at all.
        conversion->precision = 0;
        if (**cursor == '*' && printing) {
            conversion->precisionFromArgument = true;
            ++*cursor;
        } else if (std::isdigit(static_cast<unsigned char>(**cursor)) && !readNumber(cursor, &conversion->precision))
            return VI_ERROR_INV_FMT;
    }
    if (**cursor == ',') {
        ++*cursor;
        conversion->isArray = true;
        // "%,5d" fixes the count at 5, while "%,#d" takes it from an argument. A comma followed by
        // neither is an error.
        if (**cursor == '#' || (**cursor == '*' && printing)) {
            conversion->arraySizeFromArgument = true;
            ++*cursor;
        } else if (!readNumber(cursor, &conversion->arraySize))
            return VI_ERROR_INV_FMT;
    }
    return VI_SUCCESS;
}

void readLength(const char **cursor, sim_formatConversion *conversion)
{
    const char *c = *cursor;
    // The doubled letters are tried first; otherwise "%hhd" would be read as 'h' with a second 'h'
    // in the place of the code.
    if (c[0] == 'h' && c[1] == 'h') {
        conversion->length = sim_formatConversion::charLength;
        *cursor += 2;
    } else if (c[0] == 'l' && c[1] == 'l') {
        conversion->length = sim_formatConversion::longLongLength;
        *cursor += 2;
    } else if (c[0] == 'h' || c[0] == 'l' || c[0] == 'L' || c[0] == 'z' || c[0] == 'Z') {
        const sim_formatConversion::length_t lengths[] = {
            sim_formatConversion::shortLength, sim_formatConversion::longLength, sim_formatConversion::longLongLength,
            sim_formatConversion::real32Length, sim_formatConversion::real64Length};
        // The position in "hlLzZ" is the index into lengths, so the two lists must keep the same
        // order. 'L' shares longLongLength with "ll"; longDouble tells them apart.
        conversion->length = lengths[std::strchr("hlLzZ", c[0]) - "hlLzZ"];
        conversion->longDouble = c[0] == 'L';
        ++*cursor;
    }
}

// "%[...]": a ']' right after the '[' (or after '^') is one of the characters.
ViStatus readScanset(const char **cursor, sim_formatConversion *conversion)
{
    const char *c = *cursor;
    if (*c == '^') {
        conversion->scansetNegated = true;
        ++c;
    }
    // The loop does not stop at a ']' standing at first, so "%[]a]" lists ']' and 'a'. Reaching
    // the end of the format without a closing ']' is an error.
    const char *first = c;
    while (*c && (*c != ']' || c == first))
        ++c;
    if (*c != ']')
        return VI_ERROR_INV_FMT;
    conversion->scanset.assign(first, c);
    *cursor = c + 1;
    return VI_SUCCESS;
}

// Which modifiers make sense with which code.
ViStatus checkCombination(const sim_formatConversion &conversion, sim_formatConversion::direction_t direction)
{
    const bool printing = direction == sim_formatConversion::printing;
    const char code = conversion.code;
    const bool text = std::strchr("cs[tT", code) != nullptr;
    // "%ls" is valid C but asks for wide text, so it is answered as not supported; "%hs" is
    // answered as malformed.
    if (conversion.length != sim_formatConversion::noLength && text)
        return conversion.length == sim_formatConversion::longLength ? VI_ERROR_NSUP_FMT
                                                                     : VI_ERROR_INV_FMT; // wide text
    if (conversion.numericForm && (code != 'd' && code != 'f'))
        return VI_ERROR_INV_FMT;
    if (conversion.numericForm && !printing)
        return VI_ERROR_INV_FMT;
    if (conversion.isArray && !conversion.isInteger() && !conversion.isReal())
        return VI_ERROR_INV_FMT;
    if (conversion.littleEndian && !conversion.isBinary())
        return VI_ERROR_INV_FMT;
    // 'z' and 'Z' give the size of a real in a block and are accepted with the block codes alone.
    if ((conversion.length == sim_formatConversion::real32Length ||
         conversion.length == sim_formatConversion::real64Length) &&
        !conversion.isBinary())
        return VI_ERROR_INV_FMT;
    // "%lf" and "%Lf" pass; "%hf" and "%llf" do not.
    if (conversion.isReal() && (conversion.length == sim_formatConversion::charLength ||
                                conversion.length == sim_formatConversion::shortLength ||
                                (conversion.length == sim_formatConversion::longLongLength && !conversion.longDouble)))
        return VI_ERROR_INV_FMT;
    // A block's size comes from its element count, so a precision has no place in it; its
    // single-byte elements are asked for by giving no length.
    if (conversion.isBinary() && (conversion.precision >= 0 || conversion.length == sim_formatConversion::charLength))
        return VI_ERROR_INV_FMT;
    // Scanning: '#' takes the field width (a buffer size or an element count) from an argument.
    if (!printing && conversion.alternate && !text && !conversion.isBinary())
        return VI_ERROR_INV_FMT;
    if (!printing && conversion.precision >= 0)
        return VI_ERROR_INV_FMT;
    return VI_SUCCESS;
}

} // namespace

// Expects *cursor on the '%'. After an error the cursor may stand anywhere inside the conversion,
// so the caller has to stop there.
ViStatus sim_formatConversion::parse(const char **cursor, direction_t direction, sim_formatConversion *conversion)
{
    *conversion = sim_formatConversion();
    ++*cursor; // the '%'
    ViStatus status = readFlags(cursor, direction, conversion);
    if (status == VI_SUCCESS)
        status = readSizes(cursor, direction, conversion);
    if (status != VI_SUCCESS)
        return status;
    readLength(cursor, conversion);
    const char code = **cursor;
    // readLength does not take 'j', so as a length it turns up in the place of the code.
    if (code == 'j')
        return VI_ERROR_NSUP_FMT;
    // The end of the format falls through to the next test and is reported as malformed, not as
    // unsupported.
    if (isUnsupportedCode(code, direction) && code != 0)
        return VI_ERROR_NSUP_FMT;
    if (!isKnownCode(code, direction))
        return VI_ERROR_INV_FMT;
    conversion->code = code;
    ++*cursor;
    if (code == '[' && (status = readScanset(cursor, conversion)) != VI_SUCCESS)
        return status;
    if (conversion->isBinary() && conversion->alternate && direction == printing) {
        // Printing a block: '#' names the element count argument, as '*' does.
        conversion->alternate = false;
        conversion->widthFromArgument = true;
    }
    // When scanning, '#' must still be set here, or "%#d" would pass; only after the check is it
    // turned into a width taken from an argument.
    status = checkCombination(*conversion, direction);
    if (direction == scanning && conversion->alternate) {
        conversion->alternate = false;
        conversion->widthFromArgument = true;
    }
    // A block always says how many elements it holds, or how many fit.
    if (status == VI_SUCCESS && conversion->isBinary() && conversion->width < 0 && !conversion->widthFromArgument)
        return VI_ERROR_INV_FMT;
    return status;
}

ViStatus sim_formatConversion::checkAll(const char *format, direction_t direction)
{
    // The null test here also covers a printer that goes on to read the format only after success.
    if (!format)
        return VI_ERROR_USER_BUF;
    const char *cursor = format;
    while (*cursor) {
        if (*cursor != '%') {
            ++cursor;
            continue;
        }
        sim_formatConversion conversion;
        const ViStatus status = parse(&cursor, direction, &conversion);
        if (status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

bool sim_formatConversion::isInteger() const
{
    // Without the test for 0, strchr would find the terminator and call an empty conversion an
    // integer.
    return code != 0 && std::strchr("diouxX", code) != nullptr;
}

bool sim_formatConversion::isReal() const
{
    return code != 0 && std::strchr("eEfFgG", code) != nullptr;
}

// Sizes are those of the data in a block: 'l' counts four bytes whatever the size of long on the
// host. storeInteger, by contrast, uses the host's own types.
int sim_formatConversion::elementSize() const
{
    switch (length) {
    case shortLength:
        return 2;
    case longLength:
    case real32Length:
        return 4;
    case longLongLength:
    case real64Length:
        return 8;
    default:
        return 1;
    }
}

namespace {

template <typename T> void storeAs(void *target, size_t index, long long value)
{
    // Copied bytewise, so the target need not be aligned. The index counts elements, not bytes:
    // element 3 of an array of two-byte shorts starts at byte 6.
    const T element = static_cast<T>(value);
    std::memcpy(static_cast<char *>(target) + index * sizeof(T), &element, sizeof(T));
}

} // namespace

// The length must match the type of the caller's variable, since it alone decides how many bytes
// are overwritten.
void sim_formatConversion::storeInteger(void *target, size_t index, long long value) const
{
    switch (length) {
    case charLength:
        return storeAs<signed char>(target, index, value);
    case shortLength:
        return storeAs<short>(target, index, value);
    case longLength:
        return storeAs<long>(target, index, value);
    case longLongLength:
        return storeAs<long long>(target, index, value);
    default:
        return storeAs<int>(target, index, value);
    }
}
