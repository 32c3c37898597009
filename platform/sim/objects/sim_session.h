#ifndef SIM_SESSION_H
#define SIM_SESSION_H

#include "description/sim_description.h"
#include "events/sim_eventTarget.h"
#include "format/sim_formattedIo.h"
#include "objects/sim_attributes.h"
#include "objects/sim_object.h"
#include "objects/sim_resourceLock.h"

#include <cstddef>
#include <memory>
#include <mutex>

class sim_messageSession;
class sim_registerSession;

// An instrument session (viOpen) on one resource of the description: its settings, events and
// formatted-I/O buffers. What it does with its device is its kind's: a register-based, a
// message-based or a socket session.
//
// The session's lock guards its settings and its kind's own state (a mapped window, remote
// enable, socket options); its calls take it themselves. Its events are under its event lock
// (sim_eventTarget), taken before the session's lock when both are held. Under the session's
// lock only a device's lock or its resource's lock is taken, never the installation's or the
// event lock.
class sim_session : public sim_object, public sim_eventTarget
{
public:
    static constexpr kind_t objectKind = session;

    bool switchesEvents() const override { return true; }
    ViSession eventSession() const override { return handle(); }
    std::size_t maxQueueLength() const override;

    // viGetAttribute: the session's own settings, its state, then its resource's values.
    bool attributeValue(ViAttr attribute, sim_attributeValue *value) override;
    // viSetAttribute; a global attribute is refused while another session's lock excludes this one.
    ViStatus setAttribute(ViAttr attribute, ViAttrState state) override;
    // The settings as they are now (a call keeps those it began with).
    sim_sessionSettings settingsNow() const;
    // Runs change on the settings under the session's lock.
    template <typename Change> auto changeSettings(Change &&change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return change(m_settings);
    }

    // The session as its kind, null for another kind.
    virtual sim_messageSession *messageBased() { return nullptr; }
    virtual sim_registerSession *registerBased() { return nullptr; }
    // viClear, viReadSTB, viGpibControlREN, viMemAlloc and viMemFree as the kind does them.
    virtual ViStatus clear() = 0;
    virtual ViStatus readStatusByte(ViUInt16 *status) = 0;
    virtual ViStatus controlRemoteEnable(ViUInt16) { return VI_ERROR_NSUP_OPER; }
    virtual ViStatus memoryAllocate(ViBusSize size) const = 0;
    virtual ViStatus memoryFree() const = 0;

    // The session is closed (under the installation's lock): its locks on the resource go, and what
    // its kind holds of the device lets it go, so that a call still working on it ends.
    virtual void closed() { m_resourceLock->closed(handle()); }
    // viTerminate set an abort flag of one of its jobs: a job waiting on the device wakes to see it.
    virtual void aborted() {}

    // The locks on the session's resource, and whether no other session's lock excludes this one.
    sim_resourceLock &resourceLock() const { return *m_resourceLock; }
    bool mayAccess() const { return m_resourceLock->mayAccess(handle()); }
    const sim_resourceDesc &resourceDesc() const { return m_description->resources[static_cast<size_t>(resource)]; }
    ViUInt16 interfaceType() const { return resourceDesc().interfaceType; }

    const int resource; // index into the description
    // Shared with the formatted-I/O calls in flight, which run outside the installation's lock.
    const std::shared_ptr<sim_formattedIo> formatted = std::make_shared<sim_formattedIo>();

protected:
    // The description the session was opened in: its resource's values outlive a new description.
    sim_session(ViSession resourceManager, int resource, std::shared_ptr<const sim_description> description,
                std::shared_ptr<sim_resourceLock> resourceLock)
        : sim_object(session, resourceManager), resource(resource), m_description(std::move(description)),
          m_resourceLock(std::move(resourceLock))
    {
    }

    // What the kind's own state answers beyond the settings; false for an attribute it has not.
    // Called with the session's lock held.
    virtual bool stateValueLocked(ViAttr, sim_attributeValue *) const { return false; }
    // An attribute the kind keeps itself: true with its status in *status, false for one it has not.
    virtual bool setStateLocked(ViAttr, ViAttrState, ViStatus *) { return false; }
    // The session's lock: a kind's own state is changed under it.
    mutable std::mutex m_mutex;

private:
    const std::shared_ptr<const sim_description> m_description;
    const std::shared_ptr<sim_resourceLock> m_resourceLock;
    sim_sessionSettings m_settings;
};

#endif
