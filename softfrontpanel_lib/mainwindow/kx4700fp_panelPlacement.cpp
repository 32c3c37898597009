#include "mainwindow/kx4700fp_panelPlacement.h"

#include <QtGlobal>

namespace {

// The offset of an overlapping panel from the window's corner: the window's
// title and logos stay in sight as well.
constexpr int overlapOffset = 48;

int topWithin(int top, int height, const QRect &screen)
{
    return qMax(screen.top(), qMin(top, screen.bottom() + 1 - height));
}

} // namespace

QPoint kx4700fp_panelPlacement::besideWindow(const QRect &windowFrame, const QSize &panelFrame, const QRect &screen,
                                             int keepVisibleFrom)
{
    const int top = topWithin(windowFrame.top(), panelFrame.height(), screen);
    if (windowFrame.right() + panelFrame.width() <= screen.right())
        return {windowFrame.right() + 1, top};
    if (windowFrame.left() - panelFrame.width() >= screen.left())
        return {windowFrame.left() - panelFrame.width(), top};
    const int left = qMax(screen.left(), qMin(windowFrame.left() + overlapOffset, screen.right() + 1 - panelFrame.width()));
    const int overlapTop = qMin(windowFrame.top() + overlapOffset, keepVisibleFrom - panelFrame.height());
    return {left, qMax(screen.top(), overlapTop)};
}
