#include "connection/kx4700fp_descriptorFile.h"

#include "core/kx4700fp_fileWriter.h"
#include "connection/kx4700fp_iniValue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>
#include <QVector>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool isLineBreak(char ch)
{
    return ch == '\n' || ch == '\r';
}

// Blanks and line breaks, which the toolkit's reader skips before a line.
bool isLineSpace(char ch)
{
    return isBlank(ch) || isLineBreak(ch);
}

// The bytes that can end a line or change how it is read; every other byte is skipped fast.
bool isLineSpecial(char ch)
{
    static const auto table = [] {
        std::array<bool, 256> special{};
        for (const char ch : {'\n', '\r', '"', ';', '=', '\\'})
            special[uchar(ch)] = true;
        return special;
    }();
    return table[uchar(ch)];
}

// One line of the file as the toolkit's reader delimits it: [start, end), with the
// first '=' outside quotes. Quotes hold line breaks and semicolons, a backslash
// joins the next line, and an unquoted ';' ends the line (a comment follows).
struct iniLine {
    int start = 0;
    int end = 0;
    int equals = -1;
};

bool nextLine(const QByteArray &data, int &position, iniLine &line)
{
    const int size = data.size();
    const char *bytes = data.constData();
    line = iniLine();
    int start = position;
    while (start < size && isLineSpace(bytes[start]))
        ++start;
    bool inQuotes = false;
    int at = start;
    int end = -1;
    while (at < size) {
        while (at < size && !isLineSpecial(bytes[at]))
            ++at;
        if (at == size)
            break;
        const char ch = bytes[at++];
        if (ch == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = at - 1;
        } else if (isLineBreak(ch)) {
            if (!inQuotes) {
                end = at - 1;
                break;
            }
        } else if (ch == '\\') {
            if (at < size) {
                const char joined = bytes[at++];
                if (at < size && isLineBreak(joined) && isLineBreak(bytes[at]) && bytes[at] != joined)
                    ++at;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (at != start + 1) {
                if (!inQuotes) {
                    end = at - 1;
                    break;
                }
                continue;
            }
            // A comment line: it and the space after it belong to no line.
            while (at < size && !isLineBreak(bytes[at]))
                ++at;
            while (at < size && isLineSpace(bytes[at]))
                ++at;
            start = at;
        }
    }
    if (end < 0)
        end = size;
    position = end;
    line.start = start;
    line.end = end;
    return end > start;
}

// The bytes of one section: the toolkit joins every section of the same name into one
// text (with a line break between), so a name given twice is one group whose later
// keys override its earlier ones. Each piece remembers where in the file it came from.
struct sectionPiece {
    int textOffset = 0;
    int fileOffset = 0;
    int length = 0;
    int headerEnd = 0; // where the section's header line ends in the file
};

struct iniSection {
    QByteArray text;
    QVector<sectionPiece> pieces;

    // The file offset of a text offset, -1 for the line break that joins two pieces.
    int fileOffset(int textOffset) const
    {
        auto piece = std::upper_bound(pieces.cbegin(), pieces.cend(), textOffset,
                                      [](int offset, const sectionPiece &p) { return offset < p.textOffset; });
        if (piece == pieces.cbegin())
            return -1;
        --piece;
        if (textOffset > piece->textOffset + piece->length)
            return -1;
        return piece->fileOffset + textOffset - piece->textOffset;
    }
};

// A section's key prefix: "" for the general section, else the name and '/'.
QString sectionPrefix(const QByteArray &data, const iniLine &line)
{
    const int close = data.indexOf(']', line.start);
    const int nameEnd = close < 0 || close >= line.end ? line.end : close;
    const QByteArray name = data.mid(line.start + 1, nameEnd - line.start - 1).trimmed();
    // Compared whole: a NUL byte in the name does not end it.
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
    return kx4700fp_descriptorFile::nameText(name) + QLatin1Char('/');
}

// "[General]" is the general section, so a group of that name is written as the
// toolkit's writer writes it, with a '%' that the readers drop.
QByteArray sectionHeader(const QString &group)
{
    const QByteArray name = kx4700fp_descriptorFile::encodedName(group);
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return "[%" + name + ']';
    return '[' + name + ']';
}

bool startsWithByteOrderMark(const QByteArray &data)
{
    return data.startsWith("\xef\xbb\xbf");
}

// The section of this prefix, its pieces joined; no piece when the file has none.
iniSection findSection(const QByteArray &data, const QString &wanted)
{
    iniSection section;
    QString current;
    int currentStart = 0; // the general section keeps a byte-order mark, as the toolkit's does
    int headerEnd = 0;
    auto closeSection = [&](int end) {
        if (current != wanted)
            return;
        if (!section.text.isEmpty())
            section.text += '\n';
        section.pieces.append({int(section.text.size()), currentStart, end - currentStart, headerEnd});
        section.text += data.mid(currentStart, end - currentStart);
    };
    int position = startsWithByteOrderMark(data) ? 3 : 0;
    iniLine line;
    while (nextLine(data, position, line)) {
        if (data.at(line.start) != '[')
            continue;
        closeSection(line.start);
        current = sectionPrefix(data, line);
        currentStart = position;
        headerEnd = line.end;
    }
    closeSection(data.size());
    return section;
}

// Where one entry stands in the file, for a save that changes its value in place.
struct iniEntry {
    QString value;
    int valueStart = -1; // file offsets; -1 where the value spans two sections of one name
    int valueEnd = -1;
};

// A group's keys and the place where new keys go: after the last line of the
// group's last section in the file (-1: the file has no section of that name).
struct iniGroup {
    QMap<QString, iniEntry> entries;
    int insertAt = -1;
    int headerEnd = -1; // of the last section: an open quote after it cannot reach keys put there
};

// The key of an entry line as the toolkit's reader cuts it: Qt 5 drops the blanks
// before the '=', Qt 6 all white space around the key (form feeds and vertical tabs too).
QByteArray keyBytes(const QByteArray &text, const iniLine &line)
{
    int keyStart = line.start;
    int keyEnd = line.equals;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    auto isSpace = [](char ch) { return isLineSpace(ch) || ch == '\f' || ch == '\v'; };
    while (keyStart < keyEnd && isSpace(text.at(keyStart)))
        ++keyStart;
#else
    auto isSpace = isBlank;
#endif
    while (keyEnd > keyStart && isSpace(text.at(keyEnd - 1)))
        --keyEnd;
    return QByteArray::fromRawData(text.constData() + keyStart, keyEnd - keyStart);
}

void scanSection(const iniSection &section, iniGroup &group)
{
    const QByteArray &text = section.text;
    const int lastPieceStart = section.pieces.last().textOffset;
    group.insertAt = section.pieces.last().headerEnd;
    group.headerEnd = group.insertAt;
    int position = 0;
    iniLine line;
    while (nextLine(text, position, line)) {
        if (line.start >= lastPieceStart)
            group.insertAt = section.fileOffset(line.end);
        if (line.equals < 0)
            continue;
        const QString name = kx4700fp_descriptorFile::nameText(keyBytes(text, line));
        // An empty name is the group itself; one with a '/' belongs to a group below it.
        if (name.isEmpty() || name.contains(QLatin1Char('/')))
            continue;
        iniEntry &entry = group.entries[name];
        entry.value = kx4700fp_iniValue::text(text.constData() + line.equals + 1, line.end - line.equals - 1);
        const int start = section.fileOffset(line.equals + 1);
        const int end = section.fileOffset(line.end);
        const bool onePiece = start >= 0 && end >= 0 && end - start == line.end - line.equals - 1;
        entry.valueStart = onePiece ? start : -1;
        entry.valueEnd = onePiece ? end : -1;
    }
}

iniGroup scanGroup(const QByteArray &data, const QString &group)
{
    iniGroup result;
    // The toolkit's reader looks a group's keys up in the group's own sections only: a
    // key spelt "4750\\1.Descriptor" in the general section is not found by it.
    const iniSection section = findSection(data, group + QLatin1Char('/'));
    if (!section.pieces.isEmpty())
        scanSection(section, result);
    return result;
}

QByteArray lineBreakOf(const QByteArray &content)
{
    if (content.contains("\r\n"))
        return QByteArrayLiteral("\r\n");
    if (content.contains('\r') && !content.contains('\n'))
        return QByteArrayLiteral("\r");
#ifdef Q_OS_WIN
    if (content.isEmpty())
        return QByteArrayLiteral("\r\n");
#endif
    return QByteArrayLiteral("\n");
}

struct textChange {
    int offset;
    int replaced; // bytes of the file replaced from offset on
    QByteArray text;
};

// Lines added after the line that ends at position: past a comment that follows it on
// the same line and past its line break, so that every line of the file stays whole.
textChange linesAfter(const QByteArray &content, int position, const QByteArray &lines, const QByteArray &lineBreak)
{
    if (position < content.size() && content.at(position) == ';') {
        while (position < content.size() && !isLineBreak(content.at(position)))
            ++position;
    }
    if (position == content.size())
        return {position, 0, lineBreak + lines.left(lines.size() - lineBreak.size())};
    position += content.mid(position, 2) == "\r\n" ? 2 : 1;
    return {position, 0, lines};
}

QByteArray appliedChanges(const QByteArray &content, QVector<textChange> changes)
{
    std::stable_sort(changes.begin(), changes.end(),
                     [](const textChange &a, const textChange &b) { return a.offset < b.offset; });
    QByteArray output;
    int size = content.size();
    for (const textChange &change : changes)
        size += change.text.size() - change.replaced;
    output.reserve(size);
    int copied = 0;
    for (const textChange &change : changes) {
        output.append(content.constData() + copied, change.offset - copied);
        output += change.text;
        copied = change.offset + change.replaced;
    }
    output.append(content.constData() + copied, content.size() - copied);
    return output;
}

bool keepsValues(const QByteArray &output, const QString &group, const QList<QPair<QString, QString>> &values)
{
    const iniGroup check = scanGroup(output, group);
    for (const auto &value : values) {
        const auto entry = check.entries.constFind(value.first);
        if (entry == check.entries.cend() || entry->value != value.second)
            return false;
    }
    return true;
}

QByteArray entryLine(const QString &key, const QString &value)
{
    return kx4700fp_descriptorFile::encodedName(key) + '=' + kx4700fp_descriptorFile::encodedValue(value);
}

QString lockFailure(const QLockFile &lock)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString hostName;
        QString application;
        if (lock.getLockInfo(&pid, &hostName, &application))
            return kx4700fp_descriptorFile::tr("another program (process %1 on %2) is saving it")
                .arg(pid)
                .arg(hostName);
        return kx4700fp_descriptorFile::tr("another program is saving it");
    }
    case QLockFile::PermissionError:
        return kx4700fp_descriptorFile::tr("its lock file cannot be created in this folder");
    case QLockFile::UnknownError:
    case QLockFile::NoError:
        break;
    }
    return kx4700fp_descriptorFile::tr("its lock file cannot be taken");
}

