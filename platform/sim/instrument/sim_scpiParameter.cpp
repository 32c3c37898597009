/*
 * Checks the parameter text of a unit against what a setting takes, and writes values back as
 * answers. split() cuts the text at its commas, accept() sorts an element by its first characters
 * and reads it according to the parameter's kind, and answer() goes the other way. A reader stops
 * at the first code that is not noError and returns it. Numbers, booleans and the index of a
 * character choice travel in the value's number, strings and blocks in its text, and both
 * directions have to keep to that.
 */
#include "instrument/sim_scpiParameter.h"

#include "instrument/sim_programMessage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

using code_t = sim_errorQueue::code_t;

// SCPI's representations of infinity and not-a-number.
const double scpiInfinity = 9.9e37;
// Like the infinity above, this is a finite double: it passes a finiteness check, and it takes a
// declared limit to refuse it.
const double scpiNotANumber = 9.91e37;
// Leading zeros count too, as takeMantissa() counts digit characters.
const size_t mostMantissaDigits = 255;
const int largestExponent = 32000;

enum element_t { decimalElement, nonDecimalElement, characterElement, stringElement, blockElement, otherElement };

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Looks at the first one or two characters; whether the rest is well formed is left to the reader
// of that kind. "#1" starts a block, while '#' with any other character counts as a non-decimal
// number, whose base parseNonDecimal() checks.
element_t kindOfElement(const std::string &element)
{
    if (element.empty())
        return otherElement;
    const char first = element[0];
    if (first == '"' || first == '\'')
        return stringElement;
    if (first == '#' && element.size() > 1)
        return isDigit(element[1]) ? blockElement : nonDecimalElement;
    if (isDigit(first) || first == '+' || first == '-' || first == '.')
        return decimalElement;
    if (isLetter(first))
        return characterElement;
    return otherElement;
}

// The error for an element of a kind the parameter does not take.
code_t notAllowed(element_t kind)
{
    switch (kind) {
    case decimalElement:
    case nonDecimalElement:
        return sim_errorQueue::numericDataNotAllowed;
    case characterElement:
        return sim_errorQueue::characterDataNotAllowed;
    case stringElement:
        return sim_errorQueue::stringDataNotAllowed;
    case blockElement:
        return sim_errorQueue::blockDataNotAllowed;
    case otherElement:
        break;
    }
    return sim_errorQueue::dataTypeError;
}

// kindOfElement() has already found a letter in front, so the first character needs no test of its
// own. Digits count towards the limit of 12.
code_t checkCharacterData(const std::string &element)
{
    for (char c : element)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return sim_errorQueue::invalidCharacterData;
    return element.size() > 12 ? sim_errorQueue::characterDataTooLong : sim_errorQueue::noError;
}

size_t skipBlanks(const std::string &text, size_t at)
{
    while (at < text.size() && sim_programMessage::isBlank(text[at]))
        ++at;
    return at;
}

// The sign and mantissa from *at into digits; *at moves past them.
code_t takeMantissa(const std::string &element, size_t *at, std::string *digits)
{
    // Needs a non-empty element, which holds because kindOfElement() sorts an empty one as
    // otherElement.
    if (element[*at] == '+' || element[*at] == '-')
        *digits += element[(*at)++];
    size_t mantissaDigits = 0;
    bool point = false;
    // A second point ends the mantissa: of "1.2.3" this takes "1.2", and takeSuffix() then refuses
    // ".3" because it does not start with a letter.
    for (; *at < element.size(); ++*at) {
        const char c = element[*at];
        if (isDigit(c))
            ++mantissaDigits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
        *digits += c;
    }
    if (mantissaDigits == 0)
        return sim_errorQueue::invalidCharacterInNumber;
    return mantissaDigits > mostMantissaDigits ? sim_errorQueue::tooManyDigits : sim_errorQueue::noError;
}

