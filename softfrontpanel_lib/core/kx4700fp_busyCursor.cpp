/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction.
 */
#include "core/kx4700fp_busyCursor.h"

#include <QCursor>
#include <QGuiApplication>

kx4700fp_busyCursor::kx4700fp_busyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

kx4700fp_busyCursor::~kx4700fp_busyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
