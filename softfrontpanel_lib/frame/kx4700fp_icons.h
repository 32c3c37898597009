#ifndef KX4700FP_ICONS_H
#define KX4700FP_ICONS_H

#include <QIcon>
#include <QPixmap>

// The frame's small compiled-in pictures.
namespace kx4700fp_icons {

QPixmap windowIcon();    // 16 x 16: the panel with its trace and lamp
QPixmap helpIcon();      // 20 x 17: pointer with a question mark
QPixmap startIcon();     // 12 x 12: single-shot start
QPixmap contStartIcon(); // 12 x 12: continuous start
QPixmap stopIcon();      // 12 x 12: stop

// The small pictures are pixel art: on a dense screen each pixel is drawn as a
// whole square of pixels, which stays sharp where smoothing would blur it.
QIcon crispIcon(const QPixmap &picture);

} // namespace kx4700fp_icons

#endif
