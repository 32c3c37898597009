#include "core/kx4700fp_fileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

// Files are opened unbuffered: a write held back would go out only in
// QSaveFile's commit, which renames the file even when that write failed.
bool kx4700fp_fileWriter::writeWhole(QFileDevice &file, const QByteArray &bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 now = file.write(bytes.constData() + written, bytes.size() - written);
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

bool kx4700fp_fileWriter::write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeInPlace(QFile::encodeName(path), bytes, error);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeWhole(file, bytes) || !file.commit())
        return failed(error, file.errorString());
    return true;
}

int kx4700fp_fileWriter::openWithoutWaiting(const QByteArray &fileName, int extraFlags, QString *error)
{
    // Without O_NONBLOCK, opening a pipe that nobody reads waits for a reader for ever.
    const int fd = ::open(fileName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags, 0666);
    if (fd >= 0)
        return fd;
    const int openError = errno;
    struct stat status {
    };
    const bool pipe = openError == ENXIO && ::stat(fileName.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    if (error)
        *error = pipe ? tr("no program reads from this pipe") : qt_error_string(openError);
    return -1;
}

bool kx4700fp_fileWriter::write(const QByteArray &fileName, const QByteArray &bytes, QString *error)
{
    const QString path = QFile::decodeName(fileName);
    if (QFile::encodeName(path) == fileName)
        return write(path, bytes, error);
    struct stat status {
    };
    if (::stat(fileName.constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return writeInPlace(fileName, bytes, error);
    return writeBesideAndRename(fileName, bytes, error);
}

// What QSaveFile does, by the system's calls on the name's own bytes.
bool kx4700fp_fileWriter::writeBesideAndRename(const QByteArray &fileName, const QByteArray &bytes, QString *error)
{
    struct stat status {
    };
    const mode_t mode = ::stat(fileName.constData(), &status) == 0 ? (status.st_mode & 07777) : 0644;
    QByteArray temporary = fileName + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(error, qt_error_string(errno));
    // The first failure is the reason; the new file goes again and the old one stays.
    int reason = ::fchmod(fd, mode) == 0 ? 0 : errno;
    for (qint64 done = 0; reason == 0 && done < bytes.size();) {
        const ssize_t now = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (now <= 0)
            reason = now < 0 ? errno : EIO;
        else
            done += now;
    }
    if (reason == 0 && ::fsync(fd) != 0)
        reason = errno;
    if (::close(fd) != 0 && reason == 0)
        reason = errno;
    if (reason == 0 && ::rename(temporary.constData(), fileName.constData()) != 0)
        reason = errno;
    if (reason == 0)
        return true;
    ::unlink(temporary.constData());
    return failed(error, qt_error_string(reason));
}

bool kx4700fp_fileWriter::writeInPlace(const QByteArray &fileName, const QByteArray &bytes, QString *error)
{
    const int fd = openWithoutWaiting(fileName, 0, error);
    if (fd < 0)
        return false;
    // The bytes go out whole, however slowly the reader takes them.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(error, file.errorString());
    }
    return writeWhole(file, bytes) || failed(error, file.errorString());
}
