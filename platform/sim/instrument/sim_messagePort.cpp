/*
 * Joins a session's own channel to the instrument it shares with other sessions: each transfer
 * hands the instrument to the channel, which runs the units on it. Without an instrument, write
 * and read answer VI_ERROR_NSUP_OPER with a count of zero, and the status byte is 0.
 */
#include "instrument/sim_messagePort.h"

#include "instrument/sim_instrument.h"

ViStatus sim_messagePort::write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *written)
{
    if (!m_instrument) {
        if (written)
            *written = 0;
        return VI_ERROR_NSUP_OPER;
    }
    return m_channel.write(*m_instrument, buffer, count, endOfMessage, written);
}

ViStatus sim_messagePort::read(ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got)
{
    if (!m_instrument) {
        if (got)
            *got = 0;
        return VI_ERROR_NSUP_OPER;
    }
    return m_channel.read(*m_instrument, buffer, count, termChar, got);
}

bool sim_messagePort::answerPending() const
{
    return m_channel.answerPending();
}

void sim_messagePort::clear()
{
    m_channel.clear();
    // The channel is emptied first, so the instrument hears of no pending answer once that is
    // true.
    if (m_instrument)
        m_instrument->signalServiceRequest(false);
}

ViUInt8 sim_messagePort::statusByte() const
{
    return m_instrument ? m_instrument->serialPoll(m_channel.answerPending()) : 0;
}

void sim_messagePort::setServiceRequestHandler(std::function<void()> handler)
{
    m_serviceRequest = std::make_shared<std::function<void()>>(std::move(handler));
    if (m_instrument)
        m_instrument->addServiceRequestHandler(m_serviceRequest);
}
