/*
 * Simulates a message-based instrument: written bytes gather into messages, which are parsed and
 * executed unit by unit, and answers queue until they are read. Both write() and read() drive
 * executeWhileRoom(), so a full output queue stalls the parser and reading sets it going again.
 * Executing a unit may change the property values, the status registers or the error queue, which
 * belong to the device and not to a session. Changes that newly request service reach the
 * registered handlers through signalServiceRequest().
 */
#include "sim_instrument.h"

#include "sim_attributes.h"

#include <QString>

#include <algorithm>
#include <cstring>

// The later initialisers read m_description because the parameter has been moved from by then;
// this relies on m_description being declared before m_errorQuery and m_errors.
sim_instrument::sim_instrument(std::string identity, sim_instrumentDesc description)
    : m_identity(std::move(identity)), m_description(std::move(description)),
      m_errorQuery(sim_programMessage::normalised(m_description.errorQuery)), m_errors(m_description.errorQueueCapacity)
{
    // The maps hold indexes into the description. When two entries normalise to the same key, the
    // later one wins.
    for (size_t i = 0; i < m_description.dialogues.size(); ++i)
        m_dialogues[sim_programMessage::normalised(m_description.dialogues[i].query)] = i;
    for (size_t i = 0; i < m_description.properties.size(); ++i) {
        m_propertyQueries[sim_programMessage::normalised(m_description.properties[i].query)] = i;
        m_propertyCommands[sim_programMessage::normalised(m_description.properties[i].command)] = i;
    }
    // Fills m_values with one default per property; the indexes stored above would otherwise point
    // past its end.
    reset();
}

std::vector<std::shared_ptr<sim_instrument>> sim_instrument::ofDescription(const sim_description &description)
{
    // Two passes, because an alias may come before its owner. If resource 0 is owned by 1, the
    // first pass makes only instrument 1 and the second lets 0 share it.
    const std::vector<sim_resourceDesc> &resources = description.resources;
    std::vector<std::shared_ptr<sim_instrument>> instruments(resources.size());
    for (size_t i = 0; i < resources.size(); ++i) {
        const int owner = resources[i].moduleOwner;
        if (!resources[i].isVxiDevice() && (owner < 0 || owner == static_cast<int>(i)))
            instruments[i] = std::make_shared<sim_instrument>(
                sim_attributes::deviceOf(description, static_cast<int>(i)).idn, resources[i].instrument);
    }
    for (size_t i = 0; i < resources.size(); ++i) {
        const int owner = resources[i].moduleOwner;
        if (!resources[i].isVxiDevice() && owner >= 0 && owner != static_cast<int>(i))
            instruments[i] = instruments[static_cast<size_t>(owner)];
    }
    return instruments;
}

ViStatus sim_instrument::write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *written)
{
    if (written)
        *written = 0;
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    // Only a response already partly read is interrupted. Answers nobody has begun to read stay
    // queued, and an empty write disturbs nothing.
    if (count > 0 && m_responseBegun)
        interrupt();
    size_t accepted = 0;
    // Each round fills the free space, then executes to make more. With 65500 bytes waiting, 36
    // fit at first. The loop gives up when the buffer stays full, either because the output is
    // full or because no newline has arrived yet.
    while (accepted < count && m_input.size() < inputCapacity) {
        const size_t taken = std::min<size_t>(count - accepted, inputCapacity - m_input.size());
        m_input.append(reinterpret_cast<const char *>(buffer) + accepted, taken);
        accepted += taken;
        executeWhileRoom();
    }
    const bool whole = accepted == count;
    // END is stored as a newline, the only message end the parser knows. It is added only when
    // every byte was taken, since a cut message must not be executed as if it were whole.
    if (whole && endOfMessage && !m_input.empty() && m_input.back() != '\n') {
        m_input += '\n';
        executeWhileRoom();
    }
    if (written)
        *written = static_cast<ViUInt32>(accepted);
    signalServiceRequest();
    // After a timeout the accepted bytes remain in effect, so a caller that goes on must resume
    // after the written count.
    return whole ? VI_SUCCESS : VI_ERROR_TMO;
}

