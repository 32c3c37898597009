/*
 * Carries out parsed program units against a described instrument and hands the answers to the
 * message channel. A unit is tried as a common command, then against tables of exact texts, then
 * against the SCPI tree; one that none of them knows becomes an undefined header. Refusals go
 * through one place that feeds both the error queue and the event register, and the state of that
 * queue flows back into the status byte for polls and service requests. Setting values live in
 * lists indexed like the description, which a reset must fill before the first unit runs.
 */
#include "instrument/sim_instrument.h"

#include "instrument/sim_messageChannel.h"

#include <algorithm>
#include <cstring>

// m_errorQuery and m_errors are built from the member m_description, as the parameter has been
// moved from by then. Members are initialised in the order the class declares them, so
// m_description has to be declared before both.
sim_instrument::sim_instrument(std::string identity, sim_instrumentDesc description)
    : m_identity(std::move(identity)), m_description(std::move(description)),
      m_errorQuery(sim_programMessage::normalised(m_description.errorQuery)), m_errors(m_description.errorQueueCapacity)
{
    // The tables map normalised text to an index into the description; of two entries with the
    // same text the later one wins.
    for (size_t i = 0; i < m_description.dialogues.size(); ++i)
        m_dialogues[sim_programMessage::normalised(m_description.dialogues[i].query)] = i;
    for (size_t i = 0; i < m_description.properties.size(); ++i) {
        m_propertyQueries[sim_programMessage::normalised(m_description.properties[i].query)] = i;
        m_propertyCommands[sim_programMessage::normalised(m_description.properties[i].command)] = i;
    }
    // Sizes the value and noise lists, which are indexed without a check when units run.
    reset();
}

// The caller says whether an answer is waiting; the error bit is worked out from the queue at the
// moment of the poll.
ViUInt8 sim_instrument::serialPoll(bool messageAvailable)
{
    return m_status.poll(deviceBits(messageAvailable));
}

// The registrant owns the function. Letting go of its shared pointer is enough to unregister, and
// the dead entry is swept out when a later service request is signalled.
void sim_instrument::addServiceRequestHandler(std::weak_ptr<std::function<void()>> handler)
{
    m_serviceRequestHandlers.push_back(std::move(handler));
}

void sim_instrument::execute(const sim_programUnit &unit, sim_messageChannel &channel)
{
    // True means the unit was dealt with, even if it was refused with an error of its own, so a
    // refusal is not reported a second time as an undefined header.
    if (unit.isCommon() ? executeCommon(unit, channel) : executeDescribed(unit, channel))
        return;
    report(sim_errorQueue::undefinedHeader);
}

bool sim_instrument::executeCommon(const sim_programUnit &unit, sim_messageChannel &channel)
{
    const std::string &header = unit.header;
    // Without an identity the query counts as undefined, and the dialogues are not consulted for
    // it.
    if (header == "*IDN?" && m_identity.empty())
        return false;
    const std::vector<std::string> &common = sim_programMessage::commonHeaders();
    // Starred headers outside the common list can still be answered by the description's exact
    // texts; those in the list never get that far.
    if (std::find(common.begin(), common.end(), header) == common.end())
        return executeDescribed(unit, channel);
    // These two take a parameter, so they must come before the check below, which would refuse
    // *SRE 16.
    if (header == "*ESE" || header == "*SRE") {
        setMask(unit, header == "*ESE" ? &sim_statusRegisters::setEventEnable
                                       : &sim_statusRegisters::setServiceRequestEnable);
        return true;
    }
    // *RST 1 therefore queues -108 and resets nothing.
    if (!unit.parameter.empty()) {
        report(sim_errorQueue::parameterNotAllowed);
        return true;
    }
    executeCommonCommand(unit, channel);
    return true;
}

