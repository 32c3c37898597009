#ifndef SIM_PROGRAMMESSAGE_H
#define SIM_PROGRAMMESSAGE_H

#include <string>
#include <vector>

// One command or query of a program message, as an IEEE 488.2 parser takes it apart: the
// header (upper case, without a leading colon) and its parameter text (trimmed, as written).
struct sim_programUnit {
    std::string header;
    std::string parameter;
    bool rooted = false; // the header started with ':', so it does not follow the message's header path

    bool isQuery() const { return !header.empty() && header.back() == '?'; }
    bool isCommon() const { return !header.empty() && header.front() == '*'; }
    // Header and parameter in upper case with white space collapsed: how described dialogues are matched.
    std::string normalised() const;
};

// Splitting program messages: units are separated by semicolons outside quoted strings.
class sim_programMessage
{
public:
    // The end of the unit starting at `from`: the next separator outside quotes and blocks, or `messageEnd`.
    static size_t unitEnd(const std::string &text, size_t from, size_t messageEnd);
    // The newline that ends the message starting at `from`, past the data of definite-length
    // blocks (which may hold newlines); npos while the message has not ended.
    static size_t messageEnd(const std::string &text, size_t from);
    static sim_programUnit parseUnit(const std::string &unit);
    // The headers of the IEEE 488.2 common commands an instrument answers itself.
    static const std::vector<std::string> &commonHeaders();
    // A described query or command as a unit would be written, normalised for matching.
    static std::string normalised(const std::string &text) { return parseUnit(text).normalised(); }
    // Headers, mnemonics and suffixes are matched in upper case (ASCII only, whatever the locale).
    static std::string upperCase(std::string text);
    // The white space a program message may hold between and around its parts.
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static std::string trimmed(const std::string &text);
    // Past the definite-length block (#<digits><length><bytes>) at `at`; npos when the text does
    // not hold all of it yet, at + 1 when what starts there is no definite-length block.
    static size_t pastBlock(const std::string &text, size_t at);
};

#endif