// An exponent after optional white space, if one follows: "1 E5" has one, "1 EX" (exa) a suffix.
code_t takeExponent(const std::string &element, size_t *at, std::string *digits)
{
    // *at stays where it is until an exponent is certain, so that a suffix starting with E is
    // still there for takeSuffix().
    const size_t letter = skipBlanks(element, *at);
    if (letter >= element.size() || (element[letter] != 'E' && element[letter] != 'e'))
        return sim_errorQueue::noError;
    size_t from = skipBlanks(element, letter + 1);
    std::string exponent;
    if (from < element.size() && (element[from] == '+' || element[from] == '-'))
        exponent += element[from++];
    const size_t firstDigit = from;
    for (; from < element.size() && isDigit(element[from]); ++from)
        exponent += element[from];
    // "1 EX" gets here with nothing collected and is left to the suffix; "1E+" has a sign without
    // digits and is an error.
    if (from == firstDigit)
        return exponent.empty() ? sim_errorQueue::noError : sim_errorQueue::invalidCharacterInNumber;
    // Leading zeros are passed over, so "1E0000005" is accepted. The length test has to come
    // first: it keeps std::stoi to five significant digits, which cannot overflow. "1E40000"
    // passes it and fails against 32000.
    const auto significant = exponent.find_first_not_of("+-0");
    if (significant != std::string::npos &&
        (exponent.size() - significant > 5 || std::abs(std::stoi(exponent)) > largestExponent))
        return sim_errorQueue::exponentTooLarge;
    *digits += 'e' + exponent;
    *at = from;
    return sim_errorQueue::noError;
}

// Takes whatever the number left over: "5 khz" gives "KHZ". An empty suffix is no error here;
// whether a suffix is allowed at all is for the caller to decide.
code_t takeSuffix(const std::string &element, size_t at, std::string *suffix)
{
    *suffix = sim_programMessage::upperCase(element.substr(skipBlanks(element, at)));
    if (suffix->empty())
        return sim_errorQueue::noError;
    if (!isLetter((*suffix)[0]))
        return sim_errorQueue::invalidCharacterInNumber;
    for (char c : *suffix)
        if (!isLetter(c) && c != '/')
            return sim_errorQueue::suffixError;
    return suffix->size() > 12 ? sim_errorQueue::suffixTooLong : sim_errorQueue::noError;
}

code_t toNumber(const std::string &digits, double *number)
{
    // std::from_chars takes a leading '-' but no '+', so a plus sign is stepped over.
    const char *begin = digits.c_str() + (digits[0] == '+' ? 1 : 0);
    const auto parsed = std::from_chars(begin, digits.c_str() + digits.size(), *number);
    // std::from_chars leaves *number unchanged on this error, so a value has to be set here:
    // "1e-400" becomes 0 and "1e400" HUGE_VAL, which inRange() refuses as not finite.
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is beyond every range.
        const bool tiny = digits.find("e-") != std::string::npos;
        *number = tiny ? 0.0 : (digits[0] == '-' ? -HUGE_VAL : HUGE_VAL);
        return sim_errorQueue::noError;
    }
    return parsed.ec == std::errc() ? sim_errorQueue::noError : sim_errorQueue::invalidCharacterInNumber;
}

// Decimal numeric program data (IEEE 488.2 7.7.2): sign, mantissa, optional exponent, then an
// optional suffix after optional white space.
code_t parseDecimal(const std::string &element, double *number, std::string *suffix)
{
    size_t at = 0;
    std::string digits;
    code_t code = takeMantissa(element, &at, &digits);
    if (code == sim_errorQueue::noError)
        code = takeExponent(element, &at, &digits);
    if (code == sim_errorQueue::noError)
        code = takeSuffix(element, at, suffix);
    return code == sim_errorQueue::noError ? toNumber(digits, number) : code;
}

// Non-decimal numeric program data: #H, #Q or #B and the digits of that base.
code_t parseNonDecimal(const std::string &element, double *number)
{
    const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(element[1])));
    const int radix = base == 'H' ? 16 : base == 'Q' ? 8 : base == 'B' ? 2 : 0;
    if (radix == 0 || element.size() < 3)
        return sim_errorQueue::invalidCharacterInNumber;
    // 64 digits are what the widest value needs in binary.
    if (element.size() - 2 > 64)
        return sim_errorQueue::tooManyDigits;
    unsigned long long value = 0;
    const auto parsed = std::from_chars(element.data() + 2, element.data() + element.size(), value, radix);
    // Parsing stops at the first character the base lacks: in "#B102" parsed.ptr is left at the
    // '2', short of the end, and the element is refused.
    if (parsed.ec != std::errc() || parsed.ptr != element.data() + element.size())
        return sim_errorQueue::invalidCharacterInNumber;
    *number = static_cast<double>(value);
    return sim_errorQueue::noError;
}