QString sizeLimitText()
{
    return kx4700fp_descriptorFile::tr("%1 MiB").arg(kx4700fp_descriptorFile::maximumFileSize / (1024 * 1024));
}

} // namespace

kx4700fp_descriptorFile::kx4700fp_descriptorFile(const QString &path) : path(path) {}

bool kx4700fp_descriptorFile::readContent(QByteArray &content, oversized large) const
{
    content.clear();
    lastError.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // A pipe or device in the file's place would block or never end; the check follows symlinks.
    if (!info.isFile()) {
        lastError = tr("it is not a regular file");
        return false;
    }
    // Opened without blocking and checked again once open: a pipe put in the file's
    // place between the check above and the open must not hold the window.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        lastError = qt_error_string(errno);
        return false;
    }
    struct stat opened {
    };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        lastError = tr("it is not a regular file");
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        lastError = file.errorString();
        return false;
    }
    // Read in pieces up to one byte past the limit, whatever size the file system
    // claims: files of the kernel's and of other file systems say 0 or far too much.
    constexpr qint64 pieceSize = 64 * 1024;
    while (content.size() <= maximumFileSize) {
        const int offset = content.size();
        content.resize(offset + int(qMin(pieceSize, maximumFileSize + 1 - offset)));
        const qint64 got = file.read(content.data() + offset, content.size() - offset);
        content.resize(offset + int(qMax<qint64>(got, 0)));
        if (got < 0) {
            content.clear();
            lastError = file.errorString();
            return false;
        }
        if (got == 0)
            break;
    }
    if (content.size() > maximumFileSize) {
        if (large == oversized::readFirstPart) {
            // The line the limit cuts is not read: a cut descriptor would be offered as a whole one.
            content.truncate(int(maximumFileSize));
            const int lastBreak = qMax(content.lastIndexOf('\n'), content.lastIndexOf('\r'));
            content.truncate(lastBreak + 1);
            lastError = tr("it is larger than %1; only the descriptors in its first %1 are offered")
                            .arg(sizeLimitText());
            return true;
        }
        content.clear();
        lastError = tr("it is larger than %1").arg(sizeLimitText());
        return false;
    }
    return true;
}

