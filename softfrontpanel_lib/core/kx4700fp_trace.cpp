#include "core/kx4700fp_trace.h"

#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_traceWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>

#include <mutex>
#include <thread>

#include <poll.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/syscall.h>
#endif

std::atomic<bool> kx4700fp_trace::s_enabled{false};

namespace {

// Starting and stopping are serialised; posting goes straight to the writer,
// which takes its own lock and ignores entries unless a trace is open.
std::mutex startStopMutex;
QByteArray tracePath;
QByteArray programName;
// Read by every tracing thread, written by start().
std::atomic<std::thread::id> mainThread;

std::mutex panelMutex;
QObject *panel = nullptr;
QString failureNotShown;

kx4700fp_traceWriter &writer()
{
    static kx4700fp_traceWriter instance;
    return instance;
}

// Standard error may be the very pipe whose reader stopped: a message that
// cannot go out at once is lost rather than holding up the end.
void tellStandardError(const QByteArray &text)
{
    const QByteArray line = text + '\n';
    pollfd file{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&file, 1, 0) > 0) {
        // Nowhere is left to report a failure of this write.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.constData(), std::size_t(line.size()));
    }
}

void showInPanel(const QString &text)
{
    std::lock_guard<std::mutex> lock(panelMutex);
    if (!panel) {
        failureNotShown = text;
        return;
    }
    QMetaObject::invokeMethod(
        panel, [text] { showWarningMessage(text); }, Qt::QueuedConnection);
}

// The file's name is shown as it was given, byte for byte, on standard error.
kx4700fp_traceWriter::failureHandler reportFailure(const QByteArray &program, const QByteArray &fileName)
{
    return [program, fileName](const QString &reason) {
        tellStandardError(program + ": the trace \"" + fileName + "\" cannot be written: " + reason.toLocal8Bit());
        showInPanel(QCoreApplication::translate("kx4700fp_trace", "The device-call trace \"%1\" cannot be written: %2\n"
                                                                  "Further calls are not traced.")
                        .arg(QFile::decodeName(fileName), reason));
    };
}

} // namespace

bool kx4700fp_trace::start(const QString &path, QString *error)
{
    return start(QFile::encodeName(path), error);
}

bool kx4700fp_trace::start(const QByteArray &fileName, QString *error)
{
    std::lock_guard<std::mutex> lock(startStopMutex);
    s_enabled.store(false, std::memory_order_relaxed);
    writer().close();
    {
        std::lock_guard<std::mutex> panelLock(panelMutex);
        failureNotShown.clear();
    }
    tracePath = fileName;
    programName = QCoreApplication::applicationName().toLocal8Bit();
    mainThread.store(std::this_thread::get_id(), std::memory_order_release);
    if (!writer().open(fileName, error, reportFailure(programName, fileName)))
        return false;
    s_enabled.store(true, std::memory_order_relaxed);
    return true;
}

bool kx4700fp_trace::stop()
{
    std::lock_guard<std::mutex> lock(startStopMutex);
    s_enabled.store(false, std::memory_order_relaxed);
    const kx4700fp_traceWriter::summary summary = writer().close();
    if (summary.linesNotWritten > 0) {
        const QByteArray why = summary.timedOut && !summary.failed ? ": its reader stopped reading" : "";
        tellStandardError(programName + ": " + QByteArray::number(qulonglong(summary.linesNotWritten)) +
                          " trace lines were not written to \"" + tracePath + "\"" + why);
    }
    return !summary.failed && summary.linesNotWritten == 0;
}

void kx4700fp_trace::post(kx4700fp_traceEntry entry)
{
    writer().post(std::move(entry));
}

void kx4700fp_trace::reportFailuresTo(QObject *receiver)
{
    QString earlier;
    {
        std::lock_guard<std::mutex> lock(panelMutex);
        panel = receiver;
        if (panel)
            earlier.swap(failureNotShown);
    }
    if (!earlier.isEmpty())
        showInPanel(earlier);
}

QByteArray kx4700fp_trace::threadName()
{
    if (std::this_thread::get_id() == mainThread.load(std::memory_order_acquire))
        return QByteArrayLiteral("main");
#ifdef Q_OS_LINUX
    // The number a debugger and /proc show for the thread.
    return QByteArray::number(qlonglong(::syscall(SYS_gettid)));
#else
    return QByteArray::number(qulonglong(std::hash<std::thread::id>()(std::this_thread::get_id())), 16);
#endif
}
