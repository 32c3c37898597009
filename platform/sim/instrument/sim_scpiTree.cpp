/*
 * Turns one program unit into a call: followPath makes the header absolute and moves the message's
 * path on, match looks that header up, and takeParameters checks the parameter text against the
 * entry found. resolve chains the three and stops at the first error, by which time the path has
 * already moved. The caller owns the path and must pass units in message order, since a header may
 * be read relative to the one before.
 */
#include "instrument/sim_scpiTree.h"

std::string sim_scpiTree::followPath(const sim_programUnit &unit, sim_scpiPath *path)
{
    const size_t length = unit.header.size() - (unit.isQuery() ? 1 : 0);
    std::string absolute;
    if (unit.rooted || path->empty()) {
        absolute.assign(unit.header, 0, length);
    } else {
        absolute.reserve(path->size() + 1 + length);
        absolute.append(*path).append(1, ':').append(unit.header, 0, length);
    }
    // What precedes the last colon becomes the new path: "OFFS" after path "SOUR2:VOLT" gives
    // "SOUR2:VOLT:OFFS" and keeps "SOUR2:VOLT", while a lone "FREQ" at the root empties it.
    const size_t last = absolute.rfind(':');
    if (last == std::string::npos)
        path->clear();
    else
        path->assign(absolute, 0, last);
    return absolute;
}

sim_scpiMatch sim_scpiTree::match(const std::string &absolute, bool query) const
{
    sim_scpiMatch found;
    std::vector<sim_scpiMnemonic> sent;
    found.code = sim_scpiHeader::split(absolute, &sent);
    if (found.code != sim_errorQueue::noError)
        return found;
    found.code = sim_errorQueue::undefinedHeader;
    for (size_t i = 0; i < entries.size(); ++i) {
        const sim_scpiEntry &entry = entries[i];
        long long channel = 0;
        // The first entry that fits wins, so the order of entries matters; a channel out of range
        // does not send the search on to later ones.
        if ((query ? !entry.answersQuery() : !entry.takesCommand()) || !entry.header.matches(sent, &channel))
            continue;
        found.entry = i;
        // The stored channel is at least 1, but the check below uses the raw number: with 4
        // channels, both 0 and 5 are refused.
        found.channel = channel < 1 ? 1 : channel;
        found.code = entry.header.hasChannel() && (channel < 1 || channel > entry.channels)
                         ? sim_errorQueue::headerSuffixOutOfRange
                         : sim_errorQueue::noError;
        return found;
    }
    return found;
}

sim_errorQueue::code_t sim_scpiTree::resolve(const sim_programUnit &unit, sim_scpiPath *path, sim_scpiCall *out) const
{
    const sim_scpiMatch found = match(followPath(unit, path), unit.isQuery());
    if (found.code != sim_errorQueue::noError)
        return found.code;
    out->entry = found.entry;
    out->channel = found.channel;
    out->query = unit.isQuery();
    return takeParameters(unit.parameter, out);
}

sim_errorQueue::code_t sim_scpiTree::takeParameters(const std::string &parameterText, sim_scpiCall *out) const
{
    const sim_scpiEntry &entry = entries[out->entry];
    std::vector<std::string> elements;
    const sim_errorQueue::code_t malformed = sim_scpiParameter::split(parameterText, &elements);
    if (malformed != sim_errorQueue::noError)
        return malformed;
    // Sized by what was sent, so parameters left out at the end have no value here and
    // values.size() tells how many came.
    out->values.assign(elements.size(), sim_scpiValue());
    out->bounded = false;
    if (entry.kind == sim_scpiEntry::propertyKind || entry.kind == sim_scpiEntry::linkedKind) {
        if (elements.size() > 1)
            return sim_errorQueue::parameterNotAllowed;
        if (!out->query) {
            if (elements.empty())
                return sim_errorQueue::missingParameter;
            return entry.type.accept(elements[0], &out->values[0]);
        }
        if (elements.empty())
            return sim_errorQueue::noError;
        if (entry.kind == sim_scpiEntry::linkedKind || !entry.type.isNumeric())
            return sim_errorQueue::parameterNotAllowed;
        out->bounded = true;
        return entry.type.bound(elements[0], &out->values[0]);
    }
    if (elements.size() > entry.parameters.size())
        return sim_errorQueue::parameterNotAllowed;
    for (size_t i = 0; i < elements.size(); ++i) {
        const sim_errorQueue::code_t refused = entry.parameters[i].accept(elements[i], &out->values[i]);
        if (refused != sim_errorQueue::noError)
            return refused;
    }
    return sim_errorQueue::noError;
}

int sim_scpiTree::find(const std::string &header, bool query) const
{
    const sim_scpiMatch found = match(header, query);
    // A suffix out of range still identifies the entry, so it counts as found.
    return found.code == sim_errorQueue::noError || found.code == sim_errorQueue::headerSuffixOutOfRange
               ? static_cast<int>(found.entry)
               : -1;
}
