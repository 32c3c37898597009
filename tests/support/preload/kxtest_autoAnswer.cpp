// Preloaded into the real program by tests and by the screenshot script: it
// answers the program's modal windows by clicking buttons, so a whole start-up
// can run unattended.  KXTEST_AUTO_ANSWER holds the button texts to click, in
// order, separated by '|' (for example "Run In Demo Mode").
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

QStringList pendingAnswers;
QWidget *answeredWindow = nullptr;

void answerActiveModal()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window || pendingAnswers.isEmpty() || window == answeredWindow)
        return;
    const QString wanted = pendingAnswers.first();
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == wanted && button->isVisible()) {
            pendingAnswers.removeFirst();
            answeredWindow = window;
            button->click();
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
        if (answeredWindow && QApplication::activeModalWidget() != answeredWindow)
            answeredWindow = nullptr;
        answerActiveModal();
    });
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAnswering)
