#include "core/kx4700fp_traceWriter.h"

#include "core/kx4700fp_fileWriter.h"
#include "core/kx4700fp_logCategories.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray durationText(std::chrono::steady_clock::duration duration)
{
    const double micros = std::chrono::duration<double, std::micro>(duration).count();
    char text[32];
    const int length = micros < 1000.0 ? std::snprintf(text, sizeof text, "(%.1f us)", micros)
                                       : std::snprintf(text, sizeof text, "(%.3f ms)", micros / 1000.0);
    return QByteArray(text, length);
}

// A reader that closes its end of the pipe must cost the trace, not the program:
// with the signal blocked on this thread, the write answers EPIPE instead.
void blockBrokenPipeSignal()
{
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
}

} // namespace

kx4700fp_traceWriter::~kx4700fp_traceWriter()
{
    close();
}

bool kx4700fp_traceWriter::open(const QByteArray &fileName, QString *error, failureHandler onFailure)
{
    close();
    if (!openFile(fileName, error))
        return false;
    m_onFailure = std::move(onFailure);
    m_summary = summary();
    m_pending.clear();
    m_polledBody.clear();
    m_repeats = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_dropped = 0;
        m_state = state::open;
    }
    m_thread = std::thread(&kx4700fp_traceWriter::run, this);
    return true;
}

bool kx4700fp_traceWriter::openFile(const QByteArray &fileName, QString *error)
{
    if (fileName == "-") {
        // Standard error is shared with whoever started the program: its flags stay as they are.
        m_fd = STDERR_FILENO;
        m_ownsFile = false;
    } else {
        m_fd = kx4700fp_fileWriter::openWithoutWaiting(fileName, O_CREAT | O_TRUNC, error);
        if (m_fd < 0)
            return false;
        m_ownsFile = true;
    }
    struct stat status {
    };
    m_regularFile = ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode);
    return true;
}

void kx4700fp_traceWriter::post(kx4700fp_traceEntry entry)
{
    bool wakeWriter = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != state::open)
            return;
        if (m_queue.size() >= maxQueued) {
            ++m_dropped;
            return;
        }
        m_queue.push_back(std::move(entry));
        wakeWriter = m_queue.size() == wakeBatch;
    }
    // The writer looks at the queue every writePeriod anyway; waking it for
    // every entry would cost the caller a system call each.
    if (wakeWriter)
        m_wake.notify_one();
}

kx4700fp_traceWriter::summary kx4700fp_traceWriter::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != state::open)
            return summary();
        m_state = state::closing;
        m_closeDeadline = std::chrono::steady_clock::now() + closeWait;
    }
    m_wake.notify_one();
    m_thread.join();
    if (m_ownsFile && ::close(m_fd) != 0)
        fail(errno);
    m_fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = state::closed;
        m_queue.clear();
    }
    m_onFailure = nullptr;
    return std::exchange(m_summary, summary());
}

void kx4700fp_traceWriter::run()
{
    blockBrokenPipeSignal();
    std::deque<kx4700fp_traceEntry> batch;
    for (;;) {
        std::size_t dropped = 0;
        bool closing = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_for(lock, writePeriod,
                            [this] { return m_state == state::closing || m_queue.size() >= wakeBatch; });
            batch.swap(m_queue);
            dropped = std::exchange(m_dropped, 0);
            closing = m_state == state::closing;
        }
        for (const kx4700fp_traceEntry &entry : batch)
            formatEntry(entry);
        batch.clear();
        if (dropped != 0) {
            formatFold();
            m_pending += QByteArray("--- ") + QByteArray::number(qulonglong(dropped)) +
                         " trace lines dropped: the trace file did not keep up ---\n";
            qCWarning(kx4700fpTraceLog, "%zu trace lines dropped: the trace file did not keep up", dropped);
        }
        // A polled call still being folded is written when its run ends, so only
        // what is already complete goes out before the end.
        if (closing)
            formatFold();
        writePending();
        if (closing) {
            // What is still pending could not be written before the deadline.
            m_summary.timedOut = !m_pending.isEmpty();
            m_summary.linesNotWritten += std::size_t(m_pending.count('\n'));
            m_pending.clear();
            return;
        }
    }
}

