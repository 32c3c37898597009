#ifndef KXART_H
#define KXART_H

#include <QImage>
#include <QList>
#include <QSize>

class QPainter;

namespace kxart {

struct Picture {
    const char *path;   // relative to the repository root
    const char *format; // "BMP", "PNG"
    QImage (*draw)();
};

// A picture painted only with vectors, written as an SVG document of the given size.
struct Drawing {
    const char *path; // relative to the repository root
    const char *title;
    QSize size;
    void (*paint)(QPainter &painter);
};

// Each picture's source file registers it from a static initialiser, so adding a
// picture means adding a file.
bool registerPicture(const char *path, const char *format, QImage (*draw)());
const QList<Picture> &pictures();

bool registerDrawing(const Drawing &drawing);
const QList<Drawing> &drawings();

} // namespace kxart

#endif
