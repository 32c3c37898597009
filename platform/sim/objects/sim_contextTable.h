#ifndef SIM_CONTEXTTABLE_H
#define SIM_CONTEXTTABLE_H

#include "objects/sim_eventObject.h"
#include "objects/sim_objectTable.h"

#include <memory>
#include <mutex>
#include <vector>

// The open event contexts, apart from the sessions they were raised on and under a lock of
// their own: a session that holds many of them closes them without the installation's lock,
// and the other sessions' calls never wait for that. The lock is held only to look up, add or
// remove; an event object is used under it, as a close may take it out at any time.
class sim_contextTable
{
public:
    ViEvent add(ViSession session, sim_eventRecord record);
    bool contains(ViObject handle) const;
    // Runs use on the context (null if there is none) with the table's lock held.
    template <typename Use> auto use(ViObject handle, Use &&use)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return use(static_cast<sim_eventObject *>(m_contexts.find(handle)));
    }
    // False if there was no such context.
    bool close(ViEvent handle);
    // Closes every context of the session, a batch at a time under the lock; each batch is
    // destroyed once the lock is let go.
    void closeAllOf(ViSession session);
    void clear();

private:
    mutable std::mutex m_mutex;
    sim_objectTable m_contexts;
};

#endif
