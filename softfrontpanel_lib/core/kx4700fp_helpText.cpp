/*
 * Sets a widget's tool tip and What's This together; the details go only into the latter, on a new
 * line.
 */
#include "core/kx4700fp_helpText.h"

#include <QString>
#include <QWidget>

void kx4700fp_setHelpText(QWidget *widget, const QString &text)
{
    widget->setWhatsThis(text);
    widget->setToolTip(text);
}

void kx4700fp_setHelpText(QWidget *widget, const QString &text, const QString &details)
{
    widget->setWhatsThis(text + QLatin1Char('\n') + details);
    widget->setToolTip(text);
}
