#ifndef SIM_MESSAGEPORT_H
#define SIM_MESSAGEPORT_H

#include "instrument/sim_messageChannel.h"

#include <visa.h>

#include <functional>
#include <memory>

class sim_instrument;

// One session's way to a message-based instrument. The instrument (its settings, status and
// error queue) belongs to the device and is shared by every session on it; what belongs to the
// session is its link with the input and output buffers, and its service-request handler. A
// session on a device that takes no messages has a port without instrument.
class sim_messagePort
{
public:
    sim_messagePort() = default;
    explicit sim_messagePort(std::shared_ptr<sim_instrument> instrument) : m_instrument(std::move(instrument)) {}

    // endOfMessage: the write ends a message (END sent), as well as a newline would. When the
    // link's input buffer is full the write answers VI_ERROR_TMO; written tells what it took.
    ViStatus write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *written);
    // termChar < 0: no termination character. Answers VI_ERROR_TMO at once when nothing is pending.
    ViStatus read(ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got);

    bool answerPending() const;
    // A device clear: the input not yet executed and every answer not yet read are dropped.
    void clear();
    // A serial poll: the IEEE 488.2 status byte, with RQS (bit 6) when the device requests
    // service; the poll takes the request back. Const as a handle: the device's state changes.
    ViUInt8 statusByte() const;
    // Called when the device's status byte newly requests service, during write() or read().
    // It runs under the installation's lock, so it may only queue the event, never deliver it.
    void setServiceRequestHandler(std::function<void()> handler);

private:
    std::shared_ptr<sim_instrument> m_instrument;
    sim_messageChannel m_channel;
    // The instrument holds only a weak reference: the handler goes when the last copy of the port does.
    std::shared_ptr<std::function<void()>> m_serviceRequest;
};

#endif
