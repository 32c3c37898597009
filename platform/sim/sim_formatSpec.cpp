/*
 * Parses one printf- or scanf-like conversion of a VISA format into a specification, and checks
 * whole formats by parsing each conversion in turn. The parse runs left to right over one shared
 * cursor: flags, then width, precision and array size, then the length modifier, the code and, for
 * '[', its character set. On success each reader leaves the cursor on the first character it did
 * not take, so their order is the grammar. The parts are then checked as a combination.
 * VI_ERROR_NSUP_FMT marks forms that are recognised but not supported, VI_ERROR_INV_FMT malformed
 * ones.
 */
#include "sim_formatSpec.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// Fails without a digit, and on a number above INT_MAX. The test after each digit keeps the long
// long far from overflowing.
bool readNumber(const char **cursor, int *value)
{
    if (!std::isdigit(static_cast<unsigned char>(**cursor)))
        return false;
    long long number = 0;
    while (std::isdigit(static_cast<unsigned char>(**cursor))) {
        number = number * 10 + (**cursor - '0');
        if (number > INT_MAX)
            return false;
        ++*cursor;
    }
    *value = static_cast<int>(number);
    return true;
}

// Codes of the C library that the simulator leaves out: wide characters, hexadecimal
// floating point and pointers mean nothing to an instrument.
bool isUnsupportedCode(char code, sim_formatSpec::direction_t direction)
{
    // strchr also finds the terminating null, so code 0 gives true here; parse tests for that
    // itself.
    if (std::strchr("aApCS", code))
        return true;
    return direction == sim_formatSpec::scanning && code == 'B';
}

bool isKnownCode(char code, sim_formatSpec::direction_t direction)
{
    const char *codes = direction == sim_formatSpec::printing ? "diouxXeEfFgGcsnbBy%" : "diouxXeEfFgGcsntTby[%";
    return code != 0 && std::strchr(codes, code) != nullptr;
}

ViStatus readFlags(const char **cursor, sim_formatSpec::direction_t direction, sim_formatSpec *spec)
{
    // Flags come in any order and may repeat. A leading zero is taken here, so "%05d" sets zeroPad
    // and leaves 5 as the width.
    for (;;) {
        const char c = **cursor;
        if (c == '-')
            spec->leftAlign = true;
        else if (c == '+')
            spec->plusSign = true;
        else if (c == ' ')
            spec->spaceSign = true;
        else if (c == '0')
            spec->zeroPad = true;
        else if (c == '#')
            spec->alternate = true;
        else if (c == '*' && direction == sim_formatSpec::scanning)
            spec->suppress = true;
        else if (c == '@') {
            // The null test is needed because strchr matches the end of the string too. The shared
            // step at the loop's end takes the second of the two characters.
            const char form = (*cursor)[1];
            if (!std::strchr("123HQB", form) || form == 0)
                return VI_ERROR_INV_FMT;
            spec->numericForm = form;
            ++*cursor;
        } else if (c == '!') {
            // Tested left to right, so a format that ends early is not read past its null. "!ob"
            // clears littleEndian, "!ol" sets it.
            if ((*cursor)[1] != 'o' || ((*cursor)[2] != 'b' && (*cursor)[2] != 'l'))
                return VI_ERROR_INV_FMT;
            spec->littleEndian = (*cursor)[2] == 'l';
            *cursor += 2;
        } else
            return VI_SUCCESS;
        ++*cursor;
    }
}

