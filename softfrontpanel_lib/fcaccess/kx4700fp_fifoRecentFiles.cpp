#include "fcaccess/kx4700fp_fifoRecentFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

const char *const recentFilesKey = "FifoBuffer/recentFiles";

// One file per program in the user's configuration folder.
std::unique_ptr<QSettings> userSettings()
{
    const QString program = QCoreApplication::applicationName();
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, program, program);
}

void store(const QStringList &files)
{
    userSettings()->setValue(QLatin1String(recentFilesKey), files);
}

} // namespace

QStringList kx4700fp_fifoRecentFiles::files()
{
    QStringList files = userSettings()->value(QLatin1String(recentFilesKey)).toStringList();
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
