/*
 * Turns 64-bit buffer elements into packed file bytes by growing the output once and filling the
 * new tail in place.
 */
#include "fcaccess/kx4700fp_elementBytes.h"

#include <QSysInfo>
#include <QtEndian>

#include <cstring>

void kx4700fp_elementBytes::appendLittleEndian(const QVector<quint64> &elements, int widthBits, QByteArray *out)
{
    const int size = bytesPerElement(widthBits);
    const int start = out->size();
    out->resize(start + elements.size() * size);
    uchar *place = reinterpret_cast<uchar *>(out->data() + start);
    // The buffer's own layout on a little-endian machine: one copy.
    if (size == 8 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(place, elements.constData(), std::size_t(elements.size()) * 8);
        return;
    }
    for (const quint64 element : elements) {
        // Little-endian order puts the low bytes first in memory, so copying size bytes keeps the
        // low part: 0x12345678 at 16 bits gives 78 56.
        const quint64 little = qToLittleEndian(element);
        std::memcpy(place, &little, std::size_t(size));
        place += size;
    }
}
