#ifndef SIM_DEADLINE_H
#define SIM_DEADLINE_H

#include <visa.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

// The end of a VISA time-out, for a call that waits on a condition and tries again each time it
// is notified: VI_TMO_INFINITE never passes.
class sim_deadline
{
public:
    explicit sim_deadline(ViUInt32 timeoutMs)
        : m_infinite(timeoutMs == VI_TMO_INFINITE),
          m_at(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
    {
    }

    // Waits for a notification (the wait lets the lock go meanwhile); false, without waiting,
    // once the deadline has passed.
    bool wait(std::condition_variable &changed, std::unique_lock<std::mutex> &lock) const
    {
        if (m_infinite) {
            changed.wait(lock);
            return true;
        }
        if (std::chrono::steady_clock::now() >= m_at)
            return false;
        changed.wait_until(lock, m_at);
        return true;
    }

private:
    bool m_infinite;
    std::chrono::steady_clock::time_point m_at;
};

#endif
