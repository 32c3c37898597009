#ifndef KX4700FP_FILEWRITER_H
#define KX4700FP_FILEWRITER_H

#include <QByteArray>
#include <QCoreApplication>
#include <QFileDevice>
#include <QString>

// Writes a file the user named, all or nothing: a new file beside the old one
// is renamed over it only when every byte was written, so a failure (a full
// disk) keeps the old file and says why. A pipe or a device the name stands
// for (`/dev/stdout`, a named pipe) is written to as it is instead, for
// renaming a file over it would replace it and leave its reader with nothing.
class kx4700fp_fileWriter
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_fileWriter)

public:
    // False and the reason in `error` when the file was not written.
    static bool write(const QString &path, const QByteArray &bytes, QString *error);
    // The same for a name in the file system's bytes, which reach it as they are (a
    // name that is no UTF-8 cannot travel in a QString unchanged).
    static bool write(const QByteArray &fileName, const QByteArray &bytes, QString *error);
    // Writes every byte to a device opened unbuffered; a write that stops short
    // (a full disk) is tried again for the rest, so that the device says why.
    static bool writeWhole(QFileDevice &file, const QByteArray &bytes);
    // Opens a file (its name in the file system's bytes) for writing without
    // waiting for a reader: a pipe that nobody reads is refused at once. The
    // descriptor is left non-blocking; -1 and the reason in `error` on failure.
    static int openWithoutWaiting(const QByteArray &fileName, int extraFlags, QString *error);

private:
    static bool writeInPlace(const QByteArray &fileName, const QByteArray &bytes, QString *error);
    static bool writeBesideAndRename(const QByteArray &fileName, const QByteArray &bytes, QString *error);
};

#endif
