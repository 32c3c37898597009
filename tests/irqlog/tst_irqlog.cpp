#include "interrupts/kx4700fp_irqControl.h"
#include "interrupts/kx4700fp_irqLog.h"
#include "triggers/kx4700fp_trgGroups.h"
#include "kxsim.h"
#include "kxtest_irqPanel.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

// Interrupts arrive on other threads while the GUI thread redraws and clears the
// log. Every firing thread walks its own group's lines in a cycle, so a lost,
// duplicated, reordered or torn entry shows as a break in that group's cycle.

namespace {

struct Arrival {
    int group;
    int line;
    qint64 ms; // -1 when not known (read back from the view)
};

// Empty when every group's arrivals continue its cycle of period lines with
// non-decreasing times; else what broke where.
QString brokenCycle(const std::vector<Arrival> &oldestFirst, int period)
{
    std::map<int, Arrival> previous;
    for (size_t i = 0; i < oldestFirst.size(); ++i) {
        const Arrival &now = oldestFirst[i];
        if (now.group < 0 || now.group >= KX4700_TRG_GROUP_COUNT || now.line < 0 || now.line >= period)
            return QStringLiteral("entry %1: group %2 line %3 never fired").arg(i).arg(now.group).arg(now.line);
        const auto found = previous.find(now.group);
        if (found != previous.end()) {
            const Arrival &before = found->second;
            if (now.line != (before.line + 1) % period)
                return QStringLiteral("entry %1: group %2 line %3 after line %4")
                    .arg(i)
                    .arg(now.group)
                    .arg(now.line)
                    .arg(before.line);
            if (now.ms >= 0 && now.ms < before.ms)
                return QStringLiteral("entry %1: group %2 arrived before its predecessor").arg(i).arg(now.group);
        }
        previous[now.group] = now;
    }
    return QString();
}

std::vector<Arrival> arrivals(const std::vector<irqLogEntry_t> &entries)
{
    std::vector<Arrival> result;
    for (const irqLogEntry_t &entry : entries)
        result.push_back({entry.record.group, entry.record.line, entry.arrivalMs});
    return result;
}

// Reads "<time> Group <name> Line <prefix> <number>" back into group and line.
std::vector<Arrival> arrivals(const QStringList &viewLines)
{
    std::vector<Arrival> result;
    for (const QString &text : viewLines) {
        const int groupAt = text.indexOf(QStringLiteral(" Group ")) + 7;
        const int lineAt = text.indexOf(QStringLiteral(" Line "), groupAt);
        const QString name = text.mid(groupAt, lineAt - groupAt);
        int group = -1;
        for (int candidate = 0; candidate < KX4700_TRG_GROUP_COUNT && group < 0; ++candidate)
            if (name == QLatin1String(trgGroupNames[candidate]))
                group = candidate;
        const int number = text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1).toInt();
        result.push_back({group, group < 0 ? -1 : number - trgLineNumberBase[group], -1});
    }
    return result;
}

// The log and the view the panel drew from it, checked against each other.
QString logFault(const kxtest::IrqPanel &panel, int period)
{
    std::vector<irqLogEntry_t> entries;
    const int count = irqLog.snapshot(entries);
    const size_t expected = static_cast<size_t>(qMin(count, kx4700fp_irqLog::irqLogSize));
    if (entries.size() != expected)
        return QStringLiteral("%1 entries for a count of %2").arg(entries.size()).arg(count);
    QString fault = brokenCycle(arrivals(entries), period);
    if (!fault.isEmpty())
        return QStringLiteral("log: ") + fault;
    const QStringList shown = panel.logLines();
    if (shown.size() != qMin(irqShownCount, kx4700fp_irqLog::irqLogSize))
        return QStringLiteral("view shows %1 lines for a shown count of %2").arg(shown.size()).arg(irqShownCount);
    fault = brokenCycle(arrivals(shown), period);
    return fault.isEmpty() ? fault : QStringLiteral("view: ") + fault;
}

// What the firing threads have fired so far, in steps of firingStep.
std::atomic<long long> firedSoFar{0};
constexpr int firingStep = 64;

