#ifndef SIM_EVENTHUB_H
#define SIM_EVENTHUB_H

#include "events/sim_eventQueue.h"
#include "events/sim_eventTarget.h"
#include "events/sim_workerThread.h"

#include <condition_variable>
#include <functional>

// Delivers event occurrences to the sessions that enabled them, by queue or by handler, and keeps
// the books of enabling, discarding and installed handlers. It has no lock of its own: the
// installation calls it under its lock. Handlers run on the hub's own thread, never under that lock.
class sim_eventHub
{
public:
    // openEvent makes the event object a handler is handed (under the lock the hub is called
    // under); closeEvent closes it once the handler has returned, taking that lock itself.
    using eventOpener_t = std::function<ViEvent(ViSession session, const sim_eventRecord &record)>;
    sim_eventHub(std::condition_variable &changed, eventOpener_t openEvent, std::function<void(ViEvent)> closeEvent);

    // Whether an instrument session on a resource of the interface has the event type.
    static bool resourceHas(ViUInt16 interfaceType, ViEventType type);

    // An occurrence on a session: queued, called or kept suspended as the session enabled it.
    void raise(sim_eventTarget &session, const sim_eventRecord &record);
    // session: the object as a target of events, null for an object that only switches them.
    ViStatus enable(sim_eventSwitch &events, sim_eventTarget *session, ViEventType type, ViUInt16 mechanism);
    ViStatus discard(sim_eventSwitch &events, sim_eventTarget *session, ViEventType type, ViUInt16 mechanism);
    static ViStatus install(sim_eventTarget &session, ViEventType type, ViHndlr handler, ViAddr userHandle);
    static ViStatus uninstall(sim_eventTarget &session, ViEventType type, ViHndlr handler, ViAddr userHandle);
    // VI_WARN_QUEUE_OVERFLOW in place of a success once handler calls of the session were lost
    // since the last report; the status as it is otherwise.
    static ViStatus lossReported(sim_eventTarget *session, ViStatus status);
    // Blocks until the handlers of every occurrence raised so far have returned (at most ten seconds).
    void waitForHandlers();

private:
    // Each handler gets an event object of its own, closed once it returns.
    void callHandlers(sim_eventTarget &session, const sim_eventRecord &record);

    std::condition_variable &m_changed;
    eventOpener_t m_openEvent;
    std::function<void(ViEvent)> m_closeEvent;
    sim_workerThread m_handlerThread;
};

#endif
