#ifndef KX4700FP_DESCRIPTORFILE_H
#define KX4700FP_DESCRIPTORFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The remembered-descriptor file: INI text shared by the family's panels, one group
// per model, also read and written by the family's other programs through the
// toolkit's INI settings. It is split into lines, groups and keys exactly as the
// toolkit splits it, so both see the same texts; saves take the toolkit's lock file
// and change only the value texts of the keys being written, in the entries the
// toolkit reads. It lives in a folder every user of the machine can write to, so
// no value is ever decoded as a serialized type ("@Variant(...)", "@ByteArray(...)").
class kx4700fp_descriptorFile
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_descriptorFile)

public:
    explicit kx4700fp_descriptorFile(const QString &path);

    // The keys of the group and their texts; empty when the file is missing or
    // unreadable. Of a file over the size limit the whole lines of its first
    // maximumFileSize bytes are read. errorString() says why a file that exists
    // was not read, or not read to its end; it is empty otherwise.
    QMap<QString, QString> readGroup(const QString &group) const;
    // Sets these keys in the group and keeps everything else; the old file stays
    // as it was when this fails, and errorString() then says why.
    bool writeGroup(const QString &group, const QList<QPair<QString, QString>> &values);
    QString errorString() const { return lastError; }

    // The text of one value as the toolkit's INI reader takes it (a list's items
    // joined by commas), and its encoding as the toolkit's writer makes it.
    static QString valueText(const QByteArray &encoded);
    static QByteArray encodedValue(const QString &text);
    // Group and key names: %XX escapes as the INI writers make them.
    static QString nameText(const QByteArray &encoded);
    static QByteArray encodedName(const QString &text);

    // A larger file is not something the family's programs wrote (a group per model of
    // five descriptors of at most 256 characters each: a hundred models take 130 KiB);
    // it is neither read nor written. Reading and saving take time in proportion to the
    // size, on the GUI thread: under 0.1 s and 0.2 s at this limit (bench/descriptorfile).
    static constexpr qint64 maximumFileSize = 1024 * 1024;
    // How long a save waits for another program's save to end.
    static constexpr int lockTimeoutMilliseconds = 3000;

private:
    enum class oversized { refuse, readFirstPart };
    bool readContent(QByteArray &content, oversized large = oversized::refuse) const;
    bool composeSave(const QByteArray &content, const QString &group, const QList<QPair<QString, QString>> &values,
                     QByteArray &output);
    bool replaceFile(const QByteArray &output);

    QString path;
    mutable QString lastError;
};

#endif
