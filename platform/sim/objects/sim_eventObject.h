#ifndef SIM_EVENTOBJECT_H
#define SIM_EVENTOBJECT_H

#include "description/sim_attributeValue.h"
#include "events/sim_eventQueue.h"
#include "objects/sim_object.h"

// An event handed to a client (viWaitOnEvent's context, a handler's event): its attributes
// are readable until it is closed. Its parent is the session it was raised on.
class sim_eventObject : public sim_object
{
public:
    static constexpr kind_t objectKind = event;

    sim_eventObject(ViSession session, sim_eventRecord record) : sim_object(event, session), m_record(std::move(record))
    {
    }

    ViEventType type() const { return m_record.type; }
    // VI_ATTR_EVENT_TYPE and what the occurrence carries; false for any other attribute. An event
    // never changes: it is read under the lock of the table that holds it.
    bool attributeValue(ViAttr attribute, sim_attributeValue *value) override
    {
        if (attribute == VI_ATTR_EVENT_TYPE) {
            value->isText = false;
            value->number = m_record.type;
            return true;
        }
        const auto found = m_record.attributes.find(attribute);
        if (found == m_record.attributes.end())
            return false;
        *value = found->second;
        return true;
    }

private:
    sim_eventRecord m_record;
};

#endif
