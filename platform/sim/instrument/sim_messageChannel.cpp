#include "instrument/sim_messageChannel.h"

#include "instrument/sim_instrument.h"
#include "instrument/sim_programMessage.h"

#include <algorithm>
#include <cstring>

ViStatus sim_messageChannel::write(sim_instrument &instrument, const ViByte *buffer, ViUInt32 count, bool endOfMessage,
                                   ViUInt32 *written)
{
    if (written)
        *written = 0;
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    // The rest of a write the full buffer cut short continues its message, not a new one.
    if (count > 0 && m_responseBegun && !m_writeUnfinished)
        interrupt(instrument);
    size_t accepted = 0;
    while (accepted < count) {
        const size_t taken = m_discarding ? discard(buffer + accepted, count - accepted)
                                          : take(instrument, buffer + accepted, count - accepted);
        // An overrun empties the buffer: the write goes on dropping the rest of its message.
        if (taken == 0 && !m_discarding)
            break;
        accepted += taken;
    }
    const bool whole = accepted == count;
    m_writeUnfinished = !whole;
    if (whole && endOfMessage) {
        if (m_discarding)
            m_discarding = false;
        else if (!m_input.empty() && m_input.back() != '\n') {
            m_input += '\n';
            executeWhileRoom(instrument);
        }
    }
    if (written)
        *written = static_cast<ViUInt32>(accepted);
    instrument.signalServiceRequest(answerPending());
    return whole ? VI_SUCCESS : VI_ERROR_TMO;
}

ViStatus sim_messageChannel::read(sim_instrument &instrument, ViByte *buffer, ViUInt32 count, int termChar,
                                  ViUInt32 *got)
{
    if (got)
        *got = 0;
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    if (m_output.empty())
        return VI_ERROR_TMO;
    size_t done = 0;
    ViStatus status = VI_SUCCESS_MAX_CNT;
    while (done < count && !m_output.empty() && !m_output.front().text.empty()) {
        bool atTermChar = false;
        done += takeResponseBytes(buffer + done, count - done, termChar, &atTermChar);
        if (!m_responseBegun) {
            status = atTermChar ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS;
            break;
        }
        if (atTermChar) {
            status = VI_SUCCESS_TERM_CHAR;
            break;
        }
        // A long response is produced as it is read: the room just made lets the parser go on.
        executeWhileRoom(instrument);
    }
    if (got)
        *got = static_cast<ViUInt32>(done);
    executeWhileRoom(instrument);
    instrument.signalServiceRequest(answerPending());
    return status;
}

// Takes bytes of the first response, up to the count or the termination character. At the end of a
// complete response it is dropped and m_responseBegun is false again.
size_t sim_messageChannel::takeResponseBytes(ViByte *buffer, size_t count, int termChar, bool *atTermChar)
{
    std::string &text = m_output.front().text;
    size_t length = std::min(count, text.size());
    const size_t at = termChar >= 0 ? text.find(static_cast<char>(termChar)) : std::string::npos;
    *atTermChar = at != std::string::npos && at < length;
    if (*atTermChar)
        length = at + 1;
    std::memcpy(buffer, text.data(), length);
    text.erase(0, length);
    m_outputBytes -= length;
    m_responseBegun = !(text.empty() && m_output.front().complete);
    if (!m_responseBegun)
        m_output.pop_front();
    return length;
}

// Takes what fits in the input buffer and runs what has ended. A buffer that fills without the
// end of its message in it overruns.
size_t sim_messageChannel::take(sim_instrument &instrument, const ViByte *buffer, size_t count)
{
    const size_t taken = std::min(count, inputCapacity - m_input.size());
    m_input.append(reinterpret_cast<const char *>(buffer), taken);
    executeWhileRoom(instrument);
    if (m_input.size() >= inputCapacity && sim_programMessage::messageEnd(m_input, 0) == std::string::npos)
        overrun(instrument);
    return taken;
}

// The bytes up to and with the newline that ends the overlong message.
size_t sim_messageChannel::discard(const ViByte *buffer, size_t count)
{
    const void *newline = std::memchr(buffer, '\n', count);
    if (!newline)
        return count;
    m_discarding = false;
    return static_cast<size_t>(static_cast<const ViByte *>(newline) - buffer) + 1;
}

void sim_messageChannel::overrun(sim_instrument &instrument)
{
    m_input.clear();
    m_cursor = 0;
    m_discarding = true;
    m_headerPath.clear();
    instrument.report(sim_errorQueue::inputBufferOverrun);
}

void sim_messageChannel::clear()
{
    m_input.clear();
    m_cursor = 0;
    m_midMessage = false;
    m_output.clear();
    m_outputBytes = 0;
    m_responseBegun = false;
    m_writeUnfinished = false;
    m_discarding = false;
    m_headerPath.clear();
}

void sim_messageChannel::executeWhileRoom(sim_instrument &instrument)
{
    while (m_outputBytes < outputCapacity && executeNextUnit(instrument)) {
    }
    m_input.erase(0, m_cursor);
    m_cursor = 0;
}

// Only whole messages are executed, so that a unit is never cut by the end of a write.
bool sim_messageChannel::executeNextUnit(sim_instrument &instrument)
{
    const size_t messageEnd = sim_programMessage::messageEnd(m_input, m_cursor);
    if (messageEnd == std::string::npos)
        return false;
    const size_t unitEnd = sim_programMessage::unitEnd(m_input, m_cursor, messageEnd);
    const sim_programUnit unit = sim_programMessage::parseUnit(m_input.substr(m_cursor, unitEnd - m_cursor));
    if (!unit.header.empty())
        instrument.execute(unit, *this);
    // After each unit, not only after the write: "*OPC;*ESR?" requests service before *ESR? clears the event.
    instrument.signalServiceRequest(answerPending());
    m_cursor = unitEnd + 1;
    m_midMessage = unitEnd != messageEnd;
    if (!m_midMessage) {
        endResponse();
        m_headerPath.clear();
    }
    return true;
}

void sim_messageChannel::answer(const std::string &text)
{
    if (m_output.empty() || m_output.back().complete) {
        m_output.push_back(response_t{text, false});
        m_outputBytes += text.size();
        return;
    }
    m_output.back().text += ';' + text;
    m_outputBytes += text.size() + 1;
}

void sim_messageChannel::endResponse()
{
    if (m_output.empty() || m_output.back().complete)
        return;
    m_output.back().text += '\n';
    m_output.back().complete = true;
    ++m_outputBytes;
}

// A new message while a response is being read: the response is dropped and so is the rest of the
// message it came from, so the controller does not read a stale answer for the new question.
void sim_messageChannel::interrupt(sim_instrument &instrument)
{
    m_output.clear();
    m_outputBytes = 0;
    m_responseBegun = false;
    if (m_midMessage)
        m_input.erase(0, sim_programMessage::messageEnd(m_input, 0) + 1);
    m_midMessage = false;
    m_headerPath.clear();
    instrument.report(sim_errorQueue::queryInterrupted);
}
