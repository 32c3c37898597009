#ifndef SIM_OBJECTTABLE_H
#define SIM_OBJECTTABLE_H

#include "objects/sim_object.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

// The open VISA objects by their handles.  Handles are never reused while the
// process runs.  Each object's children and each kind's handles are kept beside
// it, so a close costs what the closed object owns, not the size of the table.
// Not thread-safe: the lock of the table's owner (the installation, the context table) guards it.
class sim_objectTable
{
public:
    ViObject add(std::shared_ptr<sim_object> object);
    // The object, or null.
    sim_object *find(ViObject handle);
    // The object shared, or null: a call keeps it alive while it works on it without the
    // table's lock, even if it is closed meanwhile.
    template <typename Object> std::shared_ptr<Object> share(ViObject handle, ViStatus *why)
    {
        Object *object = find<Object>(handle, why);
        return object ? std::shared_ptr<Object>(m_objects[handle], object) : nullptr;
    }
    template <typename Object> std::shared_ptr<Object> share(ViObject handle)
    {
        ViStatus why = VI_SUCCESS;
        return share<Object>(handle, &why);
    }
    // The object of that kind, or null with why: VI_ERROR_INV_OBJECT for no object,
    // VI_ERROR_NSUP_OPER for one of another kind (sim_object itself takes any kind).
    template <typename Object> Object *find(ViObject handle, ViStatus *why)
    {
        sim_object *object = find(handle);
        *why = object ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
        if constexpr (!std::is_same<Object, sim_object>::value) {
            if (object && object->kind() != Object::objectKind) {
                *why = VI_ERROR_NSUP_OPER;
                return nullptr;
            }
        }
        return static_cast<Object *>(object);
    }
    template <typename Object> Object *find(ViObject handle)
    {
        ViStatus why = VI_SUCCESS;
        return find<Object>(handle, &why);
    }
    bool contains(ViObject handle) const { return m_objects.count(handle) != 0; }
    // Takes the object out of the table; null if there was none.
    std::shared_ptr<sim_object> remove(ViObject handle);
    // The open objects whose parent this is, in handle order.
    std::vector<ViObject> childrenOf(ViObject parent) const;
    bool hasChildren(ViObject parent) const { return m_children.count(parent) != 0; }
    // Up to limit children of the parent, taken out of the table (their own children stay).
    std::vector<std::shared_ptr<sim_object>> removeChildren(ViObject parent, size_t limit);
    std::vector<ViObject> handlesOf(sim_object::kind_t kind) const;
    // Any open object, VI_NULL when none is left.
    ViObject any() const { return m_objects.empty() ? VI_NULL : m_objects.begin()->first; }
    // Resource-manager and instrument sessions, find lists and events left out.
    int sessionCount() const;

private:
    void forget(const sim_object &object);

    std::map<ViObject, std::shared_ptr<sim_object>> m_objects;
    std::map<ViObject, std::set<ViObject>> m_children;                // parent -> its open children
    std::map<sim_object::kind_t, std::set<ViObject>> m_handlesByKind; // kind -> its open objects
    // One count for every table: a handle names one object in the whole process.
    static std::atomic<ViObject> s_next;
};

#endif
