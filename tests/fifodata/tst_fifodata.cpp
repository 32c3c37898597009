#include "fcaccess/kx4700fp_fifoFile.h"
#include "fcaccess/kx4700fp_fifoFill.h"
#include "fcaccess/kx4700fp_fifoRecentFiles.h"
#include "kxtest_fileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSettings>

#include "core/kx4700fp_userSettings.h"
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Format = kx4700fp_fifoFile::Format;
using Style = kx4700fp_fifoFile::NumberStyle;
using Fill = kx4700fp_fifoFill;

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
    return {0, 1, signBit - 1, signBit, mask, 0x0123456789ABCDEFull & mask, 0xFEDCBA9876543210ull & mask};
}

// A device that never ends, counting what it hands out: a file that is larger
// than the buffer can hold is refused without reading it all.
class endlessDevice : public QIODevice
{
public:
    explicit endlessDevice(QByteArray unit) : m_unit(std::move(unit)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 handedOut = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        for (qint64 i = 0; i < maxSize; ++i)
            data[i] = m_unit[int((handedOut + i) % m_unit.size())];
        handedOut += maxSize;
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_unit;
};

// What a read or a load gave: the elements, or the reason the file was refused.
struct Contents {
    QVector<quint64> elements;
    QString error;
};

Contents readFrom(QIODevice &device, Format format, int widthBits, const QString &fileName)
{
    Contents contents;
    if (!kx4700fp_fifoFile::read(device, format, widthBits, fileName, &contents.elements, &contents.error)
        && contents.error.isEmpty())
        contents.error = QStringLiteral("(refused without a reason)");
    return contents;
}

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

Contents readBytes(const QByteArray &bytes, Format format, int widthBits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(buffer, format, widthBits, QStringLiteral("data"));
}

Fill::Parameters pattern(Fill::Pattern kind)
{
    Fill::Parameters parameters;
    parameters.pattern = kind;
    return parameters;
}

} // namespace

Q_DECLARE_METATYPE(kx4700fp_fifoFile::Format)
Q_DECLARE_METATYPE(kx4700fp_fifoFile::NumberStyle)
Q_DECLARE_METATYPE(kx4700fp_fifoFill::Parameters)

