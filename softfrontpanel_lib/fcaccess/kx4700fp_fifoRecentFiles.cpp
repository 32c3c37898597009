/*
 * Keeps a short list of file names in the user settings, converting each between raw bytes and a
 * storable string. Nothing is cached: every change reads the list through files(), edits the copy
 * and writes it back whole through store().
 */
#include "fcaccess/kx4700fp_fifoRecentFiles.h"

#include "core/kx4700fp_fileSystemName.h"
#include "core/kx4700fp_userSettings.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace {

const char *const recentFilesKey = "FifoBuffer/recentFiles";

// Earlier versions stored absolute paths, so an entry starting with the scheme is a URL.
const QLatin1String urlStart("file:");

QString storedForm(const QByteArray &fileName)
{
    if (kx4700fp_fileSystemName::isText(fileName))
        return QFile::decodeName(fileName);
    return kx4700fp_fileSystemName::toUrl(fileName).toString(QUrl::FullyEncoded);
}

QByteArray fileNameOf(const QString &stored)
{
    // Strict parsing keeps Qt from repairing a malformed entry into some other name.
    if (stored.startsWith(urlStart))
        return kx4700fp_fileSystemName::fromUrl(QUrl(stored, QUrl::StrictMode));
    return QFile::encodeName(stored);
}

void store(const QList<QByteArray> &files)
{
    QStringList stored;
    for (const QByteArray &fileName : files)
        stored.append(storedForm(fileName));
    kx4700fp_userSettings::open()->setValue(QLatin1String(recentFilesKey), stored);
}

} // namespace

QList<QByteArray> kx4700fp_fifoRecentFiles::files()
{
    QList<QByteArray> files;
    const QStringList stored = kx4700fp_userSettings::open()->value(QLatin1String(recentFilesKey)).toStringList();
    for (const QString &entry : stored) {
        const QByteArray fileName = fileNameOf(entry);
        // The limit counts accepted names, so an empty one takes up no place.
        if (!fileName.isEmpty() && files.size() < maximumCount)
            files.append(fileName);
    }
    return files;
}

void kx4700fp_fifoRecentFiles::add(const QByteArray &fileName)
{
    const kx4700fp_fileSystemName::Kind kind = kx4700fp_fileSystemName::kindOf(fileName);
    // A pipe or device is no file to offer again: loading from a pipe waits for a writer.
    if (kind != kx4700fp_fileSystemName::Missing && kind != kx4700fp_fileSystemName::RegularFile)
        return;
    // Entries are compared as absolute names, so a relative spelling finds its older entry.
    const QByteArray absolute = kx4700fp_fileSystemName::absolute(fileName);
    QList<QByteArray> list = files();
    // With A B C D E stored, adding C gives C A B D E, while adding F gives F A B C D and drops E.
    list.removeAll(absolute);
    list.prepend(absolute);
    store(list.mid(0, maximumCount));
}

void kx4700fp_fifoRecentFiles::remove(const QByteArray &fileName)
{
    QList<QByteArray> list = files();
    list.removeAll(kx4700fp_fileSystemName::absolute(fileName));
    store(list);
}

QList<QByteArray> kx4700fp_fifoRecentFiles::offered()
{
    const QList<QByteArray> all = files();
    QList<QByteArray> kept;
    for (const QByteArray &fileName : all) {
        const kx4700fp_fileSystemName::Kind kind = kx4700fp_fileSystemName::kindOf(fileName);
        if (kind == kx4700fp_fileSystemName::Missing || kind == kx4700fp_fileSystemName::RegularFile)
            kept.append(fileName);
    }
    // The kept names are a subset in the same order, so an equal size means nothing was dropped
    // and the settings need no write.
    if (kept.size() != all.size())
        store(kept);
    return kept;
}
