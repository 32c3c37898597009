// Many sessions at once on the simulated installation: sixteen threads that open and close,
// do message and formatted I/O, start asynchronous reads and terminate them, wait on events,
// install handlers that uninstall themselves or close their own session, take exclusive and
// shared locks with time-outs (and have a wait for one ended by a close), have an event wait ended
// by its session's close, set attributes while
// events are raised on the session, and do register I/O, block moves and mapped windows on
// sessions of the same VXI device and of two devices, for KXTEST_STORM_SECONDS (3 s unless set;
// the ThreadSanitizer stage sets 20). Every call must answer one of the statuses its case
// allows, what a thread wrote to a place of its own must read back, and nothing may be left open.
#include "kxsim.h"

#include <QtTest>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const char *const lab = R"({"resources": [
  {"descriptor": "VXI0::16::INSTR", "slot": 3, "logicalAddress": 16, "module": {"modelCode": 4750}},
  {"descriptor": "VXI0::24::INSTR", "slot": 5, "logicalAddress": 24,
   "device": {"memory": {"space": "A24", "size": "0x1000"}}},
  {"descriptor": "TCPIP0::10.0.0.5::inst0::INSTR", "device": {"idn": "Maker,5120,77,1.0"}},
  {"descriptor": "TCPIP0::10.0.0.6::inst0::INSTR", "device": {"idn": "Maker,5121,78,1.0"}}]})";

const char *const vxiDevice = "VXI0::16::INSTR";
const char *const memoryDevice = "VXI0::24::INSTR"; // with A24 memory, 64 bytes of it for each thread
const char *const talker = "TCPIP0::10.0.0.5::inst0::INSTR";
const char *const signaller = "TCPIP0::10.0.0.6::inst0::INSTR";
constexpr int threadCount = 16;

// The first unexpected answer of any thread, and how many there were.
class failures
{
public:
    void expect(bool ok, const std::string &what)
    {
        if (ok)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count++ == 0)
            m_first = what;
    }
    void expectOneOf(ViStatus status, std::initializer_list<ViStatus> allowed, const std::string &call)
    {
        bool ok = false;
        for (ViStatus one : allowed)
            ok = ok || status == one;
        expect(ok, call + " answered " + std::to_string(status));
    }
    int count() const { return m_count; }
    std::string first() const { return m_first; }

private:
    std::mutex m_mutex;
    std::atomic<int> m_count{0};
    std::string m_first;
};

int stormSeconds()
{
    const char *set = std::getenv("KXTEST_STORM_SECONDS");
    const int seconds = set ? std::atoi(set) : 0;
    return seconds > 0 ? seconds : 3;
}

// One thread's share of the storm, on a resource manager of its own.
class stormer
{
public:
    stormer(failures &failed, int index) : m_failed(failed), m_index(index) {}

    void run(std::chrono::steady_clock::time_point until)
    {
        m_failed.expectOneOf(viOpenDefaultRM(&m_rm), {VI_SUCCESS}, "viOpenDefaultRM");
        for (int round = m_index; std::chrono::steady_clock::now() < until; ++round)
            oneCase(round % 12);
        m_failed.expectOneOf(viClose(m_rm), {VI_SUCCESS}, "viClose(rm)");
    }

private:
    ViSession open(const char *name)
    {
        ViSession session = VI_NULL;
        m_failed.expectOneOf(viOpen(m_rm, name, VI_NO_LOCK, 0, &session), {VI_SUCCESS}, std::string("viOpen ") + name);
        return session;
    }

    void oneCase(int which)
    {
        switch (which) {
        case 0:
            return openAndClose();
        case 1:
            return messageIo();
        case 2:
            return formattedIo();
        case 3:
            return asyncReadTerminated();
        case 4:
            return eventWait();
        case 5:
            return handlerThatLeaves();
        case 6:
            return lockWithTimeout();
        case 7:
            return registerIo();
        case 8:
            return memoryMoves();
        case 9:
            return attributesWhileEventsArrive();
        case 10:
            return lockWaitEndedByClose();
        default:
            return eventWaitEndedByClose();
        }
    }

    // Either device, as the round goes: sessions of the same device and of different devices meet.
    const char *someVxiDevice() { return ++m_turn % 2 ? vxiDevice : memoryDevice; }

