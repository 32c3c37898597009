// Start-up as the user meets it, each case in a fresh process of this program:
//   - process start to the connection question painted, against a bare Qt
//     program that paints one message box (measured the same way, from outside);
//   - "Run In Demo Mode" clicked to the main window painted;
//   - peak memory with the main window, every tab, the triggers and interrupts
//     panels and the About dialog shown, against the bare program's.
// The children build what the entry point builds and watch paint events; the
// panel has no switch of its own for this.
//
//   bench_startup [runs per case, default 7]
#include "about/kx4700fp_About.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "core/kx4700fp_splashLabel.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxbench_figure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSplashScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Run plainly, the program is the parent: for each measurement it starts itself again with --child
// and a mode, one process at a time, and prints medians. Run with --child, it builds the
// interface, and an event filter on the whole application acts on the first paints it is waiting
// for. The two sides share only the child's standard output, where the lines begin with "shown",
// "demo" or "peak". The parent times "shown" from outside, while the child itself measures the
// click-to-window time and the memory. A child ends itself as soon as its lines are written.
void initResources()
{
    // Q_INIT_RESOURCE does not work inside a namespace, so this function stands outside the
    // unnamed one below.
    Q_INIT_RESOURCE(kx4700fp);
    Q_INIT_RESOURCE(kx4750fp);
}

namespace {

// Peak resident memory of this process, KiB.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:   51234 kB" loses its six-character label and its padding, and the
    // first field left is 51234.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Does not return. _Exit runs no destructors and does not flush stdio, so without the fflush the
// line could be lost in the pipe's buffer.
void report(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

bool isQuestion(QObject *watched)
{
    // The bare program's box has a text that matches too, so the filter must deal with the "bare"
    // mode before it asks this.
    const auto *box = qobject_cast<QMessageBox *>(watched);
    return box && box->text().startsWith(QLatin1String("How to connect"));
}

QAbstractButton *buttonOf(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

void showAllPanels(kx4700fp_AppMB *window)
{
    // Events are processed after each switch so that every tab is really shown, and counts towards
    // the peak, before the next one replaces it.
    for (int tab = 0; tab < window->tabWidget()->count(); ++tab) {
        window->tabWidget()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }
    window->triggersPanel()->show();
    window->interruptsPanel()->show();
    if (auto *about = window->findChild<kx4700fp_About *>())
        about->show();
    // The panels just shown paint only once the event loop runs again, so the peak is read 300 ms
    // later.
    QTimer::singleShot(300, [] {
        char line[64];
        std::snprintf(line, sizeof line, "peak %ld\n", peakKiB());
        report(line);
    });
}

// Watches the paints of one child's run and reports what it measures.
class paintWatcher : public QObject
{
public:
    explicit paintWatcher(const QByteArray &mode) : m_mode(mode) {}

protected:
    // A filter sees the event before the widget does, so a time taken here marks the start of the
    // first paint. It returns false throughout, so painting goes on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Child widgets get paint events of their own; only top-level windows count.
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        if (m_mode == "bare" && qobject_cast<QMessageBox *>(watched)) {
            char line[64];
            std::snprintf(line, sizeof line, "shown\npeak %ld\n", peakKiB());
            report(line);
        }
        if (m_mode == "question" && isQuestion(watched))
            report("shown\n");
        if (isQuestion(watched) && !m_clicked) {
            m_clicked = true;
            auto *box = static_cast<QMessageBox *>(watched);
            // The click waits until this paint event is done. The clock starts just before it, so
            // all the work the click sets off is in the demo time.
            QTimer::singleShot(0, box, [this, box] {
                m_sinceClick.start();
                if (QAbstractButton *demo = buttonOf(box, QStringLiteral("Run In Demo Mode")))
                    demo->click();
            });
        }
        auto *window = qobject_cast<kx4700fp_AppMB *>(watched);
        if (window && !m_windowPainted) {
            m_windowPainted = true;
            const double ms = double(m_sinceClick.nsecsElapsed()) / 1e6;
            if (m_mode == "demo") {
                char line[64];
                std::snprintf(line, sizeof line, "demo %.3f\n", ms);
                report(line);
            }
            // Reached in "panels" mode; deferred so that the panels are not opened from within a
            // paint event.
            QTimer::singleShot(0, window, [window] { showAllPanels(window); });
        }
        return false;
    }

private:
    QByteArray m_mode;
    QElapsedTimer m_sinceClick;
    bool m_clicked = false;
    bool m_windowPainted = false;
};

// What the entry point does, up to the event loop.
int runChild(int argc, char **argv, const QByteArray &mode)
{
    initResources();
    QApplication app(argc, argv);
    paintWatcher watcher(mode);
    // Installed before any widget exists, so no first paint is missed.
    app.installEventFilter(&watcher);
    if (mode == "bare") {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Bare"), QStringLiteral("How to connect?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        return box.exec();
    }
    kx4750_mb model;
    auto splash = std::make_unique<QSplashScreen>(
        kx4700fp_splashLabel(1.0f, 20, model.modelNumber, false, model.copyrightText(), model.modelDescription()));
    splash->show();
    kx4750fp_App window(&model);
    window.show();
    splash->finish(&window);
    splash.reset();
    return app.exec();
}

struct childResult {
    double wallMs = 0; // process start to "shown"
    QByteArray output;
};

childResult runOnce(const QString &mode)
{
    QProcess child;
    // The child's error output goes straight to the parent's, which keeps messages out of the text
    // parsed here.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    childResult result;
    // Ends when the child closes its output by exiting, or after ten seconds without any.
    while (child.waitForReadyRead(10000)) {
        result.output += child.readAll();
        // Tests the gathered output, so a word split over two reads is still found. A wallMs of 0
        // means not yet seen, and it stays 0 for "demo" and "panels", which never print "shown".
        if (result.output.startsWith("shown") && !result.wallMs)
            result.wallMs = double(clock.nsecsElapsed()) / 1e6;
    }
    child.waitForFinished(10000);
    result.output += child.readAll();
    return result;
}

// From "shown\npeak 51234\n" the name "peak " gives 51234; a missing line gives 0.
double field(const QByteArray &output, const char *name)
{
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(name))
            return line.mid(int(std::strlen(name))).trimmed().toDouble();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The children inherit this; a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come before the QCoreApplication below, because a child creates its own QApplication
    // and a process may hold only one.
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QByteArray(argv[2]));

