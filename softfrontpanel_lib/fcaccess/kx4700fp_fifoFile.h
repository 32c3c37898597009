#ifndef KX4700FP_FIFOFILE_H
#define KX4700FP_FIFOFILE_H

#include "kx4700.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// Files of FIFO buffer elements: parsing and formatting only, no widgets and no
// buffer. Elements travel as the bit patterns of their width (16, 32 or 64 bits),
// so the caller decides where they go and nothing is changed before a whole
// file has been accepted.
//
// CSV (.csv):  a header line, then "index,value" lines, indexes 0, 1, 2, ...
// Text (.txt): one value a line; '#' starts a comment, blank lines are skipped.
// Binary (.bin): little-endian elements of the width, nothing else.
// Values are decimal (a minus sign allowed) or hexadecimal with 0x.
class kx4700fp_fifoFile
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_fifoFile)
public:
    enum Format { Csv, Text, Binary };
    enum NumberStyle { Hexadecimal, SignedDecimal, UnsignedDecimal };

    // As many elements as the buffer holds in every width.
    static constexpr int maximumElements = int(kx4700::fifoMaxCount);
    // Far more than any value with its index and a comment needs; a longer line
    // is refused instead of being read on.
    static constexpr int maximumLineLength = 256;

    // The format a file name's suffix stands for; false for an unknown suffix.
    static bool formatOf(const QString &fileName, Format *format);
    static QString suffixOf(Format format);
    // The name filters of a file dialog, one per format, in Format order.
    static QStringList nameFilters();

    // Reads a whole file, or refuses it with its name, the line and the reason
    // in `error`; a refused file leaves `elements` empty.
    static bool load(const QString &path, int widthBits, QVector<quint64> *elements, QString *error);
    static bool read(QIODevice &device, Format format, int widthBits, const QString &fileName,
                     QVector<quint64> *elements, QString *error);

    // Writes the elements; false and the reason in `error` when it failed.
    static bool save(const QString &path, int widthBits, const QVector<quint64> &elements, NumberStyle style,
                     QString *error);
    static QByteArray format(Format format, int widthBits, const QVector<quint64> &elements, NumberStyle style);

    // One value of the width: decimal from -2^(w-1) to 2^w - 1, or 0x hexadecimal
    // up to 2^w - 1. Gives the width's bit pattern.
    static bool parseValue(QByteArray text, int widthBits, quint64 *bits, QString *reason);
};

#endif
