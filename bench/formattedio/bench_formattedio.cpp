// Formatted I/O in the simulator: IEEE 488.2 blocks of 1 MiB printed and scanned
// by the format engine (viSPrintf, viSScanf) against memcpy of the same bytes, and
// a query through the formatted buffers (viQueryf) against the same exchange in
// plain viWrite and viRead.
#include "kxbench_figure.h"
#include "kxsim.h"

#include <visa.h>

#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int blockBytes = 1 << 20;
constexpr int repeats = 15;
constexpr int queries = 2000;

template <typename Body> double medianNanoseconds(int rounds, Body body)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        times.push_back(double(timer.nsecsElapsed()));
    }
    return kxbench_median(times);
}

double bytesPerSecond(double nanoseconds)
{
    return nanoseconds > 0 ? blockBytes * 1e9 / nanoseconds : 0;
}

} // namespace

int main()
{
    ViSession rm = VI_NULL;
    ViSession meter = VI_NULL;
    if (viOpenDefaultRM(&rm) != VI_SUCCESS || viOpen(rm, "GPIB0::9::INSTR", VI_NO_LOCK, 0, &meter) != VI_SUCCESS) {
        std::fprintf(stderr, "no simulated meter\n");
        return 1;
    }
    // No NUL in the data: viSScanf reads its text up to one.
    std::vector<char> data(blockBytes);
    for (int i = 0; i < blockBytes; ++i)
        data[size_t(i)] = char('A' + i % 26);
    std::vector<char> wire(blockBytes + 16);
    std::vector<char> copy(blockBytes);

    const double copyNs = medianNanoseconds(repeats, [&] { std::memcpy(copy.data(), data.data(), blockBytes); });
    const double printNs = medianNanoseconds(
        repeats, [&] { viSPrintf(meter, reinterpret_cast<ViBuf>(wire.data()), "%*b", blockBytes, data.data()); });
    ViInt32 count = 0;
    const double scanNs = medianNanoseconds(repeats, [&] {
        count = blockBytes;
        viSScanf(meter, reinterpret_cast<ViConstBuf>(wire.data()), "%#b", &count, copy.data());
    });
    if (count != blockBytes || std::memcmp(copy.data(), data.data(), blockBytes) != 0) {
        std::fprintf(stderr, "the block did not come back whole\n");
        return 1;
    }
    kxbench_figure("formatted block print, 1 MiB", "B/s", bytesPerSecond(printNs), "memcpy", bytesPerSecond(copyNs));
    kxbench_figure("formatted block scan, 1 MiB", "B/s", bytesPerSecond(scanNs), "memcpy", bytesPerSecond(copyNs));

    char identity[64];
    const double queryfNs = medianNanoseconds(queries, [&] { viQueryf(meter, "*IDN?\n", "%t", identity); });
    const double plainNs = medianNanoseconds(queries, [&] {
        ViUInt32 done = 0;
        viWrite(meter, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &done);
        viRead(meter, reinterpret_cast<ViBuf>(identity), sizeof identity, &done);
    });
    kxbench_figure("*IDN? through viQueryf", "ns", queryfNs, "viWrite, then viRead", plainNs);
    std::printf("viQueryf answered: %s", identity);
    viClose(rm);
    return 0;
}