ViStatus sim_instrument::read(ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got)
{
    if (got)
        *got = 0;
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    // Nothing can arrive while this call runs, so an empty queue times out at once.
    if (m_output.empty())
        return VI_ERROR_TMO;
    size_t done = 0;
    // Holds unless a response end or termination character is met. Reading "12345\n" with a count
    // of 4 gives "1234" and this status; the next read gives "5\n" and VI_SUCCESS.
    ViStatus status = VI_SUCCESS_MAX_CNT;
    while (done < count && !m_output.empty() && !m_output.front().text.empty()) {
        bool atTermChar = false;
        done += takeResponseBytes(buffer + done, count - done, termChar, &atTermChar);
        // The response was taken to its end. The read stops here even if another response is
        // queued, so one read never joins two messages.
        if (!m_responseBegun) {
            status = atTermChar ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS;
            break;
        }
        if (atTermChar) {
            status = VI_SUCCESS_TERM_CHAR;
            break;
        }
        // A long response is produced as it is read: the room just made lets the parser go on.
        executeWhileRoom();
    }
    if (got)
        *got = static_cast<ViUInt32>(done);
    // The breaks above skip the execution inside the loop, so units waiting for output room get
    // their turn here.
    executeWhileRoom();
    signalServiceRequest();
    return status;
}

// Takes bytes of the first response, up to the count or the termination character. At the end of a
// complete response it is dropped and m_responseBegun is false again.
size_t sim_instrument::takeResponseBytes(ViByte *buffer, size_t count, int termChar, bool *atTermChar)
{
    std::string &text = m_output.front().text;
    size_t length = std::min(count, text.size());
    // The search covers the whole text, so a match beyond the count must not end this read. With
    // ';' and "1;2\n", a large enough count takes "1;" and leaves "2\n".
    const size_t at = termChar >= 0 ? text.find(static_cast<char>(termChar)) : std::string::npos;
    *atTermChar = at != std::string::npos && at < length;
    if (*atTermChar)
        length = at + 1;
    std::memcpy(buffer, text.data(), length);
    text.erase(0, length);
    m_outputBytes -= length;
    // An emptied but incomplete response stays in the queue, because answer() still appends to it
    // and endResponse() has yet to close it.
    m_responseBegun = !(text.empty() && m_output.front().complete);
    if (!m_responseBegun)
        m_output.pop_front();
    return length;
}

// Settings, errors and event registers are kept. The final call lets the status model see the byte
// without message available.
void sim_instrument::clear()
{
    m_input.clear();
    m_cursor = 0;
    m_midMessage = false;
    m_output.clear();
    m_outputBytes = 0;
    m_responseBegun = false;
    signalServiceRequest();
}

ViUInt8 sim_instrument::serialPoll()
{
    return m_status.poll(deviceBits());
}

// The weak pointer leaves the handler's lifetime to its owner; expired ones are removed when
// service is next requested.
void sim_instrument::addServiceRequestHandler(std::weak_ptr<std::function<void()>> handler)
{
    m_serviceRequestHandlers.push_back(std::move(handler));
}

void sim_instrument::executeWhileRoom()
{
    // Room is tested before a unit, not for its answer, so one long answer may pass the capacity
    // and only the next unit waits. Executed text is then erased, which keeps m_cursor at 0
    // between calls, as interrupt() and the size test in write() need.
    while (m_outputBytes < outputCapacity && executeNextUnit()) {
    }
    m_input.erase(0, m_cursor);
    m_cursor = 0;
}

// Only whole messages are executed, so that a unit is never cut by the end of a write.
bool sim_instrument::executeNextUnit()
{
    const size_t messageEnd = m_input.find('\n', m_cursor);
    if (messageEnd == std::string::npos)
        return false;
    const size_t unitEnd = sim_programMessage::unitEnd(m_input, m_cursor, messageEnd);
    const sim_programUnit unit = sim_programMessage::parseUnit(m_input.substr(m_cursor, unitEnd - m_cursor));
    if (!unit.header.empty())
        execute(unit);
    // After each unit, not only after the write: "*OPC;*ESR?" requests service before *ESR? clears the event.
    signalServiceRequest();
    // Steps over the separator or newline. In "*CLS;*IDN?\n" the cursor goes from 0 to 5, then to
    // 11, where the message and its response end.
    m_cursor = unitEnd + 1;
    m_midMessage = unitEnd != messageEnd;
    if (!m_midMessage)
        endResponse();
    return true;
}

