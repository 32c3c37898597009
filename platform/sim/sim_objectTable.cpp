/*
 * Keeps the open objects in a map keyed by handle, with parent handles linking sessions and find
 * lists to their resource manager. Pointers from find() stay valid until that object is removed,
 * whatever else is added.
 */
#include "sim_objectTable.h"

ViObject sim_objectTable::add(sim_session session)
{
    const ViObject object = m_next++;
    m_objects[object] = std::move(session);
    return object;
}

sim_session *sim_objectTable::find(ViObject object)
{
    const auto it = m_objects.find(object);
    return it != m_objects.end() ? &it->second : nullptr;
}

sim_session *sim_objectTable::find(ViObject object, sim_session::kind_t kind)
{
    sim_session *session = find(object);
    return session && session->kind == kind ? session : nullptr;
}

bool sim_objectTable::remove(ViObject object, sim_session::kind_t *kind)
{
    const auto it = m_objects.find(object);
    if (it == m_objects.end())
        return false;
    *kind = it->second.kind;
    m_objects.erase(it);
    return true;
}

// Returns a copy of the direct children's handles, so the caller can remove them while walking the
// list.
std::vector<ViObject> sim_objectTable::childrenOf(ViObject parent) const
{
    std::vector<ViObject> children;
    for (const auto &entry : m_objects)
        if (entry.second.parent == parent)
            children.push_back(entry.first);
    return children;
}

int sim_objectTable::sessionCount() const
{
    int count = 0;
    // The comparison adds 1 or 0.
    for (const auto &entry : m_objects)
        count += entry.second.kind != sim_session::findList;
    return count;
}
