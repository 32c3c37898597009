#ifndef KX4700FP_DESCRIPTORFILE_H
#define KX4700FP_DESCRIPTORFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The remembered-descriptor file: INI text shared by the family's panels, one group
// per model. It lives in a folder every user of the machine can write to, so it is
// read and written as plain text only: no value is ever decoded as a serialized
// type ("@Variant(...)", "@ByteArray(...)"), whatever it starts with, and every line
// outside the keys being written is kept byte for byte.
class kx4700fp_descriptorFile
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_descriptorFile)

public:
    explicit kx4700fp_descriptorFile(const QString &path);

    // The keys of the group and their texts; empty when the file is missing or unreadable.
    QMap<QString, QString> readGroup(const QString &group) const;
    // Sets these keys in the group and keeps everything else; the old file stays
    // as it was when this fails, and errorString() then says why.
    bool writeGroup(const QString &group, const QList<QPair<QString, QString>> &values);
    QString errorString() const { return lastError; }

    // The value text as the family's INI readers and writers spell it.
    static QString valueText(const QByteArray &encoded);
    static QByteArray encodedValue(const QString &text);
    // Group and key names: %XX escapes as the INI writers make them.
    static QString nameText(const QByteArray &encoded);
    static QByteArray encodedName(const QString &text);

    // A larger file is not something the panel wrote; it is neither read nor replaced.
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;

private:
    bool readContent(QByteArray &content) const;

    QString path;
    mutable QString lastError;
};

#endif
