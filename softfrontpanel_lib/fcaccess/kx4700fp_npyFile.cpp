/*
 * Turns integer elements into the bytes of a .npy file and back. Writing builds the whole file in
 * memory, header first. Reading goes strictly forward through the device: magic and version,
 * header length, header text, then elements. The type, shape and count found in the header are
 * checked before any element byte is read, because they decide how many bytes to ask for. The
 * helpers here return false on a refusal, and read() passes on their reason or words its own.
 */
#include "fcaccess/kx4700fp_npyFile.h"

#include "fcaccess/kx4700fp_elementBytes.h"
#include "kx4700.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QtEndian>

#include <limits>
#include <type_traits>

namespace {

// The escape ends after 93 because 'N' is no hexadecimal digit. The array also holds a terminating
// zero, so its size is 7 and the 6 bytes that count are given by magicSize.
const char magic[] = "\x93NUMPY";
constexpr int magicSize = 6;
// numpy pads its header so the elements start on a multiple of 64 bytes.
constexpr int headerAlignment = 64;
// Larger than any header numpy writes for a one-dimensional array, small enough
// that a damaged length is not read on.
constexpr int largestHeader = 0x10000;

// Writes a shape as Python prints a tuple: {5} becomes "(5,)", {2, 3} becomes "(2, 3)" and an
// empty shape "()".
QString shapeText(const QVector<qint64> &shape)
{
    QStringList parts;
    for (const qint64 extent : shape)
        parts << QString::number(extent);
    return QLatin1Char('(') + parts.join(QStringLiteral(", ")) +
           (shape.size() == 1 ? QStringLiteral(",)") : QStringLiteral(")"));
}

struct header {
    QString descr;
    bool fortranOrder = false;
    QVector<qint64> shape;
};

// The header is a Python dictionary literal; numpy writes its three keys in a fixed
// form, other writers quote with either quote.
bool parseHeader(const QString &text, header *parsed)
{
    // Each key is searched for on its own, so the order of the keys does not matter, but all three
    // must be present.
    static const QRegularExpression descr(QStringLiteral("['\"]descr['\"]\\s*:\\s*['\"]([^'\"]*)['\"]"));
    static const QRegularExpression fortran(QStringLiteral("['\"]fortran_order['\"]\\s*:\\s*(True|False)"));
    static const QRegularExpression shape(QStringLiteral("['\"]shape['\"]\\s*:\\s*\\(([^)]*)\\)"));
    const QRegularExpressionMatch descrMatch = descr.match(text);
    const QRegularExpressionMatch fortranMatch = fortran.match(text);
    const QRegularExpressionMatch shapeMatch = shape.match(text);
    if (!descrMatch.hasMatch() || !fortranMatch.hasMatch() || !shapeMatch.hasMatch())
        return false;
    parsed->descr = descrMatch.captured(1);
    parsed->fortranOrder = fortranMatch.captured(1) == QLatin1String("True");
    const QStringList extents = shapeMatch.captured(1).split(QLatin1Char(','));
    for (const QString &extent : extents) {
        // The trailing comma of "(5,)" splits into "5" and an empty part, which is no extent. "()"
        // leaves the shape empty.
        if (extent.trimmed().isEmpty())
            continue;
        bool ok = false;
        const qint64 value = extent.trimmed().toLongLong(&ok);
        if (!ok || value < 0)
            return false;
        parsed->shape.append(value);
    }
    return true;
}

// Splits a type such as ">i2" into big-endian, signed, 16 bits. Only '>' sets bigEndian; floats,
// structures and other sizes do not match and are refused.
bool parseType(const QString &descr, kx4700fp_npyFile::dataType *type)
{
    static const QRegularExpression integer(QStringLiteral("^([<>|=]?)([iu])([1248])$"));
    const QRegularExpressionMatch match = integer.match(descr);
    if (!match.hasMatch())
        return false;
    type->bigEndian = match.captured(1) == QLatin1String(">");
    type->isSigned = match.captured(2) == QLatin1String("i");
    type->widthBits = match.captured(3).toInt() * 8;
    return true;
}

// Reads the magic, the version and the header text; the reason when they are not numpy's.
bool readHeaderText(QIODevice &device, QString *text, QString *reason)
{
    const QByteArray start = device.read(magicSize + 2);
    if (start.size() < magicSize + 2 || !start.startsWith(QByteArray(magic, magicSize))) {
        *reason = kx4700fp_npyFile::tr("not a NumPy array file (no \\x93NUMPY at its start)");
        return false;
    }
    // Through uchar, since a plain char may be signed and a version byte above 127 would come out
    // negative.
    const int major = uchar(start[magicSize]);
    if (major < 1 || major > 3) {
        *reason = kx4700fp_npyFile::tr("NumPy file format version %1.%2 is not known")
                      .arg(major)
                      .arg(uchar(start[magicSize + 1]));
        return false;
    }
    // Version 1 stores the header length in two bytes, versions 2 and 3 in four. Taking the wrong
    // size would shift everything read after it.
    const int lengthSize = major == 1 ? 2 : 4;
    const QByteArray lengthBytes = device.read(lengthSize);
    if (lengthBytes.size() < lengthSize) {
        *reason = kx4700fp_npyFile::tr("the header ends early");
        return false;
    }
    const quint32 length = lengthSize == 2 ? qFromLittleEndian<quint16>(lengthBytes.constData())
                                           : qFromLittleEndian<quint32>(lengthBytes.constData());
    // Refused before reading, so a false length never sizes a read; it also keeps the length
    // within an int for the comparison below.
    if (length > quint32(largestHeader)) {
        *reason = kx4700fp_npyFile::tr("a header of %1 bytes is longer than any array of the buffer has").arg(length);
        return false;
    }
    const QByteArray bytes = device.read(length);
    if (bytes.size() < int(length)) {
        *reason = kx4700fp_npyFile::tr("the header ends early");
        return false;
    }
    // Versions 1 and 2 are Latin-1, version 3 UTF-8; the keys are ASCII either way.
    *text = major == 3 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    return true;
}

// The number of elements of a one-dimensional array, or of one row or column; false for
// another shape. A count past what an int holds stays at that limit (it is refused anyway).
bool elementCountOf(const QVector<qint64> &shape, qint64 *count)
{
    // Starting from 1, an empty shape counts as one element, and an extent of 0 makes the count 0.
    // {1, 5} gives 5 and passes, {2, 3} has two extents above one and does not. With at most one
    // such extent, row-major and column-major order lay the elements out alike.
    constexpr qint64 limit = std::numeric_limits<int>::max();
    qint64 product = 1;
    int extentsAboveOne = 0;
    for (const qint64 extent : shape) {
        // Checked before multiplying: a header may claim any extents.
        product = extent > 0 && product > limit / extent ? limit : product * extent;
        if (extent > 1)
            ++extentsAboveOne;
    }
    *count = product;
    return extentsAboveOne <= 1;
}

// One stored element as a number: its 64-bit two's complement and whether it is negative.
struct storedValue {
    quint64 bits;
    bool negative;
};

// Unsigned must be as wide as the stored type, since it decides how many bytes are taken at
// `place`.
template <typename Unsigned> storedValue valueOf(const uchar *place, const kx4700fp_npyFile::dataType &type)
{
    const Unsigned raw = type.bigEndian ? qFromBigEndian<Unsigned>(place) : qFromLittleEndian<Unsigned>(place);
    if (!type.isSigned)
        return {quint64(raw), false};
    // Going through the signed type of the same width extends the sign: a stored byte 0xFF becomes
    // -1, all 64 bits set.
    const qint64 value = std::make_signed_t<Unsigned>(raw);
    return {quint64(value), value < 0};
}

storedValue valueAt(const uchar *place, const kx4700fp_npyFile::dataType &type)
{
    switch (type.widthBits) {
    case 8:
        return valueOf<quint8>(place, type);
    case 16:
        return valueOf<quint16>(place, type);
    case 32:
        return valueOf<quint32>(place, type);
    // 64 bits, the only width left that parseType() lets through.
    default:
        return valueOf<quint64>(place, type);
    }
}

// A value fits the view when it is one of its signed or unsigned readings.
bool fitsWidth(const storedValue &value, int widthBits)
{
    // Any 64-bit value fits, and shifting by 64 below would be undefined.
    if (widthBits >= 64)
        return true;
    // For 16 bits, negative values go down to -32768 and the others up to 65535, so both int16 and
    // uint16 contents are accepted.
    if (value.negative)
        return qint64(value.bits) >= -(qint64(1) << (widthBits - 1));
    return value.bits <= (quint64(1) << widthBits) - 1;
}

bool convertElements(const QByteArray &data, const kx4700fp_npyFile::dataType &type, int widthBits,
                     QVector<quint64> *elements, QString *reason)
{
    const int size = type.widthBits / 8;
    const int count = data.size() / size;
    const quint64 mask = kx4700::widthMask(widthBits);
    elements->resize(count);
    const uchar *place = reinterpret_cast<const uchar *>(data.constData());
    quint64 *target = elements->data();
    for (int i = 0; i < count; ++i, place += size) {
        const storedValue value = valueAt(place, type);
        if (!fitsWidth(value, widthBits)) {
            const QString shown = value.negative ? QString::number(qint64(value.bits)) : QString::number(value.bits);
            *reason = kx4700fp_npyFile::tr("element %1 holds %2, which does not fit in %3 bits")
                          .arg(i)
                          .arg(shown)
                          .arg(widthBits);
            // Elements converted before the refused one are dropped, so the caller never sees part
            // of an array.
            elements->clear();
            return false;
        }
        // The mask cuts the extended sign off again: -1 in a 16-bit view becomes 0xFFFF.
        target[i] = value.bits & mask;
    }
    return true;
}

} // namespace

