#include "kx4700fp_trace.h"

#include "kx4700fp_traceWriter.h"

#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/syscall.h>
#include <unistd.h>
#endif

std::atomic<bool> kx4700fp_trace::s_enabled{false};

namespace {

// Starting and stopping are serialised; posting goes straight to the writer,
// which takes its own lock and ignores entries once it is closed.
std::mutex startStopMutex;
std::thread::id mainThread;

kx4700fp_traceWriter &writer()
{
    static kx4700fp_traceWriter instance;
    return instance;
}

} // namespace

bool kx4700fp_trace::start(const QString &path, QString *error)
{
    std::lock_guard<std::mutex> lock(startStopMutex);
    s_enabled.store(false, std::memory_order_relaxed);
    mainThread = std::this_thread::get_id();
    if (!writer().open(path, error))
        return false;
    s_enabled.store(true, std::memory_order_relaxed);
    return true;
}

void kx4700fp_trace::stop()
{
    std::lock_guard<std::mutex> lock(startStopMutex);
    s_enabled.store(false, std::memory_order_relaxed);
    writer().close();
}

void kx4700fp_trace::post(kx4700fp_traceEntry entry)
{
    writer().post(std::move(entry));
}

QByteArray kx4700fp_trace::threadName()
{
    if (std::this_thread::get_id() == mainThread)
        return QByteArrayLiteral("main");
#ifdef Q_OS_LINUX
    // The number a debugger and /proc show for the thread.
    return QByteArray::number(qlonglong(::syscall(SYS_gettid)));
#else
    return QByteArray::number(qulonglong(std::hash<std::thread::id>()(std::this_thread::get_id())), 16);
#endif
}