// Runs the GUI side while the firing threads run, redrawing as the timer would
// and clearing the log every clearEvery-th round when asked, checking each time;
// stops the threads once enough rounds have run and the log has wrapped a few times.
QString runGuiWhileFiring(kxtest::IrqPanel &panel, std::vector<std::thread> &threads, std::atomic<bool> &stop,
                          int period, int clearEvery)
{
    constexpr int rounds = 150;
    constexpr long long enoughFired = 8 * kx4700fp_irqLog::irqLogSize;
    QString fault;
    for (int round = 1; round <= rounds || firedSoFar.load() < enoughFired; ++round) {
        panel.tick();
        if (fault.isEmpty())
            fault = logFault(panel, period);
        if (clearEvery > 0 && round % clearEvery == 0)
            panel.click(QStringLiteral("Clear Log"));
        QCoreApplication::processEvents();
    }
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    return fault;
}

// For every group in the log, its newest entry must be its thread's last one:
// entries lost at the new end would show here.
QString lostAtNewEnd(const std::vector<long long> &firedPerGroup, int period)
{
    std::vector<irqLogEntry_t> entries;
    irqLog.snapshot(entries);
    std::map<int, int> lastLine;
    for (const irqLogEntry_t &entry : entries)
        lastLine[entry.record.group] = entry.record.line;
    for (const auto &[group, line] : lastLine) {
        const long long fired = group < static_cast<int>(firedPerGroup.size()) ? firedPerGroup[group] : 0;
        if (fired == 0 || line != (fired - 1) % period)
            return QStringLiteral("group %1 ends at line %2 after %3 interrupts").arg(group).arg(line).arg(fired);
    }
    return QString();
}

} // namespace

class tst_irqlog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void directCallbacksKeepEveryThreadInOrder();
    void clearsDuringStormKeepLogConsistent();
    void simulatorInterruptsFromSeveralThreads();
};

void tst_irqlog::init()
{
    firedSoFar = 0;
    kxsim::reset();
    kxtest::resetIrqLog();
}

void tst_irqlog::cleanup()
{
    kxsim::waitForInterrupts();
    kxtest::resetIrqLog();
}

namespace {

constexpr int firingThreads = 4;

// Thread t plays the driver for group t, firing its lines 0..15 in turn until
// stopped, and counts what it fired.
std::vector<std::thread> startDirectFiring(std::atomic<bool> &stop, std::vector<long long> &fired)
{
    fired.assign(firingThreads, 0);
    std::vector<std::thread> threads;
    for (int group = 0; group < firingThreads; ++group)
        threads.emplace_back([group, &stop, &fired] {
            long long count = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                irqHandlerCallback(nullptr, &irqHandlerRecords[group][count % irqRecordLines]);
                if (++count % firingStep == 0) {
                    firedSoFar.fetch_add(firingStep);
                    std::this_thread::yield(); // let the others and the GUI thread interleave
                }
            }
            fired[group] = count;
        });
    return threads;
}

long long sum(const std::vector<long long> &values)
{
    long long total = 0;
    for (long long value : values)
        total += value;
    return total;
}

const char *const simDescription = R"({"resources": [{
    "descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 3, "logicalAddress": 16,
    "module": {
        "modelCode": 4750, "slotCount": 8, "irqFlags": 7, "irqLine": 1,
        "triggerGroups": [
            {"group": 0, "flags": "0xF", "lineCount": 8, "mask": "0x31"},
            {"group": 4, "flags": "0xF", "lineCount": 8, "mask": "0x09"},
            {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x11"}
        ]
    }
}]})";

} // namespace

