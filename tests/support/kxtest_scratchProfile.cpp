/*
 * Points ALLUSERSPROFILE at a temporary folder for the life of the object and builds paths inside
 * that folder.
 */
#include "kxtest_scratchProfile.h"

#include <QFile>

kxtest_ScratchProfile::kxtest_ScratchProfile()
{
    qputenv("ALLUSERSPROFILE", QFile::encodeName(m_dir.path()));
}

kxtest_ScratchProfile::~kxtest_ScratchProfile()
{
    // Encoded as in the constructor, so the bytes match. m_dir is destroyed after this body, so
    // its path is still valid here.
    if (qgetenv("ALLUSERSPROFILE") == QFile::encodeName(m_dir.path()))
        qunsetenv("ALLUSERSPROFILE");
}

bool kxtest_ScratchProfile::isValid() const
{
    return m_dir.isValid();
}

QString kxtest_ScratchProfile::path() const
{
    return m_dir.path();
}

QString kxtest_ScratchProfile::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

QString kxtest_ScratchProfile::descriptorFile() const
{
    return m_dir.path() + QStringLiteral("/Orvane/DefaultInstrDescr.ini");
}