QMap<QString, QString> kx4700fp_descriptorFile::readGroup(const QString &group) const
{
    QByteArray content;
    QMap<QString, QString> values;
    if (!readContent(content, oversized::readFirstPart))
        return values;
    const iniGroup found = scanGroup(content, group);
    for (auto entry = found.entries.cbegin(); entry != found.entries.cend(); ++entry)
        values.insert(entry.key(), entry.value().value);
    return values;
}

namespace {

// The toolkit's own waits double their pause up to seconds, so beside writers that
// take the lock again and again a few tries at growing distances can all find it
// taken. Every writer holds it only for one read and write: trying every few
// milliseconds until the time-out gets a turn.
bool takeLock(QLockFile &lock)
{
    constexpr int pauseMilliseconds = 5;
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError ||
            waited.hasExpired(kx4700fp_descriptorFile::lockTimeoutMilliseconds))
            return false;
        QThread::msleep(pauseMilliseconds);
    }
    return true;
}

} // namespace

bool kx4700fp_descriptorFile::writeGroup(const QString &group, const QList<QPair<QString, QString>> &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The toolkit's writers take this lock around their read, merge and write: with it,
    // a save of theirs and one of ours never overwrite each other's groups.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!takeLock(lock)) {
        lastError = lockFailure(lock);
        return false;
    }
    QByteArray content;
    // What cannot be read cannot be kept, so it is not replaced either.
    if (!readContent(content))
        return false;
    QByteArray output;
    if (!composeSave(content, group, values, output))
        return false;
    return output == content || replaceFile(output);
}

