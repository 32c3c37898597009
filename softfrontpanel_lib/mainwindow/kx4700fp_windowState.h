#ifndef KX4700FP_WINDOWSTATE_H
#define KX4700FP_WINDOWSTATE_H

#include <QSettings>
#include <QString>

#include <memory>

class QWidget;

// Where the user left the windows: the main window's and the panels' places and
// sizes, which panels were open and which card's tab was shown for each module.
// Kept in the user's own settings (kx4700fp_userSettings), never in the
// descriptor file that all users share.
class kx4700fp_windowState
{
public:
    kx4700fp_windowState();

    // False when nothing was stored for that window; a window whose screen is
    // gone is put back in the middle of the primary screen.
    bool restoreGeometry(QWidget *window, const QString &name);
    void saveGeometry(const QWidget *window, const QString &name);
    bool wasOpen(const QString &name) const;
    void setOpen(const QString &name, bool open);
    // The tab last shown for the module with this descriptor; -1 when none was stored.
    int currentTab(const QString &descriptor) const;
    void setCurrentTab(const QString &descriptor, int index);
    // Written at once, so a following start reads it.
    void sync();

    // Moves a window that no screen shows back onto the primary one.
    static void keepOnScreen(QWidget *window);

private:
    std::unique_ptr<QSettings> m_settings;
};

#endif
