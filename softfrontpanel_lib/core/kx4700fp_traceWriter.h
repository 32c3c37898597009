#ifndef KX4700FP_TRACEWRITER_H
#define KX4700FP_TRACEWRITER_H

#include "kx4700fp_trace.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

// Writes trace entries to a file on a thread of its own. Posting only queues,
// so the GUI thread never waits for the file; should the file fall so far behind
// that the queue fills up, new entries are counted and dropped, and the file says so.
// Identical polled entries that follow each other are written once, and once more
// with their count when the run ends.
class kx4700fp_traceWriter
{
public:
    static constexpr std::size_t maxQueued = 100000;
    // Entries reach the file within one period, or at once when this many wait.
    static constexpr std::chrono::milliseconds writePeriod{20};
    static constexpr std::size_t wakeBatch = 4096;

    kx4700fp_traceWriter() = default;
    ~kx4700fp_traceWriter();
    kx4700fp_traceWriter(const kx4700fp_traceWriter &) = delete;
    kx4700fp_traceWriter &operator=(const kx4700fp_traceWriter &) = delete;

    bool open(const QString &path, QString *error);
    void post(kx4700fp_traceEntry entry);
    void close();

private:
    void run();
    void writeEntry(const kx4700fp_traceEntry &entry);
    void writeFold();
    void writeLine(const QByteArray &line);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<kx4700fp_traceEntry> m_queue;
    std::size_t m_dropped = 0;
    bool m_closing = false;
    std::thread m_thread;

    // Touched by the writing thread only (and by close() once it has ended).
    std::FILE *m_file = nullptr;
    bool m_ownsFile = false;
    bool m_writeFailed = false;
    QByteArray m_polledBody;
    std::chrono::system_clock::time_point m_lastRepeat;
    int m_repeats = 0;
};

#endif
