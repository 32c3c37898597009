#ifndef SIM_SCPITREE_H
#define SIM_SCPITREE_H

#include "instrument/sim_errorQueue.h"
#include "instrument/sim_linkedExpression.h"
#include "instrument/sim_programMessage.h"
#include "instrument/sim_scpiHeader.h"
#include "instrument/sim_scpiParameter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One header of an instrument's SCPI command tree and what it does.
struct sim_scpiEntry {
    enum kind_t {
        propertyKind, // a setting: the command sets it, the query reads it, *RST restores the default
        linkedKind,   // a value that follows others: query only
        commandKind,  // a command without a query ("SYST:BEEP", "INIT")
        queryKind,    // a query without a command: a fixed answer, or a measurement of set values
        errorKind,    // SYSTem:ERRor[:NEXT]?: the oldest error of the queue
    };

    kind_t kind = propertyKind;
    sim_scpiHeader header;
    std::string name;                          // how expressions refer to it; may be empty
    sim_scpiParameter type;                    // of the value: properties, linked values and measured queries
    long long channels = 1;                    // the numeric suffixes 1..channels each keep their own value
    std::vector<sim_scpiParameter> parameters; // commands and queries, each optional
    std::string answer;                        // a query's fixed answer
    sim_linkedExpression value;                // linked values and measured queries
    double noise = 0;                          // standard deviation added to a measured query
    std::uint64_t seed = 1;
    // What a command sets when it runs ("CONF:VOLT:DC" sets the function): entry and value.
    std::vector<std::pair<size_t, sim_scpiValue>> sets;

    bool answersQuery() const { return kind != commandKind; }
    bool takesCommand() const { return kind == propertyKind || kind == commandKind; }
    bool holdsValue() const { return kind == propertyKind; }
};

// A unit of a program message matched against the tree: which entry, on which channel, and the
// parameters it came with, checked against their types.
struct sim_scpiCall {
    size_t entry = 0;
    long long channel = 1;
    bool query = false;
    bool bounded = false; // a property query asking for MINimum, MAXimum or DEFault
    std::vector<sim_scpiValue> values;
};

// The current header path of a message (SCPI 1999 6.2.4), as the mnemonics sent so far without
// the last one ("SOUR2:VOLT" after "SOUR2:VOLT:OFFS 1"); empty at the root. A header after ';'
// that does not start with ':' is taken relative to it.
using sim_scpiPath = std::string;

// What a header as it stands from the root names: an entry and its channel, or an error.
struct sim_scpiMatch {
    sim_errorQueue::code_t code = sim_errorQueue::undefinedHeader;
    size_t entry = 0;
    long long channel = 1;
};

// An instrument's command tree: text in, the matched entry or the error out. Pure: it holds no
// state of the instrument, so the same tree answers every channel and every session.
class sim_scpiTree
{
public:
    std::vector<sim_scpiEntry> entries;

    bool empty() const { return entries.empty(); }
    // unit: a unit that is not a common command. path is moved on as the unit's header says.
    // The two steps below in one.
    sim_errorQueue::code_t resolve(const sim_programUnit &unit, sim_scpiPath *path, sim_scpiCall *out) const;

    // The unit's header as it stands from the root (upper case, without '?'), the path moved on
    // past it: what every unit of a message does, whichever part of the instrument answers it.
    static std::string followPath(const sim_programUnit &unit, sim_scpiPath *path);
    // The entry a header from the root names. The answer depends on the header alone, so a
    // caller may keep it for the next time the header comes.
    sim_scpiMatch match(const std::string &absolute, bool query) const;
    // The unit's parameters checked against the entry's types; out names the entry already.
    sim_errorQueue::code_t takeParameters(const std::string &parameterText, sim_scpiCall *out) const;
    // The entry of a header as it stands at the root ("FREQ"); -1 when none answers it.
    int find(const std::string &header, bool query) const;
};

#endif