// The new file: the value texts of the entries the toolkit reads are replaced, keys
// not in the file are added to the group's last section (or a new one at the end),
// and every other byte stays where it was.
bool kx4700fp_descriptorFile::composeSave(const QByteArray &content, const QString &group,
                                          const QList<QPair<QString, QString>> &values, QByteArray &output)
{
    const iniGroup found = scanGroup(content, group);
    const QByteArray lineBreak = lineBreakOf(content);
    QVector<textChange> changes;
    QByteArray added;
    for (const auto &value : values) {
        const auto entry = found.entries.constFind(value.first);
        if (entry == found.entries.cend()) {
            added += entryLine(value.first, value.second) + lineBreak;
        } else if (entry->value != value.second) {
            if (entry->valueStart < 0) {
                lastError = tr("the entry of %1 runs across two sections and cannot be changed").arg(value.first);
                return false;
            }
            changes.append({entry->valueStart, entry->valueEnd - entry->valueStart, encodedValue(value.second)});
        }
    }
    QVector<textChange> placements; // where the added keys may go, the first that works is taken
    const QByteArray header = sectionHeader(group);
    if (added.isEmpty()) {
        placements.append({0, 0, QByteArray()});
    } else if (found.insertAt >= 0) {
        placements.append(linesAfter(content, found.insertAt, added, lineBreak));
        placements.append(linesAfter(content, found.headerEnd, added, lineBreak));
    } else {
        QByteArray atEnd;
        if (!content.isEmpty())
            atEnd = (isLineBreak(content.at(content.size() - 1)) ? QByteArray() : lineBreak) + lineBreak;
        placements.append({int(content.size()), 0, atEnd + header + lineBreak + added});
    }
    if (!added.isEmpty()) {
        // An open quote or a trailing backslash in a hand-edited file can take everything
        // after it into one value, a group's own header line included. At the start a new
        // section is safe (the toolkit joins it to one of the same name), and the text that
        // followed is given back to the general section.
        QByteArray atStart = header + lineBreak + added + lineBreak;
        const int start = startsWithByteOrderMark(content) ? 3 : 0;
        if (content.size() > start && content.at(start) != '[')
            atStart += QByteArrayLiteral("[General]") + lineBreak;
        placements.append({start, 0, atStart});
    }

    for (const textChange &placement : placements) {
        QVector<textChange> all = changes;
        all.append(placement); // after a value that ends where it starts
        output = appliedChanges(content, all);
        if (output.size() > maximumFileSize) {
            lastError = tr("it would be larger than %1").arg(sizeLimitText());
            return false;
        }
        if (keepsValues(output, group, values))
            return true;
    }
    lastError = tr("its text does not end cleanly, so the new keys cannot be added to it");
    return false;
}

