// The triggers panel's monitor tick on the GUI thread: the timer callback with
// its line-state read through the simulated driver, and the paint pass that
// shows the lamps it changed. Two cases: all 32 line lamps change (the blinking
// monitor lamp always does), and nothing but the monitor lamp changes. The
// reference is the same tick with every lamp repainted at once, lamp by lamp.
#include "widgets/kx4700fp_led.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750.h"
#include "kxbench_figure.h"
#include "kxbench_module.h"
#include "kxsim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <vector>

namespace {

const char *const resource = "VXI0::16::INSTR";
const int lines = 16;
const int ticks = 200;

// Group 0 has sixteen lines, and each source line i is routed to destination line i.
const char *const description = R"({
  "resources": [
    {"descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 0, "logicalAddress": 16,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, 0, 0, 0, 0, 0, 0],
                "triggerGroups": [{"group": 0, "flags": "0xF", "lineCount": 16, "mask": "0x01"}]}}
  ]
})";

void driveAll(const mbHandle_t *handle, bool high)
{
    for (int line = 0; line < lines; ++line)
        handle->trg->driveLine(handle->common, 0, ViUInt16(line), high ? KX4700_TRG_ASSERT : KX4700_TRG_DEASSERT, 0, 0);
}

// Median GUI time of one tick and the paint pass after it, in milliseconds.
double tickMs(kx4700fp_trgControl &panel, const mbHandle_t *handle, bool linesChange)
{
    std::vector<double> times;
    bool high = false;
    for (int tick = 0; tick < ticks; ++tick) {
        if (linesChange) {
            high = !high;
            driveAll(handle, high);
        }
        QCoreApplication::processEvents();
        kxsim::clearJournal();
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(&panel, "timerCallback");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return kxbench_median(times);
}

void setDeferred(kx4700fp_trgControl &panel, bool deferred)
{
    for (kx4700fp_led *led : panel.findChildren<kx4700fp_led *>())
        led->setDeferredPainting(deferred);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The panel's own look: Plastique, or Fusion where its plugin is missing.
    for (const char *name : {"Plastique", "Fusion"})
        if (QStyle *style = QStyleFactory::create(QLatin1String(name))) {
            QApplication::setStyle(style);
            break;
        }

    ViSession session = VI_NULL;
    kx4700fp_mbConnection connection;
    if (!kxbench_openModule(description, "bench_monitor", resource, &session, &connection.handle))
        return 1;
    connection.session = session;
    const mbHandle_t *handle = connection.handle;
    for (int line = 0; line < lines; ++line)
        handle->trg->connectLines(handle->common, 0, ViUInt16(line), 0, ViUInt16(line), 1);

    {
        kx4700fp_trgControl panel(connection, nullptr);
        panel.show();
        QElapsedTimer waited;
        waited.start();
        while (!(panel.windowHandle() && panel.windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The bench calls the tick itself.
        for (QTimer *timer : panel.findChildren<QTimer *>())
            timer->stop();
        panel.findChild<QPushButton *>(QStringLiteral("monitorButton"))->setChecked(true);
        int visible = 0;
        for (kx4700fp_led *led : panel.findChildren<kx4700fp_led *>())
            visible += led->isVisible();
        std::printf("%d lamps shown, style %s, %d ticks per case, medians\n", visible,
                    qPrintable(QApplication::style()->objectName()), ticks);

        const double changing = tickMs(panel, handle, true);
        const double still = tickMs(panel, handle, false);
        setDeferred(panel, false);
        const double changingAtOnce = tickMs(panel, handle, true);
        const double stillAtOnce = tickMs(panel, handle, false);
        std::printf("%-44s %8.3f ms   (each lamp repainted at once: %.3f ms)\n", "tick, 32 lamps changing", changing,
                    changingAtOnce);
        std::printf("%-44s %8.3f ms   (each lamp repainted at once: %.3f ms)\n", "tick, nothing changed", still,
                    stillAtOnce);
        kxbench_figure("monitor tick, 32 lamps changing", "ms", changing, "each lamp repainted at once", changingAtOnce,
                       "value <= 0.5");
        kxbench_figure("monitor tick, nothing changed", "ms", still, "each lamp repainted at once", stillAtOnce,
                       "value <= 0.1");
    }
    kx4750_close(session);
    return 0;
}
