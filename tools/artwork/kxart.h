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
    // Paints in the picture's own pixels at any density (see canvas()).
    QImage (*draw)(qreal density);
    // Shown in the panel: also written twice as dense, as "name@2x.ext", for dense screens.
    bool dense;
};

// A picture painted only with vectors, written as an SVG document of the given size.
struct Drawing {
    const char *path; // relative to the repository root
    const char *title;
    QSize size;
    void (*paint)(QPainter &painter);
};

// An image for a picture of the given size at that density: painters on it work in
// the picture's own pixels, so one drawing makes the plain and the dense picture.
QImage canvas(QSize size, qreal density, QImage::Format format);

// Each picture's source file registers it from a static initialiser, so adding a
// picture means adding a file.
bool registerPicture(const char *path, const char *format, QImage (*draw)(qreal density));
bool registerDensePicture(const char *path, const char *format, QImage (*draw)(qreal density));
const QList<Picture> &pictures();

bool registerDrawing(const Drawing &drawing);
const QList<Drawing> &drawings();

} // namespace kxart

#endif
