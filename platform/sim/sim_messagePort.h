#ifndef SIM_MESSAGEPORT_H
#define SIM_MESSAGEPORT_H

#include <visa.h>

#include <deque>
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

private:
    void execute(const std::string &message);

    std::string m_identity;
    std::string m_input;
    std::deque<std::string> m_answers; // each ends with END
};

#endif
