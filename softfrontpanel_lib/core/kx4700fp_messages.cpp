/*
 * Shows the panel's modal message boxes, turns driver statuses into them, and ends the process
 * through a replaceable function. A status goes from reportDriverStatus() through
 * driverStatusText() to an error or warning box, and showBox() builds every box. Only the error
 * box can lead on to kx4700fp_exit(). The exit function is a plain variable without a lock.
 */
#include "core/kx4700fp_messages.h"

#include "kx4700.h"
#include "core/kx4700fp_deviceCall.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

QString modelNumberString;

namespace {

void exitImmediately(int status)
{
    // std::_Exit() does not flush stdio buffers, so text from kx4700fp_print() that is still
    // buffered would be lost without this.
    std::fflush(stdout);
    // The trace of the call that led here is what a support engineer wants most;
    // a trace that lost lines ends the program as a failure.
    const bool traceComplete = kx4700fp_trace::stop();
    std::_Exit(traceComplete ? status : 1);
}

kx4700fp_exitFunction exitFunction = exitImmediately;

QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const char *titleSuffix, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton safeAnswer = QMessageBox::NoButton)
{
    QMessageBox box(icon, QStringLiteral("Zentrio ") + modelNumberString + QLatin1String(titleSuffix), text,
                    buttons, QApplication::activeWindow());
    // NoButton leaves the choice of default and escape button to Qt.
    if (safeAnswer != QMessageBox::NoButton) {
        box.setDefaultButton(safeAnswer);
        box.setEscapeButton(safeAnswer);
    }
    // Closing the box by its window frame counts as the escape button, so the error box then
    // returns No.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void showErrorMessage(const QString &message)
{
    const auto answer = showBox(QMessageBox::Critical, " SFP Error message",
                                message + QStringLiteral("\nDo you want to exit?"), QMessageBox::Yes | QMessageBox::No,
                                // Enter, Space or Escape typed on the way must not end the program.
                                QMessageBox::No);
    // A replaced exit function may return, in which case control goes back to the caller as it
    // does after No.
    if (answer == QMessageBox::Yes)
        kx4700fp_exit(0);
}

void showWarningMessage(const QString &message)
{
    showBox(QMessageBox::Warning, " SFP Warning message", message, QMessageBox::Ok);
}

void showInfoMessage(const QString &message)
{
    showBox(QMessageBox::Information, " SFP Info message", message, QMessageBox::Ok);
}

QString driverStatusText(ViStatus status)
{
    // Zeroed first, so that a call that writes nothing yields an empty text.
    char text[KX4700_STATUS_TEXT_LEN] = {};
    kx4700fp_tracedCall("kx4700_error_message(status:x, >message:1024)", kx4700_error_message, status,
                        static_cast<ViChar *>(text));
    // A text that fills the whole buffer arrives without its NUL: stop at the end.
    return QString::fromLatin1(text, static_cast<int>(qstrnlen(text, sizeof text)));
}

void reportDriverStatus(ViStatus status)
{
    if (status == VI_SUCCESS)
        return;
    const QString text = driverStatusText(status);
    // ViStatus is a signed 32-bit number, so a code with its top bit set is negative: 0xBFFF0000
    // is -1073807360 and gives the error box.
    if (status < 0)
        showErrorMessage(QStringLiteral("Function Call failed due to [%1]").arg(text));
    else
        showWarningMessage(QStringLiteral("Warning [%1]").arg(text));
}

void kx4700fp_print(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

kx4700fp_exitFunction kx4700fp_setExitFunction(kx4700fp_exitFunction function)
{
    const kx4700fp_exitFunction previous = exitFunction;
    // A null function puts the default back, so exitFunction is never null and kx4700fp_exit() can
    // call it unchecked.
    exitFunction = function ? function : exitImmediately;
    return previous;
}

void kx4700fp_exit(int status)
{
    exitFunction(status);
}
