/*
 * Button that answers a context-menu event itself by running the owner's menu.
 */
#include "widgets/kx4700fp_newPushButton.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

kx4700fp_newPushButton::kx4700fp_newPushButton(QWidget *parent) : QPushButton(parent) {}

bool kx4700fp_newPushButton::event(QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        event->accept();
        // Null when no function was set; the event is still consumed.
        if (QMenu *menu = popupMenu())
            menu->exec(QCursor::pos());
        return true;
    }
    return QPushButton::event(event);
}
