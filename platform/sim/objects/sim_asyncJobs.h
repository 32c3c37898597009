#ifndef SIM_ASYNCJOBS_H
#define SIM_ASYNCJOBS_H

#include "objects/sim_workerThread.h"

#include <visa.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

// The asynchronous transfers not yet complete, by job ID, each with its session and the
// flag viTerminate sets; they run one at a time on an I/O thread of the library's own.
// The table is not thread-safe (the installation's lock guards it); the jobs run without
// that lock.
class sim_asyncJobs
{
public:
    using abortFlag_t = std::shared_ptr<std::atomic<bool>>;

    // A new job of the session: its ID (never VI_NULL) and its abort flag.
    ViJobId add(ViSession session, abortFlag_t *aborted);
    // A job done at once, which needs an ID but nothing to abort.
    ViJobId nextId() { return ++m_lastJob; }
    void remove(ViJobId job) { m_jobs.erase(job); }
    // Sets the abort flag of the job, or of all the session's jobs for VI_NULL; false if none matched.
    bool abort(ViSession session, ViJobId job);
    void run(std::function<void()> transfer) { m_thread.post(std::move(transfer)); }

private:
    struct job_t {
        ViSession session;
        abortFlag_t aborted;
    };

    std::map<ViJobId, job_t> m_jobs;
    ViJobId m_lastJob = 0;
    sim_workerThread m_thread;
};

#endif
