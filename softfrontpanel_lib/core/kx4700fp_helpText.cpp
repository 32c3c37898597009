#include "core/kx4700fp_helpText.h"

#include <QString>
#include <QWidget>

void kx4700fp_setHelpText(QWidget *widget, const QString &text)
{
    widget->setWhatsThis(text);
    widget->setToolTip(text);
}