    void openAndClose()
    {
        const ViSession session = open(m_index % 2 ? vxiDevice : talker);
        m_failed.expectOneOf(viClose(session), {VI_SUCCESS}, "viClose");
    }

    void messageIo()
    {
        const ViSession session = open(talker);
        ViUInt32 count = 0;
        m_failed.expectOneOf(viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), {VI_SUCCESS},
                             "viWrite");
        ViByte answer[64] = {};
        m_failed.expectOneOf(viRead(session, answer, sizeof answer, &count), {VI_SUCCESS}, "viRead");
        m_failed.expect(std::string(reinterpret_cast<char *>(answer), count) == "Maker,5120,77,1.0\n",
                        "viRead's answer");
        viClose(session);
    }

    void formattedIo()
    {
        const ViSession session = open(talker);
        ViChar answer[64] = {};
        m_failed.expectOneOf(viQueryf(session, "*IDN?\n", "%63[^\n]", answer), {VI_SUCCESS}, "viQueryf");
        m_failed.expect(std::string(answer) == "Maker,5120,77,1.0", "viQueryf's answer");
        viClose(session);
    }

    // Terminated, or closed under it: either way the session goes without waiting for the read.
    void asyncReadTerminated()
    {
        const ViSession session = open(talker);
        viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE);
        viEnableEvent(session, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL);
        ViByte buffer[16];
        ViJobId job = VI_NULL;
        m_failed.expectOneOf(viReadAsync(session, buffer, sizeof buffer, &job), {VI_SUCCESS}, "viReadAsync");
        if (m_index % 2) {
            m_failed.expectOneOf(viTerminate(session, VI_NULL, job), {VI_SUCCESS}, "viTerminate");
            ViEventType type = 0;
            m_failed.expectOneOf(viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, 10000, &type, nullptr),
                                 {VI_SUCCESS, VI_SUCCESS_QUEUE_NEMPTY}, "viWaitOnEvent(IO_COMPLETION)");
        }
        m_failed.expectOneOf(viClose(session), {VI_SUCCESS}, "viClose after viReadAsync");
    }

    // Other threads raise the same service request: a wait may find several, or none in time.
    // Half the threads leave the context open: it goes with its session.
    void eventWait()
    {
        const ViSession session = open(signaller);
        viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
        kxsim::requestService(signaller);
        ViEventType type = 0;
        ViEvent event = VI_NULL;
        const ViStatus waited = viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 1000, &type, &event);
        m_failed.expectOneOf(waited, {VI_SUCCESS, VI_SUCCESS_QUEUE_NEMPTY, VI_WARN_QUEUE_OVERFLOW},
                             "viWaitOnEvent(SERVICE_REQ)");
        const bool leftOpen = m_index % 2;
        ViEventType carried = 0;
        if (waited >= VI_SUCCESS) {
            m_failed.expectOneOf(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &carried), {VI_SUCCESS},
                                 "viGetAttribute(event)");
            if (!leftOpen)
                m_failed.expectOneOf(viClose(event), {VI_SUCCESS}, "viClose(event)");
        }
        viClose(session);
        if (waited >= VI_SUCCESS && leftOpen)
            m_failed.expectOneOf(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &carried), {VI_ERROR_INV_OBJECT},
                                 "an event context after its session's close");
    }

    struct handlerCall {
        std::promise<ViStatus> done;
        std::atomic<bool> answered{false};
        bool closesSession = false;
    };

    static ViStatus _VI_FUNCH leave(ViSession session, ViEventType type, ViEvent, ViAddr user)
    {
        auto *call = static_cast<handlerCall *>(user);
        const ViStatus status = call->closesSession ? viClose(session) : viUninstallHandler(session, type, leave, user);
        if (!call->answered.exchange(true))
            call->done.set_value(status);
        return VI_SUCCESS;
    }

    // The handler uninstalls itself or closes its session, from the handler thread.
    void handlerThatLeaves()
    {
        const ViSession session = open(signaller);
        handlerCall call;
        call.closesSession = m_index % 2;
        m_failed.expectOneOf(viInstallHandler(session, VI_EVENT_SERVICE_REQ, leave, &call), {VI_SUCCESS},
                             "viInstallHandler");
        viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL);
        kxsim::requestService(signaller);
        std::future<ViStatus> done = call.done.get_future();
        const bool called = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        m_failed.expect(called, "a handler was never called");
        if (called)
            m_failed.expectOneOf(done.get(), {VI_SUCCESS},
                                 call.closesSession ? "viClose in a handler" : "viUninstallHandler in a handler");
        m_failed.expectOneOf(viClose(session), {call.closesSession ? VI_ERROR_INV_OBJECT : VI_SUCCESS},
                             "viClose after the handler");
        // The handler's event object must be gone before call does.
        kxsim::waitForEventHandlers();
    }

    // The holder of a lock, exclusive or shared, may work on the resource meanwhile.
    void lockWithTimeout()
    {
        const ViSession session = open(someVxiDevice());
        const ViAccessMode type = m_turn % 4 < 2 ? VI_EXCLUSIVE_LOCK : VI_SHARED_LOCK;
        ViChar key[VI_FIND_BUFLEN] = {};
        const ViStatus locked = viLock(session, type, 5, nullptr, key);
        m_failed.expectOneOf(locked, {VI_SUCCESS, VI_ERROR_TMO}, "viLock");
        if (locked == VI_SUCCESS) {
            ViUInt16 id = 0;
            m_failed.expectOneOf(viIn16(session, VI_A16_SPACE, 0x00, &id), {VI_SUCCESS}, "viIn16 under a lock");
            m_failed.expectOneOf(viUnlock(session), {VI_SUCCESS}, "viUnlock");
        }
        viClose(session);
    }

    // A wait for a lock that no one will release ends when its session is closed.
    void lockWaitEndedByClose()
    {
        const ViSession holder = open(memoryDevice);
        const ViSession waiter = open(memoryDevice);
        if (viLock(holder, VI_EXCLUSIVE_LOCK, 5, nullptr, nullptr) == VI_SUCCESS) {
            std::future<ViStatus> waited = std::async(std::launch::async, [waiter] {
                return viLock(waiter, VI_EXCLUSIVE_LOCK, VI_TMO_INFINITE, nullptr, nullptr);
            });
            m_failed.expectOneOf(viClose(waiter), {VI_SUCCESS}, "viClose under a lock wait");
            const bool ended = waited.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            m_failed.expect(ended, "a lock wait outlived its session's close");
            if (ended)
                m_failed.expectOneOf(waited.get(), {VI_ERROR_INV_OBJECT}, "viLock ended by viClose");
        } else {
            viClose(waiter);
        }
        viClose(holder);
    }

    // A wait for an event that nothing raises ends when its session is closed: aborted, or refused
    // as a closed session's when the close came first.
    void eventWaitEndedByClose()
    {
        const ViSession waiter = open(signaller);
        viEnableEvent(waiter, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL);
        std::future<ViStatus> waited = std::async(std::launch::async, [waiter] {
            ViEventType type = 0;
            return viWaitOnEvent(waiter, VI_EVENT_IO_COMPLETION, VI_TMO_INFINITE, &type, nullptr);
        });
        m_failed.expectOneOf(viClose(waiter), {VI_SUCCESS}, "viClose under an event wait");
        const bool ended = waited.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        m_failed.expect(ended, "an event wait outlived its session's close");
        if (ended)
            m_failed.expectOneOf(waited.get(), {VI_ERROR_ABORT, VI_ERROR_INV_OBJECT}, "viWaitOnEvent ended by viClose");
    }

    // Another thread's lock may refuse any of these: then the device is left as it was.
    void registerIo()
    {
        const ViSession session = open(someVxiDevice());
        const std::initializer_list<ViStatus> allowed{VI_SUCCESS, VI_ERROR_RSRC_LOCKED};
        ViUInt16 manufacturer = 0, id = 0;
        viGetAttribute(session, VI_ATTR_MANF_ID, &manufacturer);
        const ViStatus read = viIn16(session, VI_A16_SPACE, 0x00, &id);
        m_failed.expectOneOf(read, allowed, "viIn16");
        if (read == VI_SUCCESS)
            m_failed.expect((id & 0x0FFF) == manufacturer, "the ID register against VI_ATTR_MANF_ID");
        m_failed.expectOneOf(viOut16(session, VI_A16_SPACE, 0x20, ViUInt16(m_index)), allowed, "viOut16");
        std::array<ViUInt16, 32> registers{};
        const ViStatus moved = viMoveIn16(session, VI_A16_SPACE, 0x00, registers.size(), registers.data());
        m_failed.expectOneOf(moved, allowed, "viMoveIn16");
        if (moved == VI_SUCCESS)
            m_failed.expect((registers[0] & 0x0FFF) == manufacturer, "viMoveIn16's ID register");
        ViAddr window = VI_NULL;
        const ViStatus mapped = viMapAddress(session, VI_A16_SPACE, 0x00, 0x40, VI_FALSE, VI_NULL, &window);
        m_failed.expectOneOf(mapped, allowed, "viMapAddress");
        if (mapped == VI_SUCCESS) {
            ViUInt16 peeked = 0;
            viPeek16(session, window, &peeked);
            viPoke16(session, static_cast<ViUInt8 *>(window) + 0x20, ViUInt16(m_index));
            // A window left mapped goes with its session.
            m_failed.expectOneOf(viUnmapAddress(session), allowed, "viUnmapAddress");
        }
        viClose(session);
    }

    // Each thread moves a pattern of its own into a place of its own and reads it back whole.
    void memoryMoves()
    {
        const ViSession session = open(memoryDevice);
        const ViBusAddress place = ViBusAddress(m_index) * 64;
        std::array<ViUInt32, 16> pattern{}, back{};
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = ViUInt32(m_index) << 24 | ViUInt32(m_turn) << 8 | ViUInt32(i);
        ++m_turn;
        const std::initializer_list<ViStatus> allowed{VI_SUCCESS, VI_ERROR_RSRC_LOCKED};
        const ViStatus out = viMoveOut32(session, VI_A24_SPACE, place, pattern.size(), pattern.data());
        m_failed.expectOneOf(out, allowed, "viMoveOut32");
        const ViStatus in = viMoveIn32(session, VI_A24_SPACE, place, back.size(), back.data());
        m_failed.expectOneOf(in, allowed, "viMoveIn32");
        if (out == VI_SUCCESS && in == VI_SUCCESS)
            m_failed.expect(back == pattern, "a block read back as it was moved out");
        viClose(session);
    }

    // A session's settings are its own however many threads raise events on it meanwhile.
    void attributesWhileEventsArrive()
    {
        const ViSession session = open(signaller);
        viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
        for (ViUInt32 length = 1; length <= 4; ++length) {
            kxsim::requestService(signaller);
            m_failed.expectOneOf(viSetAttribute(session, VI_ATTR_MAX_QUEUE_LENGTH, length), {VI_SUCCESS},
                                 "viSetAttribute(MAX_QUEUE_LENGTH)");
            m_failed.expectOneOf(viSetAttribute(session, VI_ATTR_TMO_VALUE, 100 * length), {VI_SUCCESS},
                                 "viSetAttribute(TMO_VALUE)");
            ViUInt32 timeout = 0;
            m_failed.expectOneOf(viGetAttribute(session, VI_ATTR_TMO_VALUE, &timeout), {VI_SUCCESS},
                                 "viGetAttribute(TMO_VALUE)");
            m_failed.expect(timeout == 100 * length, "a time-out read back as it was set");
        }
        m_failed.expectOneOf(viSetAttribute(m_rm, VI_ATTR_TMO_VALUE, 500 + ViUInt32(m_index)), {VI_SUCCESS},
                             "viSetAttribute(rm)");
        viClose(session);
    }

    failures &m_failed;
    const int m_index;
    unsigned m_turn = 0;
    ViSession m_rm = VI_NULL;
};

} // namespace

class tst_simstorm : public QObject
{
    Q_OBJECT

private slots:
    void sixteenThreadsOfMixedWorkLeaveNothingBehind();
};

void tst_simstorm::sixteenThreadsOfMixedWorkLeaveNothingBehind()
{
    QVERIFY(kxsim::loadDescriptionText(lab, "lab.json"));
    const int openBefore = kxsim::openSessionCount();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(stormSeconds());
    failures failed;
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([&failed, until, i] { stormer(failed, i).run(until); });
    for (std::thread &thread : threads)
        thread.join();
    kxsim::waitForEventHandlers();
    QVERIFY2(failed.count() == 0, qPrintable(QString::number(failed.count()) +
                                             " failures, the first: " + QString::fromStdString(failed.first())));
    QCOMPARE(kxsim::openSessionCount(), openBefore);
}

QTEST_GUILESS_MAIN(tst_simstorm)
#include "tst_simstorm.moc"
