/*
 * Converts file names between the toolkit's text or URLs and the bytes the file system holds, and
 * finds the entry a lossy text stands for. Bytes that survive decoding and encoding again can go
 * through Qt's path classes; others are handled by system calls and joined() alone. resolve()
 * walks a path from its start, extending the bytes found so far by one part at a time and
 * searching a folder's listing only where the part's own bytes do not settle it. No state is kept
 * between calls.
 */
#include "core/kx4700fp_fileSystemName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// A name reads as the text where the toolkit's decoding of it gives that text, or
// where UTF-8 does: a desktop's file dialog may decode by UTF-8 where the locale is another.
bool readsAs(const QByteArray &entry, const QString &text)
{
    return QFile::decodeName(entry) == text || QString::fromUtf8(entry) == text;
}

// The entries of a folder whose names read as the text, in their own bytes.
QList<QByteArray> entriesReadingAs(const QByteArray &folder, const QString &text)
{
    QList<QByteArray> found;
    for (const QByteArray &name : kx4700fp_fileSystemName::entriesOf(folder)) {
        if (readsAs(name, text))
            found.append(name);
    }
    return found;
}

} // namespace

// A folder that cannot be opened gives the same empty list as an empty one; callers cannot tell
// them apart.
QList<QByteArray> kx4700fp_fileSystemName::entriesOf(const QByteArray &folder)
{
    QList<QByteArray> names;
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(folder.constData()), &::closedir);
    if (!listing)
        return names;
    while (const dirent *entry = ::readdir(listing.get())) {
        // Copies the name, because the next readdir() may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    return names;
}

// An empty folder adds no slash, so a relative path stays relative: "" and "a" give "a", "/" and
// "a" give "/a", "/d" and "a" give "/d/a".
QByteArray kx4700fp_fileSystemName::joined(const QByteArray &folder, const QByteArray &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray kx4700fp_fileSystemName::fromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QByteArray();
    // The fully encoded path is plain ASCII, so toLatin1() loses nothing; "%E9" then becomes the
    // single byte 0xE9 without passing through text.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QUrl kx4700fp_fileSystemName::toUrl(const QByteArray &fileName)
{
    return QUrl::fromEncoded("file://" + absolute(fileName).toPercentEncoding("/"));
}

bool kx4700fp_fileSystemName::isText(const QByteArray &fileName)
{
    return QFile::encodeName(QFile::decodeName(fileName)) == fileName;
}

QByteArray kx4700fp_fileSystemName::absolute(const QByteArray &fileName)
{
    if (isText(fileName))
        return QFile::encodeName(QFileInfo(QFile::decodeName(fileName)).absoluteFilePath());
    // QFileInfo takes text and would lose the odd bytes, so such a name is completed by hand.
    if (fileName.startsWith('/'))
        return fileName;
    return joined(QFile::encodeName(QDir::currentPath()), fileName);
}

kx4700fp_fileSystemName::Kind kx4700fp_fileSystemName::kindOf(const QByteArray &fileName)
{
    struct stat status {
    };
    // Any failure of stat() counts as Missing, so a link whose target is gone does too.
    if (fileName.isEmpty() || ::stat(fileName.constData(), &status) != 0)
        return Missing;
    if (S_ISREG(status.st_mode))
        return RegularFile;
    return S_ISDIR(status.st_mode) ? Folder : Other;
}

bool kx4700fp_fileSystemName::resolve(const QString &path, QByteArray *fileName, QString *error)
{
    QByteArray resolved = path.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // Skips the empty parts that leading, doubled and trailing slashes leave in the split; the
        // leading slash is already in resolved.
        if (part.isEmpty())
            continue;
        const QByteArray given = joined(resolved, QFile::encodeName(part));
        // A replaced byte may stand for any byte: even an entry of these very bytes may not be the one meant.
        if (!part.contains(QChar::ReplacementCharacter)) {
            struct stat status {
            };
            // lstat() does not follow links, so a link with no target still counts as an entry and
            // keeps its name.
            if (::lstat(given.constData(), &status) == 0) {
                resolved = given;
                continue;
            }
        }
        // An empty resolved means the first part of a relative path, looked up in the current
        // folder. Part "caf" plus U+FFFD finds an entry whose bytes are "caf" and 0xE9.
        const QList<QByteArray> entries = entriesReadingAs(resolved.isEmpty() ? QByteArray(".") : resolved, part);
        if (entries.size() > 1) {
            if (error)
                *error = tr("%1: %2 files in %3 have names that read as this one (their bytes are no UTF-8), "
                            "so there is no telling which one was chosen. Rename them to tell them apart.")
                             .arg(part)
                             .arg(entries.size())
                             .arg(QDir::toNativeSeparators(QFile::decodeName(resolved.isEmpty() ? "." : resolved)));
            // *fileName is left untouched on this way out.
            return false;
        }
        // Once a part is missing, the parts after it find no entries either and are appended as
        // given.
        resolved = entries.isEmpty() ? given : joined(resolved, entries.first());
    }
    *fileName = resolved;
    return true;
}