void kx4700fp_traceWriter::formatEntry(const kx4700fp_traceEntry &entry)
{
    if (entry.polled && entry.body == m_polledBody) {
        ++m_repeats;
        m_lastRepeat = entry.started;
        return;
    }
    formatFold();
    m_pending += timeStamp(entry.started) + ' ' + entry.body + ' ' + durationText(entry.took) + '\n';
    if (entry.polled)
        m_polledBody = entry.body;
    else
        m_polledBody.clear();
}

void kx4700fp_traceWriter::formatFold()
{
    if (m_repeats > 0) {
        m_pending += timeStamp(m_lastRepeat) + ' ' + m_polledBody + " [" + QByteArray::number(m_repeats) +
                     " more identical calls]\n";
    }
    m_repeats = 0;
    m_polledBody.clear();
}

// Writes what is pending, or as much as the file takes before closing's
// deadline. After a failure nothing more is written; the lines are counted.
void kx4700fp_traceWriter::writePending()
{
    qsizetype done = 0;
    while (done < m_pending.size() && !m_summary.failed) {
        if (!waitUntilWritable())
            break;
        // A pipe that reported room takes PIPE_BUF bytes without blocking, which
        // matters on standard error, whose blocking mode is not ours to change.
        const qsizetype left = m_pending.size() - done;
        const qsizetype chunk = m_regularFile ? left : qMin<qsizetype>(left, PIPE_BUF);
        const ssize_t written = ::write(m_fd, m_pending.constData() + done, std::size_t(chunk));
        if (written >= 0) {
            done += written;
            continue;
        }
        const int error = errno;
        if (error != EINTR && error != EAGAIN)
            fail(error);
    }
    m_pending.remove(0, done);
    if (m_summary.failed) {
        m_summary.linesNotWritten += std::size_t(m_pending.count('\n'));
        m_pending.clear();
    }
}

// False once closing's deadline has passed with the file still not ready.
bool kx4700fp_traceWriter::waitUntilWritable()
{
    if (m_regularFile)
        return true;
    for (;;) {
        auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(writePeriod);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_state == state::closing) {
                const auto left = m_closeDeadline - std::chrono::steady_clock::now();
                if (left <= std::chrono::steady_clock::duration::zero())
                    return false;
                timeout = std::min(timeout, std::chrono::ceil<std::chrono::milliseconds>(left));
            }
        }
        pollfd file{m_fd, POLLOUT, 0};
        const int ready = ::poll(&file, 1, int(timeout.count()));
        // An error or hang-up is ready too: the write that follows says which.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR) {
            fail(errno);
            return true;
        }
    }
}

void kx4700fp_traceWriter::fail(int error)
{
    if (m_summary.failed)
        return;
    m_summary.failed = true;
    m_summary.failure = qt_error_string(error);
    if (m_onFailure)
        m_onFailure(m_summary.failure);
}

// Local time with microseconds, e.g. "2026-12-18 13:22:01.123456".
QByteArray kx4700fp_traceWriter::timeStamp(std::chrono::system_clock::time_point when)
{
    const auto sinceEpoch = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch - seconds);
    // Most lines fall in the same second as the one before.
    const std::time_t time = std::time_t(seconds.count());
    if (time != m_cachedSecond) {
        std::tm local{};
        localtime_r(&time, &local);
        std::strftime(m_cachedSecondText, sizeof m_cachedSecondText, "%Y-%m-%d %H:%M:%S", &local);
        m_cachedSecond = time;
    }
    char text[48];
    const int length =
        std::snprintf(text, sizeof text, "%s.%06lld", m_cachedSecondText, static_cast<long long>(micros.count()));
    return QByteArray(text, length);
}
