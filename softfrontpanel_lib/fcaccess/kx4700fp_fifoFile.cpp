#include "fcaccess/kx4700fp_fifoFile.h"

#include "core/kx4700fp_fileWriter.h"
#include "fcaccess/kx4700fp_parsedNumber.h"
#include "kx4700.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

const char *const suffixes[] = {"csv", "txt", "bin"};
const char *const csvHeader = "index,value";

// What a reader made of a file: the elements, or the reason it refused them.
struct Contents {
    QVector<quint64> elements;
    QString error; // empty when the file was accepted
};

bool failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

int bytesPerElement(int widthBits)
{
    return widthBits / 8;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A piece of a line, inside the reader's block: no copy per line or value.
struct textSpan {
    const char *begin;
    const char *end;

    bool isEmpty() const { return begin == end; }
    QString text() const { return QString::fromLatin1(begin, int(end - begin)); }
};

textSpan trimmed(textSpan span)
{
    while (span.begin < span.end && isBlank(*span.begin))
        ++span.begin;
    while (span.end > span.begin && isBlank(span.end[-1]))
        --span.end;
    return span;
}

// An index column: plain decimal digits only, the whole of [begin, end).
bool parseIndex(const char *begin, const char *end, quint64 *value)
{
    unsigned long long parsed = 0;
    const auto result = std::from_chars(begin, end, parsed, 10);
    *value = parsed;
    return result.ec == std::errc() && result.ptr == end;
}

bool parseSpan(textSpan span, int widthBits, quint64 *bits, QString *reason)
{
    const quint64 mask = kx4700::widthMask(widthBits);
    kx4700fp_parsedNumber number;
    if (!kx4700fp_parsedNumber::parse(span.begin, span.end, &number) || (number.negative && number.hexadecimal)) {
        *reason = kx4700fp_fifoFile::tr("\"%1\" is not a number").arg(span.text());
        return false;
    }
    // Negative values are two's complement of the width, down to its signed minimum.
    const quint64 signedMinimumMagnitude = quint64(1) << (widthBits - 1);
    const bool negative = number.negative;
    const quint64 magnitude = number.magnitude;
    const bool fits = !number.outOfRange && (negative ? magnitude <= signedMinimumMagnitude : magnitude <= mask);
    if (!fits) {
        *reason = kx4700fp_fifoFile::tr("%1 does not fit in %2 bits").arg(span.text()).arg(widthBits);
        return false;
    }
    *bits = (negative ? quint64(0) - magnitude : magnitude) & mask;
    return true;
}

// Writes the text of one element at `place`; returns the end. The longest is a
// signed 64-bit decimal of 20 characters.
char *writeValue(char *place, quint64 bits, int widthBits, kx4700fp_fifoFile::NumberStyle style)
{
    switch (style) {
    case kx4700fp_fifoFile::SignedDecimal: {
        return std::to_chars(place, place + 24, kx4700::signExtended(bits, widthBits)).ptr;
    }
    case kx4700fp_fifoFile::UnsignedDecimal:
        return std::to_chars(place, place + 24, bits).ptr;
    case kx4700fp_fifoFile::Hexadecimal:
        break;
    }
    // Every element with all the width's digits, so the columns line up.
    static const char hex[] = "0123456789ABCDEF";
    *place++ = '0';
    *place++ = 'x';
    for (int shift = widthBits - 4; shift >= 0; shift -= 4)
        *place++ = hex[(bits >> shift) & 0xF];
    return place;
}

// Reads a text file a block at a time and hands out its lines in place, so at
// most one block past the first line that is refused is ever read.
class lineReader
{
public:
    static constexpr int blockSize = 0x8000;

    lineReader(QIODevice &device, const QString &fileName) : m_device(device), m_fileName(fileName) {}

    // False at the end of the file or when the line is refused (error() says why).
    // The line comes without its line end.
    bool next(textSpan *line)
    {
        for (;;) {
            const char *start = m_block.constData() + m_position;
            const int available = m_block.size() - m_position;
            const char *lineEnd = static_cast<const char *>(std::memchr(start, '\n', std::size_t(available)));
            if (!lineEnd && m_atEnd && available > 0)
                lineEnd = start + available;
            if (lineEnd)
                return take(start, lineEnd, line);
            if (available > kx4700fp_fifoFile::maximumLineLength) {
                ++m_lineNumber;
                return tooLong();
            }
            if (m_atEnd)
                return false;
            refill();
        }
    }

    void fail(const QString &reason)
    {
        m_error = kx4700fp_fifoFile::tr("%1, line %2: %3").arg(m_fileName).arg(m_lineNumber).arg(reason);
    }

    QString error() const { return m_error; }

private:
    bool take(const char *start, const char *lineEnd, textSpan *line)
    {
        ++m_lineNumber;
        if (lineEnd - start > kx4700fp_fifoFile::maximumLineLength)
            return tooLong();
        if (std::memchr(start, '\0', std::size_t(lineEnd - start))) {
            fail(kx4700fp_fifoFile::tr("the line holds a NUL byte"));
            return false;
        }
        m_position = int(lineEnd - m_block.constData()) + (lineEnd < m_block.constData() + m_block.size() ? 1 : 0);
        *line = {start, lineEnd};
        return true;
    }

    bool tooLong()
    {
        fail(kx4700fp_fifoFile::tr("the line is longer than %1 characters").arg(kx4700fp_fifoFile::maximumLineLength));
        return false;
    }

    void refill()
    {
        m_block.remove(0, m_position);
        m_position = 0;
        const QByteArray more = m_device.read(blockSize);
        if (more.isEmpty())
            m_atEnd = true;
        m_block.append(more);
        skipByteOrderMark();
    }

    // Windows editors start a UTF-8 file with a byte-order mark; it is no part of the first line.
    void skipByteOrderMark()
    {
        static const char mark[] = "\xEF\xBB\xBF";
        const int markSize = int(sizeof mark) - 1;
        if (m_markChecked || (m_lineNumber == 0 && m_block.size() < markSize && !m_atEnd))
            return;
        m_markChecked = true;
        if (m_lineNumber == 0 && m_block.startsWith(mark))
            m_position = markSize;
    }

    QIODevice &m_device;
    QString m_fileName;
    QByteArray m_block;
    int m_position = 0;
    bool m_atEnd = false;
    bool m_markChecked = false;
    int m_lineNumber = 0;
    QString m_error;
};

bool takeValue(lineReader &reader, textSpan text, int widthBits, QVector<quint64> &elements)
{
    if (elements.size() >= kx4700fp_fifoFile::maximumElements) {
        reader.fail(kx4700fp_fifoFile::tr("more than 0x%1 elements, the most the buffer holds")
                        .arg(kx4700fp_fifoFile::maximumElements, 0, 16));
        return false;
    }
    quint64 bits = 0;
    QString reason;
    if (!parseSpan(text, widthBits, &bits, &reason)) {
        reader.fail(reason);
        return false;
    }
    elements.append(bits);
    return true;
}

Contents readText(QIODevice &device, int widthBits, const QString &fileName)
{
    Contents contents;
    lineReader reader(device, fileName);
    textSpan line{};
    while (reader.next(&line)) {
        const char *comment =
            static_cast<const char *>(std::memchr(line.begin, '#', std::size_t(line.end - line.begin)));
        const textSpan value = trimmed({line.begin, comment ? comment : line.end});
        if (!value.isEmpty() && !takeValue(reader, value, widthBits, contents.elements))
            break;
    }
    contents.error = reader.error();
    return contents;
}

Contents readCsv(QIODevice &device, int widthBits, const QString &fileName)
{
    Contents contents;
    lineReader reader(device, fileName);
    textSpan line{};
    bool headerSeen = false;
    while (reader.next(&line)) {
        if (trimmed(line).isEmpty())
            continue;
        if (!headerSeen) {
            // Whatever the header says: it names the columns for a spreadsheet, not for us.
            headerSeen = true;
            continue;
        }
        const char *comma = static_cast<const char *>(std::memchr(line.begin, ',', std::size_t(line.end - line.begin)));
        if (!comma) {
            reader.fail(kx4700fp_fifoFile::tr("expected \"index,value\""));
            break;
        }
        const textSpan indexText = trimmed({line.begin, comma});
        quint64 index = 0;
        const int expected = contents.elements.size();
        if (!parseIndex(indexText.begin, indexText.end, &index) || index != quint64(expected)) {
            reader.fail(
                kx4700fp_fifoFile::tr("index \"%1\" where %2 was expected").arg(indexText.text()).arg(expected));
            break;
        }
        if (!takeValue(reader, trimmed({comma + 1, line.end}), widthBits, contents.elements))
            break;
    }
    contents.error = reader.error();
    return contents;
}

// 64-bit elements of a file whose size is known and fits go from the file
// straight into the result: one copy, as in reading the file at all.
Contents readWholeElements(QIODevice &device, const QString &fileName)
{
    Contents contents;
    const qint64 size = device.size();
    contents.elements.resize(int(size / qint64(sizeof(quint64))));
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
    const int elementBytes = bytesPerElement(widthBits);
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
    if (widthBits == 64 && !device.isSequential() && device.size() % elementBytes == 0)
        return readWholeElements(device, fileName);
    const QByteArray bytes = device.read(mostBytes + 1);
    if (bytes.size() > mostBytes) {
        contents.error = kx4700fp_fifoFile::tr("%1: more than 0x%2 elements of %3 bits")
                             .arg(fileName)
                             .arg(kx4700fp_fifoFile::maximumElements, 0, 16)
                             .arg(widthBits);
        return contents;
    }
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

} // namespace

bool kx4700fp_fifoFile::formatOf(const QString &fileName, Format *format)
{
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
    return {tr("CSV files (*.csv)"), tr("Text files (*.txt)"), tr("Raw binary files (*.bin)")};
}

bool kx4700fp_fifoFile::load(const QString &path, int widthBits, QVector<quint64> *elements, QString *error)
{
    elements->clear();
    const QString fileName = QFileInfo(path).fileName();
    Format format = Csv;
    if (!formatOf(path, &format))
        return failed(error,
                      tr("%1: unknown file type; the buffer is loaded from .csv, .txt or .bin files").arg(fileName));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(error, tr("%1: %2").arg(fileName, file.errorString()));
    return read(file, format, widthBits, fileName, elements, error);
}

bool kx4700fp_fifoFile::read(QIODevice &device, Format format, int widthBits, const QString &fileName,
                             QVector<quint64> *elements, QString *error)
{
    elements->clear();
    Contents contents;
    switch (format) {
    case Csv:
        contents = readCsv(device, widthBits, fileName);
        break;
    case Text:
        contents = readText(device, widthBits, fileName);
        break;
    case Binary:
        contents = readBinary(device, widthBits, fileName);
        break;
    }
    if (contents.error.isEmpty() && contents.elements.isEmpty())
        contents.error = tr("%1: the file holds no values").arg(fileName);
    if (!contents.error.isEmpty())
        return failed(error, contents.error);
    *elements = std::move(contents.elements);
    return true;
}

QByteArray kx4700fp_fifoFile::format(Format format, int widthBits, const QVector<quint64> &elements, NumberStyle style)
{
    QByteArray out;
    const quint64 mask = kx4700::widthMask(widthBits);
    if (format == Binary) {
        const int elementBytes = bytesPerElement(widthBits);
        out.resize(elements.size() * elementBytes);
        uchar *place = reinterpret_cast<uchar *>(out.data());
        for (const quint64 element : elements) {
            const quint64 little = qToLittleEndian(element & mask);
            std::memcpy(place, &little, std::size_t(elementBytes));
            place += elementBytes;
        }
        return out;
    }

    // Room for the longest line: a five-digit index, a comma, a value of 20 characters, the line end.
    const QByteArray header =
        format == Csv ? QByteArray(csvHeader) + '\n'
                      : QStringLiteral("# %1 elements of %2 bits\n").arg(elements.size()).arg(widthBits).toLatin1();
    out.resize(header.size() + elements.size() * 32);
    char *place = out.data();
    std::memcpy(place, header.constData(), std::size_t(header.size()));
    place += header.size();
    for (int i = 0; i < elements.size(); ++i) {
        if (format == Csv) {
            place = std::to_chars(place, place + 8, i).ptr;
            *place++ = ',';
        }
        place = writeValue(place, elements[i] & mask, widthBits, style);
        *place++ = '\n';
    }
    out.truncate(int(place - out.constData()));
    return out;
}

bool kx4700fp_fifoFile::save(const QString &path, int widthBits, const QVector<quint64> &elements, NumberStyle style,
                             QString *error)
{
    const QString fileName = QFileInfo(path).fileName();
    Format fileFormat = Csv;
    if (!formatOf(path, &fileFormat))
        return failed(error, tr("%1: unknown file type; the buffer is saved as .csv, .txt or .bin files").arg(fileName));
    QString failure;
    if (!kx4700fp_fileWriter::write(path, format(fileFormat, widthBits, elements, style), &failure))
        return failed(error, tr("%1: %2").arg(fileName, failure));
    return true;
}

bool kx4700fp_fifoFile::parseValue(QByteArray text, int widthBits, quint64 *bits, QString *reason)
{
    return parseSpan({text.constData(), text.constData() + text.size()}, widthBits, bits, reason);
}
