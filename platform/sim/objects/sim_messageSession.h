#ifndef SIM_MESSAGESESSION_H
#define SIM_MESSAGESESSION_H

#include "instrument/sim_messagePort.h"
#include "objects/sim_session.h"

#include <memory>

class sim_instrument;

// An INSTR session on a message-based instrument (GPIB, serial, network, USB): its link to
// the device, read and written a step at a time (the installation waits between steps for
// an answer or for room), and what a clear, a serial poll and a trigger do to it.
class sim_messageSession : public sim_session
{
public:
    sim_messageSession(ViSession resourceManager, int resource, ViUInt16 interfaceType,
                       std::shared_ptr<sim_instrument> instrument);

    sim_messageSession *messageBased() override { return this; }
    ViStatus clear() override;
    ViStatus readStatusByte(ViUInt16 *status) override;
    ViStatus memoryAllocate(ViBusSize) const override { return VI_ERROR_NSUP_OPER; }
    ViStatus memoryFree() const override { return VI_ERROR_NSUP_OPER; }

    // What the device takes now of the message (END held back unless endOfMessage and
    // VI_ATTR_SEND_END_EN); VI_ERROR_TMO when its input buffer is full.
    ViStatus writeStep(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *taken);
    // What is pending of the device's answer, ended as the session's termination settings
    // say; VI_ERROR_TMO when nothing is.
    ViStatus readStep(ViByte *buffer, ViUInt32 count, ViUInt32 *got);
    // A 488.2 device is triggered with "*TRG", whichever way its interface carries it.
    ViStatus trigger(ViUInt16 protocol);
    // viClear calls so far: a read or write waiting across one is aborted.
    unsigned clears() const { return m_clears; }
    sim_messagePort &port() { return m_messages; }

private:
    const ViUInt16 m_interfaceType;
    sim_messagePort m_messages;
    unsigned m_clears = 0;
};

#endif
