#include "fcaccess/kx4700fp_fifoText.h"

#include "fcaccess/kx4700fp_parsedNumber.h"
#include "fcaccess/kx4700fp_plainDigits.h"
#include "kx4700.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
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

// Spreadsheets quote fields they think of as text: "5" is the value 5.
textSpan unquoted(textSpan span)
{
    span = trimmed(span);
    if (span.end - span.begin >= 2 && *span.begin == '"' && span.end[-1] == '"')
        span = trimmed({span.begin + 1, span.end - 1});
    return span;
}

enum class notation { integer, fraction, tooLarge, notANumber };

// A magnitude in float notation ("5.000000000000000000e+00", "1e3", ".5"), worked out
// exactly from its digits: a double would round 64-bit values.
notation parseFloatNotation(const char *begin, const char *end, quint64 *magnitude)
{
    char digits[32];
    int digitCount = 0;
    long long exponent = 0;
    bool anyDigit = false;
    // A non-zero digit of the fraction past those kept: the value is no integer.
    bool dropped = false;
    const char *place = begin;
    for (bool fraction = false; place < end; ++place) {
        if (*place == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (!isDigit(*place))
            break;
        anyDigit = true;
        if (digitCount == 0 && *place == '0') {
            if (fraction)
                --exponent;
            continue;
        }
        if (digitCount < int(sizeof digits)) {
            digits[digitCount++] = *place;
            if (fraction)
                --exponent;
        } else if (!fraction) {
            ++exponent;
        } else {
            dropped = dropped || *place != '0';
        }
    }
    if (!anyDigit)
        return notation::notANumber;
    if (place < end) {
        if (*place != 'e' && *place != 'E')
            return notation::notANumber;
        ++place;
        if (place < end && *place == '+')
            ++place;
        long long written = 0;
        const auto result = std::from_chars(place, end, written);
        if (result.ptr != end || place == end ||
            (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
            return notation::notANumber;
        if (result.ec == std::errc::result_out_of_range)
            written = (*place == '-') ? -(1LL << 40) : (1LL << 40);
        exponent += std::max(std::min(written, 1LL << 40), -(1LL << 40));
    }
    if (dropped)
        return notation::fraction;
    while (digitCount > 0 && digits[digitCount - 1] == '0') {
        --digitCount;
        ++exponent;
    }
    if (digitCount == 0) {
        *magnitude = 0;
        return notation::integer;
    }
    if (exponent < 0)
        return notation::fraction;
    if (digitCount + exponent > 20)
        return notation::tooLarge;
    unsigned __int128 value = 0;
    for (int i = 0; i < digitCount; ++i)
        value = value * 10 + unsigned(digits[i] - '0');
    for (long long i = 0; i < exponent; ++i)
        value *= 10;
    if (value > std::numeric_limits<quint64>::max())
        return notation::tooLarge;
    *magnitude = quint64(value);
    return notation::integer;
}

QString notANumber(const char *begin, const char *end)
{
    return kx4700fp_fifoText::tr("\"%1\" is not a number").arg(textSpan{begin, end}.text());
}

// Where a line's fields are cut: the first line of a file decides for all of them.
enum class separator : char { comma = ',', semicolon = ';', tab = '\t', blanks = ' ' };

separator separatorOf(textSpan line)
{
    const std::size_t length = std::size_t(line.end - line.begin);
    for (const separator candidate : {separator::comma, separator::semicolon, separator::tab}) {
        if (std::memchr(line.begin, char(candidate), length))
            return candidate;
    }
    return separator::blanks;
}

// More than the two columns a file may have, so that a third is seen and named.
constexpr int mostFields = 3;

struct fieldList {
    textSpan fields[mostFields];
    int count = 0;
    bool tooMany = false;
};

fieldList splitFields(textSpan line, separator cut)
{
    fieldList list;
    const char *place = line.begin;
    for (;;) {
        const char *fieldEnd = place;
        if (cut == separator::blanks) {
            while (fieldEnd < line.end && !isBlank(*fieldEnd))
                ++fieldEnd;
        } else {
            fieldEnd = static_cast<const char *>(std::memchr(place, char(cut), std::size_t(line.end - place)));
            if (!fieldEnd)
                fieldEnd = line.end;
        }
        if (list.count == mostFields) {
            list.tooMany = true;
            return list;
        }
        list.fields[list.count++] = unquoted({place, fieldEnd});
        if (fieldEnd == line.end)
            break;
        place = fieldEnd + 1;
        if (cut == separator::blanks) {
            while (place < line.end && isBlank(*place))
                ++place;
        }
    }
    // A spreadsheet ends every row with the separator when a column stays empty.
    if (list.count > 1 && list.fields[list.count - 1].isEmpty())
        --list.count;
    return list;
}

// A header names its columns; numbers start with a digit, a sign or a point.
bool isHeader(textSpan line)
{
    const char *first = line.begin;
    if (first < line.end && *first == '"')
        ++first;
    if (first == line.end)
        return false;
    const char c = *first;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Reads a text file and hands out its lines in place, without their line ends and
// comments. A file of known size is read whole at once, after its size is checked; a
// pipe a block at a time, so that at most one block past the first line that is
// refused is ever read from it.
class lineReader
{
public:
    static constexpr int blockSize = 0x8000;
    static constexpr int longest = kx4700fp_fifoText::maximumLineLength;
    static constexpr qint64 mostBytes = kx4700fp_fifoText::maximumFileBytes;

    lineReader(QIODevice &device, const QString &fileName) : m_device(device), m_fileName(fileName)
    {
        if (!device.isSequential() && device.bytesAvailable() > mostBytes)
            failTooLarge();
    }

    // False at the end of the file or when the line is refused (error() says why).
    bool next(textSpan *line)
    {
        if (m_inLongComment && !skipRestOfLine())
            return false;
        for (;;) {
            const char *start = m_block.constData() + m_position;
            const char *blockEnd = m_block.constData() + m_block.size();
            const char *lineEnd = findLineEnd(start);
            // A CR at the end of the block may be the first half of a CR LF.
            if (lineEnd && !(*lineEnd == '\r' && lineEnd + 1 == blockEnd && !m_atEnd))
                return take(start, lineEnd, line);
            if (!lineEnd && m_atEnd && start < blockEnd)
                return take(start, blockEnd, line);
            if (!lineEnd && blockEnd - start > longest)
                return takeLongLine(start, line);
            if (m_atEnd)
                return false;
            refill();
        }
    }

    void fail(const QString &reason, int column = 0)
    {
        m_error = column > 0 ? kx4700fp_fifoText::tr("%1, line %2, column %3: %4")
                                   .arg(m_fileName)
                                   .arg(m_lineNumber)
                                   .arg(column)
                                   .arg(reason)
                             : kx4700fp_fifoText::tr("%1, line %2: %3").arg(m_fileName).arg(m_lineNumber).arg(reason);
    }

    QString error() const { return m_error; }
    int lineNumber() const { return m_lineNumber; }

    // The part of the block not yet handed out, for a caller that reads plain lines
    // itself; nothing while the rest of a long comment is still to be skipped.
    textSpan unread() const
    {
        const char *start = m_block.constData() + m_position;
        return {start, m_inLongComment ? start : m_block.constData() + m_block.size()};
    }

    // Past `count` whole lines the caller took from unread(), up to `to`.
    void skipLines(const char *to, int count)
    {
        m_position = int(to - m_block.constData());
        m_lineNumber += count;
    }

private:
    // The first LF or CR from start, or null. The next LF is looked for once and
    // remembered, so that a file of CR-only line ends is not searched to its end
    // for every line.
    const char *findLineEnd(const char *start)
    {
        const char *blockEnd = m_block.constData() + m_block.size();
        if (!m_nextNewline || m_nextNewline < start) {
            m_nextNewline = static_cast<const char *>(std::memchr(start, '\n', std::size_t(blockEnd - start)));
            if (!m_nextNewline)
                m_nextNewline = blockEnd;
        }
        const char *carriageReturn =
            static_cast<const char *>(std::memchr(start, '\r', std::size_t(m_nextNewline - start)));
        if (carriageReturn)
            return carriageReturn;
        return m_nextNewline < blockEnd ? m_nextNewline : nullptr;
    }

    const char *afterLineEnd(const char *lineEnd) const
    {
        const char *blockEnd = m_block.constData() + m_block.size();
        if (lineEnd == blockEnd)
            return lineEnd;
        return *lineEnd == '\r' && lineEnd + 1 < blockEnd && lineEnd[1] == '\n' ? lineEnd + 2 : lineEnd + 1;
    }

    bool take(const char *start, const char *lineEnd, textSpan *line)
    {
        ++m_lineNumber;
        m_position = int(afterLineEnd(lineEnd) - m_block.constData());
        const char *comment = static_cast<const char *>(std::memchr(start, '#', std::size_t(lineEnd - start)));
        return accept({start, comment ? comment : lineEnd}, line);
    }

    // A line longer than the limit is still taken when a comment starts within it.
    bool takeLongLine(const char *start, textSpan *line)
    {
        ++m_lineNumber;
        const char *comment = static_cast<const char *>(std::memchr(start, '#', std::size_t(longest + 1)));
        if (!comment)
            return accept({start, start + longest + 1}, line);
        m_position = int(comment - m_block.constData());
        m_inLongComment = true;
        return accept({start, comment}, line);
    }

    bool accept(textSpan content, textSpan *line)
    {
        if (content.end - content.begin > longest) {
            fail(kx4700fp_fifoText::tr("the line is longer than %1 characters").arg(longest));
            return false;
        }
        if (std::memchr(content.begin, '\0', std::size_t(content.end - content.begin))) {
            fail(kx4700fp_fifoText::tr("the line holds a NUL byte"));
            return false;
        }
        *line = content;
        return true;
    }

    // Past the rest of a comment too long to keep, however many blocks it takes.
    bool skipRestOfLine()
    {
        for (;;) {
            const char *start = m_block.constData() + m_position;
            const char *blockEnd = m_block.constData() + m_block.size();
            const char *lineEnd = findLineEnd(start);
            if (lineEnd && !(*lineEnd == '\r' && lineEnd + 1 == blockEnd && !m_atEnd)) {
                m_position = int(afterLineEnd(lineEnd) - m_block.constData());
                m_inLongComment = false;
                return true;
            }
            m_position = int(lineEnd ? lineEnd - m_block.constData() : m_block.size());
            if (m_atEnd)
                return false;
            refill();
        }
    }

    // The unread rest moved to the front and what comes next read in behind it, in
    // place: one copy of the file's bytes, as in reading it whole. One byte past the
    // limit tells a file that is too large.
    void refill()
    {
        const int kept = m_block.size() - m_position;
        const qint64 wanted = std::min(std::max<qint64>(blockSize, m_device.bytesAvailable()), mostBytes + 1 - m_read);
        char *data = m_block.data();
        std::memmove(data, data + m_position, std::size_t(kept));
        m_block.resize(kept + int(wanted));
        data = m_block.data();
        const qint64 got = wanted > 0 ? m_device.read(data + kept, wanted) : 0;
        m_block.resize(kept + int(std::max<qint64>(got, 0)));
        m_read += std::max<qint64>(got, 0);
        if (got <= 0)
            m_atEnd = true;
        m_position = 0;
        m_nextNewline = nullptr;
        if (m_read > mostBytes)
            return failTooLarge();
        skipByteOrderMark();
    }

    // The file as a whole is refused, and nothing more is handed out.
    void failTooLarge()
    {
        m_error = kx4700fp_fifoText::tr("%1: more than %2 MiB, the most a text file may hold")
                      .arg(m_fileName)
                      .arg(mostBytes >> 20);
        m_atEnd = true;
        m_block.clear();
        m_position = 0;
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
    const char *m_nextNewline = nullptr;
    bool m_atEnd = false;
    bool m_markChecked = false;
    bool m_inLongComment = false;
    qint64 m_read = 0;
    int m_lineNumber = 0;
    QString m_error;
};

// The fast path for lines as the panel and numpy's fmt='%d' write them: plain digits,
// no blanks, quotes or comments. Each returns the place after what it took, or null
// where the full rules must decide (including every refusal).

// What a width takes: its bits, and the magnitude of its signed minimum.
struct widthLimits {
    quint64 mask;
    quint64 signedMinimum;

    explicit widthLimits(int widthBits)
        : mask(kx4700::widthMask(widthBits)), signedMinimum(quint64(1) << (widthBits - 1))
    {
    }
};

const char *plainValue(const char *place, const char *end, const widthLimits &limits, quint64 *bits)
{
    quint64 magnitude = 0;
    bool negative = false;
    // "0x" or "0X" as one 16-bit compare.
    const bool hexadecimal = end - place > 2 && (qFromLittleEndian<quint16>(place) | 0x2000) == ('0' | 'x' << 8);
    place = hexadecimal ? kx4700fp_plainDigits::hexadecimal(place + 2, end, &magnitude)
                        : kx4700fp_plainDigits::signedDecimal(place, end, &magnitude, &negative);
    // All ones for a negative value, none otherwise: the largest magnitude is the
    // signed minimum's or the width's, the bits the two's complement or the magnitude;
    // worked out without a branch on the sign.
    const quint64 negation = quint64(0) - quint64(negative);
    const quint64 largest = (limits.signedMinimum & negation) | (limits.mask & ~negation);
    if (!place || magnitude > largest)
        return nullptr;
    *bits = ((magnitude ^ negation) - negation) & limits.mask;
    return place;
}

// The index a line should start with, as text: a line that starts with it is taken
// without a conversion, and the place after it is known before the line's bytes are,
// so the next line need not wait for this one's digits. Counted up a line at a time.
class indexText
{
public:
    explicit indexText(int value) : m_value(value) { settle(); }

    // Only a last digit of 9 carries: the others are one addition to the word.
    void increment()
    {
        ++m_value;
        if ((m_word >> m_lastDigitShift & 0xFF) != '9')
            m_word += quint64(1) << m_lastDigitShift;
        else
            settle();
    }

    // The place after the index at `place` if it is this one, in its shortest digits or not.
    const char *match(const char *place, const char *end) const
    {
        if (end - place >= 8 && ((qFromLittleEndian<quint64>(place) ^ m_word) & m_mask) == 0 &&
            !isDigit(place[m_length]))
            return place + m_length;
        quint64 index = 0;
        place = kx4700fp_plainDigits::decimal(place, end, &index);
        return place && index == quint64(m_value) ? place : nullptr;
    }

private:
    // The digits as the first bytes of a word, as the file's bytes are compared. The
    // buffer's indexes have at most five digits, so the word holds the digits and the
    // byte after them.
    void settle()
    {
        char digits[8] = {};
        m_length = int(std::to_chars(digits, digits + sizeof digits - 1, m_value).ptr - digits);
        m_word = qFromLittleEndian<quint64>(digits);
        m_mask = (quint64(1) << (8 * m_length)) - 1;
        m_lastDigitShift = 8 * (m_length - 1);
    }

    int m_value;
    int m_length = 0;
    int m_lastDigitShift = 0;
    quint64 m_word = 0;
    quint64 m_mask = 0;
};

bool isPlainSeparator(char c, separator cut)
{
    return cut == separator::blanks ? isBlank(c) : c == char(cut);
}

// LF, CR LF or a lone CR; a CR at the end of what is read may be half of a CR LF.
const char *afterPlainLineEnd(const char *place, const char *end)
{
    if (place < end && *place == '\n')
        return place + 1;
    if (end - place >= 2 && *place == '\r')
        return place[1] == '\n' ? place + 2 : place + 1;
    return nullptr;
}

// The shape of a file's lines, settled by its first line of values.
struct textLayout {
    bool known = false;
    separator cut = separator::blanks;
    int columns = 0;
    int firstDataLine = 0;
};

class textParser
{
public:
    textParser(QIODevice &device, int widthBits, int maximumElements, const QString &fileName,
               QVector<quint64> *elements)
        : m_reader(device, fileName), m_widthBits(widthBits), m_maximumElements(maximumElements), m_elements(*elements)
    {
        m_elements.clear();
        // A line of values takes two bytes at least, so a file whose size is known
        // never needs more room than this; a pipe's room grows as it is read.
        const qint64 mostLines = device.isSequential() ? initialRoom : device.bytesAvailable() / 2 + 1;
        makeRoom(int(std::min<qint64>(mostLines, maximumElements)));
    }

    bool run(QString *error)
    {
        textSpan line{};
        bool ok = true;
        while (ok) {
            takePlainLines();
            if (!m_reader.next(&line))
                break;
            ok = takeLine(line);
        }
        *error = m_reader.error();
        m_elements.resize(error->isEmpty() ? m_count : 0);
        return error->isEmpty();
    }

private:
    // `line` as it stands in the file, so that columns count from its first character.
    bool takeLine(textSpan line)
    {
        const textSpan content = trimmed(line);
        if (content.isEmpty())
            return true;
        if (!m_layout.known && !m_sawHeader && isHeader(content)) {
            m_sawHeader = true;
            return true;
        }
        if (!m_layout.known)
            m_layout.cut = separatorOf(content);
        const fieldList list = splitFields(content, m_layout.cut);
        if (list.tooMany || list.count > 2)
            return refuse(tr("more than two columns; expected one (values) or two (index, value)"));
        if (!m_layout.known) {
            m_layout = {true, m_layout.cut, list.count, m_reader.lineNumber()};
        } else if (list.count != m_layout.columns) {
            return refuse(tr("line %1 has %2 columns, this one %3")
                              .arg(m_layout.firstDataLine)
                              .arg(m_layout.columns)
                              .arg(list.count));
        }
        if (m_count >= m_maximumElements)
            return refuse(tr("more than 0x%1 elements, the most the buffer holds").arg(m_maximumElements, 0, 16));
        if (list.count == 2 && !checkIndex(list.fields[0], line))
            return false;
        return takeValue(list.fields[list.count - 1], line, list.count > 1);
    }

    // Nearly every file is a run of plain lines of the layout its first line set:
    // those are taken straight from the reader's block, up to the first line that
    // needs the full rules.
    void takePlainLines()
    {
        if (!m_layout.known)
            return;
        const textSpan rest = m_reader.unread();
        const char *taken = rest.begin;
        int count = 0;
        quint64 *next = m_data + m_count;
        indexText expected(m_count);
        const widthLimits limits(m_widthBits);
        for (const int room = std::min(m_maximumElements, int(m_elements.size())) - m_count; count < room; ++count) {
            const char *place = taken;
            if (m_layout.columns == 2) {
                place = expected.match(place, rest.end);
                if (!place || place == rest.end || !isPlainSeparator(*place, m_layout.cut))
                    break;
                ++place;
                expected.increment();
            }
            quint64 bits = 0;
            place = plainValue(place, rest.end, limits, &bits);
            if (place)
                place = afterPlainLineEnd(place, rest.end);
            if (!place)
                break;
            *next++ = bits;
            taken = place;
        }
        m_count += count;
        m_reader.skipLines(taken, count);
    }

    bool checkIndex(textSpan field, textSpan line)
    {
        const int expected = m_count;
        // Nearly every index is written as plain digits: compared as text, it needs no parse.
        char digits[16];
        const char *digitsEnd = std::to_chars(digits, digits + sizeof digits, expected).ptr;
        const std::size_t length = std::size_t(digitsEnd - digits);
        if (std::size_t(field.end - field.begin) == length && std::memcmp(field.begin, digits, length) == 0)
            return true;
        quint64 index = 0;
        QString reason;
        if (!kx4700fp_fifoText::parseValue(field.begin, field.end, 64, &index, &reason) || index != quint64(expected))
            return refuse(tr("index \"%1\" where %2 was expected").arg(field.text()).arg(expected),
                          columnOf(field, line));
        return true;
    }

    bool takeValue(textSpan field, textSpan line, bool nameColumn)
    {
        quint64 bits = 0;
        QString reason;
        if (!kx4700fp_fifoText::parseValue(field.begin, field.end, m_widthBits, &bits, &reason))
            return refuse(reason, nameColumn ? columnOf(field, line) : 0);
        if (m_count == m_elements.size())
            makeRoom(int(std::min<qint64>(qint64(m_count) * 2, m_maximumElements)));
        m_data[m_count++] = bits;
        return true;
    }

    static int columnOf(textSpan field, textSpan line) { return int(field.begin - line.begin) + 1; }

    bool refuse(const QString &reason, int column = 0)
    {
        m_reader.fail(reason, column);
        return false;
    }

    static QString tr(const char *text) { return kx4700fp_fifoText::tr(text); }

    // The elements are written in place up to the room made for them, and the vector
    // is cut to those taken at the end: no append's checks and growth per element.
    void makeRoom(int size)
    {
        m_elements.resize(std::max(size, 1));
        m_data = m_elements.data();
    }

    static constexpr int initialRoom = 0x1000;

    lineReader m_reader;
    int m_widthBits;
    int m_maximumElements;
    QVector<quint64> &m_elements;
    quint64 *m_data = nullptr;
    int m_count = 0;
    textLayout m_layout;
    bool m_sawHeader = false;
};

} // namespace

bool kx4700fp_fifoText::parseValue(const char *begin, const char *end, int widthBits, quint64 *bits, QString *reason)
{
    kx4700fp_parsedNumber number;
    bool parsed = kx4700fp_parsedNumber::parse(begin, end, &number);
    if (!parsed) {
        // Not plain digits: perhaps a float notation of an integer, as numpy writes them.
        const char *digits = begin < end && (*begin == '-' || *begin == '+') ? begin + 1 : begin;
        number = {};
        number.negative = begin < end && *begin == '-';
        switch (digits < end ? parseFloatNotation(digits, end, &number.magnitude) : notation::notANumber) {
        case notation::integer:
            parsed = true;
            break;
        case notation::fraction:
            *reason =
                tr("\"%1\" is not an integer (numpy writes integers with fmt='%d')").arg(textSpan{begin, end}.text());
            return false;
        case notation::tooLarge:
            parsed = true;
            number.outOfRange = true;
            break;
        case notation::notANumber:
            break;
        }
    }
    if (!parsed || (number.negative && number.hexadecimal)) {
        *reason = notANumber(begin, end);
        return false;
    }
    // Negative values are two's complement of the width, down to its signed minimum.
    const quint64 mask = kx4700::widthMask(widthBits);
    const quint64 signedMinimumMagnitude = quint64(1) << (widthBits - 1);
    const quint64 magnitude = number.magnitude;
    const bool fits = !number.outOfRange && (number.negative ? magnitude <= signedMinimumMagnitude : magnitude <= mask);
    if (!fits) {
        *reason = tr("%1 does not fit in %2 bits").arg(textSpan{begin, end}.text()).arg(widthBits);
        return false;
    }
    *bits = (number.negative ? quint64(0) - magnitude : magnitude) & mask;
    return true;
}

bool kx4700fp_fifoText::read(QIODevice &device, int widthBits, int maximumElements, const QString &fileName,
                             QVector<quint64> *elements, QString *error)
{
    textParser parser(device, widthBits, maximumElements, fileName, elements);
    return parser.run(error);
}
