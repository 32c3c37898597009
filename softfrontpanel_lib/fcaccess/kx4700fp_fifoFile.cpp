/*
 * Converts between files and vectors of element bit patterns. Loading picks the format from the
 * name's suffix, opens the file and hands the device to read(), which runs one reader for the
 * format and passes the elements on only if that reader reported no error and found at least one
 * value. Saving picks the format the same way, builds the complete contents in memory with
 * format() and gives them to the file writer. The QString overloads only encode the path and call
 * the byte-name ones.
 */
#include "fcaccess/kx4700fp_fifoFile.h"

#include "core/kx4700fp_fileWriter.h"
#include "fcaccess/kx4700fp_elementBytes.h"
#include "fcaccess/kx4700fp_fifoText.h"
#include "fcaccess/kx4700fp_npyFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The position in this table is the Format value: formatOf casts the index to a Format and
// suffixOf indexes with one, so the order must match the enum.
const char *const suffixes[] = {"csv", "txt", "bin", "npy"};
const char *const csvHeader = "index,value";

// What a reader made of a file: the elements, or the reason it refused them.
struct Contents {
    QVector<quint64> elements;
    QString error;  // empty when the file was accepted
    QString notice; // what was done to fit it in the view
};

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Writes the text of one element at `place`; returns the end. The longest is a
// signed 64-bit decimal of 20 characters.
char *writeValue(char *place, quint64 bits, int widthBits, kx4700fp_fifoFile::NumberStyle style)
{
    // Only the signed style looks at the width's sign bit. The unsigned style prints all 64 bits
    // as they come, so the caller must have cleared those above the width.
    switch (style) {
    case kx4700fp_fifoFile::SignedDecimal:
        return std::to_chars(place, place + 24, kx4700::signExtended(bits, widthBits)).ptr;
    case kx4700fp_fifoFile::UnsignedDecimal:
        return std::to_chars(place, place + 24, bits).ptr;
    case kx4700fp_fifoFile::Hexadecimal:
        break;
    }
    // Every element with all the width's digits, so the columns line up.
    static const char hex[] = "0123456789ABCDEF";
    *place++ = '0';
    *place++ = 'x';
    // Takes one digit per four bits from the top down: at 16 bits the shifts are 12, 8, 4 and 0,
    // so 0xAB is written as 0x00AB.
    for (int shift = widthBits - 4; shift >= 0; shift -= 4)
        *place++ = hex[(bits >> shift) & 0xF];
    return place;
}

// 64-bit elements of a file whose size is known and fits go from the file
// straight into the result: one copy, as in reading the file at all.
Contents readWholeElements(QIODevice &device, const QString &fileName)
{
    // Relies on the caller's checks that the size is a multiple of 8 and within the limit;
    // otherwise the read would run past the resized vector or the allocation would have no bound.
    Contents contents;
    const qint64 size = device.size();
    contents.elements.resize(int(size / qint64(sizeof(quint64))));
    // A short read counts as a failure too. The vector is then partly filled, but read() drops it
    // because the error is set.
    if (device.read(reinterpret_cast<char *>(contents.elements.data()), size) != size) {
        contents.error = kx4700fp_fifoFile::tr("%1: %2").arg(fileName, device.errorString());
        return contents;
    }
    for (quint64 &element : contents.elements)
        element = qFromLittleEndian(element);
    return contents;
}

Contents readBinary(QIODevice &device, int widthBits, const QString &fileName)
{
    Contents contents;
    const int elementBytes = kx4700fp_elementBytes::bytesPerElement(widthBits);
    const qint64 mostBytes = qint64(kx4700fp_fifoFile::maximumElements) * elementBytes;
    // One byte more than the buffer takes tells a file that is too large without reading it.
    if (!device.isSequential() && device.size() > mostBytes) {
        contents.error = kx4700fp_fifoFile::tr("%1: %2 bytes are more than 0x%3 elements of %4 bits")
                             .arg(fileName)
                             .arg(device.size())
                             .arg(kx4700fp_fifoFile::maximumElements, 0, 16)
                             .arg(widthBits);
        return contents;
    }
    // Only 64-bit elements have the same layout in the file as in the vector of quint64. A size
    // that is no multiple of 8 goes on to the general path, which words the refusal.
    if (widthBits == 64 && !device.isSequential() && device.size() % elementBytes == 0)
        return readWholeElements(device, fileName);
    // A sequential device such as a pipe has no size to check beforehand, so the limit is put on
    // the read itself.
    const QByteArray bytes = device.read(mostBytes + 1);
    if (bytes.size() > mostBytes) {
        contents.error = kx4700fp_fifoFile::tr("%1: more than 0x%2 elements of %3 bits")
                             .arg(fileName)
                             .arg(kx4700fp_fifoFile::maximumElements, 0, 16)
                             .arg(widthBits);
        return contents;
    }
    // For example, 7 bytes read as 16-bit elements leave a remainder of 1, and the whole file is
    // refused rather than its last byte dropped.
    if (bytes.size() % elementBytes != 0) {
        contents.error = kx4700fp_fifoFile::tr("%1: a size of %2 bytes is not a whole number of %3-bit elements")
                             .arg(fileName)
                             .arg(bytes.size())
                             .arg(widthBits);
        return contents;
    }
    const int count = bytes.size() / elementBytes;
    contents.elements.resize(count);
    const uchar *place = reinterpret_cast<const uchar *>(bytes.constData());
    // Narrow elements are widened with zeros, not sign-extended: the bytes FE FF at 16 bits become
    // 0xFFFE. The conversion reads from a byte pointer, so the place needs no alignment.
    for (int i = 0; i < count; ++i, place += elementBytes) {
        switch (widthBits) {
        case 16:
            contents.elements[i] = qFromLittleEndian<quint16>(place);
            break;
        case 32:
            contents.elements[i] = qFromLittleEndian<quint32>(place);
            break;
        default:
            contents.elements[i] = qFromLittleEndian<quint64>(place);
            break;
        }
    }
    return contents;
}

