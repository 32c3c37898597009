#ifndef KX4700FP_FILESYSTEMNAME_H
#define KX4700FP_FILESYSTEMNAME_H

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUrl>

// A file's name in the file system's own bytes, got from the forms the toolkit
// hands names in. Text carries a name that is no UTF-8 only with its odd bytes
// replaced (U+FFFD), and the toolkit's folder listings leave such names out; a
// file URL carries every byte percent-encoded.
class kx4700fp_fileSystemName
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_fileSystemName)

public:
    enum Kind { Missing, RegularFile, Folder, Other };

    // The name a local file URL carries (a drop's), byte for byte; empty for any other URL.
    static QByteArray fromUrl(const QUrl &url);
    static QUrl toUrl(const QByteArray &fileName);
    // Whether the name travels unchanged as text (QFile::decodeName, then encodeName).
    static bool isText(const QByteArray &fileName);
    // The name from the file system's root: a relative name is taken from the current folder.
    static QByteArray absolute(const QByteArray &fileName);
    // What the name stands for, links followed.
    static Kind kindOf(const QByteArray &fileName);
    // The names in a folder, as the system lists them (Qt's listings leave out those
    // that are no text); "." and ".." are left out.
    static QList<QByteArray> entriesOf(const QByteArray &folder);
    static QByteArray joined(const QByteArray &folder, const QByteArray &name);

    // The entry a path shown as text (a file dialog's answer) stands for. Where a part
    // of it is no entry by its own bytes, or carries a replaced byte, the folder is
    // searched for the one entry whose name reads as that part; a part no entry reads
    // as is kept as given (a new file's name). False and the reason, naming the file,
    // where several entries read as one part: there is no telling which was meant.
    static bool resolve(const QString &path, QByteArray *fileName, QString *error);
};

#endif
