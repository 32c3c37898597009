#ifndef SIM_SESSION_H
#define SIM_SESSION_H

#include "events/sim_eventTarget.h"
#include "format/sim_formattedIo.h"
#include "instrument/sim_messagePort.h"
#include "objects/sim_attributes.h"
#include "objects/sim_object.h"

#include <cstddef>
#include <memory>
#include <vector>

// An instrument session (viOpen) on one resource of the description.
class sim_session : public sim_object, public sim_eventTarget
{
public:
    static constexpr kind_t objectKind = session;

    sim_session(ViSession resourceManager, int resource) : sim_object(session, resourceManager), resource(resource) {}

    sim_sessionSettings *settings() override { return &m_settings; }
    sim_eventSwitch *events() override { return &enabled; }
    ViSession eventSession() const override { return handle(); }
    std::size_t maxQueueLength() const override { return m_settings.maxQueueLength; }

    const int resource;                // index into the description
    sim_messagePort messages;          // instruments that are not VXI devices
    std::vector<unsigned char> window; // viMapAddress: stands for the mapped registers (always A16)
    ViUInt16 windowSpace = VI_A16_SPACE;
    ViBusAddress windowBase = 0;
    // Shared with the formatted-I/O calls in flight, which run outside the installation's lock.
    const std::shared_ptr<sim_formattedIo> formatted = std::make_shared<sim_formattedIo>();
    unsigned clears = 0;        // viClear calls so far: a read waiting across one is aborted
    bool remoteEnabled = false; // GPIB: REN as this session last drove it
    bool holdsContexts = false; // an event context was ever opened on it

private:
    sim_sessionSettings m_settings;
};

#endif
