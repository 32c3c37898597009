#include "kx4700fp_descriptorFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

QByteArray trimmedBlanks(const QByteArray &text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && (isBlank(text.at(end - 1)) || text.at(end - 1) == '\r'))
        --end;
    return text.mid(begin, end - begin);
}

// Bytes typed into the file: UTF-8 when they are valid UTF-8 (what newer writers
// produce), else Latin-1 (what the older ones read them as).
QString textOfBytes(const QByteArray &bytes)
{
    const QString utf8 = QString::fromUtf8(bytes.constData(), bytes.size());
    if (utf8.toUtf8() == bytes)
        return utf8;
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Reads the digits of a \x or octal escape that starts at position; wraps to 16 bits
// as the family's readers do.
QChar numericEscape(const QByteArray &text, int &position, int base)
{
    unsigned value = 0;
    while (position < text.size()) {
        const int digit = hexValue(text.at(position));
        if (digit < 0 || digit >= base)
            break;
        value = ((value * static_cast<unsigned>(base)) + static_cast<unsigned>(digit)) & 0xFFFFu;
        ++position;
    }
    return QChar(static_cast<ushort>(value));
}

// The one-letter escapes, read and written alike.
struct letterEscape {
    char letter;
    char character;
};
constexpr letterEscape letterEscapes[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};

QChar simpleEscape(char ch)
{
    for (const letterEscape &escape : letterEscapes) {
        if (escape.letter == ch)
            return QLatin1Char(escape.character);
    }
    return QLatin1Char(ch);
}

// The letter that stands for the character, 0 where none does.
char escapeLetter(ushort ch)
{
    for (const letterEscape &escape : letterEscapes) {
        if (ushort(escape.character) == ch)
            return escape.letter;
    }
    return 0;
}

struct iniLine {
    enum kind { other, section, entry };
    kind type = other;
    QString name; // section or key name
};

iniLine classify(const QByteArray &rawLine)
{
    const QByteArray line = trimmedBlanks(rawLine);
    iniLine result;
    if (line.startsWith('[')) {
        int close = line.indexOf(']');
        if (close < 0)
            close = line.size();
        result.type = iniLine::section;
        result.name = kx4700fp_descriptorFile::nameText(trimmedBlanks(line.mid(1, close - 1)));
        return result;
    }
    if (line.startsWith(';'))
        return result;
    const int equals = line.indexOf('=');
    if (equals <= 0)
        return result;
    result.type = iniLine::entry;
    result.name = kx4700fp_descriptorFile::nameText(trimmedBlanks(line.left(equals)));
    return result;
}

QByteArray valuePart(const QByteArray &rawLine)
{
    return rawLine.mid(rawLine.indexOf('=') + 1);
}

QByteArray entryLine(const QString &key, const QString &value)
{
    return kx4700fp_descriptorFile::encodedName(key) + '=' + kx4700fp_descriptorFile::encodedValue(value);
}

bool endsLinesWithCarriageReturn(const QByteArray &content)
{
#ifdef Q_OS_WIN
    return content.isEmpty() || content.contains("\r\n");
#else
    return content.contains("\r\n");
#endif
}

} // namespace

kx4700fp_descriptorFile::kx4700fp_descriptorFile(const QString &path) : path(path) {}

bool kx4700fp_descriptorFile::readContent(QByteArray &content) const
{
    content.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // A pipe or device in the file's place would block or never end.
    if (!info.isFile()) {
        lastError = tr("it is not a regular file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError = file.errorString();
        return false;
    }
    // Asked before reading, so that an ordinary file costs no buffer of the limit's size.
    if (file.size() <= maximumFileSize)
        content = file.readAll();
    if (file.size() > maximumFileSize || content.size() > maximumFileSize) {
        content.clear();
        lastError = tr("it is larger than 16 MiB");
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        content.clear();
        lastError = file.errorString();
        return false;
    }
    return true;
}

QMap<QString, QString> kx4700fp_descriptorFile::readGroup(const QString &group) const
{
    QByteArray content;
    QMap<QString, QString> values;
    if (!readContent(content))
        return values;

    bool inGroup = false;
    for (const QByteArray &rawLine : content.split('\n')) {
        const iniLine line = classify(rawLine);
        if (line.type == iniLine::section)
            inGroup = line.name == group;
        else if (line.type == iniLine::entry && inGroup)
            values.insert(line.name, valueText(valuePart(rawLine)));
    }
    return values;
}

bool kx4700fp_descriptorFile::writeGroup(const QString &group, const QList<QPair<QString, QString>> &values)
{
    QByteArray content;
    // What cannot be read cannot be kept, so it is not replaced either.
    if (!readContent(content))
        return false;

    QMap<QString, QString> pending;
    for (const auto &value : values)
        pending.insert(value.first, value.second);
    QSet<QString> written;

    // Lines are kept with their own carriage returns; new ones follow the file's habit.
    const QByteArray carriageReturn = endsLinesWithCarriageReturn(content) ? QByteArrayLiteral("\r") : QByteArray();
    QList<QByteArray> lines = content.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();

    QList<QByteArray> result;
    bool inGroup = false;
    bool inFirstGroup = false; // keys not yet in the file go after its last entry
    int groupEnd = -1;
    for (const QByteArray &rawLine : lines) {
        const iniLine line = classify(rawLine);
        if (line.type == iniLine::section) {
            inGroup = line.name == group;
            inFirstGroup = inGroup && groupEnd < 0;
        } else if (inGroup && line.type == iniLine::entry && pending.contains(line.name)) {
            if (written.contains(line.name))
                continue; // a repeated key would override the new value for other readers
            written.insert(line.name);
            result.append(entryLine(line.name, pending.value(line.name)) + carriageReturn);
            if (inFirstGroup)
                groupEnd = result.size();
            continue;
        }
        result.append(rawLine);
        if (inFirstGroup && line.type != iniLine::other)
            groupEnd = result.size();
    }

    QList<QByteArray> missing;
    for (const auto &value : values) {
        if (!written.contains(value.first))
            missing.append(entryLine(value.first, value.second) + carriageReturn);
    }
    if (groupEnd < 0) {
        if (!result.isEmpty())
            result.append(carriageReturn);
        result.append('[' + encodedName(group) + ']' + carriageReturn);
        groupEnd = result.size();
    }
    for (int n = 0; n < missing.size(); ++n)
        result.insert(groupEnd + n, missing.at(n));

    QByteArray output;
    for (const QByteArray &line : result)
        output += line + '\n';

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError = file.errorString();
        return false;
    }
    // The toolkit's commit can miss a failure of the buffered write (a full disk),
    // and would then put a cut-off file in the old one's place: flush first.
    if (file.write(output) != output.size() || !file.flush()) {
        lastError = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        lastError = file.errorString();
        return false;
    }
    return true;
}

