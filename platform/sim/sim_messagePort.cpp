/*
 * Forwards one session's message traffic to the instrument it reaches. Without an instrument,
 * reads and writes return VI_ERROR_NSUP_OPER with a zero count, the status byte is 0 and clearing
 * does nothing.
 */
#include "sim_messagePort.h"

#include "sim_instrument.h"

ViStatus sim_messagePort::write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *written)
{
    if (!m_instrument) {
        if (written)
            *written = 0;
        return VI_ERROR_NSUP_OPER;
    }
    return m_instrument->write(buffer, count, endOfMessage, written);
}

ViStatus sim_messagePort::read(ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got)
{
    if (!m_instrument) {
        if (got)
            *got = 0;
        return VI_ERROR_NSUP_OPER;
    }
    return m_instrument->read(buffer, count, termChar, got);
}

bool sim_messagePort::answerPending() const
{
    return m_instrument && m_instrument->answerPending();
}

void sim_messagePort::clear()
{
    if (m_instrument)
        m_instrument->clear();
}

ViUInt8 sim_messagePort::statusByte() const
{
    return m_instrument ? m_instrument->serialPoll() : 0;
}

void sim_messagePort::setServiceRequestHandler(std::function<void()> handler)
{
    // The instrument receives only a weak pointer, so replacing the handler lets the former one
    // expire instead of being called as well.
    m_serviceRequest = std::make_shared<std::function<void()>>(std::move(handler));
    if (m_instrument)
        m_instrument->addServiceRequestHandler(m_serviceRequest);
}
