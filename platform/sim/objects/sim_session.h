#ifndef SIM_SESSION_H
#define SIM_SESSION_H

#include "events/sim_eventQueue.h"
#include "events/sim_eventSwitch.h"
#include "format/sim_formattedIo.h"
#include "instrument/sim_messagePort.h"
#include "objects/sim_attributes.h"
#include "objects/sim_object.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

// An instrument session (viOpen) on one resource of the description.
class sim_session : public sim_object
{
public:
    static constexpr kind_t objectKind = session;

    sim_session(ViSession resourceManager, int resource) : sim_object(session, resourceManager), resource(resource) {}

    sim_sessionSettings *settings() override { return &m_settings; }
    sim_eventSwitch *events() override { return &m_events; }

    const int resource;                // index into the description
    sim_messagePort messages;          // instruments that are not VXI devices
    std::vector<unsigned char> window; // viMapAddress: stands for the mapped registers (always A16)
    ViUInt16 windowSpace = VI_A16_SPACE;
    ViBusAddress windowBase = 0;
    // Shared with the formatted-I/O calls in flight, which run outside the installation's lock.
    const std::shared_ptr<sim_formattedIo> formatted = std::make_shared<sim_formattedIo>();
    // A handler installed with viInstallHandler.
    struct handler_t {
        ViEventType type;
        ViHndlr handler;
        ViAddr userHandle;
    };
    sim_eventQueue queue;                  // VI_QUEUE occurrences for viWaitOnEvent
    std::deque<sim_eventRecord> suspended; // VI_SUSPEND_HNDLR occurrences, called once enabled
    std::vector<handler_t> handlers;
    // Handler calls posted and not yet returned, counted down on the handler thread; at the
    // maximum queue length further occurrences are lost, and the next enable or wait says so.
    const std::shared_ptr<std::atomic<std::size_t>> handlerBacklog = std::make_shared<std::atomic<std::size_t>>(0);
    bool handlerCallsLost = false;
    unsigned clears = 0;        // viClear calls so far: a read waiting across one is aborted
    bool remoteEnabled = false; // GPIB: REN as this session last drove it

private:
    sim_sessionSettings m_settings;
    sim_eventSwitch m_events;
};

#endif
