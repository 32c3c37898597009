/*
 * Matches the headers an instrument receives against the patterns that declare its commands.
 * parse() turns a pattern into nodes, split() cuts a received header into mnemonics, and matches()
 * walks the two lists together and yields the channel number. Names are compared exactly, so a
 * received header must already be in upper case, as parseNode() stores both forms of a node.
 */
#include "instrument/sim_scpiHeader.h"

#include "instrument/sim_programMessage.h"

#include <cctype>

namespace {

bool isMnemonicCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The largest suffix taken: beyond it a suffix is out of range for every channel list.
const long long largestSuffix = 999999;

} // namespace

// For "[SOURce#]:FREQuency[:CW]" the bracket branch takes SOURce# as optional and skips the ':'
// after it, the plain branch takes FREQuency up to the next '[', and the bracket branch takes CW.
// On false, *out may hold the nodes read before the error, so use it only after true.
bool sim_scpiHeader::parse(const std::string &pattern, sim_scpiHeader *out, std::string *reason)
{
    out->m_nodes.clear();
    size_t at = pattern.empty() || pattern[0] != ':' ? 0 : 1;
    while (at <= pattern.size()) {
        bool optional = false;
        size_t end = 0;
        if (at < pattern.size() && pattern[at] == '[') {
            optional = true;
            end = pattern.find(']', at);
            if (end == std::string::npos) {
                *reason = "a '[' is not closed";
                return false;
            }
            std::string inner = pattern.substr(at + 1, end - at - 1);
            // Both "[:CW]" and "[SENSe:]" are written.
            if (!inner.empty() && inner.front() == ':')
                inner.erase(0, 1);
            else if (!inner.empty() && inner.back() == ':')
                inner.pop_back();
            node_t node;
            // A bracket holds one node: in "[A:B]" the inner ':' is no mnemonic character and is
            // refused.
            if (!parseNode(inner, true, &node, reason))
                return false;
            out->m_nodes.push_back(node);
            at = end + 1;
            if (at < pattern.size() && pattern[at] == ':')
                ++at;
            if (at >= pattern.size())
                break;
            continue;
        }
        end = pattern.find_first_of(":[", at);
        if (end == std::string::npos)
            end = pattern.size();
        node_t node;
        if (!parseNode(pattern.substr(at, end - at), optional, &node, reason))
            return false;
        out->m_nodes.push_back(node);
        if (end >= pattern.size())
            break;
        // A '[' stays in place because it opens the next node. A ':' that ends the pattern here
        // sends the loop round once more, and the empty node is refused.
        at = pattern[end] == ':' ? end + 1 : end;
    }
    size_t suffixed = 0, required = 0;
    for (const node_t &node : out->m_nodes) {
        suffixed += node.suffixed ? 1 : 0;
        required += node.optional ? 0 : 1;
    }
    // matches() reports a single channel, so a second suffixed node would have nowhere to put its
    // number.
    if (suffixed > 1) {
        *reason = "only one node may take a numeric suffix '#'";
        return false;
    }
    if (required == 0) {
        *reason = "every node is optional";
        return false;
    }
    return true;
}

bool sim_scpiHeader::parseNode(const std::string &text, bool optional, node_t *out, std::string *reason)
{
    std::string name = text;
    out->optional = optional;
    out->suffixed = !name.empty() && name.back() == '#';
    if (out->suffixed)
        name.pop_back();
    if (name.empty() || !isLetter(name[0])) {
        *reason = "a node is a mnemonic starting with a letter: \"" + text + "\"";
        return false;
    }
    for (char c : name) {
        if (!isMnemonicCharacter(c)) {
            *reason = "a node holds only letters, digits and '_': \"" + text + "\"";
            return false;
        }
    }
    if (name.size() > longestMnemonic) {
        *reason = "a node is at most 12 characters long: \"" + text + "\"";
        return false;
    }
    // The short form is the leading upper-case part; digits ending the name belong to both forms.
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    // For "EXTernal2" digits stops at 8 and shortLength at 3, which gives the forms "EXT2" and
    // "EXTERNAL2".
    size_t shortLength = 0;
    while (shortLength < digits && !std::islower(static_cast<unsigned char>(name[shortLength])))
        ++shortLength;
    for (size_t i = shortLength; i < digits; ++i) {
        if (std::isupper(static_cast<unsigned char>(name[i]))) {
            *reason = "the short form is the leading upper-case part: \"" + text + "\"";
            return false;
        }
    }
    // split() counts all digits at the end as the suffix, so a stem has no digit at its end and
    // such a node could not match.
    if (out->suffixed && digits < name.size()) {
        *reason = "a node with a numeric suffix cannot end with a digit: \"" + text + "\"";
        return false;
    }
    const std::string shortForm = name.substr(0, shortLength) + name.substr(digits);
    out->shortForm = shortForm;
    out->longForm = sim_programMessage::upperCase(name);
    return true;
}