class tst_fifodata : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The user's own settings go to a scratch folder, never to the real configuration.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
        kx4700fp_userSettings::setIdentity({QStringLiteral("Orvane"), QStringLiteral("kx4750fp")});
    }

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
            QTest::addRow("bin, %d bits", width) << "bin" << width << kx4700fp_fifoFile::Hexadecimal;
        }
    }

    void roundTripThroughFiles()
    {
        QFETCH(QString, suffix);
        QFETCH(int, widthBits);
        QFETCH(Style, style);
        const QString path = m_dir.filePath(QStringLiteral("round.") + suffix);
        const QVector<quint64> elements = cornerElements(widthBits);

        QCOMPARE(saveFailure(path, widthBits, elements, style), QString());
        const auto contents = loaded(path, widthBits);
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
        QTest::newRow("binary is little-endian, 16 bits")
            << kx4700fp_fifoFile::Binary << 16 << kx4700fp_fifoFile::Hexadecimal << QByteArray("\x34\x12\xff\xff", 4);
        QTest::newRow("binary is little-endian, 32 bits")
            << kx4700fp_fifoFile::Binary << 32 << kx4700fp_fifoFile::Hexadecimal
            << QByteArray("\x34\x12\x00\x00\xff\xff\x00\x00", 8);
        QTest::newRow("csv, header and all the width's hex digits")
            << kx4700fp_fifoFile::Csv << 16 << kx4700fp_fifoFile::Hexadecimal
            << QByteArray("index,value\n0,0x1234\n1,0xFFFF\n");
        QTest::newRow("text, signed decimal") << kx4700fp_fifoFile::Text << 16 << kx4700fp_fifoFile::SignedDecimal
                                              << QByteArray("# 2 elements of 16 bits\n4660\n-1\n");
        QTest::newRow("text, unsigned decimal, 64 bits")
            << kx4700fp_fifoFile::Text << 64 << kx4700fp_fifoFile::UnsignedDecimal
            << QByteArray("# 2 elements of 64 bits\n4660\n65535\n");
    }

    void writtenFormats()
    {
        QFETCH(Format, format);
        QFETCH(int, widthBits);
        QFETCH(Style, style);
        QFETCH(QByteArray, expected);
        QCOMPARE(kx4700fp_fifoFile::format(format, widthBits, {0x1234, 0xFFFF}, style), expected);
    }

    void acceptedTexts_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVector<quint64>>("elements");
        QTest::newRow("comments, blank lines, spaces, CR LF, no final line end")
            << kx4700fp_fifoFile::Text << 16 << QByteArray("# head\r\n\r\n  7  # seven\r\n\t0x1f\r\n+3")
            << QVector<quint64>{7, 0x1F, 3};
        QTest::newRow("signed and unsigned ends of 16 bits")
            << kx4700fp_fifoFile::Text << 16 << QByteArray("-32768\n65535\n-1\n0XFFFF\n")
            << QVector<quint64>{0x8000, 0xFFFF, 0xFFFF, 0xFFFF};
        QTest::newRow("64-bit ends") << kx4700fp_fifoFile::Text << 64
                                     << QByteArray("-9223372036854775808\n18446744073709551615\n")
                                     << QVector<quint64>{0x8000000000000000, ~quint64(0)};
        QTest::newRow("UTF-8 byte-order mark of a Windows editor") << kx4700fp_fifoFile::Text << 16
                                                                   << QByteArray("\xEF\xBB\xBF"
                                                                                 "5\r\n0x6\r\n")
                                                                   << QVector<quint64>{5, 6};
        QTest::newRow("csv with any header, spaces and blank lines")
            << kx4700fp_fifoFile::Csv << 32 << QByteArray("Index;Sample\n\n0, 5\n1 ,0xFFFFFFFF\n\n")
            << QVector<quint64>{5, 0xFFFFFFFF};
    }

    void acceptedTexts()
    {
        QFETCH(Format, format);
        QFETCH(int, widthBits);
        QFETCH(QByteArray, text);
        QFETCH(QVector<quint64>, elements);
        const auto contents = readBytes(text, format, widthBits);
        QCOMPARE(contents.error, QString());
        QCOMPARE(contents.elements, elements);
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
        QTest::newRow("digits after the number")
            << text << 16 << QByteArray("12 13") << "data, line 1: \"12 13\" is not a number";
        QTest::newRow("bare 0x") << text << 16 << QByteArray("0x") << "data, line 1: \"0x\" is not a number";
        QTest::newRow("line too long") << text << 16 << QByteArray(300, '1')
                                       << "data, line 1: the line is longer than 256 characters";
        QTest::newRow("NUL byte") << text << 16 << QByteArray("1\n2\0003\n", 6)
                                  << "data, line 2: the line holds a NUL byte";
        QTest::newRow("no values") << text << 16 << QByteArray("# nothing\n\n") << "data: the file holds no values";
        QTest::newRow("more elements than the buffer holds")
            << text << 16 << QByteArray("1\n").repeated(0x10001)
            << "data, line 65537: more than 0x10000 elements, the most the buffer holds";
        QTest::newRow("csv index out of order")
            << csv << 16 << QByteArray("index,value\n0,1\n2,3\n") << "data, line 3: index \"2\" where 1 was expected";
        QTest::newRow("csv without a value")
            << csv << 16 << QByteArray("index,value\n0\n") << "data, line 2: expected \"index,value\"";
        QTest::newRow("csv with a third column")
            << csv << 16 << QByteArray("index,value\n0,1,2\n") << "data, line 2: \"1,2\" is not a number";
        QTest::newRow("csv header only") << csv << 16 << QByteArray("index,value\n")
                                         << "data: the file holds no values";
        QTest::newRow("binary, part of an element")
            << binary << 16 << QByteArray(3, '\0')
            << "data: a size of 3 bytes is not a whole number of 16-bit elements";
        QTest::newRow("binary, 64 bits, part of an element")
            << binary << 64 << QByteArray(12, '\0')
            << "data: a size of 12 bytes is not a whole number of 64-bit elements";
        QTest::newRow("binary, more elements than the buffer holds")
            << binary << 16 << QByteArray(0x20002, '\0')
            << "data: 131074 bytes are more than 0x10000 elements of 16 bits";
        QTest::newRow("binary, empty") << binary << 32 << QByteArray() << "data: the file holds no values";
    }

    void refusals()
    {
        QFETCH(Format, format);
        QFETCH(int, widthBits);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const auto contents = readBytes(content, format, widthBits);
        QCOMPARE(contents.error, error);
        QVERIFY(contents.elements.isEmpty());
    }

    void endlessFileIsNotReadWhole_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<qint64>("mostBytes");
        // Text: the lines up to the first one too many, plus the device's read-ahead.
        QTest::newRow("text") << kx4700fp_fifoFile::Text << QByteArray("1\n") << qint64(0x10001 * 2 + 0x10000);
        QTest::newRow("binary") << kx4700fp_fifoFile::Binary << QByteArray("\0", 1) << qint64(0x20001 + 0x10000);
    }

    void endlessFileIsNotReadWhole()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, unit);
        QFETCH(qint64, mostBytes);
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
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("1\n") == 2);
        file.close();
        QVERIFY(
            loaded(unknown, 16).error.startsWith(QStringLiteral("samples.dat: unknown file type")));
        QVERIFY(saveFailure(unknown, 16, {1}, kx4700fp_fifoFile::Hexadecimal)
                    .startsWith(QStringLiteral("samples.dat: unknown file type")));
        QVERIFY(loaded(m_dir.filePath(QStringLiteral("missing.csv")), 16)
                    .error.startsWith(QStringLiteral("missing.csv: ")));
        QVERIFY(!saveFailure(m_dir.filePath(QStringLiteral("no/such/folder.csv")), 16, {1},
                                         kx4700fp_fifoFile::Hexadecimal)
                     .isEmpty());
    }

    // A disk that fills up: the save fails with the system's reason and the old file stays as it was,
    // whether the elements go out at once or only when the file is committed.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("written at once") << 20000;
        QTest::newRow("held back until the commit") << 1000;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, count);
        const QString path = m_dir.filePath(QStringLiteral("full.txt"));
        QCOMPARE(saveFailure(path, 16, {7}, kx4700fp_fifoFile::Hexadecimal), QString());
        const QVector<quint64> elements(count, 0x1234);
        QString error;
        {
            const kxtest_FileSizeLimit diskFull(4096);
            error = saveFailure(path, 16, elements, kx4700fp_fifoFile::Hexadecimal);
        }
        QCOMPARE(error, QStringLiteral("full.txt: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(loaded(path, 16).elements, QVector<quint64>{7});
    }

    // A named pipe is written to, not replaced by a new file: its reader gets the elements.
    void saveIntoANamedPipe()
    {
        const QString path = m_dir.filePath(QStringLiteral("pipe.txt"));
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        QCOMPARE(saveFailure(path, 16, {1}, kx4700fp_fifoFile::Hexadecimal),
                 QStringLiteral("pipe.txt: no program reads from this pipe"));

        const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QCOMPARE(saveFailure(path, 16, {0x12, 0x34}, kx4700fp_fifoFile::Hexadecimal), QString());
        char received[64] = {};
        const ssize_t count = ::read(reader, received, sizeof received);
        ::close(reader);
        QCOMPARE(QByteArray(received, int(count)), QByteArray("# 2 elements of 16 bits\n0x0012\n0x0034\n"));
        struct stat status {
        };
        QVERIFY(::stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode));

        // Not offered again: loading from it would wait for a writer, and the window with it.
        kx4700fp_fifoRecentFiles::add(path);
        QVERIFY(!kx4700fp_fifoRecentFiles::files().contains(path));
    }

    void fillValues_data()
    {
        QTest::addColumn<Fill::Parameters>("parameters");
        QTest::addColumn<int>("widthBits");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QVector<quint64>>("expected");

        QTest::newRow("index ramp") << pattern(Fill::IndexRamp) << 64 << false << QVector<quint64>{0, 1, 2, 3};
        Fill::Parameters constant = pattern(Fill::Constant);
        constant.constant = 0x1234;
        QTest::newRow("constant") << constant << 16 << false << QVector<quint64>{0x1234, 0x1234, 0x1234};
        constant.constant = 70000;
        QTest::newRow("constant clipped to the width") << constant << 16 << false << QVector<quint64>{0xFFFF};
        QTest::newRow("constant clipped to the signed view") << constant << 16 << true << QVector<quint64>{0x7FFF};
        constant.constant = -5;
        QTest::newRow("negative constant, signed view") << constant << 16 << true << QVector<quint64>{0xFFFB};
        QTest::newRow("negative constant, unsigned view") << constant << 16 << false << QVector<quint64>{0};
        constant.constant = (Fill::Number(1) << 64) - 1;
        QTest::newRow("all ones, unsigned 64 bits") << constant << 64 << false << QVector<quint64>{~quint64(0)};

        Fill::Parameters ramp = pattern(Fill::Ramp);
        ramp.start = 10;
        ramp.step = -3;
        QTest::newRow("falling ramp into negatives") << ramp << 16 << true << QVector<quint64>{10, 7, 4, 1, 0xFFFE};
        ramp.start = 0x7FFE;
        ramp.step = 1;
        QTest::newRow("ramp stops at the signed maximum")
            << ramp << 16 << true << QVector<quint64>{0x7FFE, 0x7FFF, 0x7FFF};
        ramp.start = (Fill::Number(1) << 64) - 2;
        QTest::newRow("ramp stops at the 64-bit maximum")
            << ramp << 64 << false << QVector<quint64>{~quint64(1), ~quint64(0), ~quint64(0)};
        ramp.start = -(Fill::Number(1) << 63);
        ramp.step = Fill::Number(0x7FFFFFFFFFFFFFFF);
        QTest::newRow("ramp with a 63-bit step, exact")
            << ramp << 64 << true
            << QVector<quint64>{0x8000000000000000, ~quint64(0), 0x7FFFFFFFFFFFFFFE, 0x7FFFFFFFFFFFFFFF};

        Fill::Parameters sine = pattern(Fill::Sine);
        sine.amplitude = 100;
        sine.offset = 0;
        sine.period = 4;
        QTest::newRow("sine, quarter periods") << sine << 16 << true << QVector<quint64>{0, 100, 0, 0xFF9C, 0, 100};
        sine.amplitude = 1000;
        sine.offset = 2000;
        sine.period = 8;
        QTest::newRow("sine, eighth periods rounded")
            << sine << 16 << false << QVector<quint64>{2000, 2707, 3000, 2707, 2000, 1293, 1000, 1293};
        sine.amplitude = 40000;
        sine.offset = 0;
        sine.period = 4;
        QTest::newRow("sine clipped to the signed view")
            << sine << 16 << true << QVector<quint64>{0, 0x7FFF, 0, 0x8000};

        Fill::Parameters square = pattern(Fill::Square);
        square.amplitude = 5;
        square.offset = 10;
        square.period = 4;
        QTest::newRow("square, even period") << square << 32 << false << QVector<quint64>{15, 15, 5, 5, 15};
        square.period = 3;
        QTest::newRow("square, odd period") << square << 32 << false << QVector<quint64>{15, 15, 5, 15};
        square.amplitude = 20;
        QTest::newRow("square clipped at zero, unsigned") << square << 32 << false << QVector<quint64>{30, 30, 0};
    }

    void fillValues()
    {
        QFETCH(Fill::Parameters, parameters);
        QFETCH(int, widthBits);
        QFETCH(bool, isSigned);
        QFETCH(QVector<quint64>, expected);
        QCOMPARE(Fill::values(parameters, widthBits, isSigned, expected.size()), expected);
    }

    // The standard fixes the 10000th output of the 64-bit Mersenne twister for
    // its default seed; the fill draws one output per element.
    void randomFillFollowsTheStandardEngine()
    {
        Fill::Parameters random = pattern(Fill::Random);
        random.seed = 5489;
        const QVector<quint64> wide = Fill::values(random, 64, false, 10000);
        QCOMPARE(wide.last(), quint64(9981545732273789042ull));
        const QVector<quint64> narrow = Fill::values(random, 16, true, 10000);
        for (int i = 0; i < narrow.size(); ++i)
            QCOMPARE(narrow[i], wide[i] & 0xFFFF);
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
            QCOMPARE(Fill::numberText(number), QString::number(value));
        }
        QVERIFY(Fill::parseNumber(QStringLiteral("18446744073709551615"), &number));
        QCOMPARE(Fill::numberText(number), QStringLiteral("18446744073709551615"));
    }

    void recentFilesAreKeptPerUser()
    {
        for (int i = 0; i < 7; ++i)
            kx4700fp_fifoRecentFiles::add(m_dir.filePath(QStringLiteral("f%1.csv").arg(i)));
        kx4700fp_fifoRecentFiles::add(m_dir.filePath(QStringLiteral("f4.csv")));
        const QStringList expected{m_dir.filePath(QStringLiteral("f4.csv")), m_dir.filePath(QStringLiteral("f6.csv")),
                                   m_dir.filePath(QStringLiteral("f5.csv")), m_dir.filePath(QStringLiteral("f3.csv")),
                                   m_dir.filePath(QStringLiteral("f2.csv"))};
        QCOMPARE(kx4700fp_fifoRecentFiles::files(), expected);

        // Where QSettings keeps the user's own INI file, read back by QSettings itself.
        const QString iniPath = m_dir.filePath(QStringLiteral("config/Orvane/kx4750fp.ini"));
        QVERIFY2(QFile::exists(iniPath), qPrintable(iniPath));
        QSettings stored(iniPath, QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("FifoBuffer/recentFiles")).toStringList(), expected);

        kx4700fp_fifoRecentFiles::remove(m_dir.filePath(QStringLiteral("f6.csv")));
        QCOMPARE(int(kx4700fp_fifoRecentFiles::files().size()), 4);
        QVERIFY(!kx4700fp_fifoRecentFiles::files().contains(m_dir.filePath(QStringLiteral("f6.csv"))));
    }
};

QTEST_GUILESS_MAIN(tst_fifodata)
#include "tst_fifodata.moc"
