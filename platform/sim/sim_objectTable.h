#ifndef SIM_OBJECTTABLE_H
#define SIM_OBJECTTABLE_H

#include "sim_attributes.h"
#include "sim_eventSwitch.h"
#include "sim_formattedIo.h"
#include "sim_messagePort.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A VISA object: resource-manager session, instrument session or find list.
struct sim_session {
    enum kind_t { resourceManager, instrument, findList };
    kind_t kind = resourceManager;
    ViSession parent = 0; // the resource manager of an instrument session or find list
    int resource = -1;    // index into the description (instrument sessions)
    sim_sessionSettings settings;
    sim_eventSwitch events;
    sim_messagePort messages; // instruments that are not VXI devices
    std::shared_ptr<sim_formattedIo> formatted = std::make_shared<sim_formattedIo>(); // shared with calls in flight
    std::vector<unsigned char> window; // viMapAddress: stands for the mapped registers (always A16)
    ViBusAddress windowBase = 0;
    std::vector<std::string> found; // find lists: matching descriptors, and the next to hand out
    size_t next = 0;
};

// The open VISA objects by their handles.  Handles are never reused while the
// process runs.  Not thread-safe: the installation's lock guards it.
class sim_objectTable
{
public:
    ViObject add(sim_session session);
    // The object, or null; with a kind, only an object of that kind.
    sim_session *find(ViObject object);
    sim_session *find(ViObject object, sim_session::kind_t kind);
    bool contains(ViObject object) const { return m_objects.count(object) != 0; }
    // Removes the object and tells what it was.
    bool remove(ViObject object, sim_session::kind_t *kind);
    std::vector<ViObject> childrenOf(ViObject parent) const;
    // Any open object, VI_NULL when none is left.
    ViObject any() const { return m_objects.empty() ? VI_NULL : m_objects.begin()->first; }
    // Resource-manager and instrument sessions, find lists left out.
    int sessionCount() const;

private:
    std::map<ViObject, sim_session> m_objects;
    ViObject m_next = 0x1000;
};

#endif