Contents readText(QIODevice &device, int widthBits, const QString &fileName)
{
    Contents contents;
    // The result is not tested here: the reader's reason lands in contents.error, which read()
    // checks before it uses the elements.
    kx4700fp_fifoText::read(device, widthBits, kx4700fp_fifoFile::maximumElements, fileName, &contents.elements,
                            &contents.error);
    return contents;
}

Contents readNpy(QIODevice &device, int widthBits, const QString &fileName)
{
    Contents contents;
    kx4700fp_npyFile::dataType stored;
    QString reason;
    // stored is looked at only after a successful read. A file whose type differs from the view in
    // sign alone gives no notice, since only the widths are compared.
    if (!kx4700fp_npyFile::read(device, widthBits, kx4700fp_fifoFile::maximumElements, &contents.elements, &stored,
                                &reason)) {
        contents.error = kx4700fp_fifoFile::tr("%1: %2").arg(fileName, reason);
    } else if (stored.widthBits != widthBits) {
        contents.notice = kx4700fp_fifoFile::tr("%1: %2 elements converted to %3 bits")
                              .arg(fileName, kx4700fp_npyFile::typeName(stored))
                              .arg(widthBits);
    }
    return contents;
}

// The last part of a name, as messages show it.
QString shownName(const QByteArray &fileName)
{
    // Without a slash lastIndexOf gives -1, so the part starts at 0 and the whole name is kept.
    return QFile::decodeName(fileName.mid(fileName.lastIndexOf('/') + 1));
}

