// viClose of a session that holds 1 000, 10 000 and 100 000 open event contexts, and
// meanwhile the latency of another resource manager's viOpen+viClose against the same
// pair on an idle library. A close costs what the session owns: ten times the contexts
// should cost at most fifteen times the time, and the other session should not wait for it.
// Then an IO_COMPLETION handler that blocks while 100 000 viMoveAsync calls complete: the
// growth of the resident set (the pending calls are bounded by the queue length) and how
// soon the session closes once the handler is released. Last, the latency of viIn16 on one
// VXI device while four other sessions move 1 MiB blocks out of another device's memory, against
// the same read on an idle library: a session's register I/O waits only for its own device. And
// the latency of viEnableEvent+viDisableEvent on one session while four sessions on an instrument
// each wait for an event that is not among the 10 000 others in their queues (a wait that looks
// through the whole queue each time): a session's event calls wait for no other session's.

#include "kxbench_figure.h"
#include "kxsim.h"
#include "visa.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const char *const instrumentName = "TCPIP0::10.0.0.5::inst0::INSTR";
const char *const lab = R"({"resources": [
  {"descriptor": "VXI0::16::INSTR", "slot": 3, "logicalAddress": 16, "module": {"modelCode": 4750}},
  {"descriptor": "VXI0::24::INSTR", "slot": 5, "logicalAddress": 24,
   "device": {"memory": {"space": "A24", "size": "0x100000"}}},
  {"descriptor": "TCPIP0::10.0.0.5::inst0::INSTR", "device": {"idn": "Maker,5120,77,1.0"}}]})";

// A session on the instrument holding count event contexts, each left open by its wait.
ViSession sessionWithContexts(ViSession rm, int count)
{
    ViSession session = VI_NULL;
    viOpen(rm, instrumentName, VI_NO_LOCK, 0, &session);
    viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
    for (int i = 0; i < count; ++i) {
        kxsim::requestService(instrumentName);
        ViEventType type = 0;
        ViEvent context = VI_NULL;
        viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, &context);
    }
    return session;
}

// Mean microseconds of one viOpen+viClose on the VXI device while keepGoing holds (at least once).
double openCloseLatencyUs(ViSession rm, const std::atomic<bool> &keepGoing)
{
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    do {
        ViSession session = VI_NULL;
        viOpen(rm, "VXI0::16::INSTR", VI_NO_LOCK, 0, &session);
        viClose(session);
        ++rounds;
    } while (keepGoing.load());
    return double(clock.nsecsElapsed()) / 1e3 / rounds;
}

double idleLatencyUs(ViSession rm)
{
    std::atomic<bool> keepGoing{true};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        keepGoing = false;
    });
    const double latency = openCloseLatencyUs(rm, keepGoing);
    stopper.join();
    return latency;
}

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096 / (1024 * 1024);
}

struct blockedHandler {
    std::mutex mutex;
    std::condition_variable changed;
    bool called = false;
    bool released = false;

    static ViStatus _VI_FUNCH call(ViSession, ViEventType, ViEvent, ViAddr user)
    {
        auto *self = static_cast<blockedHandler *>(user);
        std::unique_lock<std::mutex> lock(self->mutex);
        self->called = true;
        self->changed.notify_all();
        self->changed.wait(lock, [self] { return self->released; });
        return VI_SUCCESS;
    }
};

