#ifndef SIM_OBJECT_H
#define SIM_OBJECT_H

#include <visa.h>

struct sim_attributeValue;

// What every open VISA object has: its kind and the resource-manager session it
// belongs to.  Each kind is a class of its own; the object table hands them out
// by handle and kind.
class sim_object
{
public:
    enum kind_t { resourceManager, session, findList, event };

    virtual ~sim_object() = default;
    sim_object(const sim_object &) = delete;
    sim_object &operator=(const sim_object &) = delete;

    kind_t kind() const { return m_kind; }
    // The handle the object table gave it.
    ViObject handle() const { return m_handle; }
    void setHandle(ViObject handle) { m_handle = handle; }
    // The resource manager of a session, find list or event's session; 0 for a resource manager.
    ViSession parent() const { return m_parent; }

    // viGetAttribute and viSetAttribute on the object, each under the object's own lock (if it
    // changes at all): false, VI_ERROR_NSUP_ATTR for an attribute it has not.
    virtual bool attributeValue(ViAttr, sim_attributeValue *) { return false; }
    virtual ViStatus setAttribute(ViAttr, ViAttrState) { return VI_ERROR_NSUP_ATTR; }
    // Whether the object enables events at all: a session (instrument or resource manager) does.
    virtual bool switchesEvents() const { return false; }

protected:
    sim_object(kind_t kind, ViSession parent) : m_kind(kind), m_parent(parent) {}

private:
    kind_t m_kind;
    ViSession m_parent;
    ViObject m_handle = VI_NULL;
};

#endif