QString kx4700fp_npyFile::typeName(const dataType &type)
{
    return QStringLiteral("%1int%2").arg(type.isSigned ? QString() : QStringLiteral("u")).arg(type.widthBits);
}

QByteArray kx4700fp_npyFile::format(int widthBits, bool isSigned, const QVector<quint64> &elements)
{
    const int size = widthBits / 8;
    const QByteArray descr = QByteArray("<") + (isSigned ? 'i' : 'u') + QByteArray::number(size);
    QByteArray dictionary =
        "{'descr': '" + descr + "', 'fortran_order': False, 'shape': (" + QByteArray::number(elements.size()) + ",), }";
    // The bytes before the elements: magic, two of version, two of length, the dictionary and its
    // closing newline. Five uint16 elements give a dictionary of 57 bytes, so 68 unpadded; 60
    // blanks bring it to 128. The outer remainder adds nothing when the sum is already a multiple
    // of 64.
    const int unpadded = magicSize + 2 + 2 + dictionary.size() + 1;
    dictionary.append(QByteArray((headerAlignment - unpadded % headerAlignment) % headerAlignment, ' '));
    dictionary.append('\n');

    QByteArray out;
    out.reserve(magicSize + 4 + dictionary.size() + elements.size() * size);
    out.append(magic, magicSize);
    out.append(char(1));
    out.append(char(0));
    // Taken after padding, because the stored length covers the blanks and the newline: 118 in the
    // example above. The dictionary is short enough for version 1's 16-bit length.
    const quint16 length = qToLittleEndian(quint16(dictionary.size()));
    out.append(reinterpret_cast<const char *>(&length), 2);
    out.append(dictionary);
    kx4700fp_elementBytes::appendLittleEndian(elements, widthBits, &out);
    return out;
}