void sim_instrument::execute(const sim_programUnit &unit)
{
    if (unit.isCommon() ? executeCommon(unit) : executeDescribed(unit))
        return;
    report(sim_errorQueue::undefinedHeader);
}

bool sim_instrument::executeCommon(const sim_programUnit &unit)
{
    const std::string &header = unit.header;
    // Without an identity the query counts as unknown, and execute() reports an undefined header.
    if (header == "*IDN?" && m_identity.empty())
        return false;
    const std::vector<std::string> &common = sim_programMessage::commonHeaders();
    // Common headers outside the built-in list may still be defined by the description.
    if (std::find(common.begin(), common.end(), header) == common.end())
        return executeDescribed(unit);
    if (header == "*ESE" || header == "*SRE") {
        setMask(unit, header == "*ESE" ? &sim_statusRegisters::setEventEnable
                                       : &sim_statusRegisters::setServiceRequestEnable);
        return true;
    }
    // The two commands that need a parameter were handled above; the rest accept none.
    if (!unit.parameter.empty()) {
        report(sim_errorQueue::parameterNotAllowed);
        return true;
    }
    executeCommonCommand(unit);
    return true;
}

// Each answer is computed before it is queued, so *STB? does not count its own answer as message
// available, though it does count an earlier one still unread.
void sim_instrument::executeCommonCommand(const sim_programUnit &unit)
{
    const std::string &header = unit.header;
    if (header == "*IDN?")
        answer(m_identity);
    else if (header == "*ESE?")
        answer(std::to_string(m_status.eventEnable()));
    else if (header == "*ESR?")
        answer(std::to_string(m_status.takeEvents()));
    else if (header == "*SRE?")
        answer(std::to_string(m_status.serviceRequestEnable()));
    else if (header == "*STB?")
        answer(std::to_string(m_status.summaryByte(deviceBits())));
    else if (header == "*OPC?")
        answer("1"); // nothing here runs overlapped, so every operation is complete when it is parsed
    else if (header == "*TST?")
        answer("0"); // the self-test passes
    else if (header == "*OPC")
        m_status.setEvents(sim_statusRegisters::operationComplete);
    else if (header == "*CLS") {
        // Unread answers survive, since only the registers and the error queue are emptied.
        m_status.clear();
        m_errors.clear();
    } else if (header == "*RST") {
        reset();
    }
    // *WAI has nothing to wait for, and *TRG nothing to trigger: both are accepted as they are.
}

void sim_instrument::setMask(const sim_programUnit &unit, void (sim_statusRegisters::*setter)(ViUInt8))
{
    if (unit.parameter.empty()) {
        report(sim_errorQueue::missingParameter);
        return;
    }
    bool ok = false;
    // Parsing as a double admits forms such as "3.2E1" for 32, while 32.5 is refused as no whole
    // number.
    const double mask = QString::fromStdString(unit.parameter).toDouble(&ok);
    if (!ok || mask != static_cast<long long>(mask)) {
        report(sim_errorQueue::dataTypeError);
        return;
    }
    if (mask < 0 || mask > 255) {
        report(sim_errorQueue::dataOutOfRange);
        return;
    }
    (m_status.*setter)(static_cast<ViUInt8>(mask));
}