void tst_irqlog::directCallbacksKeepEveryThreadInOrder()
{
    kxtest::SimSession none(QString::fromLatin1(simDescription), QStringLiteral("VXI0::16::INSTR"));
    kxtest::IrqPanel panel(none, 1);
    std::atomic<bool> stop{false};
    std::vector<long long> fired;
    std::vector<std::thread> threads = startDirectFiring(stop, fired);
    const QString fault = runGuiWhileFiring(panel, threads, stop, irqRecordLines, 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    const long long total = sum(fired);
    QVERIFY(total > kx4700fp_irqLog::irqLogSize);
    QCOMPARE(static_cast<long long>(irqEventCount.load()), total);
    panel.tick();
    QCOMPARE(static_cast<long long>(irqShownCount), total);
    QCOMPARE(panel.logLines().size(), kx4700fp_irqLog::irqLogSize);
    QVERIFY2(logFault(panel, irqRecordLines).isEmpty(), qPrintable(logFault(panel, irqRecordLines)));
    QVERIFY2(lostAtNewEnd(fired, irqRecordLines).isEmpty(), qPrintable(lostAtNewEnd(fired, irqRecordLines)));
}

void tst_irqlog::clearsDuringStormKeepLogConsistent()
{
    kxtest::SimSession none(QString::fromLatin1(simDescription), QStringLiteral("VXI0::16::INSTR"));
    kxtest::IrqPanel panel(none, 1);
    std::atomic<bool> stop{false};
    std::vector<long long> fired;
    std::vector<std::thread> threads = startDirectFiring(stop, fired);
    const QString fault = runGuiWhileFiring(panel, threads, stop, irqRecordLines, 3);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    panel.tick();
    QVERIFY(irqEventCount.load() <= sum(fired));
    QCOMPARE(irqShownCount, irqEventCount.load());
    QVERIFY2(logFault(panel, irqRecordLines).isEmpty(), qPrintable(logFault(panel, irqRecordLines)));
    QVERIFY2(lostAtNewEnd(fired, irqRecordLines).isEmpty(), qPrintable(lostAtNewEnd(fired, irqRecordLines)));

    panel.click(QStringLiteral("Clear Log"));
    irqHandlerCallback(nullptr, &irqHandlerRecords[2][5]);
    panel.tick();
    QCOMPARE(panel.logLines().size(), 1);
    QVERIFY(panel.logLines()[0].endsWith(QStringLiteral(" Group FC_CLK Line FC 6")));
}

void tst_irqlog::simulatorInterruptsFromSeveralThreads()
{
    const std::string resource = "VXI0::16::INSTR";
    kxtest::SimSession sim(QString::fromLatin1(simDescription), QString::fromStdString(resource));
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    constexpr int lines = 8;
    for (const char *group : {"FC_A", "VXI_TTL"})
        for (int line = 0; line < lines; ++line) {
            QVERIFY(panel.select(QLatin1String(group), line));
            panel.click(QStringLiteral("Install Handler"));
        }

    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::vector<long long> raised(KX4700_TRG_GROUP_COUNT, 0);
    std::vector<std::thread> threads;
    for (int group : {0, 4})
        threads.emplace_back([group, &stop, &refused, &raised, &resource] {
            // Bounded, so that the delivery queue never grows past what a test waits for.
            long long count = 0;
            while (!stop.load(std::memory_order_relaxed) && count < 20000) {
                if (!kxsim::raiseInterrupt(resource, group, count % lines))
                    refused.fetch_add(1);
                if (++count % firingStep == 0) {
                    firedSoFar.fetch_add(firingStep);
                    std::this_thread::yield();
                }
            }
            raised[group] = count;
        });
    const QString fault = runGuiWhileFiring(panel, threads, stop, lines, 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(refused.load(), 0);

    kxsim::waitForInterrupts();
    QCOMPARE(static_cast<long long>(irqEventCount.load()), sum(raised));
    panel.tick();
    QCOMPARE(panel.logLines().size(), qMin(irqEventCount.load(), kx4700fp_irqLog::irqLogSize));
    QVERIFY2(logFault(panel, lines).isEmpty(), qPrintable(logFault(panel, lines)));
    QVERIFY2(lostAtNewEnd(raised, lines).isEmpty(), qPrintable(lostAtNewEnd(raised, lines)));
}

QTEST_MAIN(tst_irqlog)
#include "tst_irqlog.moc"
