#ifndef KX4700FP_TRACE_H
#define KX4700FP_TRACE_H

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>

class QObject;

// One traced call as the writer receives it. The body (thread, operation,
// arguments, results, status) is what makes two calls identical; the start time
// and the duration are not part of it, and the writer formats them.
struct kx4700fp_traceEntry {
    std::chrono::system_clock::time_point started;
    std::chrono::steady_clock::duration took{};
    QByteArray body;
    // A call the panel repeats on a timer: identical repeats are folded into one line.
    bool polled = false;
};

// The device-call trace a support engineer asks a customer for: one line per
// VISA, common-library, driver and block call, from every thread, written to a
// file by a thread of its own so that a slow file never holds up the caller.
// Off until started; while off, a call pays one relaxed load of a flag.
//
// A trace that loses lines says so: the first write or close that fails is
// reported once on standard error (and in the panel, see reportFailuresTo), and
// stop() says how many lines did not reach the file.
class kx4700fp_trace
{
public:
    static bool enabled() { return s_enabled.load(std::memory_order_relaxed); }
    // "-" writes to standard error. False, with the reason in error, when the
    // file cannot be opened (a pipe nobody reads included); a running trace is
    // closed first.
    static bool start(const QByteArray &fileName, QString *error);
    // The same for a name in the file system's encoding.
    static bool start(const QString &path, QString *error);
    // Writes what is still queued (and a pending fold) and closes the file,
    // waiting a bounded time for a file that takes nothing. False when any line
    // was lost or the file failed; standard error then says how many lines.
    static bool stop();
    static void post(kx4700fp_traceEntry entry);

    // A failure of the running trace is also shown in a warning box, on the
    // receiver's thread; one that came earlier is shown at once. Clear it
    // (nullptr) before the receiver is destroyed.
    static void reportFailuresTo(QObject *receiver);

    // "main" for the thread that started the trace, the system's thread id otherwise.
    static QByteArray threadName();

private:
    static std::atomic<bool> s_enabled;
};

#endif
