// Asynchronous work on the simulated installation that must not wait for other work: a
// session's jobs against another session's, a formatted print against a formatted scan on
// the same session, and event handlers that do not return against the events still coming.
#include "kxsim.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

const char *const lab = R"({"resources": [
  {"descriptor": "VXI0::16::INSTR", "slot": 3, "logicalAddress": 16, "module": {"modelCode": 4750}},
  {"descriptor": "TCPIP0::10.0.0.5::inst0::INSTR", "device": {"idn": "Maker,5120,77,1.0"}},
  {"descriptor": "TCPIP0::10.0.0.6::inst0::INSTR", "device": {"idn": "Maker,5121,78,1.0"}}]})";

// Generous: only a call that is held up by the other one ever comes near it.
constexpr auto stuck = std::chrono::seconds(20);

class resourceManager
{
public:
    resourceManager() { viOpenDefaultRM(&session); }
    ~resourceManager() { viClose(session); }
    ViSession open(const char *name)
    {
        ViSession opened = VI_NULL;
        return viOpen(session, name, VI_NO_LOCK, 0, &opened) == VI_SUCCESS ? opened : VI_NULL;
    }
    ViSession session = VI_NULL;
};

// The status of the next completion event of the session, or the wait's own failure.
ViStatus nextCompletionStatus(ViSession session, ViUInt32 timeoutMs, ViJobId *job = nullptr)
{
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    const ViStatus waited = viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, timeoutMs, &type, &event);
    if (waited < VI_SUCCESS)
        return waited;
    ViStatus status = VI_ERROR_SYSTEM_ERROR;
    viGetAttribute(event, VI_ATTR_STATUS, &status);
    if (job)
        viGetAttribute(event, VI_ATTR_JOB_ID, job);
    viClose(event);
    return status;
}

// A handler that blocks every call until released, counting the calls.
struct blockingHandler {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int calls = 0;

    static ViStatus _VI_FUNCH call(ViSession, ViEventType, ViEvent, ViAddr user)
    {
        auto *self = static_cast<blockingHandler *>(user);
        std::unique_lock<std::mutex> lock(self->mutex);
        ++self->calls;
        self->changed.notify_all();
        self->changed.wait(lock, [self] { return self->released; });
        return VI_SUCCESS;
    }
    void waitForFirstCall()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return calls > 0; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// Runs its action when the test function leaves, failed or not: a future of std::async
// waits for its call when it goes, so a call held up must be let go first.
class onLeaving
{
public:
    explicit onLeaving(std::function<void()> action) : m_action(std::move(action)) {}
    ~onLeaving() { m_action(); }

private:
    std::function<void()> m_action;
};

ViStatus moveAsync(ViSession session)
{
    ViJobId job = VI_NULL;
    return viMoveAsync(session, VI_A16_SPACE, 0x20, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1, &job);
}

} // namespace

class tst_simasync : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(kxsim::loadDescriptionText(lab, "lab.json")); }

    void anInfiniteReadOnOneSessionLeavesAnotherSessionsWrite();
    void aPrintCompletesWhileAScanWaitsOnTheSameSession();
    void handlerCallsBeyondTheQueueLengthAreLostAndReported();
    void aSessionClosesWhileItsHandlerIsBlocked();
};