// IEEE 488.2's suffix multipliers; MHZ and MOHM are mega, not milli.
bool multiplierOf(const std::string &prefix, double *out)
{
    // Compared as whole prefixes, so the order of the rows does not matter: "M" is 1e-3 and "MA"
    // is 1e6.
    static const struct {
        const char *prefix;
        double factor;
    } multipliers[] = {{"EX", 1e18}, {"PE", 1e15}, {"T", 1e12}, {"G", 1e9},   {"MA", 1e6},  {"K", 1e3},
                       {"M", 1e-3},  {"U", 1e-6},  {"N", 1e-9}, {"P", 1e-12}, {"F", 1e-15}, {"A", 1e-18}};
    for (const auto &multiplier : multipliers) {
        if (prefix == multiplier.prefix) {
            *out = multiplier.factor;
            return true;
        }
    }
    return false;
}

std::string quoted(const std::string &text)
{
    std::string answer = "\"";
    for (char c : text) {
        answer += c;
        // a"b is answered as "a""b", which unquoted() turns back into a"b.
        if (c == '"')
            answer += '"';
    }
    return answer + '"';
}

// Only the kind of quote that opened the string is special: in 'a"b' the double quote is plain
// text. On an error *out may already hold part of the string.
code_t unquoted(const std::string &element, std::string *out)
{
    const char quote = element[0];
    out->clear();
    for (size_t i = 1; i < element.size(); ++i) {
        if (element[i] != quote) {
            *out += element[i];
            continue;
        }
        if (i + 1 == element.size())
            return sim_errorQueue::noError;
        // A quote before the end must be doubled and then stands for one; otherwise text follows
        // the closed string, as in "a"b.
        if (element[i + 1] != quote)
            return sim_errorQueue::invalidStringData;
        *out += quote;
        ++i;
    }
    return sim_errorQueue::invalidStringData;
}

// The length of a block's header and data from `at` ('#'), or npos when the text holds less
// than the header announces. An indefinite block (#0) runs to the end of the text.
size_t blockLength(const std::string &text, size_t at)
{
    // The indefinite form is settled here because pastBlock() does not take it for a block and
    // would answer at + 1.
    if (at + 1 < text.size() && text[at + 1] == '0')
        return text.size() - at;
    const size_t past = sim_programMessage::pastBlock(text, at);
    return past == std::string::npos || past == at + 1 ? std::string::npos : past - at;
}

code_t unblocked(const std::string &element, std::string *out)
{
    // "#15hello" is 8 characters long and yields "hello" from index 3. In "#13hello" the block
    // ends after 6 of the 8, and the bytes left over make it invalid.
    const size_t length = blockLength(element, 0);
    if (length != element.size())
        return sim_errorQueue::invalidBlockData;
    const size_t lengthDigits = static_cast<size_t>(element[1] - '0');
    *out = element.substr(lengthDigits == 0 ? 2 : 2 + lengthDigits);
    return sim_errorQueue::noError;
}

} // namespace

// The match is exact and case-sensitive; *out is left alone on false.
bool sim_scpiParameter::kindOf(const std::string &name, kind_t *out)
{
    static const struct {
        const char *name;
        kind_t kind;
    } kinds[] = {{"real", realKind},           {"integer", integerKind}, {"boolean", booleanKind},
                 {"character", characterKind}, {"string", stringKind},   {"block", blockKind}};
    for (const auto &kind : kinds) {
        if (name == kind.name) {
            *out = kind.kind;
            return true;
        }
    }
    return false;
}

