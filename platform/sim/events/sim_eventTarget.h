#ifndef SIM_EVENTTARGET_H
#define SIM_EVENTTARGET_H

#include "events/sim_eventQueue.h"
#include "events/sim_eventSwitch.h"

#include <visa.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// What an object that events are raised on keeps for them: the events it enabled, its queue,
// the occurrences held while its handlers are suspended and its installed handlers. The hub
// works on this alone; the object says which handle its handlers are called with and how
// long its queues may grow.
//
// All of it is the target's own, under its event lock (eventMutex), which the hub takes: one
// session's event calls and waits never wait for another session's. The lock is taken with no
// lock or only the installation's held, and under it only the object's own lock (for the queue
// length) and leaves (the event contexts' table, the handler thread's queue) are taken.
class sim_eventTarget
{
public:
    // A handler installed with viInstallHandler.
    struct handler_t {
        ViEventType type;
        ViHndlr handler;
        ViAddr userHandle;
    };

    virtual ~sim_eventTarget() = default;

    virtual ViSession eventSession() const = 0;
    // VI_ATTR_MAX_QUEUE_LENGTH: the queue, the suspended occurrences and the handler calls not yet returned.
    virtual std::size_t maxQueueLength() const = 0;

    std::mutex eventMutex;
    // Notified when an occurrence is queued or the target is closed; viWaitOnEvent waits on it.
    std::condition_variable eventChanged;
    sim_eventSwitch enabled;
    sim_eventQueue queue;                  // VI_QUEUE occurrences for viWaitOnEvent
    std::deque<sim_eventRecord> suspended; // VI_SUSPEND_HNDLR occurrences, called once enabled
    std::vector<handler_t> handlers;
    // Handler calls posted and not yet returned, counted down on the handler thread; at the
    // maximum queue length further occurrences are lost, and the next enable or wait says so.
    const std::shared_ptr<std::atomic<std::size_t>> handlerBacklog = std::make_shared<std::atomic<std::size_t>>(0);
    bool handlerCallsLost = false;
    // Closed: nothing more is queued, called or opened for it, and a wait on it ends.
    bool eventsClosed = false;
    // An event context was ever opened on it, which a close then closes with it.
    bool holdsContexts = false;
};

#endif
