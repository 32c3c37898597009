/*
 * Wraps the text in underlined, coloured rich text and emits clicked() after QLabel has handled
 * the button release.
 */
#include "about/clickableLabel.h"

#include <QMouseEvent>

clickableLabel::clickableLabel(const QString &text, QWidget *parent)
    : QLabel(QStringLiteral("<u><font color='#22e'>") + text + QStringLiteral("</font></u>"), parent)
{
    setCursor(Qt::PointingHandCursor);
}

void clickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}