// The text 1, "a,b" gives two elements, the second still in its quotes. An empty text gives none
// and no error, while "1," and ",1" are syntax errors.
sim_errorQueue::code_t sim_scpiParameter::split(const std::string &text, std::vector<std::string> *out)
{
    out->clear();
    size_t start = 0, at = 0;
    bool any = false;
    while (at <= text.size()) {
        if (at == text.size() || text[at] == ',') {
            const std::string element = sim_programMessage::trimmed(text.substr(start, at - start));
            // The end of the text closes an element as a comma does. It may be empty only there,
            // and only when no comma came before.
            if (element.empty() && (any || at < text.size()))
                return sim_errorQueue::syntaxError;
            if (!element.empty())
                out->push_back(element);
            any = true;
            // At the end of the text this moves at beyond text.size(), which ends the loop.
            start = ++at;
            continue;
        }
        const char c = text[at];
        if (c == '"' || c == '\'') {
            // A doubled quote reads as one string closed and another opened at once, so commas on
            // either side of it stay inside the element.
            const size_t close = text.find(c, at + 1);
            if (close == std::string::npos)
                return sim_errorQueue::invalidStringData;
            at = close + 1;
        } else if (c == '#' && at + 1 < text.size() && isDigit(text[at + 1])) {
            // Commas in the data do not separate. An indefinite block reaches to the end of the
            // text, so no element can follow it.
            const size_t length = blockLength(text, at);
            if (length == std::string::npos)
                return sim_errorQueue::invalidBlockData;
            at += length;
        } else {
            ++at;
        }
    }
    return sim_errorQueue::noError;
}

// Digits ending a mnemonic belong to both forms, as in headers: "TTL1" and "EXTernal2" give "EXT2".
std::string sim_scpiParameter::shortForm(const std::string &mnemonic)
{
    size_t digits = mnemonic.size();
    while (digits > 0 && isDigit(mnemonic[digits - 1]))
        --digits;
    size_t length = 0;
    while (length < digits && !std::islower(static_cast<unsigned char>(mnemonic[length])))
        ++length;
    return mnemonic.substr(0, length) + mnemonic.substr(digits);
}

bool sim_scpiParameter::mnemonicMatches(const std::string &pattern, const std::string &sent)
{
    // sent has to be in upper case already. Nothing between the two forms matches: MINimum takes
    // MIN and MINIMUM but not MINI.
    return sent == shortForm(pattern) || sent == sim_programMessage::upperCase(pattern);
}

// Use *out only after noError: a string refused halfway has already changed out->text.
sim_errorQueue::code_t sim_scpiParameter::accept(const std::string &element, sim_scpiValue *out) const
{
    switch (kind) {
    case realKind:
    case integerKind:
        return acceptNumber(element, out);
    case booleanKind:
        return acceptBoolean(element, out);
    case characterKind:
        return acceptCharacter(element, out);
    case stringKind:
        if (kindOfElement(element) != stringElement)
            return notAllowed(kindOfElement(element));
        return unquoted(element, &out->text);
    case blockKind:
        if (kindOfElement(element) != blockElement)
            return notAllowed(kindOfElement(element));
        return unblocked(element, &out->text);
    }
    return sim_errorQueue::dataTypeError;
}

sim_errorQueue::code_t sim_scpiParameter::acceptNumber(const std::string &element, sim_scpiValue *out) const
{
    const element_t elementKind = kindOfElement(element);
    double number = 0;
    std::string suffix;
    code_t code = sim_errorQueue::noError;
    if (elementKind == characterElement)
        return acceptNumberMnemonic(element, out);
    if (elementKind == decimalElement)
        code = parseDecimal(element, &number, &suffix);
    else if (elementKind == nonDecimalElement)
        code = parseNonDecimal(element, &number);
    else
        return notAllowed(elementKind);
    // The unit is applied before rounding and limits: "2.5 KHZ" for a setting in HZ becomes 2500
    // and is then checked as 2500.
    if (code == sim_errorQueue::noError)
        code = scaled(number, suffix, &number);
    return code == sim_errorQueue::noError ? inRange(number, out) : code;
}

sim_errorQueue::code_t sim_scpiParameter::acceptNumberMnemonic(const std::string &mnemonic, sim_scpiValue *out) const
{
    const code_t malformed = checkCharacterData(mnemonic);
    if (malformed != sim_errorQueue::noError)
        return malformed;
    const std::string sent = sim_programMessage::upperCase(mnemonic);
    // These values come from the parameter's own fields and do not pass through inRange(), unlike
    // the special numbers below.
    if (mnemonicMatches("MINimum", sent) || mnemonicMatches("MAXimum", sent) || mnemonicMatches("DEFault", sent))
        return bound(sent, out);
    if (kind == realKind && (sent == "INF" || sent == "NINF" || sent == "NAN")) {
        const double special = sent == "NAN" ? scpiNotANumber : sent == "INF" ? scpiInfinity : -scpiInfinity;
        // The limits still apply: a maximum of 1e6 refuses INF and NAN, and a minimum of 0 refuses
        // NINF.
        return inRange(special, out);
    }
    return sim_errorQueue::illegalParameterValue;
}

