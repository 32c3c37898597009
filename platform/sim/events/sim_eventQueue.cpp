/*
 * Keeps occurrences in arrival order in a deque without a lock of its own, so the caller must
 * guard it.
 */
#include "events/sim_eventQueue.h"

#include <algorithm>

bool sim_eventQueue::push(sim_eventRecord record, std::size_t maximum)
{
    // The maximum comes with each push, so a queue already longer than a lowered maximum refuses
    // too, and a maximum of 0 refuses everything.
    if (m_records.size() >= maximum)
        return false;
    m_records.push_back(std::move(record));
    return true;
}

bool sim_eventQueue::holds(ViEventType type) const
{
    return std::any_of(m_records.begin(), m_records.end(), [type](const sim_eventRecord &record) {
        return type == VI_ALL_ENABLED_EVENTS || record.type == type;
    });
}

bool sim_eventQueue::discard(ViEventType type)
{
    const auto before = m_records.size();
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [type](const sim_eventRecord &record) {
                                       return type == VI_ALL_ENABLED_EVENTS || record.type == type;
                                   }),
                    m_records.end());
    return m_records.size() != before;
}
