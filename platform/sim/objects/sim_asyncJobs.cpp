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
    bool found = false;
    for (auto &entry : m_jobs)
        if (entry.second.session == session && (job == VI_NULL || entry.first == job)) {
            *entry.second.aborted = true;
            found = true;
        }
    return found;
}
