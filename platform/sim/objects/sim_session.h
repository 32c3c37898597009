#ifndef SIM_SESSION_H
#define SIM_SESSION_H

#include "events/sim_eventTarget.h"
#include "format/sim_formattedIo.h"
#include "objects/sim_attributes.h"
#include "objects/sim_object.h"

#include <cstddef>
#include <memory>

class sim_messageSession;
class sim_registerSession;

// An instrument session (viOpen) on one resource of the description: its settings, events and
// formatted-I/O buffers. What it does with its device is its kind's: a register-based or a
// message-based session.
class sim_session : public sim_object, public sim_eventTarget
{
public:
    static constexpr kind_t objectKind = session;

    sim_sessionSettings *settings() override { return &m_settings; }
    sim_eventSwitch *events() override { return &enabled; }
    ViSession eventSession() const override { return handle(); }
    std::size_t maxQueueLength() const override { return m_settings.maxQueueLength; }

    // The session as its kind, null for another kind.
    virtual sim_messageSession *messageBased() { return nullptr; }
    virtual sim_registerSession *registerBased() { return nullptr; }
    // What the session's own state answers beyond its settings; false for an attribute it has not.
    virtual bool stateValue(ViAttr, sim_attributeValue *) const { return false; }
    // viClear, viReadSTB, viMemAlloc and viMemFree as the kind does them.
    virtual ViStatus clear() = 0;
    virtual ViStatus readStatusByte(ViUInt16 *status) = 0;
    virtual ViStatus memoryAllocate(ViBusSize size) const = 0;
    virtual ViStatus memoryFree() const = 0;

    const int resource; // index into the description
    // Shared with the formatted-I/O calls in flight, which run outside the installation's lock.
    const std::shared_ptr<sim_formattedIo> formatted = std::make_shared<sim_formattedIo>();
    bool remoteEnabled = false; // GPIB: REN as this session last drove it
    bool holdsContexts = false; // an event context was ever opened on it

protected:
    sim_session(ViSession resourceManager, int resource) : sim_object(session, resourceManager), resource(resource) {}

private:
    sim_sessionSettings m_settings;
};

#endif
