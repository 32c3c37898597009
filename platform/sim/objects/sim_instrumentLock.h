#ifndef SIM_INSTRUMENTLOCK_H
#define SIM_INSTRUMENTLOCK_H

#include <visa.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

// The lock and the waits of one message-based instrument, shared by every session on it (the
// instrument's state is theirs in common): message reads and writes, clears, serial polls and
// triggers take this lock, not the installation's, so a session waiting on one instrument holds
// up no other. Lock order: the installation's lock before this one, never the other way round.
class sim_instrumentLock
{
public:
    enum direction_t { reading, writing };

    // Guards the sessions' links to the instrument, the instrument and this object's books.
    std::mutex mutex;
    // Notified whenever a waiting read or write may go on: an answer, room, a clear, a close, an abort.
    std::condition_variable changed;

    // The sessions open on the instrument. A session that is no longer open here is not touched
    // by a call that waited: it may already be gone.
    void opened(ViSession session) { m_open.insert(session); }
    void closed(ViSession session) { m_open.erase(session); }
    bool isOpen(ViSession session) const { return m_open.count(session) != 0; }

    // Waits for a change until the deadline (VI_TMO_INFINITE: for ever); false once it has passed.
    // The wait is counted for the resource meanwhile, under this lock: whoever sees the count and
    // then clears or closes is sure to wake the wait.
    bool waitForChange(std::unique_lock<std::mutex> &lock, int resource, direction_t direction, ViUInt32 timeoutMs,
                       std::chrono::steady_clock::time_point deadline);
    int waiting(int resource, direction_t direction) const;

    // A session's service request, raised by the instrument under this lock: the event is
    // raised once the caller has let the lock go and taken the installation's.
    void requestService(ViSession session) { m_serviceRequests.push_back(session); }
    std::vector<ViSession> takeServiceRequests();

private:
    std::set<ViSession> m_open;
    std::map<std::pair<int, direction_t>, int> m_waiting; // by resource index and direction
    std::vector<ViSession> m_serviceRequests;
};

#endif
