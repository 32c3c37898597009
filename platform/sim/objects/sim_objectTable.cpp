/*
 * Keeps the open objects in a map by handle, with two indexes beside it, parent to children and
 * kind to handles. Adding files an object in all of them, and every removal goes through one path
 * that clears them again, so the indexes and the map stay in step. Ownership leaves with the
 * returned shared pointer, so a caller can finish with an object already out of the table.
 */
#include "objects/sim_objectTable.h"

std::atomic<ViObject> sim_objectTable::s_next{0x1000};

ViObject sim_objectTable::add(std::shared_ptr<sim_object> object)
{
    const ViObject handle = s_next++;
    object->setHandle(handle);
    if (object->parent() != VI_NULL)
        m_children[object->parent()].insert(handle);
    m_handlesByKind[object->kind()].insert(handle);
    // Moved last, because the lines above still read the object through this pointer.
    m_objects[handle] = std::move(object);
    return handle;
}

sim_object *sim_objectTable::find(ViObject handle)
{
    const auto it = m_objects.find(handle);
    return it != m_objects.end() ? it->second.get() : nullptr;
}

void sim_objectTable::forget(const sim_object &object)
{
    const auto siblings = m_children.find(object.parent());
    if (siblings != m_children.end()) {
        siblings->second.erase(object.handle());
        // An empty set is dropped, so hasChildren can go by the key alone and removeChildren knows
        // when to stop.
        if (siblings->second.empty())
            m_children.erase(siblings);
    }
    m_handlesByKind[object.kind()].erase(object.handle());
}

std::shared_ptr<sim_object> sim_objectTable::remove(ViObject handle)
{
    const auto it = m_objects.find(handle);
    if (it == m_objects.end())
        return nullptr;
    std::shared_ptr<sim_object> object = std::move(it->second);
    m_objects.erase(it);
    forget(*object);
    return object;
}

std::vector<ViObject> sim_objectTable::childrenOf(ViObject parent) const
{
    const auto it = m_children.find(parent);
    return it == m_children.end() ? std::vector<ViObject>()
                                  : std::vector<ViObject>(it->second.begin(), it->second.end());
}

std::vector<std::shared_ptr<sim_object>> sim_objectTable::removeChildren(ViObject parent, size_t limit)
{
    std::vector<std::shared_ptr<sim_object>> removed;
    while (removed.size() < limit) {
        // Looked up afresh each round, since removing the last child erases the set. With children
        // 0x1001, 0x1002 and 0x1003 and a limit of 2, 0x1003 stays.
        const auto it = m_children.find(parent);
        if (it == m_children.end())
            break;
        removed.push_back(remove(*it->second.begin()));
    }
    return removed;
}

std::vector<ViObject> sim_objectTable::handlesOf(sim_object::kind_t kind) const
{
    const auto it = m_handlesByKind.find(kind);
    return it == m_handlesByKind.end() ? std::vector<ViObject>()
                                       : std::vector<ViObject>(it->second.begin(), it->second.end());
}

int sim_objectTable::sessionCount() const
{
    return static_cast<int>(handlesOf(sim_object::resourceManager).size() + handlesOf(sim_object::session).size());
}
