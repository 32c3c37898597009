#ifndef KX4700FP_CPROGRAMWRITER_H
#define KX4700FP_CPROGRAMWRITER_H

#include "core/kx4700fp_recordedAction.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What the program needs to know besides the actions: where it connects and
// what it is called.
struct kx4700fp_programSource {
    // The instrument descriptor the panel opened, passed to the driver's init as it stands.
    QByteArray descriptor;
    // The instrument driver's prefix ("kx4750"): its header and its init and close entry points.
    QByteArray driver;
    // The file names the program and its block file will have ("session.c", "session.data").
    QByteArray programFile;
    QByteArray dataFile;
    // Who recorded it and when, for the first comment.
    QString recordedBy;
    QString recordedAt;
};

struct kx4700fp_cProgram {
    QByteArray source;
    // The blocks too large to be written into the source, back to back; empty when there are none.
    QByteArray data;
};

// Turns recorded device actions into one C99 program that makes the same calls
// with the same arguments in the same order, on a session opened as the panel
// opens it, and checks every status and every value read against the
// recording. Pure: actions in, text out.
class kx4700fp_cProgramWriter
{
public:
    // Blocks of more elements go to the block file.
    static constexpr std::size_t inlineElements = 8;

    static kx4700fp_cProgram program(const std::vector<kx4700fp_recordedAction> &actions,
                                     const kx4700fp_programSource &source);

    // One action as the statements a recorded program holds for it, every block
    // written out: the status line's "Copy as C".
    static QByteArray step(const kx4700fp_recordedAction &action);

    // A C string literal that holds exactly these bytes.
    static QByteArray stringLiteral(const QByteArray &text);
    // The checksum the program checks a block of the block file against: FNV-1a
    // over the elements' bytes, each element little-endian in its width.
    static quint64 blockChecksum(const std::vector<quint64> &elements, int widthBits);
};

#endif
