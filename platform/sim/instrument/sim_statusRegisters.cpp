/*
 * Keeps event bits until they are read or cleared, and derives the status byte on demand from
 * them, the masks and the caller's deviceBits.
 */
#include "instrument/sim_statusRegisters.h"

ViUInt8 sim_statusRegisters::takeEvents()
{
    const ViUInt8 events = m_events;
    m_events = 0;
    return events;
}

void sim_statusRegisters::clear()
{
    m_events = 0;
    m_requesting = false;
}

ViUInt8 sim_statusRegisters::statusBits(ViUInt8 deviceBits) const
{
    const ViUInt8 eventBit = (m_events & m_eventEnable) != 0 ? eventSummary : 0;
    return static_cast<ViUInt8>((deviceBits & (errorAvailable | messageAvailable)) | eventBit);
}

ViUInt8 sim_statusRegisters::summaryByte(ViUInt8 deviceBits) const
{
    return static_cast<ViUInt8>(statusBits(deviceBits) | (summary(deviceBits) ? serviceRequest : 0));
}

ViUInt8 sim_statusRegisters::poll(ViUInt8 deviceBits)
{
    // Bit 6 comes from the pending request, not the current summary, so a second poll lacks it
    // even while the summary stays true.
    const ViUInt8 byte = static_cast<ViUInt8>(statusBits(deviceBits) | (m_requesting ? serviceRequest : 0));
    m_requesting = false;
    return byte;
}

bool sim_statusRegisters::requestsNewService(ViUInt8 deviceBits)
{
    const bool now = summary(deviceBits);
    // Only a change from false to true counts; a call must see the summary false before another
    // request can arise.
    const bool rising = now && !m_summaryBefore;
    m_summaryBefore = now;
    if (rising)
        m_requesting = true;
    return rising;
}
