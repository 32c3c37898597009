#ifndef SIM_INTERRUPTS_H
#define SIM_INTERRUPTS_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class sim_module;

// Delivers interrupts the way a driver does: on a thread of its own, one at
// a time, in the order they were raised.  The handler installed for the
// line is looked up at delivery, so uninstalling before then silences it.
class sim_interrupts
{
public:
    static sim_interrupts &instance();
    ~sim_interrupts();

    void raise(const std::shared_ptr<sim_module> &module, int group, int line);
    // Blocks until everything raised before the call has been delivered (bounded, never hangs).
    void waitForDelivery();
    // Forgets what is still queued and waits for a delivery in progress to end.
    void drain();
    // Waits for a delivery in progress to end, so that what its handler was given can be freed.
    void waitIdle();
    bool onDeliveryThread() const;
    // Told of every interrupt as it is delivered, on the delivery thread, handler or not
    // (the VISA layer turns them into events).
    using observer_t = std::function<void(const std::shared_ptr<sim_module> &, int group, int line)>;
    void setObserver(observer_t observer);

private:
    struct pending_t {
        std::shared_ptr<sim_module> module;
        int group;
        int line;
    };

    sim_interrupts() = default;
    void run();
    void deliver(const pending_t &interrupt);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<pending_t> m_queue;
    unsigned long long m_raised = 0;
    unsigned long long m_finished = 0;
    bool m_delivering = false;
    bool m_stopping = false;
    std::thread m_thread;
    observer_t m_observer;
};

#endif
