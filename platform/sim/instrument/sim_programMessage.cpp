#include "instrument/sim_programMessage.h"

#include <algorithm>
#include <cctype>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimmed(const std::string &text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string collapsedBlanks(const std::string &text)
{
    std::string collapsed;
    for (char c : text) {
        if (!isBlank(c))
            collapsed += c;
        else if (!collapsed.empty() && collapsed.back() != ' ')
            collapsed += ' ';
    }
    return collapsed;
}

} // namespace

std::string sim_programUnit::normalised() const
{
    return parameter.empty() ? header : header + ' ' + upperCase(collapsedBlanks(parameter));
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
        }
    }
    return messageEnd;
}

sim_programUnit sim_programMessage::parseUnit(const std::string &unit)
{
    const std::string text = trimmed(unit);
    const auto headerEnd = std::find_if(text.begin(), text.end(), isBlank);
    sim_programUnit parsed;
    parsed.header = upperCase(std::string(text.begin(), headerEnd));
    if (!parsed.header.empty() && parsed.header.front() == ':')
        parsed.header.erase(0, 1);
    parsed.parameter = trimmed(std::string(headerEnd, text.end()));
    return parsed;
}

const std::vector<std::string> &sim_programMessage::commonHeaders()
{
    static const std::vector<std::string> headers = {"*IDN?", "*ESE?", "*ESR?", "*SRE?", "*STB?", "*OPC?", "*TST?",
                                                     "*CLS",  "*ESE",  "*SRE",  "*OPC",  "*RST",  "*WAI",  "*TRG"};
    return headers;
}
