#ifndef KX4700FP_HELPTEXT_H
#define KX4700FP_HELPTEXT_H

class QString;
class QWidget;

// The panels' help for a control: the same text as its What's This and as its
// tool tip, so a hover and the help mode tell the user the same.
void kx4700fp_setHelpText(QWidget *widget, const QString &text);
// The same tool tip; What's This adds what the control calls on the device and
// its range ("Device call: ...", "Range: ..."), written once, beside the control.
void kx4700fp_setHelpText(QWidget *widget, const QString &text, const QString &details);

#endif