void measureBlockedHandler(ViSession rm)
{
    ViSession vxi = VI_NULL;
    viOpen(rm, "VXI0::16::INSTR", VI_NO_LOCK, 0, &vxi);
    blockedHandler handler;
    viInstallHandler(vxi, VI_EVENT_IO_COMPLETION, blockedHandler::call, &handler);
    viEnableEvent(vxi, VI_EVENT_IO_COMPLETION, VI_HNDLR, VI_NULL);
    const double before = residentMiB();
    for (int i = 0; i < 100000; ++i) {
        ViJobId job = VI_NULL;
        viMoveAsync(vxi, VI_A16_SPACE, 0x20, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1, &job);
    }
    const double after = residentMiB();
    {
        std::lock_guard<std::mutex> lock(handler.mutex);
        handler.released = true;
        handler.changed.notify_all();
    }
    QElapsedTimer clock;
    clock.start();
    viClose(vxi);
    const double closeMs = double(clock.nsecsElapsed()) / 1e6;
    kxsim::waitForEventHandlers();
    std::printf("blocking handler, 100000 viMoveAsync: resident set %.1f -> %.1f MiB; viClose %.2f ms after release\n",
                before, after, closeMs);
    kxbench_figure("resident set growth, blocking handler, 100000 viMoveAsync", "MiB", after - before, "none", 0,
                   "value <= 8");
    kxbench_figure("viClose after the blocking handler is released", "ms", closeMs, "none", 0, "value <= 1000");
}

struct callLatency {
    double meanUs;
    double worstUs;
};

// The call on a session of the motherboard, again and again for 300 ms.
template <typename Call> callLatency latencyOnBoard(ViSession rm, Call &&call)
{
    ViSession board = VI_NULL;
    viOpen(rm, "VXI0::16::INSTR", VI_NO_LOCK, 0, &board);
    QElapsedTimer clock, one;
    clock.start();
    int rounds = 0;
    qint64 worstNs = 0;
    while (clock.elapsed() < 300) {
        one.start();
        call(board);
        worstNs = std::max(worstNs, one.nsecsElapsed());
        ++rounds;
    }
    viClose(board);
    return {double(clock.nsecsElapsed()) / 1e3 / rounds, double(worstNs) / 1e3};
}

// viIn16 of the ID register on the motherboard.
callLatency registerReadLatency(ViSession rm)
{
    return latencyOnBoard(rm, [](ViSession board) {
        ViUInt16 id = 0;
        viIn16(board, VI_A16_SPACE, 0x00, &id);
    });
}

callLatency eventSwitchLatency(ViSession rm)
{
    return latencyOnBoard(rm, [](ViSession board) {
        viEnableEvent(board, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL);
        viDisableEvent(board, VI_EVENT_IO_COMPLETION, VI_QUEUE);
    });
}

// The latency while four threads, each on a session of its own, do a round of work again and
// again (each at least once first); makeRound turns a session into its round, rounds counts them all.
template <typename MakeRound, typename Latency>
callLatency latencyBesideFourSessions(ViSession rm, const char *resource, MakeRound &&makeRound, Latency &&latency,
                                      int *rounds)
{
    std::atomic<bool> working{true};
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&working, &done, &makeRound, rm, resource] {
            ViSession session = VI_NULL;
            viOpen(rm, resource, VI_NO_LOCK, 0, &session);
            auto round = makeRound(session);
            do {
                round();
                ++done;
            } while (working.load());
            viClose(session);
        });
    while (done.load() < 4)
        std::this_thread::yield();
    const callLatency busy = latency(rm);
    working = false;
    for (std::thread &worker : workers)
        worker.join();
    *rounds = done.load();
    return busy;
}

void measureRegisterReadsBesideBlockMoves(ViSession rm)
{
    const callLatency idle = registerReadLatency(rm);
    int moves = 0;
    const callLatency busy = latencyBesideFourSessions(
        rm, "VXI0::24::INSTR",
        [](ViSession memory) {
            return [memory, block = std::vector<ViUInt32>(0x100000 / 4)]() mutable {
                viMoveIn32(memory, VI_A24_SPACE, 0, block.size(), block.data());
            };
        },
        registerReadLatency, &moves);
    std::printf("viIn16 on VXI0::16: idle %.2f us (worst %.1f us); while four sessions move 1 MiB blocks on "
                "VXI0::24 %.2f us (worst %.1f us), %d moves\n",
                idle.meanUs, idle.worstUs, busy.meanUs, busy.worstUs, moves);
    kxbench_figure("viIn16 on one device while 4 sessions move 1 MiB blocks on another", "us", busy.meanUs,
                   "idle library", idle.meanUs, "ratio <= 2");
}

