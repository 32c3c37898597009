#include "kx4700fp_irqControl.h"
#include "kx4700fp_irqLog.h"
#include "kx4700fp_trgGroups.h"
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

// Runs the GUI side until every firing thread is done: redraws as the timer
// would, clears the log every clearEvery-th round when asked, checks each time.
QString runGuiWhileFiring(kxtest::IrqPanel &panel, std::vector<std::thread> &threads, std::atomic<int> &finished,
                          int period, int clearEvery)
{
    QString fault;
    for (int round = 1; finished.load() < static_cast<int>(threads.size()); ++round) {
        panel.tick();
        if (fault.isEmpty())
            fault = logFault(panel, period);
        if (clearEvery > 0 && round % clearEvery == 0)
            panel.click(QStringLiteral("Clear Log"));
        QCoreApplication::processEvents();
    }
    for (std::thread &thread : threads)
        thread.join();
    return fault;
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
constexpr int callsPerThread = 20000;

// Thread t plays the driver for group t, firing its lines 0..15 in turn.
std::vector<std::thread> startDirectFiring(std::atomic<int> &finished)
{
    std::vector<std::thread> threads;
    for (int group = 0; group < firingThreads; ++group)
        threads.emplace_back([group, &finished] {
            for (int i = 0; i < callsPerThread; ++i)
                irqHandlerCallback(nullptr, &irqHandlerRecords[group][i % irqRecordLines]);
            finished.fetch_add(1);
        });
    return threads;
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
    std::atomic<int> finished{0};
    std::vector<std::thread> threads = startDirectFiring(finished);
    const QString fault = runGuiWhileFiring(panel, threads, finished, irqRecordLines, 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QCOMPARE(irqEventCount.load(), firingThreads * callsPerThread);
    panel.tick();
    QCOMPARE(irqShownCount, firingThreads * callsPerThread);
    QCOMPARE(panel.logLines().size(), kx4700fp_irqLog::irqLogSize);
    QVERIFY2(logFault(panel, irqRecordLines).isEmpty(), qPrintable(logFault(panel, irqRecordLines)));
    // Each thread's last interrupt is in the log: nothing fell off the new end.
    std::vector<irqLogEntry_t> entries;
    irqLog.snapshot(entries);
    std::map<int, int> lastLine;
    for (const irqLogEntry_t &entry : entries)
        lastLine[entry.record.group] = entry.record.line;
    QCOMPARE(lastLine.size(), size_t(firingThreads));
    for (const auto &[group, line] : lastLine)
        QCOMPARE(line, (callsPerThread - 1) % irqRecordLines);
}

void tst_irqlog::clearsDuringStormKeepLogConsistent()
{
    kxtest::SimSession none(QString::fromLatin1(simDescription), QStringLiteral("VXI0::16::INSTR"));
    kxtest::IrqPanel panel(none, 1);
    std::atomic<int> finished{0};
    std::vector<std::thread> threads = startDirectFiring(finished);
    const QString fault = runGuiWhileFiring(panel, threads, finished, irqRecordLines, 3);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    panel.tick();
    QVERIFY(irqEventCount.load() <= firingThreads * callsPerThread);
    QCOMPARE(irqShownCount, irqEventCount.load());
    QVERIFY2(logFault(panel, irqRecordLines).isEmpty(), qPrintable(logFault(panel, irqRecordLines)));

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

    constexpr int raisesPerThread = 3000;
    std::atomic<int> finished{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int group : {0, 4})
        threads.emplace_back([group, &finished, &refused, &resource] {
            for (int i = 0; i < raisesPerThread; ++i)
                if (!kxsim::raiseInterrupt(resource, group, i % lines))
                    refused.fetch_add(1);
            finished.fetch_add(1);
        });
    const QString fault = runGuiWhileFiring(panel, threads, finished, lines, 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(refused.load(), 0);

    kxsim::waitForInterrupts();
    QCOMPARE(irqEventCount.load(), 2 * raisesPerThread);
    panel.tick();
    QCOMPARE(panel.logLines().size(), kx4700fp_irqLog::irqLogSize);
    QVERIFY2(logFault(panel, lines).isEmpty(), qPrintable(logFault(panel, lines)));
}

QTEST_MAIN(tst_irqlog)
#include "tst_irqlog.moc"
