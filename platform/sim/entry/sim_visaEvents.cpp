// The VISA event entry points of the simulated installation.
#include "objects/sim_installation.h"

// Passes the VISA event calls to the shared installation. Enabling, disabling and discarding share
// one path, eventCall, and differ only in the operation they name; the event filter is ignored.
// Events are then received either by waiting on the session or through an installed handler.
ViStatus _VI_FUNC viEnableEvent(ViSession session, ViEventType event, ViUInt16 mechanism, ViEventFilter)
{
    return sim_installation::instance().eventCall(session, sim_eventHub::enableEvent, event, mechanism);
}

ViStatus _VI_FUNC viDisableEvent(ViSession session, ViEventType event, ViUInt16 mechanism)
{
    return sim_installation::instance().eventCall(session, sim_eventHub::disableEvent, event, mechanism);
}

ViStatus _VI_FUNC viDiscardEvents(ViSession session, ViEventType event, ViUInt16 mechanism)
{
    return sim_installation::instance().eventCall(session, sim_eventHub::discardEvents, event, mechanism);
}

ViStatus _VI_FUNC viWaitOnEvent(ViSession vi, ViEventType inEventType, ViUInt32 timeout, ViPEventType outEventType,
                                ViPEvent outContext)
{
    return sim_installation::instance().waitOnEvent(vi, inEventType, timeout, outEventType, outContext);
}

ViStatus _VI_FUNC viInstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    return sim_installation::instance().installHandler(vi, eventType, handler, userHandle);
}

// The user handle is passed along with the function, because VISA lets one function be installed
// several times with different handles.
ViStatus _VI_FUNC viUninstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    return sim_installation::instance().uninstallHandler(vi, eventType, handler, userHandle);
}
