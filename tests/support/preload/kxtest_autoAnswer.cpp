// Preloaded into the real program by tests and by the screenshot script: it
// answers the program's modal windows by clicking buttons, so a whole start-up
// can run unattended.  KXTEST_AUTO_ANSWER holds the button texts to click, in
// order, separated by '|' (for example "Run In Demo Mode"). With no modal window
// open, a visible main window's button is clicked (for example "Close").
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

QStringList pendingAnswers;
QWidget *answeredWindow = nullptr;

// While the splash is up the program has not reached its event loop: a window
// closed then would leave that loop with nothing to end it.
QWidget *visibleMainWindow()
{
    QWidget *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (widget->windowType() == Qt::SplashScreen)
            return nullptr;
        if (widget->windowType() == Qt::Window)
            found = widget;
    }
    return found;
}

void answerActiveModal()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = visibleMainWindow();
    if (!window || pendingAnswers.isEmpty() || window == answeredWindow)
        return;
    const QString wanted = pendingAnswers.first();
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == wanted && button->isVisible()) {
            pendingAnswers.removeFirst();
            answeredWindow = window;
            // Queued: a click that opens a modal box of its own (Close asks first) must
            // not run inside this timer's slot, or the timer could not answer that box.
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            return;
        }
    }
}

void startAnswering()
{
    const QByteArray answers = qgetenv("KXTEST_AUTO_ANSWER");
    if (answers.isEmpty())
        return;
    pendingAnswers = QString::fromUtf8(answers).split(QLatin1Char('|'));
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        // A window closed by an answer may be shown again later (the same question box).
        if (answeredWindow && QApplication::activeModalWidget() != answeredWindow &&
            visibleMainWindow() != answeredWindow)
            answeredWindow = nullptr;
        answerActiveModal();
    });
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAnswering)
