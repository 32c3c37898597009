/*
 * Cuts the text of program messages into units and brings headers into a form that can be
 * compared. The channel asks messageEnd() for the closing newline, then unitEnd() for the next
 * unit before it, and hands that stretch to parseUnit(). Both searches step over block data with
 * pastBlock(), so they agree on where a block ends. The position between calls is the caller's to
 * keep.
 */
#include "instrument/sim_programMessage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string collapsedBlanks(const std::string &text)
{
    std::string collapsed;
    for (char c : text) {
        if (!sim_programMessage::isBlank(c))
            collapsed += c;
        else if (!collapsed.empty() && collapsed.back() != ' ')
            collapsed += ' ';
    }
    return collapsed;
}

} // namespace

std::string sim_programMessage::trimmed(const std::string &text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // For blanks alone, first is the end and last the beginning, so this comparison yields the
    // empty string.
    return first < last ? std::string(first, last) : std::string();
}

// Fit only for comparison: quoted text is upper-cased and its blanks collapsed too, and rooted is
// left out, so ":volt  5" and "VOLT 5" both give "VOLT 5".
std::string sim_programUnit::normalised() const
{
    return parameter.empty() ? header : header + ' ' + sim_programMessage::upperCase(collapsedBlanks(parameter));
}

// With "#15hello" at 0, one length digit announces 5 bytes, so the result is 0 + 2 + 1 + 5 = 8.
// "#H1F" and "#0" give at + 1.
size_t sim_programMessage::pastBlock(const std::string &text, size_t at)
{
    if (at + 1 >= text.size())
        return at + 1;
    const char lengthDigits = text[at + 1];
    if (lengthDigits < '1' || lengthDigits > '9')
        return at + 1;
    const size_t digits = static_cast<size_t>(lengthDigits - '0');
    if (at + 2 + digits > text.size())
        return std::string::npos;
    size_t length = 0;
    for (size_t i = at + 2; i < at + 2 + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return at + 1;
        length = length * 10 + static_cast<size_t>(text[i] - '0');
    }
    const size_t end = at + 2 + digits + length;
    return end > text.size() ? std::string::npos : end;
}

size_t sim_programMessage::unitEnd(const std::string &text, size_t from, size_t messageEnd)
{
    char quote = 0;
    for (size_t i = from; i < messageEnd; ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            return i;
        } else if (c == '#') {
            const size_t past = pastBlock(text, i);
            if (past == std::string::npos || past > messageEnd)
                return messageEnd;
            // The loop's increment then lands on the first character after the block or, when
            // there was no block, on the one after '#'.
            i = past - 1;
        }
    }
    return messageEnd;
}

// A newline ends a message even inside quotes, as it always has here; only a block's announced
// bytes are data whatever they hold.
size_t sim_programMessage::messageEnd(const std::string &text, size_t from)
{
    // Most messages hold no block: the first newline ends them.
    const size_t newline = text.find('\n', from);
    // A '#' beyond the first newline belongs to a later message and cannot move this end.
    if (newline == std::string::npos || !std::memchr(text.data() + from, '#', newline - from))
        return newline;
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            return i;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#') {
            const size_t past = pastBlock(text, i);
            // The newline found above may be block data, so the message waits for the announced
            // bytes.
            if (past == std::string::npos)
                return std::string::npos;
            i = past - 1;
        }
    }
    return std::string::npos;
}

// ":sour:freq 1 khz" gives the header "SOUR:FREQ" with rooted set and the parameter "1 khz". A
// blank unit gives an empty header, which the channel does not execute.
sim_programUnit sim_programMessage::parseUnit(const std::string &unit)
{
    const std::string text = trimmed(unit);
    const auto headerEnd = std::find_if(text.begin(), text.end(), isBlank);
    sim_programUnit parsed;
    parsed.header = sim_programMessage::upperCase(std::string(text.begin(), headerEnd));
    if (!parsed.header.empty() && parsed.header.front() == ':') {
        parsed.header.erase(0, 1);
        parsed.rooted = true;
    }
    parsed.parameter = trimmed(std::string(headerEnd, text.end()));
    return parsed;
}

const std::vector<std::string> &sim_programMessage::commonHeaders()
{
    static const std::vector<std::string> headers = {"*IDN?", "*ESE?", "*ESR?", "*SRE?", "*STB?", "*OPC?", "*TST?",
                                                     "*CLS",  "*ESE",  "*SRE",  "*OPC",  "*RST",  "*WAI",  "*TRG"};
    return headers;
}

std::string sim_programMessage::upperCase(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
