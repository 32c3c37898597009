#ifndef KX4700FP_INPUTFEEDBACK_H
#define KX4700FP_INPUTFEEDBACK_H

#include <QString>

class QSpinBox;
class QWidget;

// What a field says when it refuses a typed digit or holds a value at its
// limit: a beep where the platform has one and a tool tip at the field naming
// its limits, so that no digit is cut without a sign.
class kx4700fp_inputFeedback
{
public:
    static void refuse(QWidget *field, const QString &limits);
    // Watches a spin box's own text: a digit its range refuses gets the feedback.
    static void watch(QSpinBox *box);
    // "Limits: 1 to 65536", in the box's base and, where that is not ten, in decimal too.
    static QString limitsOf(const QSpinBox *box);
    // One wording for every field: each limit as shown, and in decimal where the field shows another base.
    static QString limitsText(const QString &lowest, const QString &highest, const QString &lowestDecimal = QString(),
                              const QString &highestDecimal = QString());
};

#endif