// Expects a header from the common list and no parameter. *STB? works out its byte before its own
// answer is handed to the channel.
void sim_instrument::executeCommonCommand(const sim_programUnit &unit, sim_messageChannel &channel)
{
    const std::string &header = unit.header;
    if (header == "*IDN?")
        channel.answer(m_identity);
    else if (header == "*ESE?")
        channel.answer(std::to_string(m_status.eventEnable()));
    else if (header == "*ESR?")
        channel.answer(std::to_string(m_status.takeEvents()));
    else if (header == "*SRE?")
        channel.answer(std::to_string(m_status.serviceRequestEnable()));
    else if (header == "*STB?")
        channel.answer(std::to_string(m_status.summaryByte(deviceBits(channel.answerPending()))));
    else if (header == "*OPC?")
        channel.answer("1"); // nothing here runs overlapped, so every operation is complete when it is parsed
    else if (header == "*TST?")
        channel.answer("0"); // the self-test passes
    else if (header == "*OPC")
        m_status.setEvents(sim_statusRegisters::operationComplete);
    else if (header == "*CLS") {
        // Both have to be cleared: the error bit of the status byte comes from the queue, so
        // clearing the registers alone would leave it set.
        m_status.clear();
        m_errors.clear();
    } else if (header == "*RST") {
        // Restores setting values and noise only; queued errors and the status registers stay.
        reset();
    }
    // *WAI has nothing to wait for, and *TRG nothing to trigger: both are accepted as they are.
}

// Decimal data is rounded to the integer the register takes, as IEEE 488.2 asks: *SRE 3.5 is 4.
void sim_instrument::setMask(const sim_programUnit &unit, void (sim_statusRegisters::*setter)(ViUInt8))
{
    // Built once, on the first call. The range 0 to 255 is what lets the accepted number fit the
    // ViUInt8 cast at the end.
    static const sim_scpiParameter maskType = [] {
        sim_scpiParameter type;
        type.kind = sim_scpiParameter::integerKind;
        type.minimum = 0;
        type.maximum = 255;
        return type;
    }();
    std::vector<std::string> elements;
    sim_errorQueue::code_t refusal = sim_scpiParameter::split(unit.parameter, &elements);
    sim_scpiValue mask;
    if (refusal == sim_errorQueue::noError)
        refusal = elements.empty()      ? sim_errorQueue::missingParameter
                  : elements.size() > 1 ? sim_errorQueue::parameterNotAllowed
                                        : maskType.accept(elements[0], &mask);
    // The register keeps its old mask after any refusal: no element gives -109, two elements give
    // -108.
    if (refusal != sim_errorQueue::noError) {
        report(refusal);
        return;
    }
    (m_status.*setter)(static_cast<ViUInt8>(mask.number));
}

bool sim_instrument::executeDescribed(const sim_programUnit &unit, sim_messageChannel &channel)
{
    // Exact forms match wherever the path stands, but they move it on as any header does.
    if (executeExact(unit, unit.normalised(), channel)) {
        // The returned path is dropped; the call is made only to move the channel's header path,
        // from which a relative header in the next unit is resolved.
        if (!m_description.tree.empty() && !unit.isCommon())
            sim_scpiTree::followPath(unit, &channel.headerPath());
        return true;
    }
    return !unit.isCommon() && executeTree(unit, channel);
}

// The first match wins, in the order error query, dialogues, property queries, property commands.
// The query text is the whole normalised unit.
bool sim_instrument::executeExact(const sim_programUnit &unit, const std::string &query, sim_messageChannel &channel)
{
    if (query == m_errorQuery) {
        channel.answer(m_errors.takeNext());
        return true;
    }
    const auto dialogue = m_dialogues.find(query);
    if (dialogue != m_dialogues.end()) {
        channel.answer(m_description.dialogues[dialogue->second].answer);
        return true;
    }
    const auto reading = m_propertyQueries.find(query);
    if (reading != m_propertyQueries.end()) {
        channel.answer(m_values[reading->second]);
        return true;
    }
    // Looked up by the header alone, since the parameter varies from one setting to the next.
    const auto setting = m_propertyCommands.find(unit.header);
    if (setting == m_propertyCommands.end())
        return false;
    // Accepted into a local first, so a refused parameter leaves the property's old value in
    // place.
    std::string value;
    const sim_errorQueue::code_t refusal = m_description.properties[setting->second].accept(unit.parameter, &value);
    if (refusal == sim_errorQueue::noError)
        m_values[setting->second] = value;
    else
        report(refusal);
    return true;
}

