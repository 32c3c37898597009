#include "events/sim_eventHub.h"

#include <algorithm>

sim_eventHub::sim_eventHub(std::condition_variable &changed, eventOpener_t openEvent,
                           std::function<void(ViEvent)> closeEvent)
    : m_changed(changed), m_openEvent(std::move(openEvent)), m_closeEvent(std::move(closeEvent))
{
}

bool sim_eventHub::resourceHas(ViUInt16 interfaceType, ViEventType type)
{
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

void sim_eventHub::raise(sim_eventTarget &session, const sim_eventRecord &record)
{
    const sim_eventSwitch &events = session.enabled;
    if (events.isEnabled(record.type, VI_QUEUE)) {
        session.queue.push(record, session.maxQueueLength());
        m_changed.notify_all();
    }
    if (events.isEnabled(record.type, VI_HNDLR))
        callHandlers(session, record);
    else if (events.isEnabled(record.type, VI_SUSPEND_HNDLR) &&
             session.suspended.size() < session.maxQueueLength())
        session.suspended.push_back(record);
}

void sim_eventHub::callHandlers(sim_eventTarget &session, const sim_eventRecord &record)
{
    // A handler that does not return must not make the calls waiting for it grow without
    // bound: like a full queue, the occurrence is lost.
    if (session.handlerBacklog->load() >= session.maxQueueLength()) {
        session.handlerCallsLost = true;
        return;
    }
    for (const sim_eventTarget::handler_t &installed : session.handlers) {
        if (installed.type != record.type)
            continue;
        const ViSession handle = session.eventSession();
        const ViEvent event = m_openEvent(handle, record);
        const std::shared_ptr<std::atomic<std::size_t>> backlog = session.handlerBacklog;
        ++*backlog;
        m_handlerThread.post([this, handle, installed, event, backlog] {
            installed.handler(handle, installed.type, event, installed.userHandle);
            m_closeEvent(event);
            --*backlog;
        });
    }
}

ViStatus sim_eventHub::lossReported(sim_eventTarget *session, ViStatus status)
{
    if (!session || status < VI_SUCCESS || !session->handlerCallsLost)
        return status;
    session->handlerCallsLost = false;
    return VI_WARN_QUEUE_OVERFLOW;
}

ViStatus sim_eventHub::enable(sim_eventSwitch &events, sim_eventTarget *session, ViEventType type, ViUInt16 mechanism)
{
    const bool installed = session && std::any_of(session->handlers.begin(), session->handlers.end(),
                                                  [type](const sim_eventTarget::handler_t &h) { return h.type == type; });
    const ViStatus status = events.enable(type, mechanism, installed);
    // Occurrences kept while handlers were suspended are called now.
    if (status == VI_SUCCESS && mechanism == VI_HNDLR && session) {
        std::deque<sim_eventRecord> kept;
        kept.swap(session->suspended);
        for (const sim_eventRecord &record : kept)
            callHandlers(*session, record);
    }
    return lossReported(session, status);
}

ViStatus sim_eventHub::discard(sim_eventSwitch &events, sim_eventTarget *session, ViEventType type, ViUInt16 mechanism)
{
    const ViStatus status = events.checkDiscard(type, mechanism);
    if (status != VI_SUCCESS || !session)
        return status == VI_SUCCESS ? VI_SUCCESS_QUEUE_EMPTY : status;
    const bool all = type == VI_ALL_ENABLED_EVENTS;
    bool any = (mechanism & VI_QUEUE) && session->queue.discard(type);
    if (mechanism & VI_SUSPEND_HNDLR) {
        const auto before = session->suspended.size();
        session->suspended.erase(std::remove_if(session->suspended.begin(), session->suspended.end(),
                                                [&](const sim_eventRecord &r) { return all || r.type == type; }),
                                 session->suspended.end());
        any = any || session->suspended.size() != before;
    }
    return any ? VI_SUCCESS : VI_SUCCESS_QUEUE_EMPTY;
}

ViStatus sim_eventHub::install(sim_eventTarget &session, ViEventType type, ViHndlr handler, ViAddr userHandle)
{
    if (!handler)
        return VI_ERROR_INV_HNDLR_REF;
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
    const auto end = std::remove_if(session.handlers.begin(), session.handlers.end(), matches);
    if (end == session.handlers.end())
        return VI_ERROR_INV_HNDLR_REF;
    session.handlers.erase(end, session.handlers.end());
    return VI_SUCCESS;
}

void sim_eventHub::waitForHandlers()
{
    m_handlerThread.waitIdle();
}