ViStatus readSizes(const char **cursor, sim_formatSpec::direction_t direction, sim_formatSpec *spec)
{
    const bool printing = direction == sim_formatSpec::printing;
    if (**cursor == '*' && printing) {
        spec->widthFromArgument = true;
        ++*cursor;
    } else if (std::isdigit(static_cast<unsigned char>(**cursor)) && !readNumber(cursor, &spec->width))
        return VI_ERROR_INV_FMT;
    if (**cursor == '$')
        return VI_ERROR_NSUP_FMT; // numbered arguments
    if (**cursor == '.') {
        ++*cursor;
        // A point without digits means precision 0.
        spec->precision = 0;
        if (**cursor == '*' && printing) {
            spec->precisionFromArgument = true;
            ++*cursor;
        } else if (std::isdigit(static_cast<unsigned char>(**cursor)) && !readNumber(cursor, &spec->precision))
            return VI_ERROR_INV_FMT;
    }
    // "%,5d" names 5 elements; a comma with neither a number nor an argument mark is refused.
    if (**cursor == ',') {
        ++*cursor;
        spec->isArray = true;
        if (**cursor == '#' || (**cursor == '*' && printing)) {
            spec->arraySizeFromArgument = true;
            ++*cursor;
        } else if (!readNumber(cursor, &spec->arraySize))
            return VI_ERROR_INV_FMT;
    }
    return VI_SUCCESS;
}

void readLength(const char **cursor, sim_formatSpec *spec)
{
    const char *c = *cursor;
    // The two-letter forms go first, or the second letter would be taken for the code.
    if (c[0] == 'h' && c[1] == 'h') {
        spec->length = sim_formatSpec::charLength;
        *cursor += 2;
    } else if (c[0] == 'l' && c[1] == 'l') {
        spec->length = sim_formatSpec::longLongLength;
        *cursor += 2;
    } else if (c[0] == 'h' || c[0] == 'l' || c[0] == 'L' || c[0] == 'z' || c[0] == 'Z') {
        const sim_formatSpec::length_t lengths[] = {sim_formatSpec::shortLength, sim_formatSpec::longLength,
                                                    sim_formatSpec::longLongLength, sim_formatSpec::real32Length,
                                                    sim_formatSpec::real64Length};
        // The position in "hlLzZ" indexes the table, so both must keep the same order. 'L' shares
        // longLongLength with "ll", and longDouble tells them apart.
        spec->length = lengths[std::strchr("hlLzZ", c[0]) - "hlLzZ"];
        spec->longDouble = c[0] == 'L';
        ++*cursor;
    }
}

// "%[...]": a ']' right after the '[' (or after '^') is one of the characters.
ViStatus readScanset(const char **cursor, sim_formatSpec *spec)
{
    const char *c = *cursor;
    if (*c == '^') {
        spec->scansetNegated = true;
        ++c;
    }
    // For "%[^]a]" this points at the first ']', and the set becomes "]a".
    const char *first = c;
    while (*c && (*c != ']' || c == first))
        ++c;
    if (*c != ']')
        return VI_ERROR_INV_FMT;
    spec->scanset.assign(first, c);
    *cursor = c + 1;
    return VI_SUCCESS;
}

// Which modifiers make sense with which code.
ViStatus checkCombination(const sim_formatSpec &spec, sim_formatSpec::direction_t direction)
{
    const bool printing = direction == sim_formatSpec::printing;
    const char code = spec.code;
    const bool text = std::strchr("cs[tT", code) != nullptr;
    if (spec.length != sim_formatSpec::noLength && text)
        return spec.length == sim_formatSpec::longLength ? VI_ERROR_NSUP_FMT : VI_ERROR_INV_FMT; // wide text
    if (spec.numericForm && (code != 'd' && code != 'f'))
        return VI_ERROR_INV_FMT;
    if (spec.numericForm && !printing)
        return VI_ERROR_INV_FMT;
    if (spec.isArray && !spec.isInteger() && !spec.isReal())
        return VI_ERROR_INV_FMT;
    if (spec.littleEndian && !spec.isBinary())
        return VI_ERROR_INV_FMT;
    if ((spec.length == sim_formatSpec::real32Length || spec.length == sim_formatSpec::real64Length) &&
        !spec.isBinary())
        return VI_ERROR_INV_FMT;
    // 'L' passes because it also sets longDouble; "hh", 'h' and "ll" do not.
    if (spec.isReal() && (spec.length == sim_formatSpec::charLength || spec.length == sim_formatSpec::shortLength ||
                          (spec.length == sim_formatSpec::longLongLength && !spec.longDouble)))
        return VI_ERROR_INV_FMT;
    if (spec.isBinary() && (spec.precision >= 0 || spec.length == sim_formatSpec::charLength))
        return VI_ERROR_INV_FMT;
    // Scanning: '#' takes the field width (a buffer size or an element count) from an argument.
    if (!printing && spec.alternate && !text && !spec.isBinary())
        return VI_ERROR_INV_FMT;
    if (!printing && spec.precision >= 0)
        return VI_ERROR_INV_FMT;
    return VI_SUCCESS;
}

} // namespace

