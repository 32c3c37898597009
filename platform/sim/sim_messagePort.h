#ifndef SIM_MESSAGEPORT_H
#define SIM_MESSAGEPORT_H

#include <visa.h>

#include <deque>
#include <functional>
#include <string>

// The message-based side of one session on a simulated instrument: it takes
// the commands written to it and answers the queries it knows (*IDN? with the
// identity of the description); other commands are accepted and ignored.  A
// read with no answer pending times out at once.
class sim_messagePort
{
public:
    explicit sim_messagePort(std::string identity = std::string()) : m_identity(std::move(identity)) {}

    // endOfMessage: the write ends a message (END sent), as well as a newline would.
    ViStatus write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *written);
    // termChar < 0: no termination character.
    ViStatus read(ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got);

    bool answerPending() const { return !m_answers.empty(); }
    // A device clear: the input not yet executed and every answer not yet read are dropped.
    void clear();
    // The IEEE 488.2 status byte; MAV (bit 4) while an answer waits to be read.
    ViUInt8 statusByte() const;
    // Called during write() when the status byte newly requests service. It runs under the
    // installation's lock, so it may only queue the event, never deliver it.
    void setServiceRequestHandler(std::function<void()> handler) { m_serviceRequest = std::move(handler); }

private:
    void execute(const std::string &message);

    std::string m_identity;
    std::string m_input;
    std::deque<std::string> m_answers; // each ends with END
    std::function<void()> m_serviceRequest;
};

#endif
