#ifndef SIM_EVENTHUB_H
#define SIM_EVENTHUB_H

#include "events/sim_deadline.h"
#include "events/sim_eventQueue.h"
#include "events/sim_eventTarget.h"
#include "events/sim_workerThread.h"

#include <functional>

// Delivers event occurrences to the sessions that enabled them, by queue or by handler, and does
// the event operations of a session (enable, disable, discard, wait, install and uninstall a
// handler). Each works under the event lock of its target alone, so the installation needs its
// own lock only to find the target. Handlers run on the hub's own thread, with no lock held.
class sim_eventHub
{
public:
    // openEvent makes the event object a handler or a wait is handed (under the target's event
    // lock); closeEvent closes it once the handler has returned, with no lock held.
    using eventOpener_t = std::function<ViEvent(ViSession session, const sim_eventRecord &record)>;
    sim_eventHub(eventOpener_t openEvent, std::function<void(ViEvent)> closeEvent);

    // Whether an instrument session on a resource of the interface has the event type.
    static bool resourceHas(ViUInt16 interfaceType, ViEventType type);

    enum action_t { enableEvent, disableEvent, discardEvents };
    // viEnableEvent, viDisableEvent, viDiscardEvents on a session's events.
    ViStatus change(sim_eventTarget &session, action_t action, ViEventType type, ViUInt16 mechanism);
    // The same on an object that only switches events and has neither queue nor handlers (a
    // resource manager), under whatever lock guards its switch.
    static ViStatus changeSwitch(sim_eventSwitch &events, action_t action, ViEventType type, ViUInt16 mechanism);
    // viWaitOnEvent on an event type the session's resource has (or VI_ALL_ENABLED_EVENTS):
    // VI_ERROR_ABORT once the session is closed meanwhile.
    ViStatus wait(sim_eventTarget &session, ViEventType type, const sim_deadline &deadline, ViEventType *outType,
                  ViEvent *outContext);
    static ViStatus install(sim_eventTarget &session, ViEventType type, ViHndlr handler, ViAddr userHandle);
    static ViStatus uninstall(sim_eventTarget &session, ViEventType type, ViHndlr handler, ViAddr userHandle);

    // An occurrence on a session: queued, called or kept suspended as the session enabled it.
    void raise(sim_eventTarget &session, const sim_eventRecord &record);
    // The session is closed: a wait on it ends and nothing more reaches it. True if an event
    // context was ever opened on it, which the caller then closes.
    static bool close(sim_eventTarget &session);
    // Blocks until the handlers of every occurrence raised so far have returned (at most ten seconds).
    void waitForHandlers();

private:
    ViStatus enableLocked(sim_eventTarget &session, ViEventType type, ViUInt16 mechanism);
    static ViStatus discardLocked(sim_eventTarget &session, ViEventType type, ViUInt16 mechanism);
    // VI_WARN_QUEUE_OVERFLOW in place of a success once handler calls of the session were lost
    // since the last report; the status as it is otherwise.
    static ViStatus lossReportedLocked(sim_eventTarget &session, ViStatus status);
    // Each handler gets an event object of its own, closed once it returns.
    void callHandlersLocked(sim_eventTarget &session, const sim_eventRecord &record);
    ViEvent openLocked(sim_eventTarget &session, sim_eventRecord record);

    eventOpener_t m_openEvent;
    std::function<void(ViEvent)> m_closeEvent;
    sim_workerThread m_handlerThread;
};

#endif