bool kx4700fp_npyFile::read(QIODevice &device, int widthBits, int maximumElements, QVector<quint64> *elements,
                            dataType *stored, QString *reason)
{
    QString text;
    if (!readHeaderText(device, &text, reason))
        return false;
    header parsed;
    if (!parseHeader(text, &parsed)) {
        *reason = tr("the header \"%1\" is not one NumPy writes").arg(text.trimmed());
        return false;
    }
    // `stored` is filled here, so it may already be set when a later check refuses the file.
    if (!parseType(parsed.descr, stored)) {
        *reason =
            tr("the elements are of type '%1'; the buffer takes integers of 8, 16, 32 or 64 bits").arg(parsed.descr);
        return false;
    }
    qint64 count = 0;
    if (!elementCountOf(parsed.shape, &count)) {
        *reason = tr("an array of shape %1 is not one row or column of elements").arg(shapeText(parsed.shape));
        return false;
    }
    if (count > maximumElements) {
        *reason = tr("an array of shape %1 holds more than 0x%2 elements, the most the buffer holds")
                      .arg(shapeText(parsed.shape))
                      .arg(maximumElements, 0, 16);
        return false;
    }
    // The count is now at most maximumElements, so it fits an int; the byte count is kept in 64
    // bits because eight times as much might not.
    const qint64 byteCount = count * (stored->widthBits / 8);
    // The elements of a full 64-bit buffer in its own byte order go straight into the result.
    if (stored->widthBits == widthBits && widthBits == 64 && !stored->bigEndian &&
        QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // Sized first, as the device writes into the vector's own memory. No range check or mask
        // is needed: signed or unsigned, the 64 bits are the pattern wanted.
        elements->resize(int(count));
        if (device.read(reinterpret_cast<char *>(elements->data()), byteCount) != byteCount) {
            elements->clear();
            *reason = tr("the file ends before its %1 elements").arg(count);
            return false;
        }
        return true;
    }
    // Exactly the elements' bytes are asked for; anything after them stays unread in the device.
    const QByteArray data = device.read(byteCount);
    if (data.size() != byteCount) {
        *reason = tr("the file ends before its %1 elements").arg(count);
        return false;
    }
    return convertElements(data, *stored, widthBits, elements, reason);
}