// Returns false only when there is no tree. With one, a header that does not match is reported
// here with the code the match gives.
bool sim_instrument::executeTree(const sim_programUnit &unit, sim_messageChannel &channel)
{
    if (m_description.tree.empty())
        return false;
    const sim_scpiMatch found = matchOf(sim_scpiTree::followPath(unit, &channel.headerPath()), unit.isQuery());
    if (found.code != sim_errorQueue::noError) {
        report(found.code);
        return true;
    }
    // Parameters are gathered into the call, and nothing is stored until all of them have been
    // accepted.
    sim_scpiCall call;
    call.entry = found.entry;
    call.channel = found.channel;
    call.query = unit.isQuery();
    const sim_errorQueue::code_t refusal = m_description.tree.takeParameters(unit.parameter, &call);
    if (refusal == sim_errorQueue::noError)
        executeCall(call, channel);
    else
        report(refusal);
    return true;
}

// Drivers send the same few headers again and again: each is matched against the tree once.
// The cache is bounded in entries and in length, as what a controller sends is not.
sim_scpiMatch sim_instrument::matchOf(const std::string &absolute, bool query)
{
    if (absolute.size() > longestCachedHeader)
        return m_description.tree.match(absolute, query);
    std::string key = absolute;
    // The last character keeps the query and the command form of one header apart, as they can
    // match differently.
    key += query ? '?' : ' ';
    const auto known = m_headerMatches.find(key);
    if (known != m_headerMatches.end())
        return known->second;
    // A full cache is emptied as a whole; the headers dropped are simply matched again when they
    // return.
    if (m_headerMatches.size() >= largestHeaderCache)
        m_headerMatches.clear();
    const sim_scpiMatch found = m_description.tree.match(absolute, query);
    // Failed matches are kept too, so a wrong header sent repeatedly is also looked up just once.
    m_headerMatches.emplace(std::move(key), found);
    return found;
}

// A refused unit never gets here, so it changes nothing.
void sim_instrument::executeCall(const sim_scpiCall &call, sim_messageChannel &channel)
{
    const sim_scpiEntry &entry = m_description.tree.entries[call.entry];
    // The answer is formed before the entry's sets are applied, so it shows the state from before
    // them.
    if (call.query)
        channel.answer(answerOf(entry, call));
    else if (entry.holdsValue())
        m_treeValues[call.entry][static_cast<size_t>(call.channel - 1)] = call.values[0];
    for (const auto &setting : entry.sets) {
        // Channels count from 1 and the lists from 0. A call on channel 3 that sets an entry with
        // one channel writes index 0; with four channels it writes index 2. The target must hold a
        // value, as other entries have empty lists.
        const long long own = std::min(call.channel, m_description.tree.entries[setting.first].channels);
        m_treeValues[setting.first][static_cast<size_t>(own - 1)] = setting.second;
    }
}

std::string sim_instrument::answerOf(const sim_scpiEntry &entry, const sim_scpiCall &call)
{
    // A bounded call brings its answer along in values[0]; the stored value is not read.
    if (call.bounded)
        return entry.type.answer(call.values[0]);
    switch (entry.kind) {
    case sim_scpiEntry::propertyKind:
        return entry.type.answer(m_treeValues[call.entry][static_cast<size_t>(call.channel - 1)]);
    case sim_scpiEntry::linkedKind:
        return entry.type.answer(sim_scpiValue{numberOf(call.entry, call.channel), std::string()});
    case sim_scpiEntry::queryKind:
        if (entry.value.empty())
            return entry.answer;
        // Noise is added to this answer only. Expressions that read the same entry go through
        // numberOf and get the value without it.
        return entry.type.answer(sim_scpiValue{
            numberOf(call.entry, call.channel) + (entry.noise > 0 ? entry.noise * m_noise[call.entry].gaussian() : 0.0),
            std::string()});
    case sim_scpiEntry::errorKind:
        return m_errors.takeNext();
    case sim_scpiEntry::commandKind:
        break;
    }
    return std::string();
}