    QCoreApplication app(argc, argv);
    // An argument that is not a number reads as 0 and becomes one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // Remembered descriptors go to a folder of the bench's own.
    QTemporaryDir profile;
    qputenv("ALLUSERSPROFILE", profile.path().toLocal8Bit());

    std::vector<double> bare, question, demo, barePeak, panelsPeak;
    // Each run goes through all four cases, so a slow change in the machine's load falls on all
    // the series alike.
    for (int run = 0; run < runs; ++run) {
        const childResult plain = runOnce(QStringLiteral("bare"));
        bare.push_back(plain.wallMs);
        barePeak.push_back(field(plain.output, "peak "));
        question.push_back(runOnce(QStringLiteral("question")).wallMs);
        demo.push_back(field(runOnce(QStringLiteral("demo")).output, "demo "));
        panelsPeak.push_back(field(runOnce(QStringLiteral("panels")).output, "peak "));
    }
    const double bareMs = kxbench_median(bare);
    std::printf("%d runs per case, medians\n", runs);
    std::printf("%-48s %9.1f ms\n", "bare Qt program, start to message box painted", bareMs);
    std::printf("%-48s %9.1f ms\n", "start to the connection question painted", kxbench_median(question));
    std::printf("%-48s %9.1f ms\n", "\"Run In Demo Mode\" to main window painted", kxbench_median(demo));
    std::printf("%-48s %9.0f KiB (bare program: %.0f KiB)\n", "peak memory, all panels shown",
                kxbench_median(panelsPeak), kxbench_median(barePeak));
    kxbench_figure("start-up to the connection question", "ms", kxbench_median(question),
                   "bare Qt program, one message box", bareMs);
    kxbench_figure("Demo to main window shown", "ms", kxbench_median(demo), "bare Qt program, one message box", bareMs,
                   "value <= 15");
    kxbench_figure("peak memory, all panels shown", "KiB", kxbench_median(panelsPeak),
                   "bare Qt program, one message box", kxbench_median(barePeak));
    return 0;
}
