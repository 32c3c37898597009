#ifndef KX4700FP_FIFOTEXT_H
#define KX4700FP_FIFOTEXT_H

#include <QCoreApplication>
#include <QString>
#include <QVector>

class QIODevice;

// Buffer elements as text, read the way numpy, spreadsheets and editors write it:
// - lines end in LF, CR LF or CR; a UTF-8 byte-order mark at the start is skipped;
// - '#' starts a comment anywhere, blank lines are skipped, and a comment may be
//   as long as it likes (only the part before it counts against the line limit)
//   within the file's limit;
// - one column of values (indexes implied) or two, "index,value", the index
//   counting 0, 1, 2, ...; the columns are separated by ',' ';' a tab or blanks,
//   whichever the first line uses; fields may be quoted, a trailing empty column
//   (a spreadsheet's "0,5,") is no column;
// - a first line that starts with a letter is a header and is skipped, a first
//   line of numbers is data;
// - values are decimal (with a sign), 0x hexadecimal, or an integral value in
//   float notation ("1.0", "1e3", numpy's "5.000000000000000000e+00").
// A refusal names the file, the line, the column where the line has several,
// and the reason.
class kx4700fp_fifoText
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_fifoFile)
public:
    // Far more than any value with its index needs; a longer line is refused
    // instead of being read on. Comments do not count.
    static constexpr int maximumLineLength = 256;
    // Comments and blank lines may be of any length, but a file not without end: a
    // larger file is refused before it is read, a pipe once this much has come. About
    // four times the largest file of values alone (0x10000 lines of the longest).
    static constexpr qint64 maximumFileBytes = qint64(64) << 20;

    // The elements read as the width's bit patterns; false and the reason in
    // `error` when the text is refused. At most `maximumElements` are taken.
    static bool read(QIODevice &device, int widthBits, int maximumElements, const QString &fileName,
                     QVector<quint64> *elements, QString *error);

    // One value of the width: decimal from -2^(w-1) to 2^w - 1, 0x hexadecimal up
    // to 2^w - 1, or an integral value in float notation in the same range.
    // Gives the width's bit pattern.
    static bool parseValue(const char *begin, const char *end, int widthBits, quint64 *bits, QString *reason);
};

#endif
