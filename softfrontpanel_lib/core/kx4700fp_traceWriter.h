#ifndef KX4700FP_TRACEWRITER_H
#define KX4700FP_TRACEWRITER_H

#include "core/kx4700fp_trace.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes trace entries to a file on a thread of its own. Posting only queues,
// so the GUI thread never waits for the file; should the file fall so far behind
// that the queue fills up, new entries are counted and dropped, and the file says so.
// Identical polled entries that follow each other are written once, and once more
// with their count when the run ends.
//
// The file is opened without blocking: a pipe nobody reads is refused at once.
// The writing thread never waits on the file without a time limit, so closing
// ends within closeWait even when a pipe's reader has stopped reading; what did
// not get out by then is counted. open() and close() are called from one thread
// at a time; post() from any thread.
class kx4700fp_traceWriter
{
public:
    static constexpr std::size_t maxQueued = 100000;
    // Entries reach the file within one period, or at once when this many wait.
    static constexpr std::chrono::milliseconds writePeriod{20};
    static constexpr std::size_t wakeBatch = 4096;
    // How long closing waits for a file that does not take what is still queued.
    static constexpr std::chrono::milliseconds closeWait{1000};

    // Called once, on the writing thread, with the reason of the first write
    // or close that failed; nothing is written after it.
    using failureHandler = std::function<void(const QString &reason)>;

    struct summary {
        // Lines that never reached the file: after a failure, or left when closeWait ran out.
        std::size_t linesNotWritten = 0;
        bool failed = false;
        bool timedOut = false;
        QString failure;
    };

    kx4700fp_traceWriter() = default;
    ~kx4700fp_traceWriter();
    kx4700fp_traceWriter(const kx4700fp_traceWriter &) = delete;
    kx4700fp_traceWriter &operator=(const kx4700fp_traceWriter &) = delete;

    // "-" writes to standard error. A running trace is closed first.
    bool open(const QByteArray &fileName, QString *error, failureHandler onFailure = {});
    void post(kx4700fp_traceEntry entry);
    // What happened to the lines of the run that ends; an empty summary when none ran.
    summary close();

private:
    enum class state { closed, open, closing };

    bool openFile(const QByteArray &fileName, QString *error);
    void run();
    void formatEntry(const kx4700fp_traceEntry &entry);
    void formatFold();
    void writePending();
    bool waitUntilWritable();
    void fail(int error);
    QByteArray timeStamp(std::chrono::system_clock::time_point when);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<kx4700fp_traceEntry> m_queue;
    std::size_t m_dropped = 0;
    state m_state = state::closed;
    std::chrono::steady_clock::time_point m_closeDeadline;

    // Touched by open() and close() only.
    std::thread m_thread;

    // Touched by the writing thread only (and by open() and close() while it does not run).
    int m_fd = -1;
    bool m_ownsFile = false;
    bool m_regularFile = false;
    failureHandler m_onFailure;
    summary m_summary;
    QByteArray m_pending;
    QByteArray m_polledBody;
    std::chrono::system_clock::time_point m_lastRepeat;
    int m_repeats = 0;
    std::time_t m_cachedSecond = -1;
    char m_cachedSecondText[32] = {};
};

#endif
