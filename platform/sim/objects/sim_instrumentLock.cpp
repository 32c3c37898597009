/*
 * Counts the waits on an instrument by resource and direction and hands over queued service
 * requests, all under the instrument's mutex.
 */
#include "objects/sim_instrumentLock.h"

bool sim_instrumentLock::waitForChange(std::unique_lock<std::mutex> &lock, int resource, direction_t direction,
                                    ViUInt32 timeoutMs, std::chrono::steady_clock::time_point deadline)
{
    const std::pair<int, direction_t> key(resource, direction);
    ++m_waiting[key];
    bool inTime = true;
    // Waiting releases the lock: other threads write, read, clear and close meanwhile.
    if (timeoutMs != VI_TMO_INFINITE)
        inTime = changed.wait_until(lock, deadline) != std::cv_status::timeout;
    else
        changed.wait(lock);
    // Two waiting reads count 2, then 1; the last to leave erases the entry.
    if (--m_waiting[key] == 0)
        m_waiting.erase(key);
    // True can also follow a spurious wakeup, so the caller must test its condition again.
    return inTime;
}

int sim_instrumentLock::waiting(int resource, direction_t direction) const
{
    const auto found = m_waiting.find({resource, direction});
    return found == m_waiting.end() ? 0 : found->second;
}

std::vector<ViSession> sim_instrumentLock::takeServiceRequests()
{
    std::vector<ViSession> taken;
    // The swap empties the queue, so a later call does not return these again.
    taken.swap(m_serviceRequests);
    return taken;
}
