// How long the simulator's VISA waits take against the time-out asked for: a read with
// nothing to read, a lock another session holds, an event wait with an empty queue (each
// with a 50 ms time-out), and how soon an infinite read wakes once an answer comes.
// The tests only check "at least"; the figures here say how close to the time-out.

#include "kxbench_figure.h"
#include "kxsim.h"
#include "visa.h"

#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr ViUInt32 timeoutMs = 50;
constexpr int rounds = 10;

const char *const lab = R"({"resources": [
  {"descriptor": "VXI0::16::INSTR", "slot": 3, "logicalAddress": 16, "module": {"modelCode": 4750}},
  {"descriptor": "TCPIP0::10.0.0.5::inst0::INSTR", "device": {"idn": "Maker,5120,77,1.0"}}]})";

template <typename Wait> double medianMs(Wait &&wait)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        wait();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return kxbench_median(times);
}

} // namespace

int main()
{
    kxsim::loadDescriptionText(lab, "lab.json");
    ViSession rm = VI_NULL, instrument = VI_NULL, owner = VI_NULL, other = VI_NULL;
    viOpenDefaultRM(&rm);
    viOpen(rm, "TCPIP0::10.0.0.5::inst0::INSTR", VI_NO_LOCK, 0, &instrument);
    viOpen(rm, "VXI0::16::INSTR", VI_NO_LOCK, 0, &owner);
    viOpen(rm, "VXI0::16::INSTR", VI_NO_LOCK, 0, &other);
    viSetAttribute(instrument, VI_ATTR_TMO_VALUE, timeoutMs);

    ViByte answer[64];
    ViUInt32 count = 0;
    const double read = medianMs([&] { viRead(instrument, answer, sizeof answer, &count); });
    viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr);
    const double lock = medianMs([&] { viLock(other, VI_EXCLUSIVE_LOCK, timeoutMs, nullptr, nullptr); });
    viUnlock(owner);
    viEnableEvent(instrument, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
    ViEventType type = 0;
    const double event =
        medianMs([&] { viWaitOnEvent(instrument, VI_EVENT_SERVICE_REQ, timeoutMs, &type, nullptr); });

    // An infinite read ended by a write from another thread 20 ms later: the wake-up latency.
    viSetAttribute(instrument, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE);
    const double wake = medianMs([&] {
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ViUInt32 written = 0;
            viWrite(instrument, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &written);
        });
        viRead(instrument, answer, sizeof answer, &count);
        writer.join();
    }) - 20;

    std::printf("read time-out %.2f ms, lock time-out %.2f ms, event time-out %.2f ms (asked %u ms); "
                "infinite read woken %.3f ms after the answer\n",
                read, lock, event, timeoutMs, wake);
    kxbench_figure("VISA read time-out", "ms", read, "time-out asked", timeoutMs, "ratio <= 1.2");
    kxbench_figure("VISA lock time-out", "ms", lock, "time-out asked", timeoutMs, "ratio <= 1.2");
    kxbench_figure("VISA event wait time-out", "ms", event, "time-out asked", timeoutMs, "ratio <= 1.2");
    kxbench_figure("VISA infinite read wake-up", "ms", wake, "time-out asked", timeoutMs, "value <= 2");
    viClose(rm);
    return 0;
}
