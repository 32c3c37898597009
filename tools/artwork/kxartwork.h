#ifndef KXARTWORK_H
#define KXARTWORK_H

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <vector>

namespace kxartwork {

// Produces the complete contents of one file of the repository.
using Producer = QByteArray (*)();

struct Artwork {
    QString path; // relative to the repository root
    Producer producer;
};

// A file-scope Registration adds one artwork to the program's list, so a new
// picture needs nothing but its own .cpp file.
struct Registration {
    Registration(const char *path, Producer producer);
};

const std::vector<Artwork> &registered();

QByteArray png(const QImage &image);
// Windows bitmap, 24 bits per pixel.
QByteArray bmp24(const QImage &image);

// The house typeface, by pixel size, so pictures look the same on every machine
// that has the DejaVu fonts.
QFont font(int pixelSize, bool bold = false);

// The maker's colours.
const QColor navy(0x1a, 0x2c, 0x5e);
const QColor navyDark(0x0f, 0x1b, 0x3d);
const QColor accent(0xe8, 0xa3, 0x3d);
const QColor paper(0xfb, 0xfc, 0xfe);

} // namespace kxartwork

#endif
