#ifndef SIM_EVENTHUB_H
#define SIM_EVENTHUB_H

#include "events/sim_eventQueue.h"
#include "objects/sim_objectTable.h"
#include "objects/sim_session.h"
#include "objects/sim_workerThread.h"

#include <condition_variable>
#include <functional>

// Delivers event occurrences to the sessions that enabled them, by queue or by handler, and keeps
// the books of enabling, discarding and installed handlers. It has no lock of its own: the
// installation calls it under its lock. Handlers run on the hub's own thread, never under that lock.
class sim_eventHub
{
public:
    // closeEvent closes an event object once its handler has returned; it takes the lock itself.
    sim_eventHub(sim_objectTable &objects, std::condition_variable &changed, std::function<void(ViEvent)> closeEvent);

    // Whether an instrument session on a resource of the interface has the event type.
    static bool resourceHas(ViUInt16 interfaceType, ViEventType type);

    // An occurrence on a session: queued, called or kept suspended as the session enabled it.
    void raise(sim_session &session, const sim_eventRecord &record);
    // session: the object as an instrument session, null for any other object.
    ViStatus enable(sim_eventSwitch &events, sim_session *session, ViEventType type, ViUInt16 mechanism);
    ViStatus discard(sim_eventSwitch &events, sim_session *session, ViEventType type, ViUInt16 mechanism);
    static ViStatus install(sim_session &session, ViEventType type, ViHndlr handler, ViAddr userHandle);
    static ViStatus uninstall(sim_session &session, ViEventType type, ViHndlr handler, ViAddr userHandle);
    // VI_WARN_QUEUE_OVERFLOW in place of a success once handler calls of the session were lost
    // since the last report; the status as it is otherwise.
    static ViStatus lossReported(sim_session *session, ViStatus status);
    // Blocks until the handlers of every occurrence raised so far have returned (at most ten seconds).
    void waitForHandlers();

private:
    // Each handler gets an event object of its own, closed once it returns.
    void callHandlers(sim_session &session, const sim_eventRecord &record);

    sim_objectTable &m_objects;
    std::condition_variable &m_changed;
    std::function<void(ViEvent)> m_closeEvent;
    sim_workerThread m_handlerThread;
};

#endif