// DEFault copies the whole value and so serves any kind. MINimum and MAXimum need a numeric
// parameter with that limit set; any other text leaves limit empty and is refused.
sim_errorQueue::code_t sim_scpiParameter::bound(const std::string &element, sim_scpiValue *out) const
{
    const std::string sent = sim_programMessage::upperCase(element);
    if (mnemonicMatches("DEFault", sent)) {
        *out = defaultValue;
        return sim_errorQueue::noError;
    }
    const std::optional<double> &limit = mnemonicMatches("MINimum", sent)   ? minimum
                                         : mnemonicMatches("MAXimum", sent) ? maximum
                                                                            : std::optional<double>();
    if (!limit || !isNumeric())
        return sim_errorQueue::illegalParameterValue;
    out->number = *limit;
    return sim_errorQueue::noError;
}

// takeSuffix() delivers the suffix in upper case, so unit has to be in upper case to match. A
// number without suffix counts as already being in the unit.
sim_errorQueue::code_t sim_scpiParameter::scaled(double number, const std::string &suffix, double *out) const
{
    *out = number;
    if (suffix.empty())
        return sim_errorQueue::noError;
    if (unit.empty())
        return sim_errorQueue::suffixNotAllowed;
    if (suffix == unit)
        return sim_errorQueue::noError;
    // Has to come before the table, whose M would turn 5 MHZ into 0.005 HZ instead of 5000000.
    if ((unit == "HZ" && suffix == "MHZ") || (unit == "OHM" && suffix == "MOHM")) {
        *out = number * 1e6;
        return sim_errorQueue::noError;
    }
    double factor = 1;
    // What stands before the unit must be a known multiplier: with the unit V, "MV" leaves "M", so
    // 20 MV is 0.02. The size test comes first because the subtraction would wrap for a suffix
    // shorter than the unit.
    if (suffix.size() <= unit.size() || suffix.compare(suffix.size() - unit.size(), unit.size(), unit) != 0 ||
        !multiplierOf(suffix.substr(0, suffix.size() - unit.size()), &factor))
        return sim_errorQueue::invalidSuffix;
    *out = number * factor;
    return sim_errorQueue::noError;
}

// Integer-valued settings round decimal data to the nearest integer, as IEEE 488.2 asks of
// *SRE and *ESE; the range is checked on the value kept.
sim_errorQueue::code_t sim_scpiParameter::inRange(double number, sim_scpiValue *out) const
{
    if (std::isnan(number))
        return sim_errorQueue::dataOutOfRange;
    // With a maximum of 10, 10.4 is kept as 10 and accepted, while 10.5 rounds away from zero to
    // 11 and is refused.
    if (kind == integerKind)
        number = std::round(number);
    if ((minimum && number < *minimum) || (maximum && number > *maximum) || !std::isfinite(number))
        return sim_errorQueue::dataOutOfRange;
    // Up to this size a double holds every integer exactly, as 2^53 is about 9.007e15.
    if (kind == integerKind && std::fabs(number) > 9.0e15)
        return sim_errorQueue::dataOutOfRange;
    out->number = number;
    return sim_errorQueue::noError;
}

// Takes ON, OFF or a number without suffix, and stores 1 or 0. Rounding comes before the test for
// zero, so 0.4 is OFF while 0.5 and -3 are ON.
sim_errorQueue::code_t sim_scpiParameter::acceptBoolean(const std::string &element, sim_scpiValue *out) const
{
    const element_t elementKind = kindOfElement(element);
    if (elementKind == characterElement) {
        const code_t malformed = checkCharacterData(element);
        if (malformed != sim_errorQueue::noError)
            return malformed;
        const std::string sent = sim_programMessage::upperCase(element);
        if (sent != "ON" && sent != "OFF")
            return sim_errorQueue::illegalParameterValue;
        out->number = sent == "ON" ? 1 : 0;
        return sim_errorQueue::noError;
    }
    if (elementKind != decimalElement && elementKind != nonDecimalElement)
        return notAllowed(elementKind);
    double number = 0;
    std::string suffix;
    const code_t code =
        elementKind == decimalElement ? parseDecimal(element, &number, &suffix) : parseNonDecimal(element, &number);
    if (code != sim_errorQueue::noError)
        return code;
    if (!suffix.empty())
        return sim_errorQueue::suffixNotAllowed;
    // A number is rounded; any value but zero is ON.
    out->number = std::round(number) != 0 ? 1 : 0;
    return sim_errorQueue::noError;
}

