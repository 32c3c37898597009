#include "fcaccess/kx4700fp_fifoRecentFiles.h"

#include "core/kx4700fp_userSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char *const recentFilesKey = "FifoBuffer/recentFiles";

void store(const QStringList &files)
{
    kx4700fp_userSettings::open()->setValue(QLatin1String(recentFilesKey), files);
}

} // namespace

QStringList kx4700fp_fifoRecentFiles::files()
{
    QStringList files = kx4700fp_userSettings::open()->value(QLatin1String(recentFilesKey)).toStringList();
    files.removeAll(QString());
    return files.mid(0, maximumCount);
}

void kx4700fp_fifoRecentFiles::add(const QString &path)
{
    const QFileInfo file(path);
    // A pipe or device is no file to offer again: loading from a pipe waits for a writer.
    if (file.exists() && !file.isFile())
        return;
    const QString absolute = file.absoluteFilePath();
    QStringList list = files();
    list.removeAll(absolute);
    list.prepend(absolute);
    store(list.mid(0, maximumCount));
}

void kx4700fp_fifoRecentFiles::remove(const QString &path)
{
    QStringList list = files();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    store(list);
}

QStringList kx4700fp_fifoRecentFiles::offered()
{
    const QStringList all = files();
    QStringList kept;
    for (const QString &path : all) {
        const QFileInfo file(path);
        if (!file.exists() || file.isFile())
            kept.append(path);
    }
    if (kept.size() != all.size())
        store(kept);
    return kept;
}
