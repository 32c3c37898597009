#ifndef SIM_MESSAGECHANNEL_H
#define SIM_MESSAGECHANNEL_H

#include "instrument/sim_scpiTree.h"

#include <visa.h>

#include <deque>
#include <string>

class sim_instrument;

// One session's link to a message instrument, as each network link to an instrument has its own:
// the input buffer, the parser's place in it and the output queue of response messages. Both
// buffers are bounded as a real instrument's are: when the output queue is full, execution waits
// until answers are read; when the input buffer is full as well, the link takes no more bytes and
// the write answers VI_ERROR_TMO with what it took (the session waits for room). What the units do (settings, status,
// errors) is the instrument's.
class sim_messageChannel
{
public:
    static constexpr size_t inputCapacity = 64 * 1024;
    static constexpr size_t outputCapacity = 64 * 1024;

    // endOfMessage: END comes with the last byte, which ends the message as a newline does.
    ViStatus write(sim_instrument &instrument, const ViByte *buffer, ViUInt32 count, bool endOfMessage,
                   ViUInt32 *written);
    // termChar < 0: no termination character.
    ViStatus read(sim_instrument &instrument, ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got);
    bool answerPending() const { return m_outputBytes > 0; }
    // Device clear: input not yet executed and answers not yet read are dropped.
    void clear();

    // A query's answer, joined to the others of its message.
    void answer(const std::string &text);
    // The header path of the message being executed; back at the root when a message ends.
    sim_scpiPath &headerPath() { return m_headerPath; }

private:
    struct response_t {
        std::string text;
        bool complete = false; // the message's last unit has answered, the newline is in
    };

    size_t takeResponseBytes(ViByte *buffer, size_t count, int termChar, bool *atTermChar);
    void executeWhileRoom(sim_instrument &instrument);
    bool executeNextUnit(sim_instrument &instrument);
    void endResponse();
    void interrupt(sim_instrument &instrument);
    size_t take(sim_instrument &instrument, const ViByte *buffer, size_t count);
    size_t discard(const ViByte *buffer, size_t count);
    void overrun(sim_instrument &instrument);

    std::string m_input;
    size_t m_cursor = 0;       // the next unit of the first message in m_input
    bool m_midMessage = false; // units of the first message have been executed
    std::deque<response_t> m_output;
    size_t m_outputBytes = 0;
    bool m_responseBegun = false;   // part of the first response has been read
    bool m_writeUnfinished = false; // the last write stopped at a full input buffer
    bool m_discarding = false;      // the rest of an overlong message is dropped up to its end
    sim_scpiPath m_headerPath;
};

#endif
