/*
 * Answers a refused entry with a beep and a tool tip naming the limits, which are read from the
 * spin box at each rejection, so that a later change of its range or display base shows in the
 * next tip.
 */
#include "widgets/kx4700fp_inputFeedback.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolTip>

void kx4700fp_inputFeedback::refuse(QWidget *field, const QString &limits)
{
    QApplication::beep();
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), limits, field);
}

void kx4700fp_inputFeedback::watch(QSpinBox *box)
{
    // The spin box's text field is its only QLineEdit child.
    auto *text = box->findChild<QLineEdit *>();
    if (!text)
        return;
    // Passing box as the context ends the connection with it, so the lambda cannot run on a
    // destroyed box.
    QObject::connect(text, &QLineEdit::inputRejected, box, [box] { refuse(box, limitsOf(box)); });
}

QString kx4700fp_inputFeedback::limitsOf(const QSpinBox *box)
{
    const int base = box->displayIntegerBase();
    const QString lowest = QString::number(box->minimum(), base).toUpper();
    const QString highest = QString::number(box->maximum(), base).toUpper();
    if (base == 10)
        return limitsText(lowest, highest);
    // A range of 0 to 255 shown in base 16 reads "Limits: 0 to FF (0 to 255 in decimal)".
    return limitsText(lowest, highest, QString::number(box->minimum()), QString::number(box->maximum()));
}

QString kx4700fp_inputFeedback::limitsText(const QString &lowest, const QString &highest,
                                           const QString &lowestDecimal, const QString &highestDecimal)
{
    if (lowestDecimal.isEmpty())
        return QApplication::translate("kx4700fp_inputFeedback", "Limits: %1 to %2").arg(lowest, highest);
    return QApplication::translate("kx4700fp_inputFeedback", "Limits: %1 to %2 (%3 to %4 in decimal)")
        .arg(lowest, highest, lowestDecimal, highestDecimal);
}
