#ifndef KX4700FP_PANELPLACEMENT_H
#define KX4700FP_PANELPLACEMENT_H

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a panel opens the first time: beside the main window (right, else left)
// where the screen has room, otherwise over the window, offset from its corner
// and ending above `keepVisibleFrom` (the top of the window's status line), so
// the panel's frame never covers what the window last said.
class kx4700fp_panelPlacement
{
public:
    static QPoint besideWindow(const QRect &windowFrame, const QSize &panelFrame, const QRect &screen,
                               int keepVisibleFrom);
};

#endif
