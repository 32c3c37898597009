// What a register write costs on the panel's device-call path: called directly,
// through the path with the trace off (and through the path as it was before
// the trace could be switched on at run time), and with the trace on, writing
// to a file.
#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_trace.h"
#include "kx4750.h"
#include "kxbench_figure.h"
#include "kxbench_module.h"
#include "kxsim.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

const char *const resource = "VXI0::16::INSTR";
const int chunk = 10000;
const int chunks = 20;
const int rounds = 5;
const int pauseMs = 40;

// The device-call helper as it was before: the trace was a switch read from the
// environment once, behind a function-local static.
bool previousTraceEnabled()
{
    static const bool enabled = std::getenv("KX4700FP_TRACE") != nullptr;
    return enabled;
}

template <typename Operation, typename... Arguments>
ViStatus previousDeviceCall(const char *name, Operation operation, Arguments... arguments)
{
    const ViStatus status = operation(arguments...);
    if (previousTraceEnabled())
        std::fprintf(stderr, "%s -> 0x%08X\n", name, static_cast<unsigned>(status));
    reportDriverStatus(status);
    return status;
}

// Nanoseconds per write, the best of several rounds; the simulator's journal,
// which keeps every call, is emptied between chunks outside the timing.
template <typename Write> double nanosecondsPerWrite(Write write)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        qint64 elapsed = 0;
        QElapsedTimer timer;
        for (int c = 0; c < chunks; ++c) {
            kxsim::clearJournal();
            // Time for the trace's writer to empty its queue, so that no line is
            // dropped (and none is cheaper for it) in the traced rounds.
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            timer.start();
            for (int i = 0; i < chunk; ++i)
                write(ViUInt16(i));
            elapsed += timer.nsecsElapsed();
        }
        best = std::min(best, double(elapsed) / double(chunk * chunks));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ViSession session = VI_NULL;
    mbHandle_t *handle = nullptr;
    if (!kxbench_openModule(kxbench_functionCardDescription, "bench_trace", resource, &session, &handle))
        return 1;
    mbCommon_t *common = handle->common;
    const mbWriteRegister16_t writeRegister16 = handle->fc->writeRegister16;
    const char *signature = "writeRegister16(common, slot, address:x, value:x)";

    const double direct = nanosecondsPerWrite([&](ViUInt16 value) { writeRegister16(common, 1, 0x10, value); });
    const double before = nanosecondsPerWrite([&](ViUInt16 value) {
        previousDeviceCall("writeRegister16", writeRegister16, common, ViUInt16(1), ViUInt32(0x10), value);
    });
    const double off = nanosecondsPerWrite([&](ViUInt16 value) {
        kx4700fp_deviceCall(signature, writeRegister16, common, ViUInt16(1), ViUInt32(0x10), value);
    });

    const QString tracePath = QDir::temp().filePath(QStringLiteral("bench_trace.trace"));
    if (!kx4700fp_trace::start(tracePath, nullptr)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(tracePath));
        return 1;
    }
    const double on = nanosecondsPerWrite([&](ViUInt16 value) {
        kx4700fp_deviceCall(signature, writeRegister16, common, ViUInt16(1), ViUInt32(0x10), value);
    });
    kx4700fp_trace::stop();
    QFile::remove(tracePath);

    std::printf("register write (writeRegister16), ns per call, best of %d rounds of %d calls\n", rounds,
                chunk * chunks);
    std::printf("%-44s %10.1f\n", "driver called directly", direct);
    std::printf("%-44s %10.1f\n", "device-call path before, trace off", before);
    std::printf("%-44s %10.1f\n", "device-call path now, trace off", off);
    std::printf("%-44s %10.1f\n", "device-call path now, trace on (to a file)", on);
    std::printf("%-44s %10.1f\n", "  of which the caller's share over direct", on - direct);
    // Tracing off must cost what a direct call costs, and what the path cost
    // before the trace existed, within the noise of such short calls.
    kxbench_figure("register write, trace off", "ns", off, "driver called directly", direct, "ratio <= 1.1");
    kxbench_figure("register write, trace off, against the path before", "ns", off,
                   "device-call path before the trace", before, "ratio <= 1.1");
    kxbench_figure("register write, trace on to a file", "ns", on, "driver called directly", direct);

    kx4750_close(session);
    return 0;
}
