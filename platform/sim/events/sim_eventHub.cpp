/*
 * Carries an occurrence from raise to a session's queue, its handlers or its suspended list, and
 * does the event calls that set this up and later take occurrences out again. Both sides work on
 * the same sim_eventTarget under its eventMutex, and functions ending in Locked expect the caller
 * to hold it. Handler calls go to the worker thread, where they run without that lock, and the
 * target's backlog counter limits how many may be outstanding. Once close has set eventsClosed,
 * raise drops what it is given and wait ends with VI_ERROR_ABORT.
 */
#include "events/sim_eventHub.h"

#include <algorithm>

sim_eventHub::sim_eventHub(eventOpener_t openEvent, std::function<void(ViEvent)> closeEvent)
    : m_openEvent(std::move(openEvent)), m_closeEvent(std::move(closeEvent))
{
}

bool sim_eventHub::resourceHas(ViUInt16 interfaceType, ViEventType type)
{
    // These two do not depend on the interface, so they are answered first; VI_EVENT_TRIG, for
    // example, is true for VXI and false for PXI.
    if (type == VI_EVENT_IO_COMPLETION || type == VI_EVENT_EXCEPTION)
        return true;
    switch (interfaceType) {
    case VI_INTF_VXI:
    case VI_INTF_GPIB_VXI:
        return type == VI_EVENT_SERVICE_REQ || type == VI_EVENT_TRIG || type == VI_EVENT_VXI_SIGP ||
               type == VI_EVENT_VXI_VME_INTR;
    case VI_INTF_PXI:
        return type == VI_EVENT_PXI_INTR;
    default:
        return type == VI_EVENT_SERVICE_REQ;
    }
}

ViStatus sim_eventHub::change(sim_eventTarget &session, action_t action, ViEventType type, ViUInt16 mechanism)
{
    std::lock_guard<std::mutex> lock(session.eventMutex);
    switch (action) {
    case enableEvent:
        return enableLocked(session, type, mechanism);
    case disableEvent:
        return session.enabled.disable(type, mechanism);
    case discardEvents:
        return discardLocked(session, type, mechanism);
    }
    // Reached only with a value that is none of the three enumerators.
    return VI_ERROR_NSUP_OPER;
}

ViStatus sim_eventHub::changeSwitch(sim_eventSwitch &events, action_t action, ViEventType type, ViUInt16 mechanism)
{
    switch (action) {
    case enableEvent:
        // With no handler installed, enable accepts VI_QUEUE alone; either handler mechanism gives
        // VI_ERROR_HNDLR_NINSTALLED.
        return events.enable(type, mechanism, false);
    case disableEvent:
        return events.disable(type, mechanism);
    case discardEvents: {
        // Nothing is ever queued or suspended on it.
        const ViStatus status = events.checkDiscard(type, mechanism);
        return status == VI_SUCCESS ? VI_SUCCESS_QUEUE_EMPTY : status;
    }
    }
    return VI_ERROR_NSUP_OPER;
}

ViStatus sim_eventHub::wait(sim_eventTarget &session, ViEventType type, const sim_deadline &deadline,
                            ViEventType *outType, ViEvent *outContext)
{
    std::unique_lock<std::mutex> lock(session.eventMutex);
    const auto queued = [&session](ViEventType candidate) { return session.enabled.isEnabled(candidate, VI_QUEUE); };
    // Occurrences queued before their type was disabled can still be fetched, so a single type is
    // refused only if it is neither enabled for the queue nor present in it.
    if (type != VI_ALL_ENABLED_EVENTS && !queued(type) && !session.queue.holds(type))
        return VI_ERROR_NENABLED;
    for (;;) {
        // A close between the session's look-up and here ends the wait as one during it does.
        if (session.eventsClosed)
            return VI_ERROR_ABORT;
        sim_eventRecord record;
        // The queue is tried before the deadline, so a time-out of 0 still returns an occurrence
        // that is already there.
        if (session.queue.take(type, queued, &record)) {
            if (outType)
                *outType = record.type;
            // Looked up after the take, so it tells of what remains: with two occurrences of a
            // type queued, the first wait gives VI_SUCCESS_QUEUE_NEMPTY and the second VI_SUCCESS,
            // unless a loss is reported instead.
            const bool more = session.queue.holds(type);
            // Without a place for the context the event is closed at once.
            if (outContext)
                *outContext = openLocked(session, std::move(record));
            return lossReportedLocked(session, more ? VI_SUCCESS_QUEUE_NEMPTY : VI_SUCCESS);
        }
        // A wake-up may be spurious or for another type, so it only leads back to the checks
        // above. The deadline is a fixed instant, so repeated wake-ups do not prolong the wait.
        if (!deadline.wait(session.eventChanged, lock))
            return VI_ERROR_TMO;
    }
}

void sim_eventHub::raise(sim_eventTarget &session, const sim_eventRecord &record)
{
    std::lock_guard<std::mutex> lock(session.eventMutex);
    if (session.eventsClosed)
        return;
    const sim_eventSwitch &events = session.enabled;
    // The queue is tested apart from the handler mechanisms, so one occurrence can be both queued
    // and handed to handlers.
    if (events.isEnabled(record.type, VI_QUEUE)) {
        session.queue.push(record, session.maxQueueLength());
        // Several waits for different types may share this condition, and waking just one could
        // pick a wait that has no use for the record.
        session.eventChanged.notify_all();
    }
    if (events.isEnabled(record.type, VI_HNDLR))
        callHandlersLocked(session, record);
    else if (events.isEnabled(record.type, VI_SUSPEND_HNDLR) &&
             session.suspended.size() < session.maxQueueLength())
        session.suspended.push_back(record);
}

