/*
 * Checks how FIFO elements, held as 64-bit patterns, are read from files, written to them and
 * generated by fills, and how file names are remembered and resolved. Many tests pair a _data
 * table with a function that runs one row; the helpers in front turn a read, load or save into
 * elements or a reason, so that a plain comparison shows what went wrong. initTestCase has to come
 * first, as it sends the user's settings to the temporary folder that most tests share. The disk,
 * pipe and name tests go through system calls and expect a POSIX system.
 */
#include "core/kx4700fp_fileSystemName.h"
#include "fcaccess/kx4700fp_fifoFile.h"
#include "fcaccess/kx4700fp_fifoFill.h"
#include "fcaccess/kx4700fp_fifoRecentFiles.h"
#include "fcaccess/kx4700fp_fifoText.h"
#include "fcaccess/kx4700fp_plainDigits.h"
#include "kxtest_fileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>

#include "core/kx4700fp_userSettings.h"
#include <QTemporaryDir>
#include <QTest>

// The sine fill's reference: sin in 113 bits, straight from the angle (GCC's quadmath).
#if __has_include(<quadmath.h>)
#include <quadmath.h>
// Without this header the sine test leaves out the comparison with the exact sine and keeps its
// symmetry checks.
#define KXTEST_HAVE_QUADMATH 1
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Format = kx4700fp_fifoFile::Format;
using Style = kx4700fp_fifoFile::NumberStyle;
using Fill = kx4700fp_fifoFill;

// 64 bits is a case of its own because shifting a 64-bit value by 64 is undefined. For 16 bits the
// result is 0x10000 - 1 = 0xFFFF.
quint64 maskOf(int widthBits)
{
    return widthBits == 64 ? ~quint64(0) : (quint64(1) << widthBits) - 1;
}

// Elements that reach every corner of the width: zero, one, the signed
// extremes, all ones, and a pattern with every nibble different.
QVector<quint64> cornerElements(int widthBits)
{
    const quint64 mask = maskOf(widthBits);
    const quint64 signBit = quint64(1) << (widthBits - 1);
    // For 16 bits this gives 0, 1, 0x7FFF, 0x8000, 0xFFFF, 0xCDEF and 0x3210.
    return {0, 1, signBit - 1, signBit, mask, 0x0123456789ABCDEFull & mask, 0xFEDCBA9876543210ull & mask};
}

// A device that never ends, counting what it hands out: a file that is larger
// than the buffer can hold is refused without reading it all.
class endlessDevice : public QIODevice
{
public:
    // Opens itself, so it can be handed straight to a reader. The unit must not be empty: readData
    // takes a remainder by its size.
    explicit endlessDevice(QByteArray unit) : m_unit(std::move(unit)) { open(QIODevice::ReadOnly); }
    // A sequential device has no total size to ask for, so the reader has to find out while
    // reading that there is too much.
    bool isSequential() const override { return true; }
    // Counts what Qt fetched, its own read-ahead included, which can be more than the reader under
    // test asked for. The limits in the test's table allow for that.
    qint64 handedOut = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Goes on from handedOut, so the unit runs on unbroken across calls of any size. With the
        // three bytes "5 #" and 4 bytes handed out, the next one is index 4 % 3 = 1, the space.
        for (qint64 i = 0; i < maxSize; ++i)
            data[i] = m_unit[int((handedOut + i) % m_unit.size())];
        handedOut += maxSize;
        return maxSize;
    }
    // QIODevice requires this method; -1 reports an error, as nothing may be written here.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_unit;
};

// The bytes as a pipe hands them out: sequential, of no known size, so that text is
// read a block at a time, where a file of known size is read whole.
class pipeDevice : public QIODevice
{
public:
    explicit pipeDevice(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // At the end of the bytes this is 0: nothing is copied and the reader learns that there is
        // no more. m_position never passes the size, so the count is never negative.
        const qint64 count = std::min(maxSize, qint64(m_bytes.size()) - m_position);
        std::memcpy(data, m_bytes.constData() + m_position, std::size_t(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

// A .npy file of version 1.0 as numpy writes it: the header padded to 64 bytes.
QByteArray npyBytes(const QByteArray &descr, const QByteArray &shape, const QByteArray &data)
{
    QByteArray header = "{'descr': '" + descr + "', 'fortran_order': False, 'shape': " + shape + ", }";
    // Ten bytes precede the header: eight of magic and version and two of length. For '<i2' and
    // (2,) the text has 57 characters, so 63 - 67 % 64 = 60 spaces and the line end make it 118,
    // and 10 + 118 = 128 is a multiple of 64.
    header += QByteArray(63 - (10 + header.size()) % 64, ' ') + '\n';
    // The length is stored low byte first, and counts the padding and the line end: 118 becomes
    // 0x76, 0x00.
    const char length[2] = {char(header.size() & 0xFF), char(header.size() >> 8)};
    // The explicit sizes matter: built from the bare pointer, the array would stop at the
    // version's zero byte.
    return QByteArray("\x93NUMPY\x01\x00", 8) + QByteArray(length, 2) + header + data;
}

// What a read or a load gave: the elements, or the reason the file was refused.
struct Contents {
    QVector<quint64> elements;
    // Empty means success. The helpers below put a text of their own here if a failure comes
    // without a reason, since the tests tell success by this string.
    QString error;
    // Says that elements were converted from another type. Only readFrom fills it; loaded leaves
    // it empty.
    QString notice;
};

// A refusal that leaves the error empty would pass for a success in the tests, so it gets a text
// that no table expects.
Contents readFrom(QIODevice &device, Format format, int widthBits, const QString &fileName)
{
    Contents contents;
    if (!kx4700fp_fifoFile::read(device, format, widthBits, fileName, &contents.elements, &contents.error,
                                 &contents.notice) &&
        contents.error.isEmpty())
        contents.error = QStringLiteral("(refused without a reason)");
    return contents;
}

// Passes no format, unlike readFrom: load has only the path to go by.
Contents loaded(const QString &path, int widthBits)
{
    Contents contents;
    if (!kx4700fp_fifoFile::load(path, widthBits, &contents.elements, &contents.error) && contents.error.isEmpty())
        contents.error = QStringLiteral("(refused without a reason)");
    return contents;
}

// Empty when the save succeeded, else its reason.
QString saveFailure(const QString &path, int widthBits, const QVector<quint64> &elements,
                    kx4700fp_fifoFile::NumberStyle style)
{
    QString error;
    if (kx4700fp_fifoFile::save(path, widthBits, elements, style, &error))
        return QString();
    return error.isEmpty() ? QStringLiteral("(failed without a reason)") : error;
}

// A buffer knows its size, so this takes the route of an ordinary file. The name "data" is the one
// that heads the errors and notices in the tables.
Contents readBytes(const QByteArray &bytes, Format format, int widthBits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(buffer, format, widthBits, QStringLiteral("data"));
}

bool isText(Format format)
{
    return format == kx4700fp_fifoFile::Csv || format == kx4700fp_fifoFile::Text;
}

// Uses the same name as readBytes, so that one expected error text serves both routes.
Contents readPiped(const QByteArray &bytes, Format format, int widthBits)
{
    pipeDevice pipe(bytes);
    return readFrom(pipe, format, widthBits, QStringLiteral("data"));
}

// What a digit run at the start of `text` must give: the place after it and its value,
// or null where there is no digit, more than `mostDigits` or a value past 64 bits.
const char *expectedDigitRun(const char *begin, const char *end, int base, int mostDigits, quint64 *value)
{
    const char *place = begin;
    // hexDigitValue lets the hexadecimal digits through; for base 10 the comparison then drops the
    // letters, which all lie above '9' in ASCII.
    while (place < end && kx4700fp_plainDigits::hexDigitValue(*place) >= 0 && (base == 16 || *place <= '9'))
        ++place;
    // A run that is too long is refused as a whole and not cut off: 21 zeros give null in decimal
    // although their value would be 0.
    if (place == begin || place - begin > mostDigits)
        return nullptr;
    // Catches what the length lets pass: 18446744073709551616 has the 20 digits allowed but is 2
    // to the 64th, and from_chars reports it as out of range.
    const auto result = std::from_chars(begin, place, *value, base);
    return result.ec == std::errc() ? place : nullptr;
}

// The other parameters keep their defaults; a test sets those that matter to its pattern.
Fill::Parameters pattern(Fill::Pattern kind)
{
    Fill::Parameters parameters;
    parameters.pattern = kind;
    return parameters;
}

} // namespace

// Needed to carry these types through the data tables. The macro has to stand outside the unnamed
// namespace; the short aliases name the same types, so addColumn and QFETCH may use them.
Q_DECLARE_METATYPE(kx4700fp_fifoFile::Format)
Q_DECLARE_METATYPE(kx4700fp_fifoFile::NumberStyle)
Q_DECLARE_METATYPE(kx4700fp_fifoFill::Parameters)

class tst_fifodata : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is shared by its tests, so their file names must not
    // clash.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the tests, so none can go on to write outside a
        // valid folder.
        QVERIFY(m_dir.isValid());
        // The user's own settings go to a scratch folder, never to the real configuration.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
        // The two names become the folder and the file name below config, which
        // recentFilesAreKeptPerUser spells out. They have to be set before the first test touches
        // the settings.
        kx4700fp_userSettings::setIdentity({QStringLiteral("Orvane"), QStringLiteral("kx4750fp")});
    }

    // For each width there are two text formats in three number styles, one binary row and two npy
    // rows, 27 rows in all.
    void roundTripThroughFiles_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<Style>("style");
        const QList<QPair<const char *, Style>> styles{{"hexadecimal", kx4700fp_fifoFile::Hexadecimal},
                                                       {"signed decimal", kx4700fp_fifoFile::SignedDecimal},
                                                       {"unsigned decimal", kx4700fp_fifoFile::UnsignedDecimal}};
        for (const int width : {16, 32, 64}) {
            for (const char *suffix : {"csv", "txt"}) {
                for (const auto &style : styles)
                    QTest::addRow("%s, %d bits, %s", suffix, width, style.first) << suffix << width << style.second;
            }
            // Raw binary has no notion of a number style, so one row is enough.
            QTest::addRow("bin, %d bits", width) << "bin" << width << kx4700fp_fifoFile::Hexadecimal;
            // In npy the style decides the element type in the header, signed or unsigned; the
            // bits of the data are the same.
            QTest::addRow("npy, %d bits, signed", width) << "npy" << width << kx4700fp_fifoFile::SignedDecimal;
            QTest::addRow("npy, %d bits, unsigned", width) << "npy" << width << kx4700fp_fifoFile::UnsignedDecimal;
        }
    }