// "SOUR1:FREQ" gives {"SOUR1", 4, 1} and {"FREQ", 4, -1}. An empty header, a doubled ':' or one at
// the end leaves an empty mnemonic, which is a syntax error.
sim_errorQueue::code_t sim_scpiHeader::split(const std::string &header, std::vector<sim_scpiMnemonic> *out)
{
    out->clear();
    size_t at = 0;
    while (true) {
        const size_t end = std::min(header.find(':', at), header.size());
        const std::string text = header.substr(at, end - at);
        if (text.empty())
            return sim_errorQueue::syntaxError;
        if (!isLetter(text[0]))
            return sim_errorQueue::commandHeaderError;
        for (char c : text)
            if (!isMnemonicCharacter(c))
                return sim_errorQueue::invalidCharacter;
        size_t stem = text.size();
        while (stem > 0 && std::isdigit(static_cast<unsigned char>(text[stem - 1])))
            --stem;
        long long suffix = -1;
        if (stem < text.size()) {
            suffix = 0;
            // Capped at 1000000 in each step, so a long run of digits cannot overflow and still
            // reads as too large.
            for (size_t i = stem; i < text.size(); ++i)
                suffix = std::min(largestSuffix + 1, suffix * 10 + (text[i] - '0'));
        }
        // Suffix digits do not count towards the length.
        if (stem > longestMnemonic)
            return sim_errorQueue::mnemonicTooLong;
        out->push_back(sim_scpiMnemonic{text, stem, suffix});
        if (end == header.size())
            return sim_errorQueue::noError;
        at = end + 1;
    }
}

bool sim_scpiHeader::matches(const std::vector<sim_scpiMnemonic> &sent, long long *channel) const
{
    *channel = hasChannel() ? 1 : 0;
    return matchFrom(0, sent, 0, channel);
}

// Tries to use up the mnemonics from `at` with the nodes from `node`. A matching node is taken
// first; if the rest then fails, an optional node is skipped instead. For "[A]:A" and a single
// "A", the first node takes it, the second finds nothing, and the retry without the first
// succeeds.
bool sim_scpiHeader::matchFrom(size_t node, const std::vector<sim_scpiMnemonic> &sent, size_t at,
                               long long *channel) const
{
    if (node == m_nodes.size())
        return at == sent.size();
    long long suffix = -1;
    if (at < sent.size() && nodeMatches(m_nodes[node], sent[at], &suffix)) {
        // The channel is set before the rest is tried and put back when that path fails, so a node
        // skipped afterwards leaves no number behind.
        const long long before = *channel;
        if (m_nodes[node].suffixed)
            *channel = suffix < 0 ? 1 : suffix;
        if (matchFrom(node + 1, sent, at + 1, channel))
            return true;
        *channel = before;
    }
    return m_nodes[node].optional && matchFrom(node + 1, sent, at, channel);
}

// For a node without suffix the whole text has to match, so "FREQ1" is not FREQuency. For a
// suffixed one the stem is compared and the digits go to the caller.
bool sim_scpiHeader::nodeMatches(const node_t &node, const sim_scpiMnemonic &mnemonic, long long *suffix)
{
    if (!node.suffixed)
        return mnemonic.text == node.shortForm || mnemonic.text == node.longForm;
    *suffix = mnemonic.suffix;
    const auto stemIs = [&mnemonic](const std::string &form) {
        return mnemonic.stemLength == form.size() && mnemonic.text.compare(0, form.size(), form) == 0;
    };
    return stemIs(node.shortForm) || stemIs(node.longForm);
}

bool sim_scpiHeader::hasChannel() const
{
    for (const node_t &node : m_nodes)
        if (node.suffixed)
            return true;
    return false;
}

std::string sim_scpiHeader::shortestForm() const
{
    std::string text;
    for (const node_t &node : m_nodes) {
        if (node.optional)
            continue;
        if (!text.empty())
            text += ':';
        text += node.shortForm;
    }
    return text;
}
