#ifndef KX4700FP_STATUSMESSAGE_H
#define KX4700FP_STATUSMESSAGE_H

#include <QEvent>
#include <QString>

class QWidget;

// A line for the status line of the window a widget is in, in the panel's own
// words ("Copied 0xCAFEF00F"). It goes up the widget's parents as an event; the
// first one with a status line of its own (the frame, a panel) shows it and
// accepts it. So a field or a dialog says what it did without knowing the window.
class kx4700fp_statusMessage : public QEvent
{
public:
    explicit kx4700fp_statusMessage(const QString &text);

    static QEvent::Type eventType();
    // False when no window on the way showed it.
    static bool show(QWidget *from, const QString &text);

    QString text() const { return m_text; }

private:
    QString m_text;
};

#endif
