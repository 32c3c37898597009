#ifndef KX4750FP_GUISTARTGUARD_H
#define KX4750FP_GUISTARTGUARD_H

#include <QString>

// Watches the application object's construction. Where no platform plugin can
// be started (no display), the toolkit would abort with a page of advice; this
// ends the program instead with one line on standard error and status 1. The
// toolkit's platform messages are held meanwhile and passed on once the start
// has succeeded.
class kx4750fp_guiStartGuard
{
public:
    kx4750fp_guiStartGuard();
    ~kx4750fp_guiStartGuard();
    kx4750fp_guiStartGuard(const kx4750fp_guiStartGuard &) = delete;
    kx4750fp_guiStartGuard &operator=(const kx4750fp_guiStartGuard &) = delete;

    // Ends the watch: held messages go to the handler that was there before.
    void release();

    // The one line shown when the start fails, built from the toolkit's messages.
    static QString failureText(const QString &platformMessage);
};

#endif
