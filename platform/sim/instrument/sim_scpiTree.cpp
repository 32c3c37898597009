#include "instrument/sim_scpiTree.h"

sim_errorQueue::code_t sim_scpiTree::followPath(const sim_programUnit &unit, sim_scpiPath *path,
                                                std::vector<sim_scpiMnemonic> *absolute)
{
    const sim_errorQueue::code_t malformed = sim_scpiHeader::split(
        unit.isQuery() ? unit.header.substr(0, unit.header.size() - 1) : unit.header, absolute);
    if (malformed != sim_errorQueue::noError) {
        path->clear();
        return malformed;
    }
    if (!unit.rooted)
        absolute->insert(absolute->begin(), path->begin(), path->end());
    path->assign(absolute->begin(), absolute->end() - 1);
    return sim_errorQueue::noError;
}

sim_errorQueue::code_t sim_scpiTree::resolve(const sim_programUnit &unit, sim_scpiPath *path, sim_scpiCall *out) const
{
    const bool query = unit.isQuery();
    std::vector<sim_scpiMnemonic> sent;
    const sim_errorQueue::code_t malformed = followPath(unit, path, &sent);
    if (malformed != sim_errorQueue::noError)
        return malformed;

    for (size_t i = 0; i < entries.size(); ++i) {
        const sim_scpiEntry &entry = entries[i];
        long long channel = 0;
        if ((query ? !entry.answersQuery() : !entry.takesCommand()) || !entry.header.matches(sent, &channel))
            continue;
        if (entry.header.hasChannel() && (channel < 1 || channel > entry.channels))
            return sim_errorQueue::headerSuffixOutOfRange;
        out->entry = i;
        out->channel = channel < 1 ? 1 : channel;
        out->query = query;
        return takeParameters(entry, unit.parameter, out);
    }
    return sim_errorQueue::undefinedHeader;
}

sim_errorQueue::code_t sim_scpiTree::takeParameters(const sim_scpiEntry &entry, const std::string &parameterText,
                                                    sim_scpiCall *out) const
{
    std::vector<std::string> elements;
    const sim_errorQueue::code_t malformed = sim_scpiParameter::split(parameterText, &elements);
    if (malformed != sim_errorQueue::noError)
        return malformed;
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
    sim_programUnit unit = sim_programMessage::parseUnit(header + (query ? "?" : ""));
    unit.rooted = true;
    sim_scpiPath path;
    sim_scpiCall call;
    const sim_errorQueue::code_t code = resolve(unit, &path, &call);
    return code == sim_errorQueue::undefinedHeader || code == sim_errorQueue::syntaxError ||
                   code == sim_errorQueue::commandHeaderError || code == sim_errorQueue::invalidCharacter ||
                   code == sim_errorQueue::mnemonicTooLong
               ? -1
               : static_cast<int>(call.entry);
}
