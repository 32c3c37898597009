#ifndef KX4700FP_PICTURE_H
#define KX4700FP_PICTURE_H

#include <QPixmap>
#include <QString>

// A compiled-in picture for a screen of that device pixel ratio: above 1 the
// twice-as-dense drawing ("name@2x.ext") where there is one, marked with its
// ratio so that it keeps its logical size and stays sharp at 1.25, 1.5 and 2.
QPixmap kx4700fp_picture(const QString &resource, qreal devicePixelRatio);

// The ratio of the screen the panel starts on (1 without an application object).
qreal kx4700fp_screenPixelRatio();

#endif