bool kx4700fp_descriptorFile::replaceFile(const QByteArray &output)
{
    QSaveFile file(path);
    // Unbuffered: the toolkit's commit can miss a failure of a buffered write (a
    // full disk) and would then put a cut-off file in the old one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        lastError = file.errorString();
        return false;
    }
    if (!kx4700fp_fileWriter::writeWhole(file, output)) {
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
    return kx4700fp_iniValue::text(encoded.constData(), int(encoded.size()));
}

QByteArray kx4700fp_descriptorFile::encodedValue(const QString &value)
{
    return kx4700fp_iniValue::encoded(value);
}

QString kx4700fp_descriptorFile::nameText(const QByteArray &encoded)
{
    QString result;
    int runStart = 0; // plain bytes since the last escape, turned into text together
    auto takeRun = [&](int end) {
        result += kx4700fp_iniValue::textOfBytes(encoded.constData() + runStart, end - runStart);
    };
    int position = 0;
    while (position < encoded.size()) {
        const char ch = encoded.at(position);
        if (ch == '\\') {
            takeRun(position);
            result += QLatin1Char('/');
            runStart = ++position;
            continue;
        }
        if (ch == '%' && position + 1 < encoded.size()) {
            const bool wide = encoded.at(position + 1) == 'U';
            const int digits = wide ? 4 : 2;
            const int start = position + 1 + (wide ? 1 : 0);
            bool ok = start + digits <= encoded.size();
            // Read as the toolkit reads it: its number parser also takes blanks, "0x" and a
            // sign, which Qt 6 reads as unsigned (no '-').
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            const int value = ok ? encoded.mid(start, digits).toUShort(&ok, 16) : 0;
#else
            const int value = ok ? encoded.mid(start, digits).toInt(&ok, 16) : 0;
#endif
            if (ok) {
                takeRun(position);
                result += QChar(ushort(value));
                position = start + digits;
                runStart = position;
                continue;
            }
        }
        ++position;
    }
    takeRun(position);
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
