// A buffer file of any content through the panel's reader: it is accepted or refused with
// a reason, never both, never more elements than the buffer holds, every element within
// its width; and what was accepted, written again in the same format, reads back the same.
// Input: a first byte choosing the format (low two bits: csv, txt, bin, npy) and the width
// (next two bits: 16, 32, 64), then the file's bytes.

#include "fcaccess/kx4700fp_fifoFile.h"
#include "kx4700.h"
#include "kxfuzz_support.h"

#include <QBuffer>

namespace {

bool readBack(const QByteArray &bytes, kx4700fp_fifoFile::Format format, int widthBits, QVector<quint64> *elements,
              QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return kx4700fp_fifoFile::read(buffer, format, widthBits, QStringLiteral("fuzz"), elements, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto format = kx4700fp_fifoFile::Format(data[0] & 3);
    const int widths[] = {16, 32, 64, 16};
    const int widthBits = widths[(data[0] >> 2) & 3];
    const QByteArray content(reinterpret_cast<const char *>(data + 1), int(size - 1));

    QVector<quint64> elements;
    QString error;
    const bool accepted = readBack(content, format, widthBits, &elements, &error);
    KXFUZZ_REQUIRE(accepted == error.isEmpty());
    KXFUZZ_REQUIRE(accepted != elements.isEmpty());
    KXFUZZ_REQUIRE(elements.size() <= kx4700fp_fifoFile::maximumElements);
    if (!accepted) {
        KXFUZZ_REQUIRE(error.startsWith(QStringLiteral("fuzz")));
        return 0;
    }
    for (const quint64 element : elements)
        KXFUZZ_REQUIRE((element & ~kx4700::widthMask(widthBits)) == 0);

    const QByteArray written = kx4700fp_fifoFile::format(format, widthBits, elements, kx4700fp_fifoFile::Hexadecimal);
    QVector<quint64> again;
    KXFUZZ_REQUIRE(readBack(written, format, widthBits, &again, &error));
    KXFUZZ_REQUIRE(again == elements);
    return 0;
}
