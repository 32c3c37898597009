#ifndef KX4700FP_CONNECTIONICON_H
#define KX4700FP_CONNECTIONICON_H

#include <QIcon>
#include <QPixmap>

// The 16 x 16 window icon of the connection dialogs and of the connection question.
QPixmap kx4700fp_connectionPixmap();
QIcon kx4700fp_connectionIcon();

#endif
