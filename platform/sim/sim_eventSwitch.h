#ifndef SIM_EVENTSWITCH_H
#define SIM_EVENTSWITCH_H

#include <visa.h>

#include <map>

// Which VISA events a session has enabled, and for which mechanisms.  The
// simulated installation raises none of them (interrupts reach the panel
// through the driver's callback), so queues stay empty; what a client can
// see is the standard's bookkeeping and its completion codes.
class sim_eventSwitch
{
public:
    ViStatus enable(ViEventType event, ViUInt16 mechanism);
    ViStatus disable(ViEventType event, ViUInt16 mechanism);
    ViStatus discard(ViEventType event, ViUInt16 mechanism) const;

private:
    static bool isKnown(ViEventType event);
    static ViStatus checkMany(ViEventType event, ViUInt16 mechanism);

    std::map<ViEventType, ViUInt16> m_enabled; // event -> mechanisms
};

#endif
