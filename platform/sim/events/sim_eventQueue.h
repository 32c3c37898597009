#ifndef SIM_EVENTQUEUE_H
#define SIM_EVENTQUEUE_H

#include "description/sim_attributeValue.h"

#include <deque>
#include <map>

// One occurrence of a VISA event: its type and the attributes its event object answers.
struct sim_eventRecord {
    ViEventType type = 0;
    std::map<ViAttr, sim_attributeValue> attributes;
};

// The events waiting in a session's queue for viWaitOnEvent, oldest first. When the
// queue holds its maximum (VI_ATTR_MAX_QUEUE_LENGTH), a new occurrence is lost, as the
// standard has it.
class sim_eventQueue
{
public:
    // False when the queue was full and the occurrence was lost.
    bool push(sim_eventRecord record, std::size_t maximum);
    // Takes the oldest occurrence of the type (any type for VI_ALL_ENABLED_EVENTS among
    // those accepted); false when there is none.
    template <typename Accepted> bool take(ViEventType type, Accepted &&accepted, sim_eventRecord *record)
    {
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            if ((type == VI_ALL_ENABLED_EVENTS ? accepted(it->type) : it->type == type)) {
                *record = std::move(*it);
                m_records.erase(it);
                return true;
            }
        return false;
    }
    bool holds(ViEventType type) const;
    // Drops every occurrence of the type (of any type for VI_ALL_ENABLED_EVENTS); false if there was none.
    bool discard(ViEventType type);

private:
    std::deque<sim_eventRecord> m_records;
};

#endif
