#include "widgets/kx4700fp_deviceList.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>

kx4700fp_deviceList::kx4700fp_deviceList(QWidget *parent) : QComboBox(parent) {}

void kx4700fp_deviceList::keyPressEvent(QKeyEvent *event)
{
    if (!stepsThroughEntries(event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    showPopup();
    // The key that opened the list also moves (or searches) in it, as the user meant to step.
    if (QAbstractItemView *entries = view())
        QCoreApplication::sendEvent(entries, event);
    event->accept();
}

// Alt+Down, F4 and Space already open the list; a letter or digit searches it.
bool kx4700fp_deviceList::stepsThroughEntries(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return !event->text().isEmpty() && event->text().at(0).isLetterOrNumber();
    }
}
