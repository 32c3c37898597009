/*
 * Runs jobs one at a time, in posting order, on a thread that the first post starts. The posted
 * and finished counts let waitIdle tell when earlier jobs are done.
 */
#include "events/sim_workerThread.h"

#include <chrono>

sim_workerThread::~sim_workerThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void sim_workerThread::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_posted;
        if (!m_thread.joinable())
            m_thread = std::thread(&sim_workerThread::run, this);
    }
    m_wake.notify_all();
}

void sim_workerThread::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Checked before the next job is taken, so destruction lets the running job finish and
        // drops those still queued.
        if (m_stopping)
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Unlocked so that a job can itself post.
        lock.unlock();
        job();
        lock.lock();
        ++m_finished;
        m_done.notify_all();
    }
}

void sim_workerThread::waitIdle()
{
    // Asked before locking, because onThisThread takes the same mutex.
    if (onThisThread())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Fixed here, so jobs posted later do not prolong the wait.
    const unsigned long long target = m_posted;
    m_done.wait_for(lock, std::chrono::seconds(10), [this, target] { return m_finished >= target; });
}

bool sim_workerThread::onThisThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.get_id() == std::this_thread::get_id();
}
