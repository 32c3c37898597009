// Block transfers of 0x10000 elements through the function-card tab's own path
// (button click -> device call -> simulated driver), in each element width,
// against a plain memcpy of the same bytes.
#include "kx4700fp_fcAccess.h"
#include "kx4750.h"
#include "kxsim.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char *const resource = "VXI0::16::INSTR";
const int elements = 0x10000;
const int transfers = 40;

const char *const description = R"({
  "resources": [
    {"descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 0, "logicalAddress": 16,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, 0, 0, 0, 0, 0, 0],
                "fcCapabilities": "0x1F7D"}}
  ]
})";

double elementsPerSecond(qint64 nanoseconds, qint64 elementCount)
{
    return nanoseconds > 0 ? double(elementCount) * 1e9 / double(nanoseconds) : 0.0;
}

double memcpyElementsPerSecond(int widthBits)
{
    const std::size_t bytes = std::size_t(elements) * std::size_t(widthBits / 8);
    std::vector<unsigned char> source(bytes, 0x5A), target(bytes);
    const int rounds = 2000;
    volatile unsigned char sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        source[std::size_t(i) % bytes] = static_cast<unsigned char>(i);
        std::memcpy(target.data(), source.data(), bytes);
        sink = sink + target[std::size_t(i) % bytes];
    }
    return elementsPerSecond(timer.nsecsElapsed(), qint64(rounds) * elements);
}

// The simulated driver called directly with a buffer of its own: what is left
// of the panel's figures is the panel's share.
void printDriverAlone(const mbHandle_t *handle)
{
    std::vector<ViUInt16> buffer(elements);
    qint64 writeNs = 0;
    qint64 readNs = 0;
    QElapsedTimer timer;
    for (int i = 0; i < transfers; ++i) {
        kxsim::clearJournal();
        timer.start();
        handle->fc->writeFifo16(handle->common, 1, 0x1000, elements, buffer.data());
        writeNs += timer.nsecsElapsed();
        timer.start();
        handle->fc->readFifo16(handle->common, 1, 0x1000, elements, buffer.data());
        readNs += timer.nsecsElapsed();
    }
    std::printf("%-14s %14.3e %14.3e   (driver called directly, no panel)\n", "Single Width",
                elementsPerSecond(writeNs, qint64(transfers) * elements),
                elementsPerSecond(readNs, qint64(transfers) * elements));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::string error;
    if (!kxsim::loadDescriptionText(description, "bench_fcaccess", &error)) {
        std::fprintf(stderr, "description refused: %s\n", error.c_str());
        return 1;
    }
    ViSession session = VI_NULL;
    kx4700fp_mbConnection connection;
    if (kx4750_init(resource, VI_TRUE, VI_FALSE, &session) != VI_SUCCESS ||
        viGetAttribute(session, VI_ATTR_USER_DATA, &connection.handle) != VI_SUCCESS || !connection.handle) {
        std::fprintf(stderr, "no simulated module\n");
        return 1;
    }
    connection.session = session;

    auto tab = std::make_unique<kx4700fp_fcAccess>(connection, 1, ViUInt16(0x4751), nullptr);
    auto *modeBox = tab->findChild<QComboBox *>(QStringLiteral("blkMode"));
    auto *countBox = tab->findChild<QSpinBox *>(QStringLiteral("count"));
    auto *readBlock = tab->findChild<QPushButton *>(QStringLiteral("readBlock"));
    auto *writeBlock = tab->findChild<QPushButton *>(QStringLiteral("writeBlock"));
    if (!modeBox || !countBox || !readBlock || !writeBlock)
        return 1;
    countBox->setValue(elements);

    std::printf("%d transfers of 0x%x elements per width\n", transfers, elements);
    std::printf("%-14s %14s %14s %14s %13s %12s\n", "mode", "write elem/s", "read elem/s", "memcpy elem/s",
                "memcpy/write", "memcpy/read");
    const struct {
        const char *mode;
        int width;
    } modes[] = {{"Single Width", 16}, {"Double Width", 32}, {"Quadro Width", 64}};
    for (const auto &mode : modes) {
        const int index = modeBox->findText(QString::fromLatin1(mode.mode));
        modeBox->setCurrentIndex(index);
        emit modeBox->activated(index);

        qint64 writeNs = 0;
        qint64 readNs = 0;
        QElapsedTimer timer;
        for (int i = 0; i < transfers; ++i) {
            // The journal keeps every element moved; keep it out of the figures.
            kxsim::clearJournal();
            timer.start();
            writeBlock->click();
            writeNs += timer.nsecsElapsed();
            timer.start();
            readBlock->click();
            readNs += timer.nsecsElapsed();
        }
        const double write = elementsPerSecond(writeNs, qint64(transfers) * elements);
        const double read = elementsPerSecond(readNs, qint64(transfers) * elements);
        const double copy = memcpyElementsPerSecond(mode.width);
        std::printf("%-14s %14.3e %14.3e %14.3e %13.1f %12.1f\n", mode.mode, write, read, copy,
                    write > 0 ? copy / write : 0.0, read > 0 ? copy / read : 0.0);
    }

    printDriverAlone(connection.handle);

    tab.reset();
    kx4750_close(session);
    return 0;
}
