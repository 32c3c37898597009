#include "kx4700fp_traceWriter.h"

#include "kx4700fp_logCategories.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// Local time with microseconds, e.g. "2026-12-18 13:22:01.123456".
QByteArray timeStamp(std::chrono::system_clock::time_point when)
{
    const auto sinceEpoch = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch - seconds);
    // Most lines fall in the same second as the one before.
    static std::time_t cachedSecond = -1;
    static char cachedText[32];
    const std::time_t time = std::time_t(seconds.count());
    if (time != cachedSecond) {
        std::tm local{};
        localtime_r(&time, &local);
        std::strftime(cachedText, sizeof cachedText, "%Y-%m-%d %H:%M:%S", &local);
        cachedSecond = time;
    }
    char text[48];
    const int length =
        std::snprintf(text, sizeof text, "%s.%06lld", cachedText, static_cast<long long>(micros.count()));
    return QByteArray(text, length);
}

QByteArray durationText(std::chrono::steady_clock::duration duration)
{
    const double micros = std::chrono::duration<double, std::micro>(duration).count();
    char text[32];
    const int length = micros < 1000.0 ? std::snprintf(text, sizeof text, "(%.1f us)", micros)
                                       : std::snprintf(text, sizeof text, "(%.3f ms)", micros / 1000.0);
    return QByteArray(text, length);
}

} // namespace

kx4700fp_traceWriter::~kx4700fp_traceWriter()
{
    close();
}

bool kx4700fp_traceWriter::open(const QString &path, QString *error)
{
    close();
    if (path == QLatin1String("-")) {
        m_file = stderr;
        m_ownsFile = false;
    } else {
        m_file = std::fopen(QFile::encodeName(path).constData(), "w");
        if (!m_file) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_ownsFile = true;
    }
    m_writeFailed = false;
    m_polledBody.clear();
    m_repeats = 0;
    m_closing = false;
    m_dropped = 0;
    m_thread = std::thread(&kx4700fp_traceWriter::run, this);
    return true;
}

void kx4700fp_traceWriter::post(kx4700fp_traceEntry entry)
{
    bool wakeWriter = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable() || m_closing)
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

void kx4700fp_traceWriter::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_closing = true;
    }
    m_wake.notify_one();
    m_thread.join();
    writeFold();
    std::fflush(m_file);
    if (m_ownsFile)
        std::fclose(m_file);
    m_file = nullptr;
}

void kx4700fp_traceWriter::run()
{
    std::deque<kx4700fp_traceEntry> batch;
    for (;;) {
        std::size_t dropped = 0;
        bool closing = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_for(lock, writePeriod, [this] { return m_closing || m_queue.size() >= wakeBatch; });
            batch.swap(m_queue);
            dropped = m_dropped;
            m_dropped = 0;
            closing = m_closing;
        }
        for (const kx4700fp_traceEntry &entry : batch)
            writeEntry(entry);
        batch.clear();
        if (dropped != 0) {
            writeFold();
            writeLine(QByteArray("--- ") + QByteArray::number(qulonglong(dropped)) +
                      " trace lines dropped: the trace file did not keep up ---\n");
            qCWarning(kx4700fpTraceLog, "%zu trace lines dropped: the trace file did not keep up", dropped);
        }
        // A polled call still being folded is written when its run ends, so only
        // what is already complete goes out here.
        std::fflush(m_file);
        if (closing)
            return;
    }
}

void kx4700fp_traceWriter::writeEntry(const kx4700fp_traceEntry &entry)
{
    if (entry.polled && entry.body == m_polledBody) {
        ++m_repeats;
        m_lastRepeat = entry.started;
        return;
    }
    writeFold();
    writeLine(timeStamp(entry.started) + ' ' + entry.body + ' ' + durationText(entry.took) + '\n');
    if (entry.polled)
        m_polledBody = entry.body;
    else
        m_polledBody.clear();
}

void kx4700fp_traceWriter::writeFold()
{
    if (m_repeats > 0) {
        writeLine(timeStamp(m_lastRepeat) + ' ' + m_polledBody + " [" + QByteArray::number(m_repeats) +
                  " more identical calls]\n");
    }
    m_repeats = 0;
    m_polledBody.clear();
}

void kx4700fp_traceWriter::writeLine(const QByteArray &line)
{
    if (std::fwrite(line.constData(), 1, std::size_t(line.size()), m_file) == std::size_t(line.size()))
        return;
    // Reported once: a full disk would otherwise report every line.
    if (!m_writeFailed)
        qCWarning(kx4700fpTraceLog, "the trace file no longer takes lines: %s", std::strerror(errno));
    m_writeFailed = true;
}
