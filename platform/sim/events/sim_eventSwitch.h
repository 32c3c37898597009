#ifndef SIM_EVENTSWITCH_H
#define SIM_EVENTSWITCH_H

#include <visa.h>

#include <map>

// Which VISA events a session has enabled, and for which mechanisms, with the
// standard's completion codes.  Which events a resource has at all is the event
// hub's (sim_eventHub); the queue and the handlers are kept beside it (sim_eventTarget).
class sim_eventSwitch
{
public:
    // handlerInstalled: a handler for the event is installed, which VI_HNDLR and VI_SUSPEND_HNDLR need.
    ViStatus enable(ViEventType event, ViUInt16 mechanism, bool handlerInstalled);
    ViStatus disable(ViEventType event, ViUInt16 mechanism);
    // Checks the arguments of viDiscardEvents; VI_SUCCESS when they are valid.
    ViStatus checkDiscard(ViEventType event, ViUInt16 mechanism) const;
    bool isEnabled(ViEventType event, ViUInt16 mechanism) const;
    static bool isKnown(ViEventType event);

private:
    static ViStatus checkMany(ViEventType event, ViUInt16 mechanism);

    std::map<ViEventType, ViUInt16> m_enabled; // event -> mechanisms
};

#endif
