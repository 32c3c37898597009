#ifndef KX4700FP_MESSAGES_H
#define KX4700FP_MESSAGES_H

#include "visa.h"

#include <QString>

// The model number as right-aligned 4-character decimal text; empty until the
// motherboard window sets it. Message-box titles and the close question use it.
extern QString modelNumberString;

// Modal boxes titled "Zentrio " + modelNumberString + " SFP ... message", parented
// to the active window (none when no window is active).
// The error box asks "Do you want to exit?"; Yes ends the process at once.
void showErrorMessage(const QString &message);
void showWarningMessage(const QString &message);
void showInfoMessage(const QString &message);

// The rule applied after every operation that returns a driver status:
// 0 shows nothing, negative an error box, positive a warning box, both with the
// common library's text for the status.
void reportDriverStatus(ViStatus status);

// The common library's text for a status, never read past its 1024-byte buffer.
QString driverStatusText(ViStatus status);

// Diagnostics on standard output, printf-style, no prefix and no added line end.
void kx4700fp_print(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Ending the process from inside the panel (the error box's Yes, a given-up
// connection). Tests replace the function to observe it; the default flushes
// standard output and ends the process without running any teardown.
using kx4700fp_exitFunction = void (*)(int status);
kx4700fp_exitFunction kx4700fp_setExitFunction(kx4700fp_exitFunction function);
void kx4700fp_exit(int status);

#endif
