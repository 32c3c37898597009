// What the interrupt log costs: the handler callback on the driver's thread, the
// redraw of a full view on the GUI thread, and the GUI thread's share of the CPU
// while a storm of 100 000 interrupts per second arrives.

#include "interrupts/kx4700fp_irqControl.h"
#include "interrupts/kx4700fp_irqLog.h"
#include "kxbench_figure.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double callbackGoalNs = 200;
constexpr double rebuildGoalMs = 5;
constexpr double guiShareGoal = 0.10;

bool allGoalsMet = true;

void report(const char *what, double value, const char *unit, double goal)
{
    const bool met = value < goal;
    allGoalsMet = allGoalsMet && met;
    std::printf("%-52s %10.2f %-6s (goal < %g: %s)\n", what, value, unit, goal, met ? "met" : "MISSED");
}

double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void figure(const char *what, double value, const char *unit, const char *referenceName, double reference, double goal)
{
    report(what, value, unit, goal);
    char goalText[32];
    std::snprintf(goalText, sizeof goalText, "value <= %g", goal);
    kxbench_figure(what, unit, value, referenceName, reference, goalText);
}

// The reference for a redraw: the same 1024 lines put into a view of the same
// size the naive way, clearing it and appending line by line.
double naiveRedrawMs(const QPlainTextEdit *shown)
{
    static QPlainTextEdit *naive = [shown] {
        auto *view = new QPlainTextEdit;
        view->setReadOnly(true);
        view->resize(shown->size());
        view->show();
        return view;
    }();
    const QStringList lines = shown->toPlainText().split(QLatin1Char('\n'));
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        const auto start = Clock::now();
        naive->clear();
        for (const QString &line : lines)
            naive->appendPlainText(line);
        times.push_back(seconds(Clock::now() - start) * 1e3);
        QCoreApplication::processEvents();
    }
    return kxbench_median(times);
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void redraw(kx4700fp_irqControl &panel)
{
    QMetaObject::invokeMethod(&panel, "timerCallback");
}

void resetLog()
{
    irqLog.clear();
    irqShownCount = 0;
}

// Runs the event loop for the given time, the panel's own timer redrawing.
void runEventLoop(int milliseconds)
{
    QTimer::singleShot(milliseconds, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

void measureCallbackCost()
{
    constexpr int calls = 5000000;
    irqHandlerRecord_t *record = &irqHandlerRecords[0][2];
    for (int i = 0; i < 100000; ++i) // warm up caches and the clock
        irqHandlerCallback(nullptr, record);
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        irqHandlerCallback(nullptr, record);
    const double elapsed = seconds(Clock::now() - start);
    figure("callback, one driver thread, nothing else running", elapsed * 1e9 / calls, "ns", "", 0, callbackGoalNs);
}

// The driver thread calls as fast as it can while the GUI thread redraws.
void measureSustainedRate()
{
    resetLog();
    std::atomic<bool> stop{false};
    long long calls = 0;
    const auto start = Clock::now();
    std::thread driver([&] {
        irqHandlerRecord_t *record = &irqHandlerRecords[4][7];
        while (!stop.load(std::memory_order_relaxed)) {
            for (int i = 0; i < 1000; ++i)
                irqHandlerCallback(nullptr, record);
            calls += 1000;
        }
    });
    runEventLoop(2000);
    stop = true;
    driver.join();
    const double elapsed = seconds(Clock::now() - start);
    std::printf("%-52s %10.2f M/s   (%.1f ns each)\n", "sustained rate, GUI redrawing meanwhile", calls / elapsed / 1e6,
                elapsed * 1e9 / static_cast<double>(calls));
}

// Medians of redraws of a full log; each round adds one interrupt so the count changes.
double medianRebuildMs(kx4700fp_irqControl &panel, qint64 firstMs, qint64 stepMs)
{
    resetLog();
    for (int i = 0; i < kx4700fp_irqLog::irqLogSize; ++i)
        irqLog.add(irqHandlerRecords[i % 3][i % 16], firstMs + i * stepMs);
    std::vector<double> times;
    for (int round = 0; round < 60; ++round) {
        irqLog.add(irqHandlerRecords[0][round % 8], firstMs + (kx4700fp_irqLog::irqLogSize + round) * stepMs);
        const auto start = Clock::now();
        redraw(panel);
        times.push_back(seconds(Clock::now() - start) * 1e3);
        QCoreApplication::processEvents(); // lets the view paint, as between two ticks
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void measureRebuild(kx4700fp_irqControl &panel)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QPlainTextEdit *shown = panel.findChild<QPlainTextEdit *>(QStringLiteral("irqLogView"));
    const double storm = medianRebuildMs(panel, now, 0);
    figure("redraw of 1024 lines, storm (all in one second)", storm, "ms", "clear, then 1024 appends",
           naiveRedrawMs(shown), rebuildGoalMs);
    const double tenPerSecond = medianRebuildMs(panel, now - 3600000, 100);
    figure("redraw of 1024 lines, 10 per second", tenPerSecond, "ms", "clear, then 1024 appends", naiveRedrawMs(shown),
           rebuildGoalMs);
    // Entries a second or more apart redraw at most once a second, so this case
    // is shown for information and not held to the storm's goal.
    std::printf("%-52s %10.2f ms\n", "redraw of 1024 lines, every line another second",
                medianRebuildMs(panel, now - 3600000, 1000));
    const QPlainTextEdit *view = panel.findChild<QPlainTextEdit *>(QStringLiteral("irqLogView"));
    std::printf("%-52s %10d lines\n", "view after the redraws", view->blockCount());
}

void measureGuiShareInStorm()
{
    constexpr int perMillisecond = 100; // 100 000 per second
    constexpr int stormMs = 4000;
    resetLog();
    std::atomic<bool> stop{false};
    long long calls = 0;
    std::thread driver([&] {
        auto next = Clock::now();
        while (!stop.load(std::memory_order_relaxed)) {
            // Eight lines of FC_A in turn, so the view's lines differ from each other.
            for (int i = 0; i < perMillisecond; ++i)
                irqHandlerCallback(nullptr, &irqHandlerRecords[0][i % 8]);
            calls += perMillisecond;
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    });
    const double cpuBefore = threadCpuSeconds();
    const auto start = Clock::now();
    runEventLoop(stormMs);
    const double wall = seconds(Clock::now() - start);
    const double cpu = threadCpuSeconds() - cpuBefore;
    stop = true;
    driver.join();
    std::printf("%-52s %10.0f /s\n", "storm rate delivered", static_cast<double>(calls) / wall);
    std::printf("%-52s %10d\n", "interrupts counted at the last redraw", irqShownCount);
    figure("GUI thread CPU share during the storm", cpu / wall * 100, "%", "", 0, guiShareGoal * 100);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Demo mode and no device: only the log, the view and the timer are measured.
    kx4700fp_mbConnection connection;
    connection.demoMode = 1;
    kx4700fp_irqControl panel(connection, nullptr);
    panel.resize(900, 600);
    panel.show();

    measureCallbackCost();
    measureSustainedRate();
    measureRebuild(panel);
    measureGuiShareInStorm();
    return allGoalsMet ? 0 : 1;
}
