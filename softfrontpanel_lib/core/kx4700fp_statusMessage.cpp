/*
 * Carries a line of text up a widget's parent chain as a custom event until one widget accepts it.
 */
#include "core/kx4700fp_statusMessage.h"

#include <QCoreApplication>
#include <QWidget>

kx4700fp_statusMessage::kx4700fp_statusMessage(const QString &text) : QEvent(eventType()), m_text(text)
{
    // Events start out accepted; without this, show() would stop at the first widget.
    setAccepted(false);
}

QEvent::Type kx4700fp_statusMessage::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool kx4700fp_statusMessage::show(QWidget *from, const QString &text)
{
    // sendEvent() delivers synchronously, so one event on the stack serves every parent.
    kx4700fp_statusMessage message(text);
    for (QWidget *widget = from; widget; widget = widget->parentWidget()) {
        QCoreApplication::sendEvent(widget, &message);
        if (message.isAccepted())
            return true;
    }
    return false;
}