// Opening a named pipe for reading waits for a writer; opened without waiting, a pipe
// nobody writes to reads as empty at once. The reads then wait for the data a writer sends.
bool openWithoutWaiting(const QByteArray &fileName, QFile &file, QString *reason)
{
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // opened by name from becoming the controlling one.
    const int fd = ::open(fileName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From a successful open on, the QFile owns the descriptor and closes it. If the open fails,
    // it has to be closed here or it would leak.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool kx4700fp_fifoFile::formatOf(const QString &fileName, Format *format)
{
    // Only the part after the last dot counts, in either case: "run.2.CSV" is Csv. On an unknown
    // suffix *format stays as it was.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (int i = 0; i < int(std::size(suffixes)); ++i) {
        if (suffix == QLatin1String(suffixes[i])) {
            *format = Format(i);
            return true;
        }
    }
    return false;
}

QString kx4700fp_fifoFile::suffixOf(Format format)
{
    return QString::fromLatin1(suffixes[format]);
}

QStringList kx4700fp_fifoFile::nameFilters()
{
    return {tr("CSV files (*.csv)"), tr("Text files (*.txt)"), tr("Raw binary files (*.bin)"),
            tr("NumPy arrays (*.npy)")};
}

bool kx4700fp_fifoFile::load(const QString &path, int widthBits, QVector<quint64> *elements, QString *error,
                             QString *notice)
{
    return load(QFile::encodeName(path), widthBits, elements, error, notice);
}

bool kx4700fp_fifoFile::load(const QByteArray &fileName, int widthBits, QVector<quint64> *elements, QString *error,
                             QString *notice)
{
    // Cleared before anything can fail, so an unknown suffix or a file that does not open leaves
    // no old elements behind.
    elements->clear();
    const QString shown = shownName(fileName);
    Format format = Csv;
    // The decoded name serves only to find the suffix and is judged before the file is touched;
    // the open below uses the original bytes.
    if (!formatOf(QFile::decodeName(fileName), &format))
        return failed(error,
                      tr("%1: unknown file type; the buffer is loaded from .csv, .txt, .bin or .npy files").arg(shown));
    QFile file;
    QString reason;
    if (!openWithoutWaiting(fileName, file, &reason))
        return failed(error, tr("%1: %2").arg(shown, reason));
    return read(file, format, widthBits, shown, elements, error, notice);
}

bool kx4700fp_fifoFile::read(QIODevice &device, Format format, int widthBits, const QString &fileName,
                             QVector<quint64> *elements, QString *error, QString *notice)
{
    elements->clear();
    if (notice)
        notice->clear();
    // The readers fill this local result, so a file refused halfway never shows up in *elements.
    Contents contents;
    switch (format) {
    case Csv:
    case Text:
        contents = readText(device, widthBits, fileName);
        break;
    case Binary:
        contents = readBinary(device, widthBits, fileName);
        break;
    case Npy:
        contents = readNpy(device, widthBits, fileName);
        break;
    }
    // An empty .bin file passes its reader with zero elements and is refused here. Testing the
    // error first keeps a reader's own reason from being replaced.
    if (contents.error.isEmpty() && contents.elements.isEmpty())
        contents.error = tr("%1: the file holds no values").arg(fileName);
    if (!contents.error.isEmpty())
        return failed(error, contents.error);
    *elements = std::move(contents.elements);
    if (notice)
        *notice = contents.notice;
    return true;
}

QByteArray kx4700fp_fifoFile::format(Format format, int widthBits, const QVector<quint64> &elements, NumberStyle style)
{
    QByteArray out;
    const quint64 mask = kx4700::widthMask(widthBits);
    // NumPy and binary output return early and receive the elements unmasked; the mask is applied
    // only to the text lines below.
    if (format == Npy)
        return kx4700fp_npyFile::format(widthBits, style == SignedDecimal, elements);
    if (format == Binary) {
        kx4700fp_elementBytes::appendLittleEndian(elements, widthBits, &out);
        return out;
    }

    // Room for the longest line: a five-digit index, a comma, a value of 20 characters, the line end.
    const QByteArray header =
        format == Csv ? QByteArray(csvHeader) + '\n'
                      : QStringLiteral("# %1 elements of %2 bits\n").arg(elements.size()).arg(widthBits).toLatin1();
    // Reserves 32 bytes a line and cuts the rest off at the end. Two 16-bit elements as
    // hexadecimal CSV reserve 12 + 64 bytes and use 12 + 18, each line being like "0,0x0001" with
    // its line end. The loop writes through a raw pointer, so out must not be resized before it is
    // done.
    out.resize(header.size() + elements.size() * 32);
    char *place = out.data();
    std::memcpy(place, header.constData(), std::size_t(header.size()));
    place += header.size();
    for (int i = 0; i < elements.size(); ++i) {
        if (format == Csv) {
            place = std::to_chars(place, place + 8, i).ptr;
            *place++ = ',';
        }
        // Without the mask, stray bits above the width would be printed: all 64 bits set must read
        // 65535 in a 16-bit unsigned file.
        place = writeValue(place, elements[i] & mask, widthBits, style);
        *place++ = '\n';
    }
    out.truncate(int(place - out.constData()));
    return out;
}

bool kx4700fp_fifoFile::save(const QString &path, int widthBits, const QVector<quint64> &elements, NumberStyle style,
                             QString *error)
{
    return save(QFile::encodeName(path), widthBits, elements, style, error);
}

bool kx4700fp_fifoFile::save(const QByteArray &fileName, int widthBits, const QVector<quint64> &elements,
                             NumberStyle style, QString *error)
{
    const QString shown = shownName(fileName);
    Format fileFormat = Csv;
    // An unknown suffix is refused before the writer is called, so nothing is written under that
    // name.
    if (!formatOf(QFile::decodeName(fileName), &fileFormat))
        return failed(error,
                      tr("%1: unknown file type; the buffer is saved as .csv, .txt, .bin or .npy files").arg(shown));
    QString failure;
    if (!kx4700fp_fileWriter::write(fileName, format(fileFormat, widthBits, elements, style), &failure))
        return failed(error, tr("%1: %2").arg(shown, failure));
    return true;
}

bool kx4700fp_fifoFile::parseValue(QByteArray text, int widthBits, quint64 *bits, QString *reason)
{
    // The parser takes a begin and an end pointer, the end being one past the last character; text
    // is held by value, so both stay valid during the call.
    return kx4700fp_fifoText::parseValue(text.constData(), text.constData() + text.size(), widthBits, bits, reason);
}
