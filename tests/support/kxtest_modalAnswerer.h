#ifndef KXTEST_MODALANSWERER_H
#define KXTEST_MODALANSWERER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Answers modal boxes and dialogs as they are shown, in the order the answers
// were queued.  Every modal window that appears is recorded.  One for which no
// answer is queued is unexpected: it is rejected, so the test never hangs on it,
// and it fails the running test unless the test allowed unexpected windows.
// A test that expects a window it does not answer says so with expectDialog().
// Progress dialogs are recorded but left alone: they close themselves.
class kxtest_ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Seen {
        QString className;
        QString title;
        QString text;            // a message box's text, else empty
        QString informativeText;
        QStringList buttons;     // texts of its buttons, '&' removed
        QString defaultButton;   // text of the default button, if any
        QString answeredWith;    // the button clicked, or empty
    };

    explicit kxtest_ModalAnswerer(QObject *parent = nullptr);
    ~kxtest_ModalAnswerer() override;

    // Click the button with this text (mnemonic '&' ignored) in the next modal window.
    void answer(const QString &buttonText);
    // Run an action on the next modal window (fill a field, then accept, ...).
    void act(const std::function<void(QWidget *)> &action);
    // The next modal window is expected and is rejected (closed as by Escape).
    void expectDialog();
    // Windows shown with no answer queued are recorded and rejected but do not
    // fail the test: for tests that count or inspect them afterwards.
    void allowUnexpected(bool allow = true) { m_allowUnexpected = allow; }

    QList<Seen> seen() const { return m_seen; }
    QList<Seen> unexpected() const { return m_unexpected; }
    int pendingAnswers() const { return m_actions.size(); }
    void clear();

    // Clicks the button of that text among the widget's children; false if none.
    static bool clickButton(QWidget *window, const QString &buttonText);
    static QStringList buttonTexts(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle(QPointer<QWidget> window);
    Seen describe(QWidget *window) const;
    void rejectUnexpected(QWidget *window, const Seen &seen);
    static void reject(QWidget *window);

    QList<std::function<void(QWidget *)>> m_actions;
    QList<QString> m_answerTexts;
    QList<Seen> m_seen;
    QList<Seen> m_unexpected;
    bool m_allowUnexpected = false;
};

#endif
