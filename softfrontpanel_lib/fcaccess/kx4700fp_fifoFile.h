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
// CSV (.csv):  saved as a header line, then "index,value" lines, indexes 0, 1, 2, ...
// Text (.txt): saved as one value a line after a '#' comment line.
// Both are read by kx4700fp_fifoText, which takes what numpy and spreadsheets write.
// Binary (.bin): little-endian elements of the width, nothing else.
// NumPy (.npy): NumPy's array file, which carries width, sign and byte order
// (kx4700fp_npyFile).
class kx4700fp_fifoFile
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_fifoFile)
public:
    enum Format { Csv, Text, Binary, Npy };
    // How text files write values; a .npy file's element type is signed for
    // SignedDecimal and unsigned otherwise.
    enum NumberStyle { Hexadecimal, SignedDecimal, UnsignedDecimal };

    // As many elements as the buffer holds in every width.
    static constexpr int maximumElements = int(kx4700::fifoMaxCount);

    // The format a file name's suffix stands for; false for an unknown suffix.
    static bool formatOf(const QString &fileName, Format *format);
    static QString suffixOf(Format format);
    // The name filters of a file dialog, one per format, in Format order.
    static QStringList nameFilters();

    // Reads a whole file, or refuses it with its name, the line (and column) and the
    // reason in `error`; a refused file leaves `elements` empty. `notice`, where given,
    // says what was done to an accepted file to fit the view ("samples.npy: int64
    // elements converted to 16 bits"), and is empty otherwise.
    static bool load(const QString &path, int widthBits, QVector<quint64> *elements, QString *error,
                     QString *notice = nullptr);
    // The same for a name in the file system's bytes: a name that is no UTF-8 reaches the
    // file system as it stands (a QString would carry it changed).
    static bool load(const QByteArray &fileName, int widthBits, QVector<quint64> *elements, QString *error,
                     QString *notice = nullptr);
    static bool read(QIODevice &device, Format format, int widthBits, const QString &fileName,
                     QVector<quint64> *elements, QString *error, QString *notice = nullptr);

    // Writes the elements; false and the reason in `error` when it failed.
    static bool save(const QString &path, int widthBits, const QVector<quint64> &elements, NumberStyle style,
                     QString *error);
    static bool save(const QByteArray &fileName, int widthBits, const QVector<quint64> &elements, NumberStyle style,
                     QString *error);
    static QByteArray format(Format format, int widthBits, const QVector<quint64> &elements, NumberStyle style);

    // One value of the width as a text file holds it (kx4700fp_fifoText::parseValue).
    static bool parseValue(QByteArray text, int widthBits, quint64 *bits, QString *reason);
};

#endif
