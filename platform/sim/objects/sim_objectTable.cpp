#include "objects/sim_objectTable.h"

ViObject sim_objectTable::add(std::unique_ptr<sim_object> object)
{
    const ViObject handle = m_next++;
    object->setHandle(handle);
    m_objects[handle] = std::move(object);
    return handle;
}

sim_object *sim_objectTable::find(ViObject handle)
{
    const auto it = m_objects.find(handle);
    return it != m_objects.end() ? it->second.get() : nullptr;
}

std::unique_ptr<sim_object> sim_objectTable::remove(ViObject handle)
{
    const auto it = m_objects.find(handle);
    if (it == m_objects.end())
        return nullptr;
    std::unique_ptr<sim_object> object = std::move(it->second);
    m_objects.erase(it);
    return object;
}

std::vector<ViObject> sim_objectTable::childrenOf(ViObject parent) const
{
    std::vector<ViObject> children;
    for (const auto &entry : m_objects)
        if (entry.second->parent() == parent)
            children.push_back(entry.first);
    return children;
}

std::vector<ViObject> sim_objectTable::handlesOf(sim_object::kind_t kind) const
{
    std::vector<ViObject> handles;
    for (const auto &entry : m_objects)
        if (entry.second->kind() == kind)
            handles.push_back(entry.first);
    return handles;
}

int sim_objectTable::sessionCount() const
{
    int count = 0;
    for (const auto &entry : m_objects)
        count += entry.second->kind() == sim_object::resourceManager || entry.second->kind() == sim_object::session;
    return count;
}
