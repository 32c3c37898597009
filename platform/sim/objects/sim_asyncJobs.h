#ifndef SIM_ASYNCJOBS_H
#define SIM_ASYNCJOBS_H

#include "events/sim_workerThread.h"

#include <visa.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

// The asynchronous transfers not yet complete, by job ID, each with its session and the
// flag viTerminate sets. Each session's jobs run one at a time, in order, on an I/O thread
// of that session's own, so a job waiting on one session never holds up another's.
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
    void run(ViSession session, std::function<void()> transfer);
    // The session is closed: its jobs are aborted and forgotten. Its I/O thread (null if it had
    // none) is handed back, to be stopped where no lock a job takes is held.
    std::unique_ptr<sim_workerThread> sessionClosed(ViSession session);

private:
    struct job_t {
        ViSession session;
        abortFlag_t aborted;
    };

    std::map<ViJobId, job_t> m_jobs;
    ViJobId m_lastJob = 0;
    std::map<ViSession, std::unique_ptr<sim_workerThread>> m_threads;
};

#endif
