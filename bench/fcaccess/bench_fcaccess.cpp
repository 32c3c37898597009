// Block transfers of 0x10000 elements in each element width, through the
// function-card tab's own path (button click -> device call -> simulated driver)
// and with the simulated driver called directly, against the best rate at which
// this machine copies memory.
#include "fcaccess/kx4700fp_fcAccess.h"
#include "kx4750.h"
#include "kxbench_figure.h"
#include "kxbench_module.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char *const resource = "VXI0::16::INSTR";
// Fixed for all widths, so the bytes moved grow with the width: 128 KiB at 16 bits, 256 KiB at 32
// and 512 KiB at 64.
const int elements = 0x10000;
const int transfers = 40;

// Memory from std::aligned_alloc must go back through std::free; the default deleter of unique_ptr
// would use delete.
struct freeDeleter {
    void operator()(void *memory) const { std::free(memory); }
};

// Bytes per second of memcpy the way the machine copies best: page-aligned
// buffers whose pages are touched first, the median of repeated copies per size,
// and the median over sizes from 16 KiB to 1 MiB (the transfers here move 128 to
// 512 KiB). A buffer pair allocated anyhow can land at an offset that makes the
// copy several times slower, which says nothing about the simulator.
double memcpyBytesPerSecond()
{
    // Must stay a multiple of the 4096-byte alignment, as std::aligned_alloc expects; 1 MiB is 256
    // pages.
    const std::size_t largest = 1u << 20;
    std::unique_ptr<unsigned char, freeDeleter> source(static_cast<unsigned char *>(std::aligned_alloc(4096, largest)));
    std::unique_ptr<unsigned char, freeDeleter> target(static_cast<unsigned char *>(std::aligned_alloc(4096, largest)));
    std::memset(source.get(), 0x5A, largest);
    std::memset(target.get(), 0, largest);
    std::vector<double> rates;
    for (std::size_t bytes = 16u << 10; bytes <= largest; bytes *= 2) {
        std::vector<double> perSize;
        // Each repeat moves 8 MiB whatever the size: 512 copies of 16 KiB, down to 8 copies of 1
        // MiB. That keeps the timed intervals comparable and well above the timer's resolution.
        const int rounds = int(std::max<std::size_t>(8, (64u << 20) / bytes / 8));
        for (int repeat = 0; repeat < 9; ++repeat) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < rounds; ++i) {
                // Changes one source byte before each copy, so the compiler cannot treat the
                // repeated copies as one. The remainder keeps the index inside the part being
                // copied.
                source.get()[std::size_t(i) % bytes] = static_cast<unsigned char>(i);
                std::memcpy(target.get(), source.get(), bytes);
            }
            const qint64 ns = timer.nsecsElapsed();
            if (ns > 0)
                perSize.push_back(double(bytes) * rounds * 1e9 / double(ns));
        }
        rates.push_back(kxbench_median(perSize));
    }
    // A volatile read of the result, so that the copies count as used and cannot be optimised
    // away.
    volatile unsigned char sink = target.get()[largest / 2];
    (void)sink;
    return kxbench_median(rates);
}

// Turns the time of each transfer into a rate and takes the median: 1,000,000 ns for 65536
// elements is about 6.55e7 per second. Intervals of 0 ns are dropped, as they would divide by
// zero. Each interval must cover exactly one transfer of the full element count.
double elementsPerSecond(const std::vector<qint64> &nanoseconds)
{
    std::vector<double> rates;
    for (qint64 ns : nanoseconds)
        if (ns > 0)
            rates.push_back(double(elements) * 1e9 / double(ns));
    return kxbench_median(rates);
}

// Both in elements per second, so they compare directly with the memcpy rate once that is
// converted to the same width.
struct rates {
    double write = 0;
    double read = 0;
};

// T cannot be deduced and must be named by the caller, since it sets the width of the buffer.
// Writes and reads take turns on that one buffer but are timed apart, so a slow moment of the
// machine falls on both alike.
template <typename T, typename Write, typename Read> rates driverRates(Write write, Read read)
{
    std::vector<T> buffer(elements, T(0x5A));
    std::vector<qint64> writeNs, readNs;
    QElapsedTimer timer;
    for (int i = 0; i < transfers; ++i) {
        timer.start();
        write(buffer.data());
        writeNs.push_back(timer.nsecsElapsed());
        timer.start();
        read(buffer.data());
        readNs.push_back(timer.nsecsElapsed());
    }
    return {elementsPerSecond(writeNs), elementsPerSecond(readNs)};
}