// The cursor must stand on a '%'. On success it ends just past the conversion; on failure it stays
// where parsing stopped, and the specification may be partly filled.
ViStatus sim_formatSpec::parse(const char **cursor, direction_t direction, sim_formatSpec *spec)
{
    *spec = sim_formatSpec();
    ++*cursor; // the '%'
    ViStatus status = readFlags(cursor, direction, spec);
    if (status == VI_SUCCESS)
        status = readSizes(cursor, direction, spec);
    if (status != VI_SUCCESS)
        return status;
    readLength(cursor, spec);
    const char code = **cursor;
    if (code == 'j')
        return VI_ERROR_NSUP_FMT;
    // A null here means the format ended within a conversion; it falls through to VI_ERROR_INV_FMT
    // below.
    if (isUnsupportedCode(code, direction) && code != 0)
        return VI_ERROR_NSUP_FMT;
    if (!isKnownCode(code, direction))
        return VI_ERROR_INV_FMT;
    spec->code = code;
    ++*cursor;
    if (code == '[' && (status = readScanset(cursor, spec)) != VI_SUCCESS)
        return status;
    if (spec->isBinary() && spec->alternate && direction == printing) {
        // Printing a block: '#' names the element count argument, as '*' does.
        spec->alternate = false;
        spec->widthFromArgument = true;
    }
    status = checkCombination(*spec, direction);
    // Done after the check, which must still see '#' to refuse it on codes that take no size
    // argument.
    if (direction == scanning && spec->alternate) {
        spec->alternate = false;
        spec->widthFromArgument = true;
    }
    // A block always says how many elements it holds, or how many fit.
    if (status == VI_SUCCESS && spec->isBinary() && spec->width < 0 && !spec->widthFromArgument)
        return VI_ERROR_INV_FMT;
    return status;
}

ViStatus sim_formatSpec::checkAll(const char *format, direction_t direction)
{
    if (!format)
        return VI_ERROR_USER_BUF;
    const char *cursor = format;
    while (*cursor) {
        if (*cursor != '%') {
            ++cursor;
            continue;
        }
        // "%%" goes through parse as well, as a conversion with the code '%'.
        sim_formatSpec spec;
        const ViStatus status = parse(&cursor, direction, &spec);
        if (status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

bool sim_formatSpec::isInteger() const
{
    // Without the test for 0, a specification that has no code yet would match strchr's
    // terminator.
    return code != 0 && std::strchr("diouxX", code) != nullptr;
}

bool sim_formatSpec::isReal() const
{
    return code != 0 && std::strchr("eEfFgG", code) != nullptr;
}

// Sizes are fixed, whatever the platform: longLength counts 4 bytes even where a long has 8. No
// length and charLength both count 1.
int sim_formatSpec::elementSize() const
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

// Copies bytes, so target need not be aligned for T. The index counts elements: 3 with a 2-byte
// short lands at byte 6.
template <typename T> void storeAs(void *target, size_t index, long long value)
{
    const T element = static_cast<T>(value);
    std::memcpy(static_cast<char *>(target) + index * sizeof(T), &element, sizeof(T));
}

} // namespace

// length must match the type target really points to, since it sets both the bytes written and the
// spacing.
void sim_formatSpec::storeInteger(void *target, size_t index, long long value) const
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
