#ifndef SIM_WORKERTHREAD_H
#define SIM_WORKERTHREAD_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A thread of the library's own that runs jobs one at a time, in the order they were
// posted: event handlers, so that no client code runs on a caller's thread or under the
// installation's lock, and asynchronous I/O. Started on the first job.
class sim_workerThread
{
public:
    sim_workerThread() = default;
    ~sim_workerThread();
    sim_workerThread(const sim_workerThread &) = delete;
    sim_workerThread &operator=(const sim_workerThread &) = delete;

    void post(std::function<void()> job);
    // Blocks until every job posted before the call has run (at most ten seconds).
    void waitIdle();
    bool onThisThread() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_jobs;
    unsigned long long m_posted = 0;
    unsigned long long m_finished = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

#endif
