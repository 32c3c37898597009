/*
 * Opens the user's INI settings under the current organization and application names, and merges
 * the keys of older files into them. The names are held by QCoreApplication, so setIdentity() has
 * to run before open(), filePath() or migrate(), which derive the file from them at each call.
 */
#include "core/kx4700fp_userSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Set after the first start's copy, so keys the user removed later do not come back.
const char migratedKey[] = "userSettings/migrated";

std::unique_ptr<QSettings> openAs(const kx4700fp_userSettings::identity &who)
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, who.first, who.second);
}

kx4700fp_userSettings::identity currentIdentity()
{
    return {QCoreApplication::organizationName(), QCoreApplication::applicationName()};
}

} // namespace

void kx4700fp_userSettings::setIdentity(const identity &programIdentity)
{
    QCoreApplication::setOrganizationName(programIdentity.first);
    QCoreApplication::setApplicationName(programIdentity.second);
}

std::unique_ptr<QSettings> kx4700fp_userSettings::open()
{
    return openAs(currentIdentity());
}

QString kx4700fp_userSettings::filePath()
{
    return open()->fileName();
}

int kx4700fp_userSettings::migrate(const QList<identity> &oldIdentities)
{
    const std::unique_ptr<QSettings> settings = open();
    // The marker is kept in the settings file itself, so a later start leaves here before an old
    // file is opened.
    if (settings->value(QLatin1String(migratedKey)).toBool())
        return 0;
    int copied = 0;
    const QString ownFile = QFileInfo(settings->fileName()).absoluteFilePath();
    for (const identity &old : oldIdentities) {
        // Read only: QSettings writes a file back only after a change.
        const std::unique_ptr<const QSettings> oldSettings = openAs(old);
        if (QFileInfo(oldSettings->fileName()).absoluteFilePath() == ownFile)
            continue;
        for (const QString &key : oldSettings->allKeys()) {
            // Keys just copied from an earlier identity count as present too, so the first
            // identity in the list that holds a key wins.
            if (settings->contains(key))
                continue;
            settings->setValue(key, oldSettings->value(key));
            ++copied;
        }
    }
    settings->setValue(QLatin1String(migratedKey), true);
    settings->sync();
    return copied;
}
