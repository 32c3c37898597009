#ifndef SIM_MESSAGESESSION_H
#define SIM_MESSAGESESSION_H

#include "instrument/sim_messagePort.h"
#include "objects/sim_instrumentLock.h"
#include "objects/sim_session.h"

#include <atomic>
#include <memory>

class sim_instrument;

// A session on a message-based instrument (GPIB, serial, network, USB INSTR and USB RAW; a
// TCP/IP socket is one with differences of its own, sim_socketSession): its link to the device,
// read and written a step at a time (the installation waits between steps for an answer or for
// room), and what a clear, a serial poll, a trigger and remote enable do to it. The link's state
// is guarded by the instrument's lock (instrumentLock()->mutex): the steps are called under it,
// clear, readStatusByte and trigger take it themselves. Remote enable is the session's own state,
// under the session's lock.
class sim_messageSession : public sim_session
{
public:
    sim_messageSession(ViSession resourceManager, int resource, std::shared_ptr<const sim_description> description,
                       std::shared_ptr<sim_resourceLock> resourceLock, std::shared_ptr<sim_instrument> instrument,
                       std::shared_ptr<sim_instrumentLock> link);

    sim_messageSession *messageBased() override { return this; }
    ViStatus clear() override;
    ViStatus readStatusByte(ViUInt16 *status) override;
    ViStatus controlRemoteEnable(ViUInt16 mode) override;
    ViStatus memoryAllocate(ViBusSize) const override { return VI_ERROR_NSUP_OPER; }
    ViStatus memoryFree() const override { return VI_ERROR_NSUP_OPER; }

    // viWrite and viRead with the settings the call began with, under the instrument's lock alone.
    // A write waits up to the time-out for room in the device's full input buffer, a read for an
    // answer; either ends early, with VI_ERROR_ABORT, when the session is cleared or closed
    // meanwhile or aborted (viTerminate's flag, null for none) is set. endOfMessage false: END is
    // held back (a formatted write buffer going out because it is full).
    ViStatus write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, const sim_sessionSettings &settings,
                   const std::atomic<bool> *aborted, ViUInt32 *written);
    ViStatus read(ViByte *buffer, ViUInt32 count, const sim_sessionSettings &settings, const std::atomic<bool> *aborted,
                  ViUInt32 *got);
    // A 488.2 device is triggered with "*TRG", whichever way its interface carries it.
    virtual ViStatus trigger(ViUInt16 protocol);
    // viClear calls so far: a read or write waiting across one is aborted.
    unsigned clears() const { return m_clears; }
    // Its service requests are raised once the instrument's lock is let go (see sim_instrumentLock).
    void wireServiceRequests();
    // Out of its link: a call that waited on the instrument no longer touches it, and the waits wake.
    void closed() override;
    void aborted() override;
    const std::shared_ptr<sim_instrumentLock> &instrumentLock() const { return m_link; }

protected:
    bool stateValueLocked(ViAttr attribute, sim_attributeValue *value) const override;

private:
    // What the device takes now of the message (END held back unless endOfMessage and
    // VI_ATTR_SEND_END_EN); VI_ERROR_TMO when its input buffer is full.
    ViStatus writeStep(const ViByte *buffer, ViUInt32 count, bool endOfMessage, const sim_sessionSettings &settings,
                       ViUInt32 *taken);
    // What is pending of the device's answer, ended as the termination settings say;
    // VI_ERROR_TMO when nothing is.
    ViStatus readStep(ViByte *buffer, ViUInt32 count, const sim_sessionSettings &settings, ViUInt32 *got);
    // Tries step until it answers other than VI_ERROR_TMO or the time-out has passed; VI_ERROR_ABORT
    // when the session is cleared or closed, or the call aborted, meanwhile.
    template <typename Step>
    ViStatus tryUntilDone(ViUInt32 timeoutMs, sim_instrumentLock::direction_t direction,
                          const std::atomic<bool> *aborted, Step &&step);

    const std::shared_ptr<sim_instrumentLock> m_link;
    sim_messagePort m_messages;
    unsigned m_clears = 0;
    bool m_remoteEnabled = false; // GPIB: REN as this session last drove it
};

#endif
