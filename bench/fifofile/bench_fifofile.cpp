// Saving and loading a full FIFO buffer (0x10000 64-bit elements) in each file
// format, against writing and reading the same file's bytes once: what
// formatting and parsing add to the file system's own cost. A save goes through
// QSaveFile, whose commit waits for the data to reach the disk, so its reference
// writes the bytes the same way; a plain QFile write is printed beside it.
#include "fcaccess/kx4700fp_fifoFile.h"
#include "kxbench_figure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

const int elementCount = 0x10000;
const int widthBits = 64;
const int runs = 15;

QVector<quint64> sampleElements()
{
    // Full-width values, so every text line has all its digits.
    std::mt19937_64 generator(42);
    QVector<quint64> elements(elementCount);
    for (quint64 &element : elements)
        element = generator();
    return elements;
}

template <typename Work> double medianMilliseconds(Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return kxbench_median(times);
}

bool writeOnce(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool safeWriteOnce(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool readOnce(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().size() == size;
}

// What a text reader cannot do with less: visit every line once.
bool readLinesOnce(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char line[300];
    qint64 total = 0;
    for (qint64 length; (length = file.readLine(line, sizeof line)) > 0;)
        total += length;
    return total == size;
}

void measure(const QTemporaryDir &dir, const char *suffix, kx4700fp_fifoFile::NumberStyle style, const char *styleName,
             const QVector<quint64> &elements)
{
    kx4700fp_fifoFile::Format format;
    const QString path = dir.filePath(QStringLiteral("buffer.") + QLatin1String(suffix));
    const QString plain = dir.filePath(QStringLiteral("plain.") + QLatin1String(suffix));
    kx4700fp_fifoFile::formatOf(path, &format);
    const QByteArray bytes = kx4700fp_fifoFile::format(format, widthBits, elements, style);

    const double save =
        medianMilliseconds([&] { return kx4700fp_fifoFile::save(path, widthBits, elements, style, nullptr); });
    const double write = medianMilliseconds([&] { return safeWriteOnce(plain, bytes); });
    const double plainWrite = medianMilliseconds([&] { return writeOnce(plain, bytes); });
    QVector<quint64> loaded;
    const double load = medianMilliseconds([&] {
        return kx4700fp_fifoFile::load(path, widthBits, &loaded, nullptr) && loaded.size() == elementCount;
    });
    const double read = medianMilliseconds([&] { return readOnce(path, bytes.size()); });
    const bool isText = format == kx4700fp_fifoFile::Csv || format == kx4700fp_fifoFile::Text;
    const double readLines = isText ? medianMilliseconds([&] { return readLinesOnce(path, bytes.size()); }) : 0;

    const std::string name = std::string(suffix) + (styleName[0] ? std::string(", ") + styleName : std::string());
    std::printf("%s: %lld bytes, save %.3f ms (QSaveFile write %.3f ms, QFile write %.3f ms), load %.3f ms "
                "(read %.3f ms%s)\n",
                name.c_str(), qint64(bytes.size()), save, write, plainWrite, load, read,
                isText ? qPrintable(QStringLiteral(", line by line %1 ms").arg(readLines, 0, 'f', 3)) : "");
    // Text is parsed, so its goal is looser; .npy is the elements behind a header, as .bin.
    const char *const loadGoal = isText ? "ratio <= 10" : "ratio <= 2";
    const char *const saveGoal = isText ? "ratio <= 5" : "ratio <= 2";
    kxbench_figure(("FIFO file save, 0x10000 64-bit elements, " + name).c_str(), "ms", save,
                   "writing the file's bytes once (QSaveFile)", write, saveGoal);
    kxbench_figure(("FIFO file load, 0x10000 64-bit elements, " + name).c_str(), "ms", load,
                   "reading the file once (QFile::readAll)", read, loadGoal);
    if (isText)
        kxbench_figure(("FIFO file load, 0x10000 64-bit elements, " + name + ", by lines").c_str(), "ms", load,
                       "reading the file line by line (QFile::readLine)", readLines, "ratio <= 10");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QVector<quint64> elements = sampleElements();
    measure(dir, "csv", kx4700fp_fifoFile::Hexadecimal, "hexadecimal", elements);
    measure(dir, "csv", kx4700fp_fifoFile::SignedDecimal, "decimal", elements);
    measure(dir, "txt", kx4700fp_fifoFile::UnsignedDecimal, "decimal", elements);
    measure(dir, "bin", kx4700fp_fifoFile::Hexadecimal, "", elements);
    measure(dir, "npy", kx4700fp_fifoFile::SignedDecimal, "", elements);
    return 0;
}
