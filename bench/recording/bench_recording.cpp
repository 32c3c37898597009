// What recording a session costs: a register write and FIFO block transfers on the
// device-call path with the recording off and on, and the C writer's time for a
// long session and for the largest blocks.
#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_sessionRecorder.h"
#include "kx4750.h"
#include "kxbench_figure.h"
#include "kxbench_module.h"
#include "kxsim.h"
#include "recording/kx4700fp_cProgramWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const resource = "VXI0::16::INSTR";
const int rounds = 5;

// Nanoseconds per call, the best of several rounds; the journal and the
// recording are emptied between rounds, outside the timing.
template <typename Call> double nanosecondsPerCall(int calls, bool recording, Call call)
{
    // Larger than a round can take, so the first round replaces it; with rounds at 0 this value
    // itself would be returned.
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        kxsim::clearJournal();
        if (recording)
            kx4700fp_sessionRecorder::start();
        QElapsedTimer timer;
        timer.start();
        // The loop's own overhead is part of the figure. It is the same with the recording off and
        // on, so the difference between the two is the cost of recording.
        for (int i = 0; i < calls; ++i)
            call(i);
        // The minimum is kept because interruptions by the system only add time. A round of 100000
        // calls that takes 25 ms gives 25000000 / 100000 = 250 ns per call.
        best = std::min(best, double(timer.nsecsElapsed()) / calls);
        // Called in the rounds without recording too; the actions it returns are dropped here, as
        // only the time matters.
        kx4700fp_sessionRecorder::stop();
    }
    return best;
}

// Returns the best time of several rounds over the same actions. bytes must not be null: each
// round stores the size of the program's source and data together there, so the last round's sum
// remains.
double millisecondsToWrite(const std::vector<kx4700fp_recordedAction> &actions, std::size_t *bytes)
{
    kx4700fp_programSource source;
    source.descriptor = resource;
    source.driver = "kx4750";
    source.programFile = "bench.c";
    source.dataFile = "bench.data";
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const kx4700fp_cProgram program = kx4700fp_cProgramWriter::program(actions, source);
        // Read while program is still alive, so the time covers building the source and data but
        // not freeing them.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
        *bytes = std::size_t(program.source.size() + program.data.size());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ViSession session = VI_NULL;
    mbHandle_t *handle = nullptr;
    // On failure the reason is already on standard error, and returning here keeps the null handle
    // from being dereferenced below.
    if (!kxbench_openModule(kxbench_functionCardDescription, "bench_recording", resource, &session, &handle))
        return 1;
    mbCommon_t *common = handle->common;
    const char *writeSignature = "writeRegister16(common, slot, address:x, value:x)";
    // Address and slot stay fixed while the value follows i. It is cut to 16 bits, so call 65536
    // writes 0 again.
    const auto write = [&](int i) {
        kx4700fp_deviceCall(writeSignature, handle->fc->writeRegister16, common, ViUInt16(1), ViUInt32(0x10),
                            ViUInt16(i));
    };
    const int writes = 100000;
    const double writeOff = nanosecondsPerCall(writes, false, write);
    const double writeOn = nanosecondsPerCall(writes, true, write);

    // 0x1000 is the 4096 elements named in the labels below; one buffer serves as source of the
    // write and target of the read, so no call allocates it anew.
    std::vector<ViUInt16> buffer(0x1000);
    // A write and a read of the same count: the read never runs dry, so no warning asks a question.
    const auto read = [&](int) {
        kx4700fp_deviceCall("writeFifo16(common, slot, port:x, count, elements)", handle->fc->writeFifo16, common,
                            ViUInt16(1), ViUInt32(0x1000), ViUInt32(buffer.size()), buffer.data());
        kx4700fp_deviceCall("readFifo16(common, slot, port:x, count, elements)", handle->fc->readFifo16, common,
                            ViUInt16(1), ViUInt32(0x1000), ViUInt32(buffer.size()), buffer.data());
    };
    // One call is a write plus a read, 8192 elements in all, so the figures are per pair and far
    // fewer calls are needed than for single registers.
    const int reads = 2000;
    const double readOff = nanosecondsPerCall(reads, false, read);
    const double readOn = nanosecondsPerCall(reads, true, read);

    // A long session of register reads, and the largest blocks in every width, written as C.
    kx4700fp_sessionRecorder::start();
    // Each read has its own address, 0 to 9999, so the recorded calls differ from each other.
    for (int i = 0; i < 10000; ++i) {
        ViUInt16 value = 0;
        kx4700fp_deviceCall("readRegister16(common, slot, address:x, >value:x)", handle->fc->readRegister16, common,
                            ViUInt16(1), ViUInt32(i), &value);
    }
    // stop() hands over what was recorded since start(), so this session is kept apart before the
    // next recording begins.
    const std::vector<kx4700fp_recordedAction> registerSession = kx4700fp_sessionRecorder::stop();
    // Each element takes 8 bytes, so a block of 0x10000 is 524288 bytes. The count in the printed
    // text is written out by hand and has to follow this constant.
    std::vector<ViUInt64> largest(kx4700::fifoMaxCount);
    kx4700fp_sessionRecorder::start();
    for (int i = 0; i < 3; ++i)
        kx4700fp_deviceCall("writeFifo64(common, variant, slot, port:x, count, elements)", handle->fc->writeFifo64,
                            common, ViInt32(0), ViUInt16(1), ViUInt32(0x1000), ViUInt32(largest.size()),
                            largest.data());
    const std::vector<kx4700fp_recordedAction> blockSession = kx4700fp_sessionRecorder::stop();
    std::size_t registerBytes = 0, blockBytes = 0;
    const double registerProgram = millisecondsToWrite(registerSession, &registerBytes);
    const double blockProgram = millisecondsToWrite(blockSession, &blockBytes);

    std::printf("device-call path, ns per call, best of %d rounds\n", rounds);
    std::printf("%-52s %12.1f\n", "register write, recording off", writeOff);
    std::printf("%-52s %12.1f\n", "register write, recording on", writeOn);
    std::printf("%-52s %12.1f\n", "FIFO write and read of 4096 elements, recording off", readOff);
    std::printf("%-52s %12.1f\n", "FIFO write and read of 4096 elements, recording on", readOn);
    std::printf("C program of 10000 register reads: %.2f ms, %zu bytes\n", registerProgram, registerBytes);
    std::printf("C program of 3 blocks of 0x10000 64-bit elements: %.2f ms, %zu bytes\n", blockProgram, blockBytes);
    // The run without recording is the reference, and the goal is left at its empty default, so
    // these figures are reported but not judged.
    kxbench_figure("register write, recording on", "ns", writeOn, "recording off", writeOff);
    kxbench_figure("FIFO write and read of 4096 elements, recording on", "ns", readOn, "recording off", readOff);
    // Nothing comparable is measured for the writer, hence the reference value 0; a goal set here
    // would have to be on the value, as a ratio would divide by zero.
    kxbench_figure("C program of 10000 register reads", "ms", registerProgram, "none", 0);
    kxbench_figure("C program of 3 largest 64-bit blocks", "ms", blockProgram, "none", 0);

    // Comes last because handle and common, which the lambdas use, belong to this session.
    kx4750_close(session);
    return 0;
}
