#ifndef KX4700FP_USERSETTINGS_H
#define KX4700FP_USERSETTINGS_H

#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>

#include <memory>

// The user's own settings (window places, the tab of each module, recent buffer
// files): one INI file in the user's configuration folder, named by the
// organization and application names the entry point sets once. The
// descriptor file that all users share stays apart.
class kx4700fp_userSettings
{
public:
    // An organization and application name, as QSettings takes them.
    using identity = QPair<QString, QString>;

    // Called once by the entry point, before any settings are read.
    static void setIdentity(const identity &programIdentity);
    static std::unique_ptr<QSettings> open();
    // The one file, as QSettings names it.
    static QString filePath();
    // Copies the keys of files that earlier versions kept under other identities
    // into the one file, once: a key the file already holds wins, and the old
    // files are left as they are for an older version still in use. Answers the
    // number of keys copied.
    static int migrate(const QList<identity> &oldIdentities);
};

#endif