// Keeps the index and not the text: with the mnemonics INTernal and EXTernal, "external" stores 1,
// and answer() gives back "EXT". Reordering the list therefore changes what stored values mean. If
// two entries share a form, the first one wins.
sim_errorQueue::code_t sim_scpiParameter::acceptCharacter(const std::string &element, sim_scpiValue *out) const
{
    const element_t elementKind = kindOfElement(element);
    if (elementKind != characterElement)
        return notAllowed(elementKind);
    const code_t malformed = checkCharacterData(element);
    if (malformed != sim_errorQueue::noError)
        return malformed;
    const std::string sent = sim_programMessage::upperCase(element);
    for (size_t i = 0; i < mnemonics.size(); ++i) {
        if (mnemonicMatches(mnemonics[i], sent)) {
            out->number = static_cast<double>(i);
            return sim_errorQueue::noError;
        }
    }
    return sim_errorQueue::illegalParameterValue;
}

std::string sim_scpiParameter::answer(const sim_scpiValue &value) const
{
    switch (kind) {
    case realKind:
    case integerKind:
        return answerNumber(value.number);
    case booleanKind:
        return value.number != 0 ? "1" : "0";
    case characterKind: {
        const size_t index = static_cast<size_t>(value.number);
        // An index past the list gives an empty answer instead of a read out of bounds.
        return index < mnemonics.size() ? shortForm(mnemonics[index]) : std::string();
    }
    case stringKind:
        return quoted(value.text);
    case blockKind: {
        // For "hello" length is "5", itself one digit long, so the answer is #15hello; 12 bytes of
        // data start with #212.
        const std::string length = std::to_string(value.text.size());
        return '#' + std::to_string(length.size()) + length + value.text;
    }
    }
    return std::string();
}

// nr1, and an integer unless its format is nr2, gives a whole number, nr2 fixed point and the rest
// an exponent. A real 2.5 is answered as 3, 2.5 or 2.50000000000000E+00.
std::string sim_scpiParameter::answerNumber(double number) const
{
    // std::to_chars would write these as words, so they are replaced by SCPI's numbers first.
    if (std::isnan(number))
        number = scpiNotANumber;
    else if (std::isinf(number))
        number = number > 0 ? scpiInfinity : -scpiInfinity;
    char text[512]; // room for a fixed-point 1e308
    std::to_chars_result written{};
    // Keeps std::llround within the range of long long; a larger number falls through to the
    // exponent form unless nr2 is set.
    const bool whole = std::fabs(number) < 9.0e15;
    if ((format == nr1 || (kind == integerKind && format != nr2)) && whole) {
        written = std::to_chars(text, text + sizeof text, static_cast<long long>(std::llround(number)));
    } else if (format == nr2) {
        // Nine decimals are written and then cut: 2.5 starts as "2.500000000" and ends as "2.5",
        // while 3 ends as "3.0".
        written = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 9);
        std::string fixed(text, written.ptr);
        // Trailing zeros of the fraction carry nothing; one digit after the point stays.
        while (fixed.size() > 2 && fixed.back() == '0' && fixed[fixed.size() - 2] != '.')
            fixed.pop_back();
        return fixed;
    } else {
        // One digit before the point and 14 after it: 1000 becomes "1.00000000000000e+03".
        written = std::to_chars(text, text + sizeof text, number, std::chars_format::scientific, 14);
    }
    std::string answer(text, written.ptr);
    // std::to_chars writes the exponent with a small 'e'; answers carry a capital one.
    std::transform(answer.begin(), answer.end(), answer.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    return answer;
}
