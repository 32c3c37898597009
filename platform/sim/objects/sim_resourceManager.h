#ifndef SIM_RESOURCEMANAGER_H
#define SIM_RESOURCEMANAGER_H

#include "events/sim_eventSwitch.h"
#include "objects/sim_attributes.h"
#include "objects/sim_object.h"

// A resource-manager session (viOpenDefaultRM): the parent of the sessions and
// find lists opened from it.
class sim_resourceManager : public sim_object
{
public:
    static constexpr kind_t objectKind = resourceManager;

    sim_resourceManager() : sim_object(resourceManager, 0) {}

    sim_sessionSettings *settings() override { return &m_settings; }
    sim_eventSwitch *events() override { return &m_events; }

private:
    sim_sessionSettings m_settings;
    sim_eventSwitch m_events;
};

#endif
