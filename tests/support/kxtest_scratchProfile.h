#ifndef KXTEST_SCRATCHPROFILE_H
#define KXTEST_SCRATCHPROFILE_H

#include <QString>
#include <QTemporaryDir>

// A fresh, empty folder that the panel takes for the all-users profile
// (ALLUSERSPROFILE) while this object lives, so that the remembered-descriptor
// file a test makes the panel write never lands in the user's own profile.
class kxtest_ScratchProfile
{
public:
    kxtest_ScratchProfile();
    // Unsets ALLUSERSPROFILE if it still names this folder (a newer profile may
    // have taken over), and removes the folder.
    ~kxtest_ScratchProfile();
    kxtest_ScratchProfile(const kxtest_ScratchProfile &) = delete;
    kxtest_ScratchProfile &operator=(const kxtest_ScratchProfile &) = delete;

    bool isValid() const;
    QString path() const;
    QString filePath(const QString &name) const;
    // Where the panel keeps the remembered descriptors inside this profile.
    QString descriptorFile() const;

private:
    QTemporaryDir m_dir;
};

#endif
