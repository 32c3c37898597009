/*
 * Tracks the pending transfers and gives each session its own worker thread, created at its first
 * transfer. The caller of add and the table share one abort flag, so a transfer still sees an
 * abort after its entry is erased.
 */
#include "objects/sim_asyncJobs.h"

ViJobId sim_asyncJobs::add(ViSession session, abortFlag_t *aborted)
{
    *aborted = std::make_shared<std::atomic<bool>>(false);
    const ViJobId job = nextId();
    m_jobs[job] = job_t{session, *aborted};
    return job;
}

bool sim_asyncJobs::abort(ViSession session, ViJobId job)
{
    // A job ID that belongs to another session counts as no match.
    bool found = false;
    for (auto &entry : m_jobs)
        if (entry.second.session == session && (job == VI_NULL || entry.first == job)) {
            *entry.second.aborted = true;
            found = true;
        }
    return found;
}

void sim_asyncJobs::run(ViSession session, std::function<void()> transfer)
{
    std::unique_ptr<sim_workerThread> &thread = m_threads[session];
    if (!thread)
        thread = std::make_unique<sim_workerThread>();
    thread->post(std::move(transfer));
}

std::unique_ptr<sim_workerThread> sim_asyncJobs::sessionClosed(ViSession session)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (it->second.session == session) {
            *it->second.aborted = true;
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
    const auto thread = m_threads.find(session);
    if (thread == m_threads.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the thread object here.
    std::unique_ptr<sim_workerThread> stopped = std::move(thread->second);
    m_threads.erase(thread);
    return stopped;
}