void measureEventCallsBesideLongQueues(ViSession rm)
{
    constexpr ViUInt32 queuedEvents = 10000;
    const callLatency idle = eventSwitchLatency(rm);
    int waits = 0;
    const callLatency busy = latencyBesideFourSessions(
        rm, instrumentName,
        [](ViSession instrument) {
            viSetAttribute(instrument, VI_ATTR_MAX_QUEUE_LENGTH, queuedEvents);
            viEnableEvent(instrument, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
            viEnableEvent(instrument, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL);
            // Each request reaches all four sessions: together they fill every queue.
            for (ViUInt32 i = 0; i < queuedEvents; ++i)
                kxsim::requestService(instrumentName);
            return [instrument] {
                ViEventType type = 0;
                viWaitOnEvent(instrument, VI_EVENT_IO_COMPLETION, 0, &type, nullptr);
            };
        },
        eventSwitchLatency, &waits);
    std::printf("viEnableEvent+viDisableEvent on VXI0::16: idle %.2f us (worst %.1f us); while four sessions wait "
                "past 10000 queued service requests %.2f us (worst %.1f us), %d waits\n",
                idle.meanUs, idle.worstUs, busy.meanUs, busy.worstUs, waits);
    kxbench_figure("viEnableEvent+viDisableEvent while 4 sessions wait past 10000 queued events", "us", busy.meanUs,
                   "idle library", idle.meanUs, "ratio <= 2");
}

struct closeFigures {
    double closeMs;
    double otherUs;
};

closeFigures measureClose(ViSession rm, ViSession other, int contexts)
{
    const ViSession session = sessionWithContexts(rm, contexts);
    std::atomic<bool> closing{true};
    std::atomic<bool> started{false};
    double otherUs = 0;
    std::thread neighbour([&] {
        started = true;
        otherUs = openCloseLatencyUs(other, closing);
    });
    while (!started.load())
        std::this_thread::yield();
    QElapsedTimer clock;
    clock.start();
    viClose(session);
    const double closeMs = double(clock.nsecsElapsed()) / 1e6;
    closing = false;
    neighbour.join();
    return {closeMs, otherUs};
}

} // namespace

int main()
{
    kxsim::loadDescriptionText(lab, "lab.json");
    ViSession rm = VI_NULL, other = VI_NULL;
    viOpenDefaultRM(&rm);
    viOpenDefaultRM(&other);

    const double idleUs = idleLatencyUs(other);
    std::printf("idle library: viOpen+viClose %.2f us\n", idleUs);
    double previousMs = 0;
    int previousCount = 0;
    for (int contexts : {1000, 10000, 100000}) {
        const closeFigures figures = measureClose(rm, other, contexts);
        std::printf("%6d event contexts: viClose %.2f ms; another session's viOpen+viClose meanwhile %.2f us\n",
                    contexts, figures.closeMs, figures.otherUs);
        const std::string count = std::to_string(contexts);
        kxbench_figure(("viClose, " + count + " event contexts").c_str(), "ms", figures.closeMs,
                       previousCount ? ("viClose, " + std::to_string(previousCount) + " event contexts").c_str()
                                     : "none",
                       previousMs, previousCount ? "ratio <= 15" : "");
        kxbench_figure(("other session's viOpen+viClose during that close (" + count + ")").c_str(), "us",
                       figures.otherUs, "idle library", idleUs, "ratio <= 2");
        previousMs = figures.closeMs;
        previousCount = contexts;
    }
    measureBlockedHandler(rm);
    measureRegisterReadsBesideBlockMoves(rm);
    measureEventCallsBesideLongQueues(rm);
    viClose(other);
    viClose(rm);
    return 0;
}
