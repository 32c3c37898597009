#ifndef KX4700FP_NPYFILE_H
#define KX4700FP_NPYFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

class QIODevice;

// NumPy's own array file (.npy, format version 1.0; 2.0 and 3.0 are read too): a
// header naming the element type, its byte order and the shape, then the elements.
// Buffer elements are written as one-dimensional arrays of the width, signed or
// unsigned, little-endian. Read are one-dimensional arrays (or one column) of
// 16-, 32- or 64-bit integers (and 8-bit ones), in either byte order: elements
// of another width than the view's are converted when every value fits, else
// the file is refused, naming the first element that does not.
class kx4700fp_npyFile
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_fifoFile)
public:
    struct dataType {
        int widthBits = 0;
        bool isSigned = false;
        bool bigEndian = false;
    };

    // The file of the elements as the width's integers; their bits past the width are not written.
    static QByteArray format(int widthBits, bool isSigned, const QVector<quint64> &elements);

    // The elements as bit patterns of widthBits; false and the reason (without
    // the file's name) when refused. `stored` says what the file held.
    static bool read(QIODevice &device, int widthBits, int maximumElements, QVector<quint64> *elements,
                     dataType *stored, QString *reason);

    // numpy's name of a type: "int16", "uint64".
    static QString typeName(const dataType &type);
};

#endif