bool sim_eventHub::close(sim_eventTarget &session)
{
    std::lock_guard<std::mutex> lock(session.eventMutex);
    // Set under the lock that raise, wait and enable hold when they check it, so no context is
    // opened afterwards and the returned holdsContexts is final.
    session.eventsClosed = true;
    session.eventChanged.notify_all();
    return session.holdsContexts;
}

ViEvent sim_eventHub::openLocked(sim_eventTarget &session, sim_eventRecord record)
{
    session.holdsContexts = true;
    return m_openEvent(session.eventSession(), std::move(record));
}

void sim_eventHub::callHandlersLocked(sim_eventTarget &session, const sim_eventRecord &record)
{
    // A handler that does not return must not make the calls waiting for it grow without
    // bound: like a full queue, the occurrence is lost.
    if (session.handlerBacklog->load() >= session.maxQueueLength()) {
        // Kept until an enable or a wait succeeds and reports it through lossReportedLocked.
        session.handlerCallsLost = true;
        return;
    }
    // The limit is checked once per occurrence, so its handlers are called all or none: with a
    // maximum of 50, a backlog of 49 and three matching handlers, the backlog reaches 52.
    for (const sim_eventTarget::handler_t &installed : session.handlers) {
        if (installed.type != record.type)
            continue;
        const ViSession handle = session.eventSession();
        const ViEvent event = openLocked(session, record);
        // The job shares ownership of the counter and has copies of the handle and handler, so it
        // does not touch the session, which may be gone by the time it runs.
        const std::shared_ptr<std::atomic<std::size_t>> backlog = session.handlerBacklog;
        // Counted before posting, as the job may finish and count down before post returns.
        ++*backlog;
        m_handlerThread.post([this, handle, installed, event, backlog] {
            installed.handler(handle, installed.type, event, installed.userHandle);
            m_closeEvent(event);
            --*backlog;
        });
    }
}

ViStatus sim_eventHub::lossReportedLocked(sim_eventTarget &session, ViStatus status)
{
    // Errors are negative and pass unchanged, leaving the loss to be reported by a later
    // successful call.
    if (status < VI_SUCCESS || !session.handlerCallsLost)
        return status;
    session.handlerCallsLost = false;
    return VI_WARN_QUEUE_OVERFLOW;
}

ViStatus sim_eventHub::enableLocked(sim_eventTarget &session, ViEventType type, ViUInt16 mechanism)
{
    const bool installed = std::any_of(session.handlers.begin(), session.handlers.end(),
                                       [type](const sim_eventTarget::handler_t &h) { return h.type == type; });
    const ViStatus status = session.enabled.enable(type, mechanism, installed);
    // Occurrences kept while handlers were suspended are called now; a closed session calls none.
    if (status == VI_SUCCESS && mechanism == VI_HNDLR && !session.eventsClosed) {
        std::deque<sim_eventRecord> kept;
        kept.swap(session.suspended);
        for (const sim_eventRecord &record : kept)
            callHandlersLocked(session, record);
    }
    return lossReportedLocked(session, status);
}

ViStatus sim_eventHub::discardLocked(sim_eventTarget &session, ViEventType type, ViUInt16 mechanism)
{
    // Bad arguments return here, before anything has been removed.
    const ViStatus status = session.enabled.checkDiscard(type, mechanism);
    if (status != VI_SUCCESS)
        return status;
    const bool all = type == VI_ALL_ENABLED_EVENTS;
    bool any = (mechanism & VI_QUEUE) && session.queue.discard(type);
    if (mechanism & VI_SUSPEND_HNDLR) {
        const auto before = session.suspended.size();
        session.suspended.erase(std::remove_if(session.suspended.begin(), session.suspended.end(),
                                               [&](const sim_eventRecord &r) { return all || r.type == type; }),
                                session.suspended.end());
        any = any || session.suspended.size() != before;
    }
    return any ? VI_SUCCESS : VI_SUCCESS_QUEUE_EMPTY;
}

ViStatus sim_eventHub::install(sim_eventTarget &session, ViEventType type, ViHndlr handler, ViAddr userHandle)
{
    if (!handler)
        return VI_ERROR_INV_HNDLR_REF;
    std::lock_guard<std::mutex> lock(session.eventMutex);
    // The same handler and user handle installed twice is called twice per occurrence, and a
    // single uninstall removes both.
    session.handlers.push_back({type, handler, userHandle});
    return VI_SUCCESS;
}

// VI_ANY_HNDLR removes every handler of the type; another one must match with its user handle.
ViStatus sim_eventHub::uninstall(sim_eventTarget &session, ViEventType type, ViHndlr handler, ViAddr userHandle)
{
    const auto matches = [&](const sim_eventTarget::handler_t &installed) {
        return installed.type == type &&
               (handler == VI_ANY_HNDLR || (installed.handler == handler && installed.userHandle == userHandle));
    };
    std::lock_guard<std::mutex> lock(session.eventMutex);
    const auto end = std::remove_if(session.handlers.begin(), session.handlers.end(), matches);
    if (end == session.handlers.end())
        return VI_ERROR_INV_HNDLR_REF;
    session.handlers.erase(end, session.handlers.end());
    return VI_SUCCESS;
}

void sim_eventHub::waitForHandlers()
{
    // Returns at once when called from a handler, which would otherwise wait for itself.
    m_handlerThread.waitIdle();
}