    // The rows of one suffix write the same file, so a save also has to replace the previous row's
    // content completely: anything left over would change the elements.
    void roundTripThroughFiles()
    {
        QFETCH(QString, suffix);
        QFETCH(int, widthBits);
        QFETCH(Style, style);
        const QString path = m_dir.filePath(QStringLiteral("round.") + suffix);
        const QVector<quint64> elements = cornerElements(widthBits);

        QCOMPARE(saveFailure(path, widthBits, elements, style), QString());
        const auto contents = loaded(path, widthBits);
        // Compared before the elements, so that a refused file shows its reason and not merely an
        // empty list.
        QCOMPARE(contents.error, QString());
        QCOMPARE(contents.elements, elements);
    }

    // The bytes and texts as other programs read them.
    void writtenFormats_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<Style>("style");
        QTest::addColumn<QByteArray>("expected");
        const QVector<quint64> unused;
        // 0x1234 goes out as 34 12, the low byte first, whatever the byte order of the machine.
        QTest::newRow("binary is little-endian, 16 bits")
            << kx4700fp_fifoFile::Binary << 16 << kx4700fp_fifoFile::Hexadecimal << QByteArray("\x34\x12\xff\xff", 4);
        QTest::newRow("binary is little-endian, 32 bits")
            << kx4700fp_fifoFile::Binary << 32 << kx4700fp_fifoFile::Hexadecimal
            << QByteArray("\x34\x12\x00\x00\xff\xff\x00\x00", 8);
        QTest::newRow("csv, header and all the width's hex digits")
            << kx4700fp_fifoFile::Csv << 16 << kx4700fp_fifoFile::Hexadecimal
            << QByteArray("index,value\n0,0x1234\n1,0xFFFF\n");
        // The same pattern depends on the width: 0xFFFF is -1 in 16 signed bits, while the 64-bit
        // row below has it as 65535.
        QTest::newRow("text, signed decimal") << kx4700fp_fifoFile::Text << 16 << kx4700fp_fifoFile::SignedDecimal
                                              << QByteArray("# 2 elements of 16 bits\n4660\n-1\n");
        QTest::newRow("text, unsigned decimal, 64 bits")
            << kx4700fp_fifoFile::Text << 64 << kx4700fp_fifoFile::UnsignedDecimal
            << QByteArray("# 2 elements of 64 bits\n4660\n65535\n");
        QTest::newRow("npy, signed 16 bits, header padded to 64 bytes")
            << kx4700fp_fifoFile::Npy << 16 << kx4700fp_fifoFile::SignedDecimal
            << npyBytes("<i2", "(2,)", QByteArray("\x34\x12\xff\xff", 4));
        // The hexadecimal style has no sign, so the header gets an unsigned type.
        QTest::newRow("npy, unsigned 32 bits")
            << kx4700fp_fifoFile::Npy << 32 << kx4700fp_fifoFile::Hexadecimal
            << npyBytes("<u4", "(2,)", QByteArray("\x34\x12\x00\x00\xff\xff\x00\x00", 8));
    }

    // Every integer type numpy writes, in both byte orders, into views of every width:
    // converted where the values fit, and said so.
    void npyReads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<QVector<quint64>>("elements");
        QTest::addColumn<QString>("notice");
        const QString none;
        // High byte first: 00 05 is 5, ff fe is 0xFFFE and 80 00 is 0x8000. The type has the
        // view's width, so no conversion is reported.
        QTest::newRow("big-endian int16") << npyBytes(">i2", "(3,)", QByteArray("\x00\x05\xff\xfe\x80\x00", 6)) << 16
                                          << QVector<quint64>{5, 0xFFFE, 0x8000} << none;
        QTest::newRow("big-endian uint64") << npyBytes(">u8", "(1,)", QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8))
                                           << 64 << QVector<quint64>{0x0102030405060708} << none;
        QTest::newRow("little-endian int64 into 64 bits")
            << npyBytes("<i8", "(1,)", QByteArray("\xfe\xff\xff\xff\xff\xff\xff\xff", 8)) << 64
            << QVector<quint64>{0xFFFFFFFFFFFFFFFE} << none;
        // 7 and -1 both fit in 16 bits, so they are narrowed, -1 to 0xFFFF, and the notice tells
        // the user of the change.
        QTest::newRow("numpy's default int64 into 16 bits")
            << npyBytes("<i8", "(2,)", QByteArray("\x07\0\0\0\0\0\0\0\xff\xff\xff\xff\xff\xff\xff\xff", 16)) << 16
            << QVector<quint64>{7, 0xFFFF} << "data: int64 elements converted to 16 bits";
        // The type decides how the bits are widened: int16 holding 0xFFFF is -1 and fills 32 bits
        // with ones, while the uint16 of the next row stays 0xFFFF.
        QTest::newRow("int16 into 32 bits, sign kept")
            << npyBytes("<i2", "(1,)", QByteArray("\xff\xff", 2)) << 32 << QVector<quint64>{0xFFFFFFFF}
            << "data: int16 elements converted to 32 bits";
        QTest::newRow("uint16 into 64 bits")
            << npyBytes("<u2", "(1,)", QByteArray("\xff\xff", 2)) << 64 << QVector<quint64>{0xFFFF}
            << "data: uint16 elements converted to 64 bits";
        // One column counts as a plain list, so two rows by one give two elements. The data bytes
        // are laid out low byte first.
        QTest::newRow("one column, native order")
            << npyBytes("=u4", "(2, 1)", QByteArray("\x01\0\0\0\x02\0\0\0", 8)) << 32 << QVector<quint64>{1, 2} << none;
    }

    // The notice is compared exactly, so a missing notice fails as much as a needless one.
    void npyReads()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, widthBits);
        QFETCH(QVector<quint64>, elements);
        QFETCH(QString, notice);
        const auto contents = readBytes(content, kx4700fp_fifoFile::Npy, widthBits);
        QCOMPARE(contents.error, QString());
        QCOMPARE(contents.elements, elements);
        QCOMPARE(contents.notice, notice);
    }

    void writtenFormats()
    {
        QFETCH(Format, format);
        QFETCH(int, widthBits);
        QFETCH(Style, style);
        QFETCH(QByteArray, expected);
        // format returns the content of the file as bytes without touching the disk, so a row can
        // spell out the whole file.
        QCOMPARE(kx4700fp_fifoFile::format(format, widthBits, {0x1234, 0xFFFF}, style), expected);
    }

    void acceptedTexts_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVector<quint64>>("elements");
        // The text after # is dropped on a value's line too, and the last value counts although no
        // line end follows it.
        QTest::newRow("comments, blank lines, spaces, CR LF, no final line end")
            << kx4700fp_fifoFile::Text << 16 << QByteArray("# head\r\n\r\n  7  # seven\r\n\t0x1f\r\n+3")
            << QVector<quint64>{7, 0x1F, 3};
        // A value may be given as signed or as unsigned, so 16 bits take -32768 to 65535, and
        // three of these lines mean the same pattern, 0xFFFF.
        QTest::newRow("signed and unsigned ends of 16 bits")
            << kx4700fp_fifoFile::Text << 16 << QByteArray("-32768\n65535\n-1\n0XFFFF\n")
            << QVector<quint64>{0x8000, 0xFFFF, 0xFFFF, 0xFFFF};
        QTest::newRow("64-bit ends") << kx4700fp_fifoFile::Text << 64
                                     << QByteArray("-9223372036854775808\n18446744073709551615\n")
                                     << QVector<quint64>{0x8000000000000000, ~quint64(0)};
        // The literal is split after the mark because a hexadecimal escape takes all the hex
        // digits that follow: written in one piece, the 5 would become part of \xBF.
        QTest::newRow("UTF-8 byte-order mark of a Windows editor") << kx4700fp_fifoFile::Text << 16
                                                                   << QByteArray("\xEF\xBB\xBF"
                                                                                 "5\r\n0x6\r\n")
                                                                   << QVector<quint64>{5, 6};
        // The header may use another separator than the rows: a semicolon here, commas below.
        QTest::newRow("csv with any header, spaces and blank lines")
            << kx4700fp_fifoFile::Csv << 32 << QByteArray("Index;Sample\n\n0, 5\n1 ,0xFFFFFFFF\n\n")
            << QVector<quint64>{5, 0xFFFFFFFF};
        const Format csv = kx4700fp_fifoFile::Csv;
        const Format text = kx4700fp_fifoFile::Text;
        const QVector<quint64> fiveSix{5, 6};
        // The text is in float notation, yet the values are integers: -3 becomes 0x10000 - 3 =
        // 0xFFFD.
        QTest::newRow("numpy's default format, 1-D")
            << text << 16
            << QByteArray("0.000000000000000000e+00\n5.000000000000000000e+00\n-3.000000000000000000e+00\n")
            << QVector<quint64>{0, 5, 0xFFFD};
        // Two numbers on a line are taken as index and value, so only the second column, 5 and 6,
        // is kept.
        QTest::newRow("numpy's default format, 2-D: index and value")
            << text << 16
            << QByteArray("0.000000000000000000e+00 5.000000000000000000e+00\n"
                          "1.000000000000000000e+00 6.000000000000000000e+00\n")
            << fiveSix;
        // What counts is whether the value is whole, not how it is written: -2.50e1 is -25, or
        // 0xFFE7, and 12000e-3 is 12.
        QTest::newRow("integral values in float notation")
            << text << 16 << QByteArray("1.0\n1e3\n1E+2\n-2.50e1\n.0\n-0.0\n12000e-3\n")
            << QVector<quint64>{1, 1000, 100, 0xFFE7, 0, 0, 12};
        // Must not go through a double: with its 53 bits, 18446744073709551615 would round up to 2
        // to the 64th, which no longer fits.
        QTest::newRow("float notation exact to 64 bits")
            << text << 64 << QByteArray("1.8446744073709551615e19\n-9.223372036854775808e18\n")
            << QVector<quint64>{~quint64(0), 0x8000000000000000};
        QTest::newRow("csv without a header") << csv << 16 << QByteArray("0,5\n1,6\n") << fiveSix;
        QTest::newRow("csv of one column") << csv << 16 << QByteArray("5\n6\n") << fiveSix;
        QTest::newRow("csv with semicolons") << csv << 16 << QByteArray("0;5\n1;6\n") << fiveSix;
        QTest::newRow("csv with tabs") << csv << 16 << QByteArray("0\t5\n1\t6") << fiveSix;
        QTest::newRow("csv quoted") << csv << 16 << QByteArray("\"index\",\"value\"\n\"0\",\"5\"\n\"1\",\"6\"\n")
                                    << fiveSix;
        // An empty column at the end is not counted, whereas a third column with a value is
        // refused, as refusals_data shows.
        QTest::newRow("csv with a trailing empty column") << csv << 16 << QByteArray("0,5,\n1,6,\n") << fiveSix;
        QTest::newRow("csv with comments") << csv << 16 << QByteArray("# made by hand\n0,5 # x\n1,6\n") << fiveSix;
        QTest::newRow("CR line ends") << text << 16 << QByteArray("1\r2\r3") << QVector<quint64>{1, 2, 3};
        // The limit of 256 characters a line applies to the values only; comments of 300 pass, on
        // a line of their own or behind a value.
        QTest::newRow("comment line longer than a value line")
            << text << 16 << QByteArray("# ") + QByteArray(300, 'x') + QByteArray("\n5\n6 # ") + QByteArray(300, 'y')
            << fiveSix;
        // After its first line, a file is read a plain line at a time; any other line takes the full rules.
        QTest::newRow("plain lines beside lines of the full rules")
            << csv << 64
            << QByteArray("0,5\n01,-1\n2,0xffffFFFFffffFFFF\n3,18446744073709551615\n4,-9223372036854775808\n"
                          "5,+7\r\n6,0x00000000000000000008\r7,9 # c\n8,1e1\n9,-0\n10,0000000012345678\n11,98765432\n")
            << QVector<quint64>{5, ~quint64(0), ~quint64(0), ~quint64(0), 0x8000000000000000, 7, 8, 9, 10, 0, 12345678,
                                98765432};
        // The comment is 0x9000 = 36864 bytes long, so no block of 0x8000 bytes holds it whole;
        // the reader must go on skipping in the next block and still find the line end.
        QTest::newRow("comment longer than the reader's block")
            << csv << 16 << QByteArray("0,5 # ") + QByteArray(0x9000, 'x') + QByteArray("\r\n1,6\r\n") << fiveSix;
    }

    void acceptedTexts()
    {
        QFETCH(Format, format);
        QFETCH(int, widthBits);
        QFETCH(QByteArray, text);
        QFETCH(QVector<quint64>, elements);
        // The buffer's known size makes this the route by which a file is read whole.
        const auto contents = readBytes(text, format, widthBits);
        QCOMPARE(contents.error, QString());
        QCOMPARE(contents.elements, elements);
        // A pipe's blocks, with lines and comments across their ends, give the same.
        const auto piped = readPiped(text, format, widthBits);
        QCOMPARE(piped.error, QString());
        QCOMPARE(piped.elements, elements);
    }

    // The digit runs read sixteen bytes or a word at a time (and with words alone, as
    // processors without SSE2 read them) against the standard library: runs of every
    // length up to past the most, the ends of 64 bits, followed by the bytes beside the
    // digits in the character table (and by bytes with the high bit that hold a digit
    // in their low seven), in whole words and in the last bytes before the end.
    void plainDigitsAgreeWithFromChars()
    {
        // The first three are the largest 64-bit value, the one after it and the largest number of
        // 20 digits: all have an allowed length, but only the first fits.
        QList<QByteArray> runs{"18446744073709551615", "18446744073709551616", "99999999999999999999",
                               "00000000000000000001", "FFFFFFFFFFFFFFFF",     "ffffffffffffffff0",
                               "0123456789abcdef",     "fedcba9876543210",     "aF09",
                               "000000000000000000000"};
        // Longer than the 22 digits taken from it below, so left() does return runs of the length
        // asked for.
        const QByteArray counting("123456789012345678901234");
        // 22 goes two past the most decimal digits, 20, and six past the most hexadecimal ones,
        // 16.
        for (int length = 1; length <= 22; ++length)
            runs << counting.left(length) << QByteArray(length, '9') << QByteArray(length, '0');
        // '/' and ':' stand on either side of the digits, '@' and 'G', '`' and 'g' beside the
        // letters. \xB0 without its high bit is '0', \xB9 is '9', \xC1 is 'A' and \xE6 is 'f', so
        // a test that masks that bit would take them for digits.
        const QList<QByteArray> followers{"",  "\n", "\r",   ",",    "/",    ":",    "@",    "G",   "g",
                                          "`", "x",  "\x80", "\xB0", "\xB9", "\xC1", "\xE6", "\xFF"};
        for (const QByteArray &run : runs) {
            for (const QByteArray &follower : followers) {
                // Up to 24 bytes move the end away from the run, so that the wide reads at times
                // fit before the end and at times have to give way to the last bytes. The padding
                // of fives is made of digits: a reader that steps over the follower gets a wrong
                // value, and behind the empty follower the fives simply lengthen the run.
                for (int padding = 0; padding <= 24; ++padding) {
                    const QByteArray text = run + follower + QByteArray(padding, padding % 2 ? '\n' : '5');
                    const char *begin = text.constData();
                    const char *end = begin + text.size();
                    quint64 expected = 0;
                    // Worked out from the whole text and not from the run, since follower and
                    // padding may add digits to it.
                    const char *wanted = expectedDigitRun(begin, end, 10, 20, &expected);
                    for (const auto read : {kx4700fp_plainDigits::decimal, kx4700fp_plainDigits::decimalByWords}) {
                        quint64 value = 0;
                        const char *got = read(begin, end, &value);
                        // The place has to match in every case, the value only where the run was
                        // accepted.
                        QVERIFY2(got == wanted && (!got || value == expected), text.toHex().constData());
                    }
                    // After a sign, the same digits up to the 19 of a negative value's most.
                    const QByteArray signedText = '-' + text;
                    quint64 value = 0;
                    bool negative = false;
                    const char *got = kx4700fp_plainDigits::signedDecimal(
                        signedText.constData(), signedText.constData() + signedText.size(), &value, &negative);
                    quint64 expectedMagnitude = 0;
                    const char *wantedAfterSign = expectedDigitRun(begin, end, 10, 19, &expectedMagnitude);
                    // Compares offsets from the first digit, which is why 1 is taken off for the
                    // sign. 0 stands for a refusal on both sides; it cannot be mistaken for an
                    // accepted run, which has at least one digit.
                    QVERIFY2(negative &&
                                 (got ? got - 1 - signedText.constData() : 0) ==
                                     (wantedAfterSign ? wantedAfterSign - begin : 0) &&
                                 (!got || value == expectedMagnitude),
                             signedText.toHex().constData());
                    // Without a sign the 20 digits of a plain decimal apply again. negative is
                    // still true from the call before, so this also checks that it is cleared.
                    got = kx4700fp_plainDigits::signedDecimal(begin, end, &value, &negative);
                    QVERIFY2(!negative && got == wanted && (!got || value == expected), text.toHex().constData());
                    // Reuses wanted and expected for base 16. Any 16 hexadecimal digits fit in 64
                    // bits, so here only the length or a missing digit can refuse a run.
                    wanted = expectedDigitRun(begin, end, 16, 16, &expected);
                    for (const auto read :
                         {kx4700fp_plainDigits::hexadecimal, kx4700fp_plainDigits::hexadecimalByWords}) {
                        quint64 value = 0;
                        const char *got = read(begin, end, &value);
                        QVERIFY2(got == wanted && (!got || value == expected), text.toHex().constData());
                    }
                }
            }
        }
    }

    void refusals_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        const Format text = kx4700fp_fifoFile::Text;
        const Format csv = kx4700fp_fifoFile::Csv;
        const Format binary = kx4700fp_fifoFile::Binary;
        QTest::newRow("value above the width")
            << text << 16 << QByteArray("1\n# c\n70000\n") << "data, line 3: 70000 does not fit in 16 bits";
        QTest::newRow("value below the signed minimum")
            << text << 16 << QByteArray("-32769") << "data, line 1: -32769 does not fit in 16 bits";
        QTest::newRow("hex above the width")
            << text << 32 << QByteArray("0x100000000") << "data, line 1: 0x100000000 does not fit in 32 bits";
        QTest::newRow("above 64 bits") << text << 64 << QByteArray("18446744073709551616")
                                       << "data, line 1: 18446744073709551616 does not fit in 64 bits";
        QTest::newRow("not a number") << text << 16 << QByteArray("12\nabc\n")
                                      << "data, line 2: \"abc\" is not a number";
        QTest::newRow("negative hex") << text << 16 << QByteArray("-0x5") << "data, line 1: \"-0x5\" is not a number";
        // A first line with two numbers fixes the layout as index and value, and an index has to
        // start at 0.
        QTest::newRow("two numbers are index and value")
            << text << 16 << QByteArray("12 13") << "data, line 1, column 1: index \"12\" where 0 was expected";
        QTest::newRow("fraction") << text << 16 << QByteArray("0.5")
                                  << "data, line 1: \"0.5\" is not an integer (numpy writes integers with fmt='%d')";
        QTest::newRow("fraction in float notation")
            << text << 16 << QByteArray("7\n1.5e0")
            << "data, line 2: \"1.5e0\" is not an integer (numpy writes integers with fmt='%d')";
        QTest::newRow("float notation above 64 bits")
            << text << 64 << QByteArray("1.8446744073709551616e19")
            << "data, line 1: 1.8446744073709551616e19 does not fit in 64 bits";
        QTest::newRow("not a number in float notation")
            << text << 16 << QByteArray("1\nnan\n1e\n") << "data, line 2: \"nan\" is not a number";
        // The column is that of the value itself, behind the index, the comma and the space: 1 + 1
        // + 1 characters, so it starts at 4.
        QTest::newRow("csv value names its column")
            << csv << 16 << QByteArray("0,5\n1, 70000\n") << "data, line 2, column 4: 70000 does not fit in 16 bits";
        QTest::newRow("csv value above 64 bits after plain lines")
            << csv << 64 << QByteArray("0,5\n1,6\n2,18446744073709551616\n")
            << "data, line 3, column 3: 18446744073709551616 does not fit in 64 bits";
        QTest::newRow("csv value below the signed minimum after plain lines")
            << csv << 16 << QByteArray("0,5\n1,-32769\n") << "data, line 2, column 3: -32769 does not fit in 16 bits";
        QByteArray manyLines;
        // These lines take 33890 bytes, more than 0x8000, so the bad line lies in a later block
        // and its number must have been carried over. The value follows the five characters of
        // "5000,", hence column 6.
        for (int i = 0; i < 5000; ++i)
            manyLines += QByteArray::number(i) + ",1\n";
        QTest::newRow("csv refusal blocks into the file")
            << csv << 16 << manyLines + "5000,70000\n" << "data, line 5001, column 6: 70000 does not fit in 16 bits";
        QByteArray hundredLines;
        // Indexes 0 to 99, so that the next one expected, 100, has a digit more than the last.
        for (int i = 0; i < 100; ++i)
            hundredLines += QByteArray::number(i) + ",1\n";
        QTest::newRow("csv index repeated after a carry")
            << csv << 16 << hundredLines + "99,1\n" << "data, line 101, column 1: index \"99\" where 100 was expected";
        // The first line settles how many columns the file has, and the others must match it.
        QTest::newRow("csv row without its value")
            << csv << 16 << QByteArray("0,5\n1\n") << "data, line 2: line 1 has 2 columns, this one 1";
        // A CR LF split across the reader's blocks is one line end: the line count stays right.
        QTest::newRow("CR LF across blocks")
            << text << 16 << QByteArray("# ") + QByteArray(0x8000 - 3, 'x') + QByteArray("\r\n5\nabc\n")
            << "data, line 3: \"abc\" is not a number";
        QTest::newRow("bare 0x") << text << 16 << QByteArray("0x") << "data, line 1: \"0x\" is not a number";
        // The length is refused before the digits are judged, so the message speaks of the line
        // and not of a value that does not fit.
        QTest::newRow("line too long") << text << 16 << QByteArray(300, '1')
                                       << "data, line 1: the line is longer than 256 characters";
        // Comments may be of any length, but a file not: it is refused before it is read.
        QTest::newRow("text file past the limit")
            << text << 16 << QByteArray("5\n# ") + QByteArray(kx4700fp_fifoText::maximumFileBytes, 'x')
            << "data: more than 64 MiB, the most a text file may hold";
        // An octal escape ends after three digits, so this is a NUL byte and then the character 3.
        // The size is given because the literal would otherwise end at the NUL.
        QTest::newRow("NUL byte") << text << 16 << QByteArray("1\n2\0003\n", 6)
                                  << "data, line 2: the line holds a NUL byte";
        QTest::newRow("no values") << text << 16 << QByteArray("# nothing\n\n") << "data: the file holds no values";
        // 0x10001 is 65537 lines, one more than the buffer's 0x10000 elements, and the error names
        // the very first line too many.
        QTest::newRow("more elements than the buffer holds")
            << text << 16 << QByteArray("1\n").repeated(0x10001)
            << "data, line 65537: more than 0x10000 elements, the most the buffer holds";
        QTest::newRow("csv index out of order") << csv << 16 << QByteArray("index,value\n0,1\n2,3\n")
                                                << "data, line 3, column 1: index \"2\" where 1 was expected";
        QTest::newRow("csv with a third column")
            << csv << 16 << QByteArray("index,value\n0,1,2\n")
            << "data, line 2: more than two columns; expected one (values) or two (index, value)";
        QTest::newRow("csv header only") << csv << 16 << QByteArray("index,value\n")
                                         << "data: the file holds no values";
        QTest::newRow("binary, part of an element")
            << binary << 16 << QByteArray(3, '\0')
            << "data: a size of 3 bytes is not a whole number of 16-bit elements";
        QTest::newRow("binary, 64 bits, part of an element")
            << binary << 64 << QByteArray(12, '\0')
            << "data: a size of 12 bytes is not a whole number of 64-bit elements";
        // 0x20002 bytes are 65537 whole elements of 2 bytes, so it is the count that is refused
        // and not a part of an element.
        QTest::newRow("binary, more elements than the buffer holds")
            << binary << 16 << QByteArray(0x20002, '\0')
            << "data: 131074 bytes are more than 0x10000 elements of 16 bits";
        QTest::newRow("binary, empty") << binary << 32 << QByteArray() << "data: the file holds no values";
        const Format npy = kx4700fp_fifoFile::Npy;
        QTest::newRow("npy, not numpy's") << npy << 16 << QByteArray("PK\x03\x04 a zip")
                                          << "data: not a NumPy array file (no \\x93NUMPY at its start)";
        QTest::newRow("npy, floats") << npy << 16 << npyBytes("<f8", "(1,)", QByteArray(8, '\0'))
                                     << "data: the elements are of type '<f8'; the buffer takes integers of 8, 16, 32 "
                                        "or 64 bits";
        QTest::newRow("npy, two dimensions") << npy << 16 << npyBytes("<i2", "(3, 2)", QByteArray(12, '\0'))
                                             << "data: an array of shape (3, 2) is not one row or column of elements";
        // The second element is 0x00011170 = 70000. The first one, 1, would fit, but one bad value
        // refuses the whole file. Elements are counted from 0, unlike lines.
        QTest::newRow("npy, value too wide for the view")
            << npy << 16 << npyBytes("<i4", "(2,)", QByteArray("\x01\0\0\0\x70\x11\x01\0", 8))
            << "data: element 1 holds 70000, which does not fit in 16 bits";
        // The bytes ff 7f ff ff are 0xFFFF7FFF, which is -32769, one below the 16-bit minimum.
        QTest::newRow("npy, below the view's signed minimum")
            << npy << 16 << npyBytes("<i4", "(1,)", QByteArray("\xff\x7f\xff\xff", 4))
            << "data: element 0 holds -32769, which does not fit in 16 bits";
        // Three elements of 4 bytes need 12 bytes, and only 8 follow.
        QTest::newRow("npy, fewer elements than its shape")
            << npy << 32 << npyBytes("<u4", "(3,)", QByteArray(8, '\0')) << "data: the file ends before its 3 elements";
        // There is no data at all behind this header, so the message also shows that the shape is
        // judged before any element is read.
        QTest::newRow("npy, more elements than the buffer holds")
            << npy << 16 << npyBytes("<u2", "(65537,)", QByteArray())
            << "data: an array of shape (65537,) holds more than 0x10000 elements, the most the buffer holds";
        // The extent fits in 63 bits, but twice that, its size in bytes, does not. The limit has
        // to be checked before anything is multiplied.
        QTest::newRow("npy, an extent past 64 bits' products")
            << npy << 16 << npyBytes("<u2", "(8888888888888888888,)", QByteArray())
            << "data: an array of shape (8888888888888888888,) holds more than 0x10000 elements, the most the buffer "
               "holds";
        QTest::newRow("npy, version 4") << npy << 16 << QByteArray("\x93NUMPY\x04\x00\x00\x00", 10)
                                        << "data: NumPy file format version 4.0 is not known";
    }

    void refusals()
    {
        QFETCH(Format, format);
        QFETCH(int, widthBits);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const auto contents = readBytes(content, format, widthBits);
        QCOMPARE(contents.error, error);
        // A refusal must hand over nothing, not even the values that were read before the bad
        // line.
        QVERIFY(contents.elements.isEmpty());
        // Only the text formats have separate routes for a file of known size and for a pipe, and
        // both must give the same reason.
        if (isText(format)) {
            const auto piped = readPiped(content, format, widthBits);
            QCOMPARE(piped.error, error);
            QVERIFY(piped.elements.isEmpty());
        }
    }

    // The last column is the most the device may have handed out when the refusal comes: what the
    // reader needs to be sure, plus 0x10000 bytes for buffering.
    void endlessFileIsNotReadWhole_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<qint64>("mostBytes");
        // Text: the lines up to the first one too many, plus the device's read-ahead.
        QTest::newRow("text") << kx4700fp_fifoFile::Text << QByteArray("1\n") << qint64(0x10001 * 2 + 0x10000);
        // A full buffer of 16-bit elements takes 0x20000 bytes, so a single byte more is enough to
        // know that the file is too large.
        QTest::newRow("binary") << kx4700fp_fifoFile::Binary << QByteArray("\0", 1) << qint64(0x20001 + 0x10000);
        // A comment without end, up to the most a text file may hold.
        QTest::newRow("endless comment") << kx4700fp_fifoFile::Text << QByteArray("5 #")
                                         << kx4700fp_fifoText::maximumFileBytes + 1 + 0x10000;
    }

    void endlessFileIsNotReadWhole()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, unit);
        QFETCH(qint64, mostBytes);
        // The width is 16 bits throughout; the byte limits in the table are worked out for it.
        endlessDevice device(unit);
        const auto contents = readFrom(device, format, 16, QStringLiteral("endless"));
        QVERIFY(!contents.error.isEmpty());
        QVERIFY(contents.elements.isEmpty());
        QVERIFY2(device.handedOut <= mostBytes, qPrintable(QString::number(device.handedOut)));
    }

    void fileErrorsNameTheFile()
    {
        const QString unknown = m_dir.filePath(QStringLiteral("samples.dat"));
        QFile file(unknown);
        // The content would be valid text, so it can only be the suffix that is refused.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("1\n") == 2);
        file.close();
        QVERIFY(loaded(unknown, 16).error.startsWith(QStringLiteral("samples.dat: unknown file type")));
        QVERIFY(saveFailure(unknown, 16, {1}, kx4700fp_fifoFile::Hexadecimal)
                    .startsWith(QStringLiteral("samples.dat: unknown file type")));
        // Only the start is compared, as the rest of the message is the reason for the failed
        // open.
        QVERIFY(loaded(m_dir.filePath(QStringLiteral("missing.csv")), 16)
                    .error.startsWith(QStringLiteral("missing.csv: ")));
        QVERIFY(
            !saveFailure(m_dir.filePath(QStringLiteral("no/such/folder.csv")), 16, {1}, kx4700fp_fifoFile::Hexadecimal)
                 .isEmpty());
    }

    // A disk that fills up: the save fails with the system's reason and the old file stays as it was,
    // whether the elements go out at once or only when the file is committed.
    void fullDiskKeepsTheOldFile_data()
    {
        // A line such as 0x1234 takes 7 bytes with its line end, so the two files need about
        // 140000 and 7000 bytes: both more than the 4096 allowed, but only the first is too much
        // to be held back.
        QTest::addColumn<int>("count");
        QTest::newRow("written at once") << 20000;
        QTest::newRow("held back until the commit") << 1000;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, count);
        const QString path = m_dir.filePath(QStringLiteral("full.txt"));
        // The old file, small enough to be written whole and saved before the limit applies.
        QCOMPARE(saveFailure(path, 16, {7}, kx4700fp_fifoFile::Hexadecimal), QString());
        const QVector<quint64> elements(count, 0x1234);
        QString error;
        {
            // Has a block of its own so that the limit covers the failing save alone and not the
            // checks after it. A write past the limit fails with EFBIG, the reason expected below.
            const kxtest_FileSizeLimit diskFull(4096);
            error = saveFailure(path, 16, elements, kx4700fp_fifoFile::Hexadecimal);
        }
        QCOMPARE(error, QStringLiteral("full.txt: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(loaded(path, 16).elements, QVector<quint64>{7});
    }

    // A name whose bytes are no UTF-8 is saved and loaded under those bytes, all or
    // nothing as any other name: a full disk keeps the old file.
    void namesReachTheFileSystemByteForByte()
    {
        // \xe9 and \xff do not form valid UTF-8, so the name cannot make the round trip through a
        // QString. It is kept as bytes and given to the overloads that take bytes.
        const QByteArray name = QFile::encodeName(m_dir.path()) + "/caf\xe9 \xff.csv";
        // The temporary folder's own clean-up cannot see this name, so it goes by its bytes.
        const auto removeAtEnd = qScopeGuard([&name] { ::unlink(name.constData()); });
        QString error;
        QVERIFY2(kx4700fp_fifoFile::save(name, 16, {1, 2}, kx4700fp_fifoFile::SignedDecimal, &error),
                 qPrintable(error));
        struct stat status {
        };
        QCOMPARE(::stat(name.constData(), &status), 0);
        // No second file may appear under the decoded name: either there is no file of that name,
        // or the name encodes back to the very same bytes.
        QVERIFY(!QFile::exists(QFile::decodeName(name)) || QFile::encodeName(QFile::decodeName(name)) == name);
        QVector<quint64> elements;
        QVERIFY2(kx4700fp_fifoFile::load(name, 16, &elements, &error), qPrintable(error));
        QCOMPARE(elements, (QVector<quint64>{1, 2}));
        {
            const kxtest_FileSizeLimit diskFull(4096);
            // 20000 lines go far past the 4096 bytes, so this save has to fail and leave the
            // elements 1 and 2 in place.
            QVERIFY(
                !kx4700fp_fifoFile::save(name, 16, QVector<quint64>(20000, 7), kx4700fp_fifoFile::Hexadecimal, &error));
        }
        QVERIFY2(error.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
        QVERIFY(kx4700fp_fifoFile::load(name, 16, &elements, &error));
        QCOMPARE(elements, (QVector<quint64>{1, 2}));
        // Nothing is left beside it (listed by the system: Qt's listing leaves such names out).
        int beside = 0;
        DIR *folder = ::opendir(QFile::encodeName(m_dir.path()).constData());
        QVERIFY(folder);
        while (const dirent *entry = ::readdir(folder))
            beside += std::strncmp(entry->d_name, "caf", 3) == 0;
        ::closedir(folder);
        // The saved file is the one match; a second would be something the failed save left
        // behind.
        QCOMPARE(beside, 1);
    }

    // A named pipe is written to, not replaced by a new file: its reader gets the elements.
    void saveIntoANamedPipe()
    {
        const QString path = m_dir.filePath(QStringLiteral("pipe.txt"));
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // Nobody has opened the pipe for reading yet. The save must say so instead of waiting for
        // a reader, which would block the test for good.
        QCOMPARE(saveFailure(path, 16, {1}, kx4700fp_fifoFile::Hexadecimal),
                 QStringLiteral("pipe.txt: no program reads from this pipe"));

        // O_NONBLOCK lets the open return although there is no writer yet. It has to come before
        // the save, which needs a reader, and the same thread then reads what the pipe has kept.
        const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QCOMPARE(saveFailure(path, 16, {0x12, 0x34}, kx4700fp_fifoFile::Hexadecimal), QString());
        char received[64] = {};
        // The expected text has 24 + 7 + 7 = 38 bytes, so it fits in the array and in the pipe's
        // own buffer, and the save can finish before anything is read.
        const ssize_t count = ::read(reader, received, sizeof received);
        ::close(reader);
        QCOMPARE(QByteArray(received, int(count)), QByteArray("# 2 elements of 16 bits\n0x0012\n0x0034\n"));
        struct stat status {
        };
        // Had the save put a new file in the pipe's place, this would now be a regular file.
        QVERIFY(::stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode));

        // Not offered again: loading from it would wait for a writer, and the window with it.
        kx4700fp_fifoRecentFiles::add(name);
        QVERIFY(!kx4700fp_fifoRecentFiles::files().contains(name));
    }

    void fillValues_data()
    {
        QTest::addColumn<Fill::Parameters>("parameters");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QVector<quint64>>("expected");

        QTest::newRow("index ramp") << pattern(Fill::IndexRamp) << 64 << false << QVector<quint64>{0, 1, 2, 3};
        // newRow stores a copy of the parameters, so the object can be changed for the next row.
        // What a row does not set comes from the row before.
        Fill::Parameters constant = pattern(Fill::Constant);
        constant.constant = 0x1234;
        QTest::newRow("constant") << constant << 16 << false << QVector<quint64>{0x1234, 0x1234, 0x1234};
        // Too large a value is clipped, not wrapped: 70000 becomes 0xFFFF, where cutting off the
        // high bits would give 4464.
        constant.constant = 70000;
        QTest::newRow("constant clipped to the width") << constant << 16 << false << QVector<quint64>{0xFFFF};
        QTest::newRow("constant clipped to the signed view") << constant << 16 << true << QVector<quint64>{0x7FFF};
        // In the signed view -5 fits and is stored as 0x10000 - 5 = 0xFFFB; in the unsigned view
        // it is clipped to 0.
        constant.constant = -5;
        QTest::newRow("negative constant, signed view") << constant << 16 << true << QVector<quint64>{0xFFFB};
        QTest::newRow("negative constant, unsigned view") << constant << 16 << false << QVector<quint64>{0};
        // The shift by 64 works because Number is wider than 64 bits, which it has to be to hold
        // both the unsigned maximum and negative values.
        constant.constant = (Fill::Number(1) << 64) - 1;
        QTest::newRow("all ones, unsigned 64 bits") << constant << 64 << false << QVector<quint64>{~quint64(0)};

        Fill::Parameters ramp = pattern(Fill::Ramp);
        // 10, 7, 4, 1 and then -2, which is 0xFFFE in 16 bits: the ramp passes zero in a signed
        // view.
        ramp.start = 10;
        ramp.step = -3;
        QTest::newRow("falling ramp into negatives") << ramp << 16 << true << QVector<quint64>{10, 7, 4, 1, 0xFFFE};
        ramp.start = 0x7FFE;
        ramp.step = 1;
        QTest::newRow("ramp stops at the signed maximum")
            << ramp << 16 << true << QVector<quint64>{0x7FFE, 0x7FFF, 0x7FFF};
        // The step is still 1. The third element would be 2 to the 64th and stays at the maximum
        // instead of starting over at 0.
        ramp.start = (Fill::Number(1) << 64) - 2;
        QTest::newRow("ramp stops at the 64-bit maximum")
            << ramp << 64 << false << QVector<quint64>{~quint64(1), ~quint64(0), ~quint64(0)};
        // From -2^63 one step of 2^63 - 1 leads to -1 and the next to 2^63 - 2. The fourth element
        // would be far above the maximum and is clipped. A calculation in doubles would lose the
        // low bits.
        ramp.start = -(Fill::Number(1) << 63);
        ramp.step = Fill::Number(0x7FFFFFFFFFFFFFFF);
        QTest::newRow("ramp with a 63-bit step, exact")
            << ramp << 64 << true
            << QVector<quint64>{0x8000000000000000, ~quint64(0), 0x7FFFFFFFFFFFFFFE, 0x7FFFFFFFFFFFFFFF};

        Fill::Parameters sine = pattern(Fill::Sine);
        // At a period of 4 the angles are 0, 90, 180 and 270 degrees, which gives 0, 100, 0 and
        // -100, or 0xFF9C. Six elements are asked for, so the wave also has to begin again.
        sine.amplitude = 100;
        sine.offset = 0;
        sine.period = 4;
        QTest::newRow("sine, quarter periods") << sine << 16 << true << QVector<quint64>{0, 100, 0, 0xFF9C, 0, 100};
        // At 45 degrees 1000 * sin is 707.1, so the values are 2000 + 707 = 2707 and 2000 - 707 =
        // 1293.
        sine.amplitude = 1000;
        sine.offset = 2000;
        sine.period = 8;
        QTest::newRow("sine, eighth periods rounded")
            << sine << 16 << false << QVector<quint64>{2000, 2707, 3000, 2707, 2000, 1293, 1000, 1293};
        // Clipped at both ends of the signed view, to 32767 and -32768, and the sides differ by
        // one.
        sine.amplitude = 40000;
        sine.offset = 0;
        sine.period = 4;
        QTest::newRow("sine clipped to the signed view")
            << sine << 16 << true << QVector<quint64>{0, 0x7FFF, 0, 0x8000};
        sine.amplitude = 1;
        sine.period = 12;
        // sin(30 deg) and sin(210 deg) are exactly +-1/2: halves away from zero.
        QTest::newRow("sine, exact halves away from zero")
            << sine << 16 << true << QVector<quint64>{0, 1, 1, 1, 1, 1, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        // The period is still 12: 3 * sin(30 deg) = 1.5 becomes 2 and -1.5 becomes -2, or
        // 0xFFFFFFFE. Rounding halves to even would agree here, but not with the amplitude of 1
        // above.
        sine.amplitude = 3;
        QTest::newRow("sine, odd amplitude's exact halves")
            << sine << 32 << true << QVector<quint64>{0, 2, 3, 3, 3, 2, 0, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFD};

        Fill::Parameters square = pattern(Fill::Square);
        // The wave starts high, at offset + amplitude = 15, and goes down to offset - amplitude =
        // 5.
        square.amplitude = 5;
        square.offset = 10;
        square.period = 4;
        QTest::newRow("square, even period") << square << 32 << false << QVector<quint64>{15, 15, 5, 5, 15};
        // An odd period cannot be halved, and the extra element belongs to the high part: two
        // high, one low.
        square.period = 3;
        QTest::newRow("square, odd period") << square << 32 << false << QVector<quint64>{15, 15, 5, 15};
        // The low level would be 10 - 20 = -10, below what an unsigned view can hold, so it
        // becomes 0.
        square.amplitude = 20;
        QTest::newRow("square clipped at zero, unsigned") << square << 32 << false << QVector<quint64>{30, 30, 0};
    }

    void fillValues()
    {
        QFETCH(Fill::Parameters, parameters);
        QFETCH(int, widthBits);
        QFETCH(bool, isSigned);
        QFETCH(QVector<quint64>, expected);
        // The length of the expected list is also the number of elements asked for.
        QCOMPARE(Fill::values(parameters, widthBits, isSigned, expected.size()), expected);
    }

    // The ramp is of the bit pattern, also where a signed view reads it negative.
    void indexRampIsTheBitPattern_data()
    {
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<bool>("isSigned");
        for (const int width : {16, 32, 64}) {
            QTest::addRow("%d bits, signed", width) << width << true;
            QTest::addRow("%d bits, unsigned", width) << width << false;
        }
    }

    void indexRampIsTheBitPattern()
    {
        QFETCH(int, widthBits);
        QFETCH(bool, isSigned);
        // At 16 bits this runs through all patterns. Element 0x8000 reads as negative in a signed
        // view but must not be clipped to 0x7FFF, as the Ramp pattern would be.
        const QVector<quint64> ramp = Fill::values(pattern(Fill::IndexRamp), widthBits, isSigned, 0x10000);
        for (int i = 0; i < ramp.size(); ++i)
            QCOMPARE(ramp[i], quint64(i));
    }

    // The sine's second half is its first negated and each half is symmetric, to the
    // last bit; every element is the exact rounding of amplitude * sin, checked against
    // sin in 113 bits taken straight from the angle (not from the quarter wave).
    void sineIsAntisymmetricAndExactlyRounded_data()
    {
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<int>("period");
        for (const int width : {16, 32, 64}) {
            // A period of 12 meets the exact halves at 30 and 210 degrees; 0x10000 stretches one
            // period over as many elements as the buffer holds.
            for (const int period : {12, 1000, 0x10000})
                QTest::addRow("%d bits, period %d", width, period) << width << period;
        }
    }

    void sineIsAntisymmetricAndExactlyRounded()
    {
        QFETCH(int, widthBits);
        QFETCH(int, period);
        Fill::Parameters sine = pattern(Fill::Sine);
        sine.offset = 0;
        sine.period = period;
        // The largest amplitude whose negative and positive peaks both fit the signed width, 32767
        // for 16 bits, so that clipping cannot disturb the symmetry.
        sine.amplitude = (Fill::Number(1) << (widthBits - 1)) - 1;
        const QVector<quint64> wave = Fill::values(sine, widthBits, true, period);
        const int unused = 64 - widthBits;
        // Sign-extends an element: the left shift brings the width's top bit to bit 63 and the
        // signed right shift copies it back down, so 0xFFFF at 16 bits becomes -1. The remainder
        // lets k reach or pass the period, but k must not be negative.
        const auto valueAt = [&](int k) { return qint64(wave[k % period] << unused) >> unused; };
#ifdef KXTEST_HAVE_QUADMATH
        // Read from text because an ordinary floating literal would hold fewer digits than the 113
        // bits need.
        const __float128 pi = strtoflt128("3.14159265358979323846264338327950288", nullptr);
#endif
        for (int k = 0; k < period; ++k) {
            // With k = 0 both sides are element 0, so this also demands that the wave starts at
            // exactly 0.
            QCOMPARE(valueAt(period - k), -valueAt(k));
            // Mirrors k within its half. Half the period less k can be negative, and so would its
            // remainder be; adding a period prevents that. For period 12 and k = 11 this compares
            // element 7 with element 11, the sines of 210 and 330 degrees.
            if (period % 2 == 0)
                QCOMPARE(valueAt(period / 2 - k + period), valueAt(k));
#ifdef KXTEST_HAVE_QUADMATH
            const __float128 exact = __float128(sine.amplitude) * sinq(2 * pi * k / period);
            // The nearest whole number is at most 0.5 away. The small extra allows for the
            // reference's own rounding, which can put an exact half slightly on the wrong side.
            const __float128 error = fabsq(__float128(valueAt(k)) - exact);
            if (error > __float128(0.5) + __float128(1e-9))
                QFAIL(qPrintable(
                    QStringLiteral("element %1 is %2, off by %3").arg(k).arg(valueAt(k)).arg(double(error))));
#endif
        }
    }

    // The standard fixes the 10000th output of the 64-bit Mersenne twister for
    // its default seed; the fill draws one output per element.
    void randomFillFollowsTheStandardEngine()
    {
        Fill::Parameters random = pattern(Fill::Random);
        // The default seed of std::mt19937_64. The value below is the one the C++ standard gives
        // for the 10000th output, so the engine and the count of draws are both pinned.
        random.seed = 5489;
        const QVector<quint64> wide = Fill::values(random, 64, false, 10000);
        QCOMPARE(wide.last(), quint64(9981545732273789042ull));
        // An element of a narrow width is the low bits of the same draw. The width must not change
        // how many draws are made, or the two lists would drift apart.
        const QVector<quint64> narrow = Fill::values(random, 16, true, 10000);
        for (int i = 0; i < narrow.size(); ++i)
            QCOMPARE(narrow[i], wide[i] & 0xFFFF);
        // The same seed gives the same elements again: a fill carries no state over from earlier
        // calls. Another seed has to differ within the first 16 elements.
        QCOMPARE(Fill::values(random, 64, false, 10000), wide);
        random.seed = 5490;
        QVERIFY(Fill::values(random, 64, false, 16) != wide.mid(0, 16));
    }

    void fillParameterTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("value"); // fits in 64 bits in every accepted row but the last
        QTest::newRow("decimal") << "42" << true << qint64(42);
        // Spaces around the number and a sign before 0x are fine in a parameter, while the file
        // reader refuses -0x5.
        QTest::newRow("negative hexadecimal") << " -0x10 " << true << qint64(-16);
        QTest::newRow("plus sign") << "+7" << true << qint64(7);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("trailing letters") << "12a" << false << qint64(0);
        QTest::newRow("more than 64 bits") << "18446744073709551616" << false << qint64(0);
    }

    void fillParameterTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qint64, value);
        Fill::Number number = 0;
        QCOMPARE(Fill::parseNumber(text, &number), accepted);
        if (accepted) {
            QCOMPARE(qint64(number), value);
            // The text is always decimal, also for a number typed in hexadecimal: -0x10 comes back
            // as -16.
            QCOMPARE(Fill::numberText(number), QString::number(value));
        }
        // The largest unsigned value is checked apart from the table, whose signed 64-bit column
        // cannot hold it.
        QVERIFY(Fill::parseNumber(QStringLiteral("18446744073709551615"), &number));
        QCOMPARE(Fill::numberText(number), QStringLiteral("18446744073709551615"));
    }

    void recentFilesAreKeptPerUser()
    {
        const auto fileName = [this](int i) {
            return QFile::encodeName(m_dir.filePath(QStringLiteral("f%1.csv").arg(i)));
        };
        // The list holds five names, newest first: after f0 to f6 it is 6, 5, 4, 3, 2. Adding f4
        // again moves it to the front and does not list it twice. None of these files is created,
        // so files() does not depend on their existence.
        for (int i = 0; i < 7; ++i)
            kx4700fp_fifoRecentFiles::add(fileName(i));
        kx4700fp_fifoRecentFiles::add(fileName(4));
        QCOMPARE(kx4700fp_fifoRecentFiles::files(),
                 (QList<QByteArray>{fileName(4), fileName(6), fileName(5), fileName(3), fileName(2)}));
        QStringList expected;
        for (const int i : {4, 6, 5, 3, 2})
            expected.append(m_dir.filePath(QStringLiteral("f%1.csv").arg(i)));

        // Where QSettings keeps the user's own INI file, read back by QSettings itself.
        const QString iniPath = m_dir.filePath(QStringLiteral("config/Orvane/kx4750fp.ini"));
        QVERIFY2(QFile::exists(iniPath), qPrintable(iniPath));
        // A second QSettings on the path itself shows that the list has reached the disk, in the
        // user's folder and under this key.
        QSettings stored(iniPath, QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("FifoBuffer/recentFiles")).toStringList(), expected);

        kx4700fp_fifoRecentFiles::remove(fileName(6));
        QCOMPARE(int(kx4700fp_fifoRecentFiles::files().size()), 4);
        QVERIFY(!kx4700fp_fifoRecentFiles::files().contains(fileName(6)));
    }

    // A name that is no UTF-8 is kept as a file URL, plain ASCII in any settings file; the
    // plain paths earlier versions stored beside it read as before.
    void recentFilesKeepNamesThatAreNoText()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("recent")));
        const QByteArray folder = QFile::encodeName(m_dir.filePath(QStringLiteral("recent")));
        const QByteArray raw = folder + "/caf\xe9 50%.csv";
        // Created by the system call, which takes the name's bytes as they are.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        const QString older = m_dir.filePath(QStringLiteral("recent/older \u00e9.txt"));
        // Replaces the list that an earlier test left in the same settings, so exactly one older
        // entry is there to begin with.
        kx4700fp_userSettings::open()->setValue(QStringLiteral("FifoBuffer/recentFiles"), QStringList{older});

        kx4700fp_fifoRecentFiles::add(raw);
        QCOMPARE(kx4700fp_fifoRecentFiles::offered(), (QList<QByteArray>{raw, QFile::encodeName(older)}));
        QSettings stored(kx4700fp_userSettings::filePath(), QSettings::IniFormat);
        const QStringList entries = stored.value(QStringLiteral("FifoBuffer/recentFiles")).toStringList();
        // The byte \xe9 becomes %E9, the space %20 and the percent sign %25, so the URL can be
        // turned back without doubt. The slash is left out of the encoding, as it separates the
        // folders.
        QCOMPARE(entries.value(0), QStringLiteral("file://") + QString::fromLatin1(folder.toPercentEncoding("/")) +
                                       QStringLiteral("/caf%E9%2050%25.csv"));
        // Stays a plain path although it holds an accented letter: that name is valid text, and
        // only names that are not get a URL.
        QCOMPARE(entries.value(1), older);

        // The stored URL has to be recognised as the same name, both here, where a second entry
        // would be wrong, and when it is removed.
        kx4700fp_fifoRecentFiles::add(raw);
        QCOMPARE(int(kx4700fp_fifoRecentFiles::files().size()), 2);
        kx4700fp_fifoRecentFiles::remove(raw);
        QCOMPARE(kx4700fp_fifoRecentFiles::files(), QList<QByteArray>{QFile::encodeName(older)});
        ::unlink(raw.constData());
    }

    // A file dialog's answer, as text, back to the entry it stands for.
    void resolveShownNames_data()
    {
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("expected"); // empty: refused
        // U+FFFD is the replacement character that decoding puts in for a byte that is no UTF-8,
        // so this is how such a name looks in a dialog.
        const QString cafe = QStringLiteral("caf\uFFFD.csv");
        QTest::newRow("text name") << QList<QByteArray>{"plain.csv"} << QStringLiteral("plain.csv")
                                   << QByteArray("plain.csv");
        // cafe.csv lies beside it as a near miss: the replaced character must match only a byte
        // that could not be decoded, not an ordinary letter.
        QTest::newRow("replaced byte") << QList<QByteArray>{"caf\xe9.csv", "cafe.csv"} << cafe
                                       << QByteArray("caf\xe9.csv");
        // The folder's name has to be resolved as well as the file's. Entries are created in their
        // order here, so the folder must come before what lies in it.
        QTest::newRow("in a folder that is no text")
            << QList<QByteArray>{"d\xe9", "d\xe9/caf\xe9.csv"} << QStringLiteral("d\uFFFD/") + cafe
            << QByteArray("d\xe9/caf\xe9.csv");
        // If no entry reads like the shown name, it is taken as the name of a new file.
        QTest::newRow("new file") << QList<QByteArray>{"other.csv"} << QStringLiteral("new.csv")
                                  << QByteArray("new.csv");
        QTest::newRow("new file beside one that is no text")
            << QList<QByteArray>{"d\xe9"} << QStringLiteral("d\uFFFD/new.csv") << QByteArray("d\xe9/new.csv");
        // \xe9 and \xe8 both read as U+FFFD, so two files answer to the shown name, and guessing
        // could overwrite the wrong one.
        QTest::newRow("two read alike") << QList<QByteArray>{"caf\xe9.csv", "caf\xe8.csv"} << cafe << QByteArray();
        // One of the two holds the replacement character itself: still no telling.
        QTest::newRow("one of them in UTF-8")
            << QList<QByteArray>{"caf\xe9.csv", "caf\xef\xbf\xbd.csv"} << cafe << QByteArray();
    }

    void resolveShownNames()
    {
        QFETCH(QList<QByteArray>, entries);
        QFETCH(QString, shown);
        QFETCH(QByteArray, expected);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QByteArray root = QFile::encodeName(scratch.path()) + '/';
        for (const QByteArray &entry : entries) {
            // An entry with a dot becomes a file, one without a folder, so the names in the table
            // must keep to that.
            if (entry.contains('.')) {
                const int fd = ::open((root + entry).constData(), O_WRONLY | O_CREAT, 0644);
                QVERIFY(fd >= 0);
                ::close(fd);
            } else {
                QCOMPARE(::mkdir((root + entry).constData(), 0755), 0);
            }
        }
        QByteArray fileName;
        QString error;
        const bool resolved =
            kx4700fp_fileSystemName::resolve(scratch.path() + QLatin1Char('/') + shown, &fileName, &error);
        // An empty expected name stands for a refusal, and then the error has to explain why. Both
        // rows of that kind have two files, hence the fixed 2 in the text.
        QCOMPARE(resolved, !expected.isEmpty());
        if (resolved)
            QCOMPARE(fileName, root + expected);
        else
            QCOMPARE(error, shown + QStringLiteral(": 2 files in ") + scratch.path() +
                                QStringLiteral(" have names that read as this one (their bytes are no UTF-8), so there "
                                               "is no telling which one was chosen. Rename them to tell them apart."));
        // The toolkit sees none of the names that are no text (a QTemporaryDir cannot remove them).
        for (const QByteArray &entry : entries)
            ::unlink((root + entry).constData());
        // A second pass, because rmdir removes only empty folders and the files have to be gone
        // first. Each call fails harmlessly on entries of the other kind, so the results are not
        // looked at.
        for (const QByteArray &entry : entries)
            ::rmdir((root + entry).constData());
    }
};

// Runs with a QCoreApplication alone, so these tests need no display.
QTEST_GUILESS_MAIN(tst_fifodata)
#include "tst_fifodata.moc"