// The simulated driver called directly with a buffer of its own.
rates driverAlone(const mbHandle_t *handle, int width)
{
    mbFcBlock_t *fc = handle->fc;
    mbCommon_t *common = handle->common;
    switch (width) {
    case 16:
        return driverRates<ViUInt16>([&](ViUInt16 *b) { fc->writeFifo16(common, 1, 0x1000, elements, b); },
                                     [&](ViUInt16 *b) { fc->readFifo16(common, 1, 0x1000, elements, b); });
    case 32:
        return driverRates<ViUInt32>([&](ViUInt32 *b) { fc->writeFifo32(common, 0, 1, 0x1000, elements, b); },
                                     [&](ViUInt32 *b) { fc->readFifo32(common, 0, 1, 0x1000, elements, b); });
    // Takes 64 and any other width; main() passes only 16, 32 and 64.
    default:
        return driverRates<ViUInt64>([&](ViUInt64 *b) { fc->writeFifo64(common, 0, 1, 0x1000, elements, b); },
                                     [&](ViUInt64 *b) { fc->readFifo64(common, 0, 1, 0x1000, elements, b); });
    }
}

// The same alternation as driverRates(), driven by the buttons. click() runs directly connected
// slots before it returns, which lets the timer take in their work. A disabled button ignores
// click(), so both must be enabled for the rates to mean anything.
rates panelRates(QPushButton *writeBlock, QPushButton *readBlock)
{
    std::vector<qint64> writeNs, readNs;
    QElapsedTimer timer;
    for (int i = 0; i < transfers; ++i) {
        timer.start();
        writeBlock->click();
        writeNs.push_back(timer.nsecsElapsed());
        timer.start();
        readBlock->click();
        readNs.push_back(timer.nsecsElapsed());
    }
    return {elementsPerSecond(writeNs), elementsPerSecond(readNs)};
}

// The copy rate must already be in elements of this width, or the ratio goals compare different
// units. The names come out as, for example, "FIFO through the tab, 32-bit write".
void printFigures(const char *path, int width, const rates &measured, double copy)
{
    const std::string prefix = std::string("FIFO ") + path + ", " + std::to_string(width) + "-bit";
    kxbench_figure((prefix + " write").c_str(), "elem/s", measured.write, "memcpy", copy, "ratio >= 0.2");
    kxbench_figure((prefix + " read").c_str(), "elem/s", measured.read, "memcpy", copy, "ratio >= 0.1");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ViSession session = VI_NULL;
    kx4700fp_mbConnection connection;
    if (!kxbench_openModule(kxbench_functionCardDescription, "bench_fcaccess", resource, &session, &connection.handle))
        return 1;
    // The connection needs both its handle and its session before the tab is built from it.
    connection.session = session;

    // Held by pointer so that it can be destroyed at a chosen moment, before the session is
    // closed.
    auto tab = std::make_unique<kx4700fp_fcAccess>(connection, 1, ViUInt16(0x4751), nullptr);
    // The controls are found by object name, so renaming one in the tab makes the search return
    // null and ends the benchmark with 1.
    auto *modeBox = tab->findChild<QComboBox *>(QStringLiteral("blkMode"));
    auto *countBox = tab->findChild<QSpinBox *>(QStringLiteral("count"));
    auto *readBlock = tab->findChild<QPushButton *>(QStringLiteral("readBlock"));
    auto *writeBlock = tab->findChild<QPushButton *>(QStringLiteral("writeBlock"));
    if (!modeBox || !countBox || !readBlock || !writeBlock)
        return 1;
    // The rates divide by the constant, not by what the box holds, so the box must accept the full
    // 65536; a QSpinBox silently clamps to its range.
    countBox->setValue(elements);

    const double copyBytes = memcpyBytesPerSecond();
    std::printf("%d transfers of 0x%x elements per width, medians; memcpy %.1f GB/s\n", transfers, elements,
                copyBytes / 1e9);
    std::printf("%-14s %14s %14s %14s %14s %14s\n", "mode", "panel write", "panel read", "driver write", "driver read",
                "memcpy elem/s");
    // The texts must match the entries of the mode box exactly, because findText gives -1 for an
    // unknown one and no mode would be selected.
    const struct {
        const char *mode;
        int width;
    } modes[] = {{"Single Width", 16}, {"Double Width", 32}, {"Quadro Width", 64}};
    for (const auto &mode : modes) {
        const int index = modeBox->findText(QString::fromLatin1(mode.mode));
        modeBox->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so it is emitted here before the first transfer.
        emit modeBox->activated(index);

        const rates panel = panelRates(writeBlock, readBlock);
        const rates driver = driverAlone(connection.handle, mode.width);
        // Bytes to elements of this width: 8e9 bytes per second is 2e9 elements per second at 32
        // bits.
        const double copy = copyBytes / (mode.width / 8);
        std::printf("%-14s %14.3e %14.3e %14.3e %14.3e %14.3e\n", mode.mode, panel.write, panel.read, driver.write,
                    driver.read, copy);
        printFigures("through the simulator", mode.width, driver, copy);
        printFigures("through the tab", mode.width, panel, copy);
    }

    // The tab works on the open session, so it goes first and the session is closed after it.
    tab.reset();
    kx4750_close(session);
    return 0;
}
