/*
 * Watches the whole application for modal windows and deals with them from a timer while the code
 * under test waits in their event loops. The answers sit in two parallel lists, one holding the
 * action and the other the text to record, used up first in, first out. handle() records the
 * window and runs the front action, or goes to rejectUnexpected() when the lists are empty.
 * Answers must be queued before the call that opens the window, because that call blocks.
 */
#include "kxtest_modalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {
// Removes every '&', so "A && B" loses both, whereas kxtest::withoutMnemonic keeps one.
QString plainText(QString text)
{
    return text.remove(QLatin1Char('&'));
}
} // namespace

kxtest_ModalAnswerer::kxtest_ModalAnswerer(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

kxtest_ModalAnswerer::~kxtest_ModalAnswerer()
{
    qApp->removeEventFilter(this);
}

void kxtest_ModalAnswerer::answer(const QString &buttonText)
{
    // Each call that queues an action appends to both lists, so that equal positions describe the
    // same window.
    m_answerTexts.append(buttonText);
    // The text is captured by value because the action runs long after this call has returned.
    m_actions.append([buttonText](QWidget *window) {
        if (!clickButton(window, buttonText))
            qWarning("kxtest_ModalAnswerer: no button \"%s\" in %s", qPrintable(buttonText),
                     window->metaObject()->className());
    });
}

void kxtest_ModalAnswerer::act(const std::function<void(QWidget *)> &action)
{
    m_answerTexts.append(QString());
    m_actions.append(action);
}

void kxtest_ModalAnswerer::expectDialog()
{
    m_answerTexts.append(QString());
    m_actions.append(&kxtest_ModalAnswerer::reject);
}

// Drops pending answers as well as records; the allowUnexpected setting stays as it was.
void kxtest_ModalAnswerer::clear()
{
    m_actions.clear();
    m_answerTexts.clear();
    m_seen.clear();
    m_unexpected.clear();
}

bool kxtest_ModalAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of all objects in the application, so the type is checked before
    // the cast, and child widgets are then ruled out by isWindow().
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && (widget->isModal() || widget->windowModality() != Qt::NonModal)) {
            // Becomes null if the window is deleted before the timer fires.
            QPointer<QWidget> window(widget);
            // Act once the window's own modal loop runs.
            QTimer::singleShot(0, this, [this, window] { handle(window); });
        }
    }
    // The base class returns false, so the window still receives its Show event.
    return QObject::eventFilter(watched, event);
}

kxtest_ModalAnswerer::Seen kxtest_ModalAnswerer::describe(QWidget *window) const
{
    Seen seen;
    seen.className = QString::fromLatin1(window->metaObject()->className());
    seen.title = window->windowTitle();
    seen.buttons = buttonTexts(window);
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        if (box->defaultButton())
            seen.defaultButton = plainText(box->defaultButton()->text());
    } else {
        for (QPushButton *button : window->findChildren<QPushButton *>())
            if (button->isDefault())
                seen.defaultButton = plainText(button->text());
    }
    return seen;
}

void kxtest_ModalAnswerer::handle(QPointer<QWidget> window)
{
    // A window that was closed or deleted in the meantime is not recorded and uses up no answer.
    if (!window || !window->isVisible())
        return;
    Seen seen = describe(window);
    // Tested before the queue, so a progress dialog never takes an answer meant for a later
    // window.
    if (qobject_cast<QProgressDialog *>(window)) {
        m_seen.append(seen);
        return;
    }
    if (m_actions.isEmpty()) {
        rejectUnexpected(window, seen);
        return;
    }
    // Both entries are removed and the window is recorded before the action runs, because the
    // action may itself open a modal window. With "Yes" and "OK" queued, a box opened by clicking
    // "Yes" then finds "OK" at the front.
    const auto action = m_actions.takeFirst();
    seen.answeredWith = m_answerTexts.takeFirst();
    m_seen.append(seen);
    action(window);
}

void kxtest_ModalAnswerer::rejectUnexpected(QWidget *window, const Seen &seen)
{
    m_seen.append(seen);
    m_unexpected.append(seen);
    const QString message = QStringLiteral("unexpected modal %1 \"%2\": %3")
                                .arg(seen.className, seen.title, seen.text);
    // Closed before the failure is reported, so the code waiting on the window can go on in either
    // case.
    reject(window);
    if (m_allowUnexpected)
        qWarning("kxtest_ModalAnswerer: %s", qPrintable(message));
    else
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

void kxtest_ModalAnswerer::reject(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

bool kxtest_ModalAnswerer::clickButton(QWidget *window, const QString &buttonText)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Hidden buttons are passed over, so a visible one with the same text further on is still
        // found.
        if (plainText(button->text()) == buttonText && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

QStringList kxtest_ModalAnswerer::buttonTexts(QWidget *window)
{
    QStringList texts;
    // Buttons without text are left out, but hidden ones are listed.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (!button->text().isEmpty())
            texts.append(plainText(button->text()));
    return texts;
}
