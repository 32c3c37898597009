#ifndef SIM_SCPIHEADER_H
#define SIM_SCPIHEADER_H

#include "instrument/sim_errorQueue.h"

#include <string>
#include <vector>

// One program mnemonic of a received header, upper case: "SOUR1" is the text "SOUR" with the
// numeric suffix 1. A mnemonic without digits at its end has no suffix (suffix < 0).
struct sim_scpiMnemonic {
    std::string text;  // with the suffix digits
    size_t stemLength; // text without the suffix digits
    long long suffix;  // -1: none
};

// A header of the SCPI command tree as a description declares it, "[SOURce#]:FREQuency[:CW]":
// nodes separated by ':', optional nodes in brackets, the short form in upper case and the rest of
// the long form in lower case, '#' for a numeric suffix. At most one node takes a suffix: it
// names the channel. Matching follows SCPI 1999: either form of each node, case-insensitive,
// optional nodes may be left out, nothing else may stand between.
class sim_scpiHeader
{
public:
    // false with the reason when the pattern is not a header the parser could match.
    static bool parse(const std::string &pattern, sim_scpiHeader *out, std::string *reason);

    // Splits a received compound header (without a leading ':' or a trailing '?') into its
    // mnemonics. noError, or the command error that refuses it.
    static sim_errorQueue::code_t split(const std::string &header, std::vector<sim_scpiMnemonic> *out);

    // channel: the suffix of the suffixed node, 1 when it was left out or carries no digits;
    // 0 when the pattern has no suffixed node.
    bool matches(const std::vector<sim_scpiMnemonic> &sent, long long *channel) const;
    bool hasChannel() const;
    // The header in its short form with every optional node left out: "FREQ".
    std::string shortestForm() const;

    static constexpr size_t longestMnemonic = 12;

private:
    struct node_t {
        std::string shortForm; // upper case
        std::string longForm;  // upper case
        bool optional = false;
        bool suffixed = false;
    };

    bool matchFrom(size_t node, const std::vector<sim_scpiMnemonic> &sent, size_t at, long long *channel) const;
    static bool nodeMatches(const node_t &node, const sim_scpiMnemonic &mnemonic, long long *suffix);
    static bool parseNode(const std::string &text, bool optional, node_t *out, std::string *reason);

    std::vector<node_t> m_nodes;
};

#endif
