#ifndef KX4700FP_WINDOWSTATE_H
#define KX4700FP_WINDOWSTATE_H

#include <QSettings>
#include <QString>

class QWidget;

// Where the user left the windows: the main window's and the panels' places and
// sizes, which panels were open and which card's tab was shown. Kept per user
// in the user's own configuration (an INI file of the toolkit's settings,
// "Orvane/kx<model>fp.ini"), never in the descriptor file that all users share.
class kx4700fp_windowState
{
public:
    explicit kx4700fp_windowState(int modelNumber);

    // False when nothing was stored for that window; a window whose screen is
    // gone is put back in the middle of the primary screen.
    bool restoreGeometry(QWidget *window, const QString &name);
    void saveGeometry(const QWidget *window, const QString &name);
    bool wasOpen(const QString &name) const;
    void setOpen(const QString &name, bool open);
    // -1 when none was stored.
    int currentTab() const;
    void setCurrentTab(int index);
    // Written at once, so a following start reads it.
    void sync();

    // Moves a window that no screen shows back onto the primary one.
    static void keepOnScreen(QWidget *window);

private:
    QSettings m_settings;
};

#endif
