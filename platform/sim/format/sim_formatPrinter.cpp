/*
 * Turns a format and its arguments into the text and binary blocks of a message and hands them to
 * m_output. The whole format is checked before the first byte goes out; then literal text and
 * conversions are handled from left to right. Arguments can be taken only once and in order, so
 * each path must fetch exactly those its conversion names, even where it does not use them. Output
 * goes through emit, which keeps the count that %n stores, and a newline in the format or an
 * indefinite block also ends the message.
 */
#include "format/sim_formatPrinter.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The largest field a conversion prints: the largest formatted-I/O buffer a session can have.
constexpr int largestField = 16 * 1024 * 1024;

std::string cFormat(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf, which only measures, uses up args; the second needs a list of its own.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative size means that C could not format the value, and the result is then empty.
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Rebuilds just the flags C knows; the VISA modifiers '@', '!' and ',' are carried out here and
// must not reach vsnprintf.
std::string flagsOf(const sim_formatConversion &conversion)
{
    std::string flags = "%";
    if (conversion.leftAlign)
        flags += '-';
    if (conversion.plusSign)
        flags += '+';
    if (conversion.spaceSign)
        flags += ' ';
    if (conversion.alternate)
        flags += '#';
    if (conversion.zeroPad)
        flags += '0';
    return flags;
}

std::string padded(std::string text, int width, bool leftAlign)
{
    // Longer text is left whole, and a width of -1, none given, adds nothing.
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.insert(leftAlign ? text.end() : text.begin(), static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

// An integer as it was passed: its bits and how many of them there are.
struct integerValue {
    unsigned long long bits = 0;
    int width = 64;

    long long asSigned() const
    {
        if (width >= 64)
            return static_cast<long long>(bits);
        // Flipping the sign bit and subtracting it extends the sign: for 8 bits, 0xFF ^ 0x80 =
        // 0x7F, and 0x7F - 0x80 = -1. A bare 0x05 becomes 0x85 and returns to 5.
        const unsigned long long sign = 1ULL << (width - 1);
        return static_cast<long long>((bits ^ sign) - sign);
    }
};

integerValue integerOf(unsigned long long bits, int width)
{
    integerValue value;
    value.width = width;
    // Cuts off the bits that sign extension added, so -1 passed as a char prints as 255 with an
    // unsigned code. Width 64 is kept apart because a shift by 64 is undefined.
    value.bits = width >= 64 ? bits : bits & ((1ULL << width) - 1);
    return value;
}

// Fetches a single integer. C promotes char and short to int in a variable argument list, so they
// are fetched as int and then cut to 8 or 16 bits.
integerValue integerArgument(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    switch (conversion.length) {
    case sim_formatConversion::charLength:
        return integerOf(static_cast<unsigned long long>(args.next<int>()), 8);
    case sim_formatConversion::shortLength:
        return integerOf(static_cast<unsigned long long>(args.next<int>()), 16);
    case sim_formatConversion::longLength:
        return integerOf(static_cast<unsigned long long>(args.next<long>()), 8 * sizeof(long));
    case sim_formatConversion::longLongLength:
        return integerOf(static_cast<unsigned long long>(args.next<long long>()), 64);
    default:
        return integerOf(static_cast<unsigned long long>(args.next<int>()), 8 * sizeof(int));
    }
}

template <typename T> integerValue integerAt(const void *array, size_t index)
{
    T element;
    // Copied rather than dereferenced, so the caller's array need not be aligned.
    std::memcpy(&element, static_cast<const char *>(array) + index * sizeof(T), sizeof(T));
    return integerOf(static_cast<unsigned long long>(element), 8 * sizeof(T));
}

// Array elements are not promoted and are read at their true size. The cases have to match those
// of integerArgument, or a value would print differently alone and in an array.
integerValue integerElement(const sim_formatConversion &conversion, const void *array, size_t index)
{
    switch (conversion.length) {
    case sim_formatConversion::charLength:
        return integerAt<signed char>(array, index);
    case sim_formatConversion::shortLength:
        return integerAt<short>(array, index);
    case sim_formatConversion::longLength:
        return integerAt<long>(array, index);
    case sim_formatConversion::longLongLength:
        return integerAt<long long>(array, index);
    default:
        return integerAt<int>(array, index);
    }
}

// "%,4f" reads an array of float and "%,4lf" one of double, whereas a single real argument arrives
// as a double in both cases.
long double realElement(const sim_formatConversion &conversion, const void *array, size_t index)
{
    const char *at = static_cast<const char *>(array);
    if (conversion.longDouble) {
        long double element;
        std::memcpy(&element, at + index * sizeof element, sizeof element);
        return element;
    }
    if (conversion.length == sim_formatConversion::longLength) {
        double element;
        std::memcpy(&element, at + index * sizeof element, sizeof element);
        return element;
    }
    float element;
    std::memcpy(&element, at + index * sizeof element, sizeof element);
    return element;
}

// IEEE 488.2 non-decimal numeric response data: #H, #Q or #B and the digits of the value's bits.
std::string nonDecimalText(char form, unsigned long long bits)
{
    const unsigned base = form == 'H' ? 16 : form == 'Q' ? 8 : 2;
    std::string digits;
    // Runs at least once, so zero gives "#H0" and not a bare "#H". Digits come out lowest first
    // and are put in front: 255 becomes "#HFF", "#Q377" or "#B11111111".
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[bits % base]);
        bits /= base;
    } while (bits);
    return std::string("#") + form + digits;
}

std::string realText(const sim_formatConversion &conversion, char code, int width, int precision, long double value)
{
    // The value is a long double whatever the caller passed, so 'L' is always added: "%+.2f"
    // becomes "%+*.*Lf". A width of -1 reaches C as '-' with width 1, which pads nothing because a
    // real prints at least one character.
    const std::string format = flagsOf(conversion) + (precision >= 0 ? "*.*L" : "*L") + code;
    return precision >= 0 ? cFormat(format.c_str(), width, precision, value) : cFormat(format.c_str(), width, value);
}

std::string integerText(const sim_formatConversion &conversion, char code, int width, int precision,
                        const integerValue &value)
{
    // Uses "ll" for every length, since the value has already been cut to its own size and is
    // passed on as 64 bits.
    const std::string format = flagsOf(conversion) + (precision >= 0 ? "*.*ll" : "*ll") + code;
    const bool isSigned = code == 'd' || code == 'i';
    if (isSigned) {
        const long long number = value.asSigned();
        return precision >= 0 ? cFormat(format.c_str(), width, precision, number)
                              : cFormat(format.c_str(), width, number);
    }
    return precision >= 0 ? cFormat(format.c_str(), width, precision, value.bits)
                          : cFormat(format.c_str(), width, value.bits);
}

// The bits of a real rounded to a 64-bit integer, saturated at its limits; NaN has none.
unsigned long long saturatedBits(long double real)
{
    if (std::isnan(real))
        return 0;
    // The limits are tested first because llround has no defined result outside the range of long
    // long. 2^63 is the first value above LLONG_MAX and is exact as a long double.
    if (real >= 0x1p63L)
        return static_cast<unsigned long long>(LLONG_MAX);
    if (real <= -0x1p63L)
        return static_cast<unsigned long long>(LLONG_MIN);
    return static_cast<unsigned long long>(std::llround(real));
}

// VISA's '@' forms: NR1 (integer), NR2 (fixed point), NR3 (exponent) or a non-decimal form.
std::string numericFormText(const sim_formatConversion &conversion, int width, int precision, bool isReal,
                            long double real, const integerValue &integer)
{
    switch (conversion.numericForm) {
    case '1':
        // An integer is printed as it stands; a real is first rounded, halves away from zero, so
        // 2.5 prints as 3.
        if (!isReal)
            return integerText(conversion, 'd', width, precision, integer);
        // Beyond 64 bits the rounded value is still printed whole; NaN and the infinities as %f prints them.
        if (!std::isfinite(real) || std::fabs(std::roundl(real)) >= 0x1p63L)
            return realText(conversion, 'f', width, 0, std::roundl(real));
        return integerText(conversion, 'd', width, precision, integerOf(std::llround(real), 64));
    case '2':
        // With no precision C's default of six decimals applies, so the integer 5 prints as
        // 5.000000.
        return realText(conversion, 'f', width, precision, isReal ? real : integer.asSigned());
    case '3':
        return realText(conversion, 'e', width, precision, isReal ? real : integer.asSigned());
    default:
        // An integer keeps the width of its type: -1 passed as a short gives "#HFFFF", while a
        // real of -1 gives sixteen F digits.
        return padded(nonDecimalText(conversion.numericForm, isReal ? saturatedBits(real) : integer.bits),
                      width, conversion.leftAlign);
    }
}

// A block element in the byte order asked for (most significant byte first unless '!ol').
void appendElement(std::string *out, const char *element, int size, bool littleEndian)
{
    // The element is loaded as a host integer and sent out by shifts, so the result does not
    // depend on the host's own byte order. Reals work the same way, as only their bits are copied.
    // The size must be 1, 2, 4 or 8, as elementSize gives it.
    unsigned long long bits = 0;
    if (size == 1)
        bits = static_cast<unsigned char>(*element);
    else if (size == 2) {
        uint16_t value;
        std::memcpy(&value, element, 2);
        bits = value;
    } else if (size == 4) {
        uint32_t value;
        std::memcpy(&value, element, 4);
        bits = value;
    } else {
        uint64_t value;
        std::memcpy(&value, element, 8);
        bits = value;
    }
    for (int i = 0; i < size; ++i) {
        // For the two-byte value 0x1234 the shifts are 8 then 0, giving 12 34; with little-endian
        // order they are 0 then 8, giving 34 12.
        const int shift = 8 * (littleEndian ? i : size - 1 - i);
        out->push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// A width or precision from the argument list: a negative width aligns left, a negative precision is none.
void takeStarArguments(sim_formatConversion *conversion, sim_formatArgs &args)
{
    // A block's width argument is its element count, which printBlock takes itself; taking it here
    // as well would shift all later arguments.
    if (conversion->widthFromArgument && !conversion->isBinary()) {
        const int width = args.next<int>();
        conversion->leftAlign = conversion->leftAlign || width < 0;
        // A width of -8 becomes left-aligned 8. The smallest int has no positive counterpart, so
        // it is treated as no width.
        conversion->width = width < 0 ? (width == INT32_MIN ? 0 : -width) : width;
    }
    if (conversion->precisionFromArgument) {
        const int precision = args.next<int>();
        conversion->precision = precision < 0 ? -1 : precision;
    }
}

} // namespace

// Problems with the format are found before any output, but an argument error, such as a null
// array, comes up only at its conversion, when earlier parts have already been passed on.
ViStatus sim_formatPrinter::print(const char *format, sim_formatArgs &args)
{
    // A null format is refused here, so the loop below does not look at it.
    ViStatus status = sim_formatConversion::checkAll(format, sim_formatConversion::printing);
    const char *cursor = format;
    while (status == VI_SUCCESS && *cursor) {
        if (*cursor == '%') {
            sim_formatConversion conversion;
            // The result can be ignored: checkAll has already parsed this same conversion in the
            // same direction.
            sim_formatConversion::parse(&cursor, sim_formatConversion::printing, &conversion);
            status = printConversion(conversion, args);
            continue;
        }
        // A newline of the format ends the message: it goes out with END.
        const char *end = cursor + std::strcspn(cursor, "%\n");
        const bool newline = *end == '\n';
        // The newline is sent as part of the text before the message is ended: "A\nB" puts out "A"
        // with its newline, ends that message, then puts out "B" without ending it.
        status = emit(std::string(cursor, newline ? end + 1 : end));
        cursor = newline ? end + 1 : end;
        if (status == VI_SUCCESS && newline)
            status = m_output.endOfMessage();
    }
    return status;
}

ViStatus sim_formatPrinter::printConversion(const sim_formatConversion &asGiven, sim_formatArgs &args)
{
    sim_formatConversion conversion = asGiven;
    takeStarArguments(&conversion, args);
    // Comes before the width limit, because a block's width counts elements and is not a field
    // width.
    if (conversion.isBinary())
        return printBlock(conversion, args);
    // A field wider than any buffer of the library could be printed by C only in part, or not at
    // all; refused rather than sent short. A text's precision only cuts it, so it may be any size.
    if (conversion.width > largestField)
        return VI_ERROR_ALLOC;
    // For numbers the precision adds digits and so can make the text just as long as a width can;
    // it gets the same limit.
    if (conversion.isInteger() || conversion.isReal())
        return conversion.precision > largestField ? VI_ERROR_ALLOC : printNumbers(conversion, args);
    if (conversion.code == 'n') {
        storeCount(conversion, args);
        return VI_SUCCESS;
    }
    if (conversion.code == '%')
        return emit("%");
    return printText(conversion, args);
}

// Prints one number or a list with commas between: the array {1, 2, 3} under "%,3d" gives "1,2,3".
// Width, precision and flags apply to each element separately.
ViStatus sim_formatPrinter::printNumbers(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    int count = 1;
    const void *array = nullptr;
    if (conversion.isArray) {
        // The count comes before the array pointer, and after any width and precision already
        // taken from the arguments.
        count = conversion.arraySizeFromArgument ? args.next<int>() : conversion.arraySize;
        array = args.next<const void *>();
        if (count < 0)
            return VI_ERROR_INV_FMT;
        // A null array is accepted with a count of 0, which prints nothing.
        if (!array && count > 0)
            return VI_ERROR_USER_BUF;
    }
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        const size_t index = static_cast<size_t>(i);
        if (conversion.isReal()) {
            // A float passed singly has been promoted to double, so only 'L' changes what is
            // fetched; in an array realElement goes by the length.
            const long double real = array ? realElement(conversion, array, index)
                                           : (conversion.longDouble ? args.next<long double>() : args.next<double>());
            text +=
                conversion.numericForm
                    ? numericFormText(conversion, conversion.width, conversion.precision, true, real, integerValue())
                    : realText(conversion, conversion.code, conversion.width, conversion.precision, real);
        } else {
            const integerValue integer =
                array ? integerElement(conversion, array, index) : integerArgument(conversion, args);
            text += conversion.numericForm
                        ? numericFormText(conversion, conversion.width, conversion.precision, false, 0, integer)
                        : integerText(conversion, conversion.code, conversion.width, conversion.precision, integer);
        }
    }
    return emit(text);
}

ViStatus sim_formatPrinter::printBlock(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    // The element count precedes the data pointer, and both are fetched before either is judged.
    const long long count = conversion.widthFromArgument ? args.next<int>() : conversion.width;
    const char *data = args.next<const char *>();
    if (count < 0)
        return VI_ERROR_INV_FMT;
    if (!data && count > 0)
        return VI_ERROR_USER_BUF;
    const int size = conversion.elementSize();
    // Counted in 64 bits: the largest int times eight bytes would not fit in 32.
    const unsigned long long bytes = static_cast<unsigned long long>(count) * static_cast<unsigned>(size);
    constexpr unsigned long long largestDefiniteBlock = 999999999ULL; // nine length digits
    std::string text;
    if (conversion.code == 'b') {
        if (bytes > largestDefiniteBlock)
            return VI_ERROR_INV_FMT;
        // The header gives the number of length digits, then the length in bytes: 200 two-byte
        // elements make 400 bytes and the header "#3400". Code 'y' gets no header at all.
        const std::string length = std::to_string(bytes);
        text = "#" + std::to_string(length.size()) + length;
    } else if (conversion.code == 'B') {
        text = "#0";
    }
    // The extra byte is for the newline that closes an indefinite block.
    text.reserve(text.size() + bytes + 1);
    // Single bytes have no order to change, so they are copied in one go.
    if (size == 1)
        text.append(data, static_cast<size_t>(count));
    else
        for (long long i = 0; i < count; ++i)
            appendElement(&text, data + i * size, size, conversion.littleEndian);
    if (conversion.code != 'B')
        return emit(text);
    // An indefinite block runs to the end of the message: newline with END.
    text += '\n';
    const ViStatus status = emit(text);
    // The message is ended only when its last text was accepted.
    return status == VI_SUCCESS ? m_output.endOfMessage() : status;
}

ViStatus sim_formatPrinter::printText(const sim_formatConversion &conversion, sim_formatArgs &args)
{
    std::string text;
    if (conversion.code == 'c') {
        // A zero character is kept as a byte of the text, since the string is built by length.
        text.assign(1, static_cast<char>(args.next<int>()));
    } else {
        // A null pointer prints as empty text, still padded to the width. With a precision no more
        // than that many characters are read, so the string then needs no terminator: "%.3s" takes
        // ABC from ABCDE.
        const char *string = args.next<const char *>();
        if (string)
            text = conversion.precision >= 0
                       ? std::string(string, strnlen(string, static_cast<size_t>(conversion.precision)))
                       : std::string(string);
    }
    return emit(padded(text, conversion.width, conversion.leftAlign));
}

void sim_formatPrinter::storeCount(const sim_formatConversion &conversion, sim_formatArgs &args) const
{
    // The pointer is fetched even if nothing is stored, to keep the later arguments in step. The
    // length gives the variable's type: "%hn" writes a short, plain "%n" an int.
    void *target = args.next<void *>();
    if (target)
        conversion.storeInteger(target, 0, static_cast<long long>(m_written));
}

ViStatus sim_formatPrinter::emit(const std::string &text)
{
    // Counts the text before it is handed on, so the count includes text that m_output then
    // refuses. Empty text does not reach m_output.
    m_written += text.size();
    return text.empty() ? VI_SUCCESS : m_output.append(text.data(), text.size());
}
