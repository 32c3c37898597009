#ifndef SIM_RESOURCEMANAGER_H
#define SIM_RESOURCEMANAGER_H

#include "events/sim_eventSwitch.h"
#include "objects/sim_attributes.h"
#include "objects/sim_object.h"

#include <mutex>
#include <string>
#include <vector>

class sim_description;

// A resource-manager session (viOpenDefaultRM): the parent of the sessions and
// find lists opened from it.
class sim_resourceManager : public sim_object
{
public:
    static constexpr kind_t objectKind = resourceManager;

    sim_resourceManager() : sim_object(resourceManager, 0) {}

    // Its settings are those every session has, under its own lock; the rest is the library's.
    bool attributeValue(ViAttr attribute, sim_attributeValue *value) override;
    ViStatus setAttribute(ViAttr attribute, ViAttrState state) override;
    bool switchesEvents() const override { return true; }
    // Runs change on the events it enabled, under its lock.
    template <typename Change> ViStatus changeEvents(Change &&change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return change(m_events);
    }

    // viFindRsrc: the descriptors of the description's resources that the expression matches,
    // in the description's order; VI_ERROR_INV_EXPR or VI_ERROR_RSRC_NFOUND when there are none.
    ViStatus find(const sim_description &description, const char *expression, std::vector<std::string> *found) const;

private:
    std::mutex m_mutex;
    sim_sessionSettings m_settings;
    sim_eventSwitch m_events;
};

#endif