// Lookup order decides clashes: error query, dialogues, property queries, then commands. Queries
// match the whole normalised unit, commands the header alone, because their parameter carries the
// new value.
bool sim_instrument::executeDescribed(const sim_programUnit &unit)
{
    const std::string query = unit.normalised();
    if (query == m_errorQuery) {
        answer(m_errors.takeNext());
        return true;
    }
    const auto dialogue = m_dialogues.find(query);
    if (dialogue != m_dialogues.end()) {
        answer(m_description.dialogues[dialogue->second].answer);
        return true;
    }
    const auto reading = m_propertyQueries.find(query);
    if (reading != m_propertyQueries.end()) {
        answer(m_values[reading->second]);
        return true;
    }
    const auto setting = m_propertyCommands.find(unit.header);
    if (setting == m_propertyCommands.end())
        return false;
    std::string value;
    // A refused value leaves the old setting in place. True is returned all the same, as the
    // header was known and a second error would be misleading.
    const sim_errorQueue::code_t refusal = m_description.properties[setting->second].accept(unit.parameter, &value);
    if (refusal == sim_errorQueue::noError)
        m_values[setting->second] = value;
    else
        report(refusal);
    return true;
}

// Answers of one message share a response: "1" then "0" become "1;0". m_outputBytes must follow
// each change, separator included, since capacity and message available depend on it.
void sim_instrument::answer(const std::string &text)
{
    if (m_output.empty() || m_output.back().complete) {
        m_output.push_back(response_t{text, false});
        m_outputBytes += text.size();
        return;
    }
    m_output.back().text += ';' + text;
    m_outputBytes += text.size() + 1;
}

void sim_instrument::endResponse()
{
    // A message without queries has queued nothing and gets no empty response.
    if (m_output.empty() || m_output.back().complete)
        return;
    m_output.back().text += '\n';
    m_output.back().complete = true;
    ++m_outputBytes;
}

// The standard event register tells the class of an error by its hundreds: command, execution,
// device-specific or query error.
void sim_instrument::report(sim_errorQueue::code_t code)
{
    m_errors.push(code);
    // Code -113 gives 1, a command error. Codes outside the four classes are queued without
    // setting an event.
    const int hundreds = -static_cast<int>(code) / 100;
    static const ViUInt8 eventOfClass[] = {0, sim_statusRegisters::commandError, sim_statusRegisters::executionError,
                                           sim_statusRegisters::deviceError, sim_statusRegisters::queryError};
    if (hundreds >= 1 && hundreds <= 4)
        m_status.setEvents(eventOfClass[hundreds]);
}

// A new message while a response is being read: the response is dropped and so is the rest of the
// message it came from, so the controller does not read a stale answer for the new question.
void sim_instrument::interrupt()
{
    // All queued responses go, not just the one being read. If m_input is "B?;C?\nD?\n" in
    // mid-message, "D?\n" remains; the newline is sure to be there because only whole messages are
    // started.
    m_output.clear();
    m_outputBytes = 0;
    m_responseBegun = false;
    if (m_midMessage)
        m_input.erase(0, m_input.find('\n') + 1);
    m_midMessage = false;
    report(sim_errorQueue::queryInterrupted);
}

// Values are rebuilt in property order, which keeps the indexes in both property maps valid.
void sim_instrument::reset()
{
    m_values.clear();
    for (const sim_propertyDesc &property : m_description.properties)
        m_values.push_back(property.defaultValue);
}

// Both bits are worked out from the queues on demand, so they cannot go stale.
ViUInt8 sim_instrument::deviceBits() const
{
    return static_cast<ViUInt8>((answerPending() ? sim_statusRegisters::messageAvailable : 0) |
                                (m_errors.empty() ? 0 : sim_statusRegisters::errorAvailable));
}

void sim_instrument::signalServiceRequest()
{
    if (!m_status.requestsNewService(deviceBits()))
        return;
    auto expired = [](const std::weak_ptr<std::function<void()>> &handler) { return handler.expired(); };
    m_serviceRequestHandlers.erase(
        std::remove_if(m_serviceRequestHandlers.begin(), m_serviceRequestHandlers.end(), expired),
        m_serviceRequestHandlers.end());
    // Locking keeps a handler alive during its call. A handler must not add another one here, as
    // that could invalidate the iteration.
    for (const auto &handler : m_serviceRequestHandlers)
        if (const auto call = handler.lock())
            (*call)();
}