void tst_simasync::anInfiniteReadOnOneSessionLeavesAnotherSessionsWrite()
{
    resourceManager rm;
    const ViSession reader = rm.open("TCPIP0::10.0.0.5::inst0::INSTR");
    const ViSession writer = rm.open("TCPIP0::10.0.0.6::inst0::INSTR");
    QCOMPARE(viSetAttribute(reader, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    QCOMPARE(viEnableEvent(reader, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QCOMPARE(viEnableEvent(writer, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    ViByte nothing[16];
    ViJobId readJob = VI_NULL;
    QCOMPARE(viReadAsync(reader, nothing, sizeof nothing, &readJob), VI_SUCCESS);

    // The write waits for no read: its completion comes within its own time-out.
    ViJobId writeJob = VI_NULL;
    QCOMPARE(viWriteAsync(writer, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &writeJob), VI_SUCCESS);
    ViJobId completed = VI_NULL;
    QCOMPARE(nextCompletionStatus(writer, 2000, &completed), VI_SUCCESS);
    QCOMPARE(completed, writeJob);
    ViByte answer[64] = {};
    ViUInt32 count = 0;
    QCOMPARE(viRead(writer, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,5121,78,1.0\n"));

    // The read is still waiting, and ends when it is terminated.
    QCOMPARE(nextCompletionStatus(reader, 0), VI_ERROR_TMO);
    QCOMPARE(viTerminate(reader, VI_NULL, readJob), VI_SUCCESS);
    QCOMPARE(nextCompletionStatus(reader, 5000, &completed), VI_ERROR_ABORT);
    QCOMPARE(completed, readJob);
}

void tst_simasync::aPrintCompletesWhileAScanWaitsOnTheSameSession()
{
    resourceManager rm;
    const ViSession session = rm.open("TCPIP0::10.0.0.5::inst0::INSTR");
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    auto scan = std::async(std::launch::async, [&] {
        ViChar answer[64] = {};
        const ViStatus status = viScanf(session, "%63[^\n]", answer);
        return std::make_pair(status, QByteArray(answer));
    });
    const onLeaving clearOnLeaving([session] { viClear(session); });
    // The scan's read waits for an answer before the print that asks for it goes out.
    QVERIFY(kxsim::waitForWaitingReads("TCPIP0::10.0.0.5::inst0::INSTR"));
    // The print (which the scan's answer needs) is not held by the scan's wait.
    auto print = std::async(std::launch::async, [&] { return viPrintf(session, "*IDN?\n"); });
    QVERIFY(print.wait_for(stuck) == std::future_status::ready);
    QCOMPARE(print.get(), VI_SUCCESS);
    QVERIFY(scan.wait_for(stuck) == std::future_status::ready);
    const auto scanned = scan.get();
    QCOMPARE(scanned.first, VI_SUCCESS);
    QCOMPARE(scanned.second, QByteArray("Maker,5120,77,1.0"));
}

void tst_simasync::handlerCallsBeyondTheQueueLengthAreLostAndReported()
{
    resourceManager rm;
    const ViSession vxi = rm.open("VXI0::16::INSTR");
    const ViUInt32 queueLength = 10;
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_MAX_QUEUE_LENGTH, queueLength), VI_SUCCESS);
    blockingHandler handler;
    QCOMPARE(viInstallHandler(vxi, VI_EVENT_IO_COMPLETION, blockingHandler::call, &handler), VI_SUCCESS);
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_IO_COMPLETION, VI_HNDLR, VI_NULL), VI_SUCCESS);

    QCOMPARE(moveAsync(vxi), VI_SUCCESS_SYNC);
    handler.waitForFirstCall();
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(moveAsync(vxi), VI_SUCCESS_SYNC);
    handler.release();
    kxsim::waitForEventHandlers();
    // The call in the handler and those waiting behind it make the queue length; the rest were lost.
    QCOMPARE(handler.calls, int(queueLength));
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_IO_COMPLETION, VI_HNDLR, VI_NULL), VI_WARN_QUEUE_OVERFLOW);
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_IO_COMPLETION, VI_HNDLR, VI_NULL), VI_SUCCESS_EVENT_EN);

    // With the backlog gone, occurrences reach the handler again.
    QCOMPARE(moveAsync(vxi), VI_SUCCESS_SYNC);
    kxsim::waitForEventHandlers();
    QCOMPARE(handler.calls, int(queueLength) + 1);
}

void tst_simasync::aSessionClosesWhileItsHandlerIsBlocked()
{
    resourceManager rm;
    const ViSession vxi = rm.open("VXI0::16::INSTR");
    blockingHandler handler;
    QCOMPARE(viInstallHandler(vxi, VI_EVENT_IO_COMPLETION, blockingHandler::call, &handler), VI_SUCCESS);
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_IO_COMPLETION, VI_HNDLR, VI_NULL), VI_SUCCESS);
    QCOMPARE(moveAsync(vxi), VI_SUCCESS_SYNC);
    handler.waitForFirstCall();
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(moveAsync(vxi), VI_SUCCESS_SYNC);
    auto closed = std::async(std::launch::async, [&] { return viClose(vxi); });
    const onLeaving releaseOnLeaving([&handler] { handler.release(); });
    QVERIFY(closed.wait_for(stuck) == std::future_status::ready);
    QCOMPARE(closed.get(), VI_SUCCESS);
    handler.release();
    kxsim::waitForEventHandlers();
    ViUInt32 queueLength = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MAX_QUEUE_LENGTH, &queueLength), VI_ERROR_INV_OBJECT);
}

QTEST_GUILESS_MAIN(tst_simasync)
#include "tst_simasync.moc"