QString kx4700fp_descriptorFile::valueText(const QByteArray &encoded)
{
    const QByteArray text = trimmedBlanks(encoded);
    QString result;
    QByteArray run; // plain bytes since the last quote or escape, turned into text together
    bool quoted = false;
    auto flush = [&] {
        result += textOfBytes(run);
        run.clear();
    };
    int position = 0;
    while (position < text.size()) {
        const char ch = text.at(position++);
        if (ch == '"') {
            flush();
            quoted = !quoted;
        } else if (ch == '\\') {
            flush();
            if (position >= text.size())
                break; // continued on the next line, which is not part of this value
            const char escaped = text.at(position++);
            if (escaped == 'x')
                result += numericEscape(text, position, 16);
            else if (escaped >= '0' && escaped <= '7')
                result += numericEscape(text, --position, 8);
            else
                result += simpleEscape(escaped);
        } else if (ch == ';' && !quoted) {
            // A comment follows; the blanks before it are not part of the value.
            while (!run.isEmpty() && isBlank(run.at(run.size() - 1)))
                run.chop(1);
            break;
        } else {
            run += ch;
        }
    }
    flush();
    // A text that begins with "@" is stored with a second one, so that no reader
    // takes it for a serialized type; nothing else that begins with "@" is decoded.
    if (result.startsWith(QLatin1String("@@")))
        result.remove(0, 1);
    // Newer writers wrap a text holding NUL characters so; the inside is still text.
    else if (result.startsWith(QLatin1String("@String(")) && result.endsWith(QLatin1Char(')')))
        result = result.mid(8, result.size() - 9);
    return result;
}

QByteArray kx4700fp_descriptorFile::encodedValue(const QString &value)
{
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false; // a digit right after \x.. or \0 would join its number
    for (const QChar qch : text) {
        const ushort ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfHexDigit && ch < 0x80 && hexValue(static_cast<char>(ch)) >= 0) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        if (ch == 0) {
            result += "\\0";
            escapeNextIfHexDigit = true;
        } else if (const char letter = escapeLetter(ch)) {
            result += '\\';
            result += letter;
        } else if (ch == '"' || ch == '\\') {
            result += '\\';
            result += static_cast<char>(ch);
        } else if (ch <= 0x1F || ch >= 0x7F) {
            // Escaped rather than encoded: readers of every age agree on it.
            result += "\\x" + QByteArray::number(ch, 16);
            escapeNextIfHexDigit = true;
        } else {
            result += static_cast<char>(ch);
        }
    }
    if (needsQuotes || (!result.isEmpty() && (result.startsWith(' ') || result.endsWith(' '))))
        result = '"' + result + '"';
    return result;
}

QString kx4700fp_descriptorFile::nameText(const QByteArray &encoded)
{
    QString result;
    int position = 0;
    while (position < encoded.size()) {
        const char ch = encoded.at(position++);
        if (ch == '\\') {
            result += QLatin1Char('/');
            continue;
        }
        if (ch == '%') {
            const bool wide = position < encoded.size() && encoded.at(position) == 'U';
            const int digits = wide ? 4 : 2;
            const int start = wide ? position + 1 : position;
            bool ok = start + digits <= encoded.size();
            const uint value = ok ? encoded.mid(start, digits).toUInt(&ok, 16) : 0;
            if (ok) {
                result += QChar(static_cast<ushort>(value));
                position = start + digits;
                continue;
            }
        }
        result += QLatin1Char(ch);
    }
    return result;
}

QByteArray kx4700fp_descriptorFile::encodedName(const QString &text)
{
    QByteArray result;
    for (const QChar qch : text) {
        const ushort ch = qch.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            result += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            result += '%' + QByteArray::number(ch, 16).toUpper().rightJustified(2, '0');
        } else {
            result += "%U" + QByteArray::number(ch, 16).toUpper().rightJustified(4, '0');
        }
    }
    return result;
}
