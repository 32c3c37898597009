/*
 * Feeds one line from two sources: status events sent to the panel, which an event filter takes
 * before the panel handles them, and device call reports, which come by queued signal and pass
 * only while the panel is active.
 */
#include "frame/kx4700fp_panelStatusLine.h"

#include "core/kx4700fp_deviceFeedback.h"
#include "core/kx4700fp_statusMessage.h"

kx4700fp_panelStatusLine::kx4700fp_panelStatusLine(QWidget *panel) : kx4700fp_statusLine(panel), m_panel(panel)
{
    setObjectName(QStringLiteral("panelStatusLine"));
    panel->installEventFilter(this);
    // Queued, as the main window's: the words arrive after the call's own report.
    connect(kx4700fp_deviceFeedback::instance(), &kx4700fp_deviceFeedback::actionReported, this,
            &kx4700fp_panelStatusLine::showDeviceWords, Qt::QueuedConnection);
}

bool kx4700fp_panelStatusLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == kx4700fp_statusMessage::eventType()) {
        showMessage(static_cast<kx4700fp_statusMessage *>(event)->text());
        event->accept();
        return true;
    }
    return kx4700fp_statusLine::eventFilter(watched, event);
}

void kx4700fp_panelStatusLine::showDeviceWords(const QString &text)
{
    // Asked on delivery, not when the call was made: reports for an inactive panel are dropped.
    if (m_panel->isActiveWindow())
        showMessage(text);
}
