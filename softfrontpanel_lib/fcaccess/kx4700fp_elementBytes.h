#ifndef KX4700FP_ELEMENTBYTES_H
#define KX4700FP_ELEMENTBYTES_H

#include <QByteArray>
#include <QVector>

// Buffer elements as the binary files hold them (.bin, and .npy behind its header):
// the bytes of each element's width, little-endian, one element after the other.
struct kx4700fp_elementBytes {
    static int bytesPerElement(int widthBits) { return widthBits / 8; }

    // Appends each element's widthBits / 8 low bytes to `out`; bits past the width are
    // not written, so the elements need no mask first.
    static void appendLittleEndian(const QVector<quint64> &elements, int widthBits, QByteArray *out);
};

#endif