// A value an expression reads, on the channel asked for: a value without channels is the same on
// every one. The description holds no cycles, so the recursion ends; each linked value is
// evaluated once per answer, so values that many others read cost no more than once each.
double sim_instrument::numberOf(size_t entry, long long channel) const
{
    // Lives for one answer only, so a setting changed between two queries is seen by the second.
    std::map<std::pair<size_t, long long>, double> known;
    return numberOf(entry, channel, &known);
}

double sim_instrument::numberOf(size_t entry, long long channel,
                                std::map<std::pair<size_t, long long>, double> *known) const
{
    const sim_scpiEntry &described = m_description.tree.entries[entry];
    // Results are remembered under this limited channel, so requests for channels 2 and 3 of a
    // one-channel entry share a single evaluation.
    const long long own = std::min(channel, described.channels);
    if (described.holdsValue())
        return m_treeValues[entry][static_cast<size_t>(own - 1)].number;
    const auto found = known->find({entry, own});
    if (found != known->end())
        return found->second;
    // The names in an expression are entry indices. Its inputs are read on the limited channel: a
    // one-channel entry asked for channel 3 reads them on channel 1.
    const double value = described.value.evaluate(
        [this, own, known](int name) { return numberOf(static_cast<size_t>(name), own, known); });
    known->emplace(std::make_pair(entry, own), value);
    return value;
}

// The standard event register tells the class of an error by its hundreds: command, execution,
// device-specific or query error.
void sim_instrument::report(sim_errorQueue::code_t code)
{
    m_errors.push(code);
    // -113 gives 1, -222 gives 2, -350 gives 3 and -410 gives 4.
    const int hundreds = -static_cast<int>(code) / 100;
    // The leading 0 only fills index 0, so that the class number can be used as the index
    // directly.
    static const ViUInt8 eventOfClass[] = {0, sim_statusRegisters::commandError, sim_statusRegisters::executionError,
                                           sim_statusRegisters::deviceError, sim_statusRegisters::queryError};
    if (hundreds >= 1 && hundreds <= 4)
        m_status.setEvents(eventOfClass[hundreds]);
}

void sim_instrument::reset()
{
    m_values.clear();
    // Filled in the order of the description, because the property tables hold indices into both.
    for (const sim_propertyDesc &property : m_description.properties)
        m_values.push_back(property.defaultValue);
    const std::vector<sim_scpiEntry> &entries = m_description.tree.entries;
    m_treeValues.assign(entries.size(), {});
    m_noise.assign(entries.size(), sim_seededNoise());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].holdsValue())
            m_treeValues[i].assign(static_cast<size_t>(entries[i].channels), entries[i].type.defaultValue);
        // Starts each entry's noise again from its own seed, whether or not it held a value.
        m_noise[i].reseed(entries[i].seed);
    }
}

ViUInt8 sim_instrument::deviceBits(bool messageAvailable) const
{
    return static_cast<ViUInt8>((messageAvailable ? sim_statusRegisters::messageAvailable : 0) |
                                (m_errors.empty() ? 0 : sim_statusRegisters::errorAvailable));
}

// Handlers run only when the status registers see a new reason for service, not each time the
// state is checked.
void sim_instrument::signalServiceRequest(bool messageAvailable)
{
    if (!m_status.requestsNewService(deviceBits(messageAvailable)))
        return;
    auto expired = [](const std::weak_ptr<std::function<void()>> &handler) { return handler.expired(); };
    m_serviceRequestHandlers.erase(
        std::remove_if(m_serviceRequestHandlers.begin(), m_serviceRequestHandlers.end(), expired),
        m_serviceRequestHandlers.end());
    // Locking keeps the function alive while it runs, even if its owner lets go of it meanwhile.
    for (const auto &handler : m_serviceRequestHandlers)
        if (const auto call = handler.lock())
            (*call)();
}
