#ifndef KXART_H
#define KXART_H

#include <QImage>
#include <QList>

namespace kxart {

struct Picture {
    const char *path;   // relative to the repository root
    const char *format; // "BMP", "PNG"
    QImage (*draw)();
};

// Each picture's source file registers it from a static initialiser, so adding a
// picture means adding a file.
bool registerPicture(const char *path, const char *format, QImage (*draw)());
const QList<Picture> &pictures();

} // namespace kxart

#endif
