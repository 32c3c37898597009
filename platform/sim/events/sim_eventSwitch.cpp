/*
 * Keeps a mask of enabled mechanisms for each event type and turns requests into VISA status
 * codes. Arguments are checked before the map is touched, the event before the mechanism, so a
 * refused call changes nothing. An entry whose mask falls to zero is removed, so a type without an
 * entry has nothing enabled. There is no lock here; the caller guards the object.
 */
#include "events/sim_eventSwitch.h"

#include <algorithm>
#include <iterator>

namespace {

const ViEventType knownEvents[] = {VI_EVENT_IO_COMPLETION,   VI_EVENT_TRIG,
                                   VI_EVENT_SERVICE_REQ,     VI_EVENT_CLEAR,
                                   VI_EVENT_EXCEPTION,       VI_EVENT_GPIB_CIC,
                                   VI_EVENT_GPIB_TALK,       VI_EVENT_GPIB_LISTEN,
                                   VI_EVENT_VXI_VME_SYSFAIL, VI_EVENT_VXI_VME_SYSRESET,
                                   VI_EVENT_VXI_SIGP,        VI_EVENT_VXI_VME_INTR,
                                   VI_EVENT_PXI_INTR,        VI_EVENT_TCPIP_CONNECT,
                                   VI_EVENT_USB_INTR};

constexpr ViUInt16 everyMechanism = VI_QUEUE | VI_HNDLR | VI_SUSPEND_HNDLR;

} // namespace

bool sim_eventSwitch::isKnown(ViEventType event)
{
    return std::find(std::begin(knownEvents), std::end(knownEvents), event) != std::end(knownEvents);
}

// Disable and discard take VI_ALL_ENABLED_EVENTS and any set of mechanisms.
ViStatus sim_eventSwitch::checkMany(ViEventType event, ViUInt16 mechanism)
{
    if (event != VI_ALL_ENABLED_EVENTS && !isKnown(event))
        return VI_ERROR_INV_EVENT;
    // VI_ALL_MECH is let through by name because it has bits outside the three mechanisms.
    // VI_QUEUE | VI_HNDLR passes as a set, while 0 is refused.
    if (mechanism == 0 || (mechanism != VI_ALL_MECH && (mechanism & ~everyMechanism)))
        return VI_ERROR_INV_MECH;
    return VI_SUCCESS;
}

ViStatus sim_eventSwitch::enable(ViEventType event, ViUInt16 mechanism, bool handlerInstalled)
{
    // VI_ALL_ENABLED_EVENTS is not in the list of known events, so enabling takes one type at a
    // time.
    if (!isKnown(event))
        return VI_ERROR_INV_EVENT;
    if (mechanism != VI_QUEUE && mechanism != VI_HNDLR && mechanism != VI_SUSPEND_HNDLR)
        return VI_ERROR_INV_MECH;
    if (mechanism != VI_QUEUE && !handlerInstalled)
        return VI_ERROR_HNDLR_NINSTALLED;
    // Creates the entry with an empty mask if the type has none.
    ViUInt16 &enabled = m_enabled[event];
    if (enabled & mechanism)
        return VI_SUCCESS_EVENT_EN;
    // A handler is either called or suspended, never both.
    const ViUInt16 handlerMechanisms = VI_HNDLR | VI_SUSPEND_HNDLR;
    // With VI_QUEUE and VI_HNDLR enabled (1 | 2 = 3), enabling VI_SUSPEND_HNDLR (4) first leaves 1
    // and then gives 5, so the queue stays enabled.
    if (mechanism & handlerMechanisms)
        enabled = static_cast<ViUInt16>(enabled & ~handlerMechanisms);
    enabled = static_cast<ViUInt16>(enabled | mechanism);
    return VI_SUCCESS;
}

bool sim_eventSwitch::isEnabled(ViEventType event, ViUInt16 mechanism) const
{
    const auto found = m_enabled.find(event);
    return found != m_enabled.end() && (found->second & mechanism);
}

ViStatus sim_eventSwitch::disable(ViEventType event, ViUInt16 mechanism)
{
    const ViStatus status = checkMany(event, mechanism);
    if (status != VI_SUCCESS)
        return status;
    bool wasEnabled = false;
    for (auto it = m_enabled.begin(); it != m_enabled.end();) {
        if (event == VI_ALL_ENABLED_EVENTS || it->first == event) {
            // Read before the bits are cleared; one matching bit in one entry is enough for
            // VI_SUCCESS.
            wasEnabled = wasEnabled || (it->second & mechanism);
            it->second = static_cast<ViUInt16>(it->second & ~mechanism);
        }
        // Erasing gives the next iterator, so the loop stays valid while it removes entries.
        it = it->second ? std::next(it) : m_enabled.erase(it);
    }
    return wasEnabled ? VI_SUCCESS : VI_SUCCESS_EVENT_DIS;
}

ViStatus sim_eventSwitch::checkDiscard(ViEventType event, ViUInt16 mechanism) const
{
    return checkMany(event, mechanism);
}
