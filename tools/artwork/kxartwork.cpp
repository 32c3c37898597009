/*
 * Keeps one process-wide list of path and producer pairs, which Registration constructors fill and
 * registered() exposes read-only, and offers the PNG, BMP and font helpers that producers can use.
 * Registering stores only a function pointer, so nothing is drawn at that point.
 */
#include "kxartwork.h"

#include <QBuffer>

namespace kxartwork {

namespace {
std::vector<Artwork> &registry()
{
    // Built on the first call, so a Registration in another file can append during static
    // initialisation, whatever order the files are initialised in.
    static std::vector<Artwork> artworks;
    return artworks;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding yields an empty array, never a partly written one.
    if (!image.save(&buffer, format))
        return QByteArray();
    return bytes;
}
} // namespace

Registration::Registration(const char *path, Producer producer)
{
    registry().push_back({QString::fromUtf8(path), producer});
}

const std::vector<Artwork> &registered()
{
    return registry();
}

QByteArray png(const QImage &image)
{
    return encoded(image, "PNG");
}

QByteArray bmp24(const QImage &image)
{
    return encoded(image.convertToFormat(QImage::Format_RGB888), "BMP");
}

QFont font(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace kxartwork
