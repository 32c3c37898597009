/*
 * Paints a small icon from a table of characters: each symbol is turned into a colour, drawn as
 * one pixel, and the finished pixmap is wrapped as an icon.
 */
#include "connection/kx4700fp_connectionIcon.h"

#include <QImage>

namespace {

const char *const iconRows[16] = {
    "########....aaa.", "#########..aaaaa", "##########.aaaaa", "#########..aaaaa",
    "########....aaa.", "................", ".bbb....########", "bbbbb..#########",
    "bbbbb.##########", "bbbbb..#########", ".bbb....########", "................",
    "c..cc.cc.c.cc.cc", "cc.cc.c..c.cc.c.", "cc.cc..c.c.c..c.", "cc.cc.cc.c.cc.cc",
};

QRgb pixelColor(char symbol)
{
    switch (symbol) {
    case '#':
        return qRgb(0x80, 0x80, 0x80);
    case 'a':
        return qRgb(0xff, 0x00, 0x00);
    case 'b':
        return qRgb(0x00, 0x00, 0xff);
    case 'c':
        return qRgb(0xff, 0xff, 0xff);
    // The dots of the table end here; alpha 0 leaves those pixels transparent, which needs an
    // image format with an alpha channel.
    default:
        return qRgba(0, 0, 0, 0);
    }
}

} // namespace

QPixmap kx4700fp_connectionPixmap()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, pixelColor(iconRows[y][x]));
    return QPixmap::fromImage(image);
}

QIcon kx4700fp_connectionIcon()
{
    return QIcon(kx4700fp_connectionPixmap());
}
