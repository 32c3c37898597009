// What reading and saving the remembered-descriptor file costs at its size limit, on
// the GUI thread: a file of the shape that once took seconds and hundreds of megabytes
// at 16 MiB ("k=" lines, one after another), against reading the file once, and how
// quickly a 16 MiB file is refused now. Memory is the peak resident size the operation
// adds, as a multiple of the file's size.
#include "connection/kx4700fp_descriptorFile.h"
#include "kxbench_figure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Number of samples behind each median in both benchmark functions.
const int rounds = 5;

// Returns the number that follows a line prefix in the process status: for "VmRSS:" a line "VmRSS:
// 1234 kB" is cut to "1234 kB", then to 1234. The prefix needs its colon, because the match is
// only by how a line starts. An unreadable file or an absent field gives 0, which a caller cannot
// tell from a real zero.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Forgets the peak so far (Linux: "5" resets the high-water mark to the current size).
void resetPeak()
{
    // The write is buffered and reaches the kernel when clearRefs is destroyed on return, so the
    // peak is already reset when measure() takes its starting size. If the file cannot be opened,
    // the old peak stays and later figures include it.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

struct measurement {
    double milliseconds;
    double peakKiB; // added to the resident size before the operation
};

// Runs the operation once. The peak is a high-water mark, so memory the operation has already
// freed again still counts, and the order matters: reset the peak, note the current size, run,
// then read the peak.
measurement measure(const std::function<void()> &operation)
{
    resetPeak();
    const qint64 before = statusKiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    operation();
    // Taken before the second look at the process status, so that reading and splitting that file
    // is not timed.
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    return {elapsed, double(statusKiB("VmHWM:") - before)};
}

// Repeats whole lines after the head until the next one would pass the target, so the result never
// ends in a cut line. With "k=\n" it stops at most 2 bytes short. The 4096 bytes kept below the
// limit leave room for the entry a save adds. An empty line would make the loop endless.
QByteArray limitSizedFile(const QByteArray &head, const QByteArray &line)
{
    QByteArray content = head;
    const int size = int(kx4700fp_descriptorFile::maximumFileSize) - 4096;
    content.reserve(size);
    while (content.size() + line.size() <= size)
        content += line;
    return content;
}

// Opening with WriteOnly truncates, so nothing of an earlier, longer file remains. A failure is
// only reported, and the benchmark goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void benchShape(const char *shape, const QString &path, const QByteArray &content)
{
    std::vector<double> readOnce, read, save, readPeak, savePeak;
    for (int round = 0; round < rounds; ++round) {
        // The save at the end of the previous round changed the file, so each round puts the same
        // content back first.
        writeFile(path, content);
        // The reference: the same bytes fetched with no parsing. The file has just been written,
        // so this is normally served from the page cache rather than the disk.
        readOnce.push_back(measure([&] {
                               QFile file(path);
                               file.open(QIODevice::ReadOnly);
                               const QByteArray all = file.readAll();
                               Q_UNUSED(all)
                           }).milliseconds);
        // Reading comes before saving so that it sees the content as built. A new object for each
        // measurement keeps one operation from profiting from what an earlier object held.
        const measurement reading = measure([&] { kx4700fp_descriptorFile(path).readGroup(QStringLiteral("4750")); });
        read.push_back(reading.milliseconds);
        // KiB to bytes, then to a multiple of the file: a peak of 16384 KiB for 8 MiB of content
        // gives 2.0.
        readPeak.push_back(reading.peakKiB * 1024 / content.size());
        const measurement saving = measure([&] {
            const QString value = QStringLiteral("VXI0::%1::INSTR").arg(round);
            if (!kx4700fp_descriptorFile(path).writeGroup(QStringLiteral("4750"),
                                                          {{QStringLiteral("1.Descriptor"), value}}))
                std::fprintf(stderr, "the save failed\n");
        });
        save.push_back(saving.milliseconds);
        savePeak.push_back(saving.peakKiB * 1024 / content.size());
    }
    // The time goals below limit the milliseconds themselves, not the ratio to this reference.
    const double once = kxbench_median(readOnce);
    const QByteArray name = QByteArray("descriptor file at its limit, ") + shape;
    std::printf("%-60s read %8.1f ms, save %8.1f ms, file read once %6.1f ms; peak %.2f / %.2f x size\n",
                name.constData(), kxbench_median(read), kxbench_median(save), once, kxbench_median(readPeak),
                kxbench_median(savePeak));
    kxbench_figure((name + ", read").constData(), "ms", kxbench_median(read), "the file read once", once,
                   "value <= 100");
    kxbench_figure((name + ", save").constData(), "ms", kxbench_median(save), "the file read once", once,
                   "value <= 250");
    // Peak memory has no reference measurement, hence the "-" and 0.
    kxbench_figure((name + ", read, peak memory").constData(), "x size", kxbench_median(readPeak), "-", 0,
                   "value <= 4");
    kxbench_figure((name + ", save, peak memory").constData(), "x size", kxbench_median(savePeak), "-", 0,
                   "value <= 4");
}

// The caller must have put the file in place. Reading leaves it as it is, so one file serves all
// rounds. The result of the read is not looked at: a file that was taken in after all would show
// only through the time and the peak.
void benchRefusal(const char *name, const QString &path)
{
    std::vector<double> times, peaks;
    for (int round = 0; round < rounds; ++round) {
        const measurement refusal = measure([&] { kx4700fp_descriptorFile(path).readGroup(QStringLiteral("4750")); });
        times.push_back(refusal.milliseconds);
        // In MiB rather than as a multiple of the file size, since a file under /proc has no
        // meaningful size to divide by.
        peaks.push_back(refusal.peakKiB / 1024);
    }
    std::printf("%-60s %8.1f ms, peak %.1f MiB\n", name, kxbench_median(times), kxbench_median(peaks));
    kxbench_figure(name, "ms", kxbench_median(times), "-", 0, "value <= 20");
    kxbench_figure((QByteArray(name) + ", peak memory").constData(), "MiB", kxbench_median(peaks), "-", 0,
                   "value <= 8");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("DefaultInstrDescr.ini"));
    // The two shapes differ in who owns the filler lines: here they belong to the group that is
    // read, while in the next one that group ends after a single entry and the filler follows
    // under [4751].
    benchShape("\"k=\" lines in the model's group", path, limitSizedFile("[4750]\n", "k=\n"));
    benchShape("\"k=\" lines in another group", path, limitSizedFile("[4750]\n1.Descriptor=A\n[4751]\n", "k=\n"));
    writeFile(path, QByteArray(16 * 1024 * 1024, '\n'));
    benchRefusal("descriptor file of 16 MiB, refused", path);
    // A kernel file that calls itself empty and gives gigabytes.
    QFile::remove(path);
    // The old file is removed first because QFile::link does not replace an existing name. Where
    // the link cannot be made, this case is left out.
    if (QFile::link(QStringLiteral("/proc/self/pagemap"), path))
        benchRefusal("descriptor file linked to /proc/self/pagemap, refused", path);
    return 0;
}
