/*
 * Queues raised interrupts and hands them to one delivery thread, which the first raise starts.
 * The thread calls the line's handler and then the observer, both without holding m_mutex. Waiting
 * callers compare the counters m_raised and m_finished, or watch m_delivering, and are woken
 * through m_done.
 */
#include "family/sim_interrupts.h"

#include "family/sim_module.h"

#include <chrono>

sim_interrupts &sim_interrupts::instance()
{
    // Destroyed at process exit, which joins the delivery thread.
    static sim_interrupts interrupts;
    return interrupts;
}

sim_interrupts::~sim_interrupts()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void sim_interrupts::raise(const std::shared_ptr<sim_module> &module, int group, int line)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        if (!m_thread.joinable())
            m_thread = std::thread(&sim_interrupts::run, this);
        m_queue.push_back(pending_t{module, group, line});
        ++m_raised;
    }
    m_wake.notify_one();
}

void sim_interrupts::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const pending_t interrupt = m_queue.front();
        m_queue.pop_front();
        // Set under the same lock that takes the interrupt off the queue, so waitIdle cannot
        // overlook one that is in neither place.
        m_delivering = true;
        // Handlers and observers may call raise or other methods here, which would deadlock if the
        // lock were still held.
        lock.unlock();
        deliver(interrupt);
        lock.lock();
        m_delivering = false;
        ++m_finished;
        m_done.notify_all();
    }
}

void sim_interrupts::deliver(const pending_t &interrupt)
{
    sim_module::handler_t handler;
    if (interrupt.module->handlerFor(interrupt.group, interrupt.line, &handler))
        handler.handler(handler.common, handler.userData);
    observer_t observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        observer = m_observer;
    }
    if (observer)
        observer(interrupt.module, interrupt.group, interrupt.line);
}

void sim_interrupts::setObserver(observer_t observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

bool sim_interrupts::onDeliveryThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before the first raise m_thread has the id of no thread, so the answer is false for every
    // caller.
    return m_thread.get_id() == std::this_thread::get_id();
}

void sim_interrupts::waitForDelivery()
{
    // A handler that waited for its own delivery to end would block until the timeout.
    if (onDeliveryThread())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    const unsigned long long target = m_raised;
    m_done.wait_for(lock, std::chrono::seconds(10), [this, target] { return m_finished >= target || m_stopping; });
}

void sim_interrupts::drain()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Dropped interrupts count as finished, or waitForDelivery would miss its target. With 5
        // raised, 2 finished, 1 in delivery and 2 queued, the count becomes 4 here and 5 when the
        // delivery ends.
        m_finished += m_queue.size();
        m_queue.clear();
    }
    m_done.notify_all();
    waitIdle();
}

void sim_interrupts::waitIdle()
{
    if (onDeliveryThread())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait_for(lock, std::chrono::seconds(10), [this] { return !m_delivering; });
}
