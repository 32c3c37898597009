/*
 * Keeps the open event contexts in a handle table behind a mutex of its own. An event object is
 * built before the mutex is taken, and close and closeAllOf destroy what they removed only after
 * letting it go.
 */
#include "objects/sim_contextTable.h"

#include <chrono>
#include <thread>

ViEvent sim_contextTable::add(ViSession session, sim_eventRecord record)
{
    auto context = std::make_unique<sim_eventObject>(session, std::move(record));
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_contexts.add(std::move(context));
}

bool sim_contextTable::contains(ViObject handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_contexts.contains(handle);
}

bool sim_contextTable::close(ViEvent handle)
{
    // Declared before the guard and so destroyed after it: the event object is freed with the
    // mutex already released.
    std::shared_ptr<sim_object> closed;
    std::lock_guard<std::mutex> lock(m_mutex);
    closed = m_contexts.remove(handle);
    return closed != nullptr;
}

void sim_contextTable::closeAllOf(ViSession session)
{
    const size_t batch = 128;
    for (;;) {
        // Belongs to one round, so each batch is freed before the next is taken.
        std::vector<std::shared_ptr<sim_object>> closed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            closed = m_contexts.removeChildren(session, batch);
        }
        if (closed.empty())
            return;
        // A lock taken again at once starves its waiters, who may hold the installation's lock.
        std::this_thread::sleep_for(std::chrono::microseconds(1));
    }
}

void sim_contextTable::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (m_contexts.any() != VI_NULL)
        m_contexts.remove(m_contexts.any());
}
