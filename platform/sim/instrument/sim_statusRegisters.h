#ifndef SIM_STATUSREGISTERS_H
#define SIM_STATUSREGISTERS_H

#include <visa.h>

// The IEEE 488.2 status model of one instrument: the standard event status register with its
// enable mask, the service request enable mask, and the status byte built from them. A service
// request is raised when the summary of the status byte newly becomes true; a serial poll reads
// the request (RQS) and takes it back, while *STB? reads the summary (MSS) and changes nothing.
class sim_statusRegisters
{
public:
    // Status byte bits.
    static constexpr ViUInt8 errorAvailable = 0x04; // the error queue is not empty
    static constexpr ViUInt8 messageAvailable = 0x10;
    static constexpr ViUInt8 eventSummary = 0x20;
    static constexpr ViUInt8 serviceRequest = 0x40;
    // Standard event status register bits.
    static constexpr ViUInt8 operationComplete = 0x01;
    static constexpr ViUInt8 queryError = 0x04;
    static constexpr ViUInt8 deviceError = 0x08;
    static constexpr ViUInt8 executionError = 0x10;
    static constexpr ViUInt8 commandError = 0x20;

    void setEvents(ViUInt8 bits) { m_events |= bits; }
    // *ESR?: reading the register clears it.
    ViUInt8 takeEvents();
    void setEventEnable(ViUInt8 mask) { m_eventEnable = mask; }
    ViUInt8 eventEnable() const { return m_eventEnable; }
    // Bit 6 of the service request enable mask cannot be set.
    void setServiceRequestEnable(ViUInt8 mask) { m_serviceEnable = mask & ~serviceRequest; }
    ViUInt8 serviceRequestEnable() const { return m_serviceEnable; }
    // *CLS: the event register and a pending request go; the enable masks stay.
    void clear();

    // deviceBits: MAV and the error-queue bit as the instrument's queues stand now.
    ViUInt8 summaryByte(ViUInt8 deviceBits) const;
    // Serial poll: the status byte with RQS in bit 6; the request is taken back.
    ViUInt8 poll(ViUInt8 deviceBits);
    // Called after every change: true when the status byte has newly come to request service.
    bool requestsNewService(ViUInt8 deviceBits);

private:
    ViUInt8 statusBits(ViUInt8 deviceBits) const;
    bool summary(ViUInt8 deviceBits) const { return (statusBits(deviceBits) & m_serviceEnable) != 0; }

    ViUInt8 m_events = 0;
    ViUInt8 m_eventEnable = 0;
    ViUInt8 m_serviceEnable = 0;
    bool m_summaryBefore = false;
    bool m_requesting = false;
};

#endif
