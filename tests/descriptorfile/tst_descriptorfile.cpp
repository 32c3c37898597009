/*
 * Checks how kx4700fp_descriptorFile reads and saves one group of an INI file, mostly by holding
 * its results against those of QSettings on the same path. Before each test or data row, init
 * makes a fresh folder and points path into it; the test then writes raw bytes, reads or saves
 * through the class, and compares values or exact bytes. The lock and concurrency tests need other
 * processes, so the program starts itself again with --child, and main sends such a run to
 * childMain instead of the tests. Save failures must give a reason in errorString and leave the
 * old content in place.
 */
#include "connection/kx4700fp_descriptorFile.h"
#include "kxtest_fileSizeLimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

using keyValues = QList<QPair<QString, QString>>;

// The group read and saved in the tests; 4751, 4720 and 4710 serve as neighbours that a save must
// leave alone.
const QString model = QStringLiteral("4750");

// The part of the error text that names the size limit, worked out from the constant in whole MiB
// so that the tests follow when the limit changes.
QString limitText()
{
    return QStringLiteral("larger than %1 MiB").arg(kx4700fp_descriptorFile::maximumFileSize / (1024 * 1024));
}

// What the toolkit's INI reader, as the family's other programs use it, gives for one group.
QMap<QString, QString> toolkitGroup(const QString &path, const QString &group)
{
    // A new QSettings for each call, so that the values come from the file as it now stands and
    // not from an object that a test kept from before the save.
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    QMap<QString, QString> values;
    for (const QString &key : settings.childKeys()) {
        // A value with commas outside quotes is a list to the toolkit, its items joined to us.
        const QVariant value = settings.value(key);
        // Joining with a bare comma drops the blanks around list items, so a value written as a ,
        // b compares as a,b here.
        values.insert(key, value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                      : value.toString());
    }
    return values;
}

// The toolkit's writer saving one value, as another panel of the family saves its group.
void toolkitSave(const QString &path, const QString &key, const QString &value)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    // Writes at once and merges with what other processes have saved meanwhile, so the file is
    // complete when this returns.
    settings.sync();
}

// Each round adds a key of its own, so a save lost to another process's is never made
// good by a later round: the group ends with every round's key only if no save was lost.
QString roundKey(int round)
{
    return QStringLiteral("%1.Round").arg(round);
}

// Round 3, for instance, is saved as 3.Round=VXI0::3::INSTR.
QString roundValue(int round)
{
    return QStringLiteral("VXI0::%1::INSTR").arg(round);
}

// Saves one key per round and returns 0, or 1 at the first save that writeGroup refuses; childMain
// passes this on as the exit code. Saves through QSettings report nothing here, so a loss there
// shows only when the group is compared with allRounds.
int saveRounds(const QString &path, const QString &group, int rounds, bool throughToolkit)
{
    for (int round = 0; round < rounds; ++round) {
        // A slash parts group from key for QSettings, so 4720/3.Round lands as 3.Round in section
        // [4720], the same layout that writeGroup is asked for.
        if (throughToolkit)
            toolkitSave(path, group + QLatin1Char('/') + roundKey(round), roundValue(round));
        else if (!kx4700fp_descriptorFile(path).writeGroup(group, {{roundKey(round), roundValue(round)}}))
            return 1;
    }
    return 0;
}

// The group as it must stand once no save was lost: for two rounds, 0.Round with VXI0::0::INSTR
// and 1.Round with VXI0::1::INSTR.
QMap<QString, QString> allRounds(int rounds)
{
    QMap<QString, QString> values;
    for (int round = 0; round < rounds; ++round)
        values.insert(roundKey(round), roundValue(round));
    return values;
}

// Modes of this program as another process: "toolkit-saves"/"panel-saves" FILE GROUP
// ROUNDS, and "die-holding-lock" FILE (takes the toolkit's lock and is killed with it).
int childMain(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Index 0 is the program and 1 is --child, so the mode is at 2, the file at 3, the group at 4
    // and the rounds at 5. A missing argument reads as an empty string, which makes the rounds 0.
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(2);
    const QString path = arguments.value(3);
    if (mode == QLatin1String("die-holding-lock")) {
        // QSettings locks an INI file through a file of this name beside it, so this stands for
        // another program in the middle of its save.
        QLockFile lock(path + QStringLiteral(".lock"));
        if (!lock.lock())
            return 1;
        // SIGKILL cannot be caught, so the destructor of the lock never runs and the lock file
        // stays behind with the number of a dead process in it.
        raise(SIGKILL);
    }
    // Other modes than toolkit-saves take the path through writeGroup.
    const bool throughToolkit = mode == QLatin1String("toolkit-saves");
    return saveRounds(path, arguments.value(4), arguments.value(5).toInt(), throughToolkit);
}

} // namespace

// The slots come in three groups: what is read and written, locking between processes, and limits
// of size and file type. QTest calls a slot ending in _data to fill the table for the slot of the
// same name, which then runs once per row.
class tst_descriptorfile : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void readsAndSavesAsTheToolkit_data();
    void readsAndSavesAsTheToolkit();
    void byteOrderMarkIsKeptAndGroupNotRepeated();
    void newKeysFollowTheFilesLineBreaks_data();
    void newKeysFollowTheFilesLineBreaks();
    void textAfterAnOpenQuoteStillTakesNewGroup();
    void bytesBeyondAsciiAreUtf8ElseLatin1_data();
    void bytesBeyondAsciiAreUtf8ElseLatin1();

    void heldLockFailsTheSaveWithItsReason();
    void staleLockOfADeadProcessIsTakenOver();
    void savesBesideOtherProcessesLoseNothing();

    void saveBeyondTheLimitFailsAndKeepsTheFile();
    void fullDiskFailsTheSaveWithItsReason();
    void fileAtTheLimitIsReadAndOfALargerOneItsFirstPart();
    void lineCutByTheLimitIsNotRead();
    void specialFilesAreRefusedQuickly_data();
    void specialFilesAreRefusedQuickly();

private:
    void writeFile(const QByteArray &content);
    QByteArray readFile() const;

    // Owns the folder of the current test; replacing it deletes the previous one with the INI and
    // lock files in it.
    std::unique_ptr<QTemporaryDir> folder;
    // Lies in folder, but no file is there until a test writes, links or saves one, so a test can
    // also start without a file.
    QString path;
};

// QTest runs this before each test and each data row, so no row sees the file or a lock left by
// the one before.
void tst_descriptorfile::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    path = folder->filePath(QStringLiteral("DefaultInstrDescr.ini"));
}

// Replaces the whole file with exactly these bytes. It is opened without text mode, so CR, LF and
// byte-order marks arrive as the test gives them. A failed check returns only from this helper,
// though it still marks the test as failed.
void tst_descriptorfile::writeFile(const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Gives the raw bytes, for tests where the layout matters and not just the values. A file that
// cannot be opened reads as empty.
QByteArray tst_descriptorfile::readFile() const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows hold only the content; what it means is asked of QSettings in the test, so a new row
// needs no expected values. Each must give at least one key in group 4750.
void tst_descriptorfile::readsAndSavesAsTheToolkit_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("byte-order mark, CRLF")
        << QByteArray("\xef\xbb\xbf[4750]\r\n1.Descriptor=VXI0::7::INSTR\r\n2.Descriptor=VXI0::8::INSTR\r\n");
    QTest::newRow("CR only") << QByteArray("[4750]\r1.Descriptor=VXI0::5::INSTR\r2.Descriptor=VXI0::6::INSTR\r");
    // The two sections count as one group: 1.Descriptor is C from the second, 2.Descriptor still B
    // from the first.
    QTest::newRow("group twice, later key wins")
        << QByteArray("[4750]\n1.Descriptor=A\n2.Descriptor=B\n[4751]\nx=1\n[4750]\n1.Descriptor=C\n");
    QTest::newRow("key twice") << QByteArray("[4750]\n1.Descriptor=A\n1.Descriptor=B\n3.Descriptor=C\n");
    // %35 is the character 5 and %30 is 0, so the first section is 4750 too, and both keys belong
    // to one group.
    QTest::newRow("group spelt with escapes") << QByteArray("[47%35%30]\n1.Descriptor=A\n[4750]\n2.Descriptor=B\n");
    // A backslash in a key parts group from key, so 4750\1.Descriptor outside the section still
    // belongs to group 4750, whether it stands before the first section or under [General].
    QTest::newRow("key given in the general section")
        << QByteArray("4750\\1.Descriptor=A\n[4750]\n2.Descriptor=B\n[General]\n4750\\3.Descriptor=C\n");
    QTest::newRow("key in both, the group's section wins")
        << QByteArray("[4750]\n1.Descriptor=own\n[General]\n4750\\1.Descriptor=general\n");
    QTest::newRow("quotes hold line breaks") << QByteArray("[4750]\n1.Descriptor=\"a\nb\"\n2.Descriptor=B\n");
    // The line break after the backslash does not end the value, so the second key becomes part of
    // the first value and is no key of its own.
    QTest::newRow("backslash joins lines") << QByteArray("[4750]\n1.Descriptor=a\\\n2.Descriptor=B\n");
    QTest::newRow("comments") << QByteArray("; head\n[4750] ; models\n1.Descriptor=A ; first\n;2.Descriptor=B\n");
    // Here \x41 and \101 are the hexadecimal and octal forms of the letter A, and quotes keep the
    // blank after b that would otherwise be trimmed.
    QTest::newRow("escapes, lists, blanks")
        << QByteArray("[4750]\n1.Descriptor= a , \"b \" ,c\\t \n2.Descriptor=\\q\\x41\\101\\\"\n3.Descriptor=@@x\n");
    // %2E is a full stop, so the first key is 1.Descriptor and the save must find it under that
    // spelling. For the odd escapes after it, whatever QSettings makes of them is the expected
    // result.
    QTest::newRow("percent escapes with a sign or blanks")
        << QByteArray("[4750]\n1%2EDescriptor=A\nk%-8=B\nk% 41=C\nk%+41=D\nk%U0x41=E\n");
    QTest::newRow("no line break at the end") << QByteArray("[4751]\nx=1\n[4750]\n1.Descriptor=A");
    QTest::newRow("section without closing bracket") << QByteArray("[4750\n1.Descriptor=A\n");
}

// The file as another program of the family leaves it: we read what the toolkit reads,
// and after our save the toolkit reads our values and everything else as before.
void tst_descriptorfile::readsAndSavesAsTheToolkit()
{
    QFETCH(QByteArray, content);
    writeFile(content);
    const QMap<QString, QString> before = toolkitGroup(path, model);
    // Two empty maps would compare equal and prove nothing, so each row must give the group some
    // content.
    QVERIFY(!before.isEmpty());
    kx4700fp_descriptorFile file(path);
    QCOMPARE(file.readGroup(model), before);
    // Empty for rows without a [4751] section; the check at the end then shows that the save did
    // not create one.
    const QMap<QString, QString> otherBefore = toolkitGroup(path, QStringLiteral("4751"));

    // The first key replaces a value or is added, depending on the row; the second is new in each
    // row. Its semicolon would begin a comment if written bare, and the value would come back cut
    // to a,b.
    const keyValues values{{QStringLiteral("1.Descriptor"), QStringLiteral("VXI0::9::INSTR")},
                           {QStringLiteral("5.Descriptor"), QStringLiteral("a,b;c")}};
    QVERIFY2(file.writeGroup(model, values), qPrintable(file.errorString()));
    QMap<QString, QString> expected = before;
    for (const auto &value : values)
        expected.insert(value.first, value.second);
    QCOMPARE(toolkitGroup(path, model), expected);
    // The same object reads again after its save, so it must give the new state and not what it
    // read before.
    QCOMPARE(file.readGroup(model), expected);
    QCOMPARE(toolkitGroup(path, QStringLiteral("4751")), otherBefore);
}

// Compares bytes, as values alone would not show a second section. With the mark in front, the
// first line does not begin with a bracket; a writer that overlooked this would take the group as
// missing and add another [4750].
void tst_descriptorfile::byteOrderMarkIsKeptAndGroupNotRepeated()
{
    writeFile("\xef\xbb\xbf[4750]\r\n1.Descriptor=VXI0::7::INSTR\r\n2.Descriptor=VXI0::8::INSTR\r\n");
    kx4700fp_descriptorFile file(path);
    QVERIFY(file.writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("VXI0::9::INSTR")},
                                    {QStringLiteral("3.Descriptor"), QStringLiteral("VXI0::7::INSTR")}}));
    // 1.Descriptor is replaced where it stands, 3.Descriptor follows the last key of the group,
    // and each line still ends in CR LF.
    QCOMPARE(readFile(), QByteArray("\xef\xbb\xbf[4750]\r\n1.Descriptor=VXI0::9::INSTR\r\n2.Descriptor=VXI0::8::INSTR"
                                    "\r\n3.Descriptor=VXI0::7::INSTR\r\n"));
}

void tst_descriptorfile::newKeysFollowTheFilesLineBreaks_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("saved");
    // The new key goes to the end of its own group, before [4751], and takes the lone CR of its
    // neighbours.
    QTest::newRow("CR only") << QByteArray("[4750]\r1.Descriptor=A\r[4751]\rx=1\r")
                             << QByteArray("[4750]\r1.Descriptor=A\r2.Descriptor=B\r[4751]\rx=1\r");
    QTest::newRow("after a comment") << QByteArray("[4750] ; note\n[4751]\n")
                                     << QByteArray("[4750] ; note\n2.Descriptor=B\n[4751]\n");
    // The unfinished last line is ended first, then a blank line sets the new group apart; without
    // that break the header would become part of the value of x.
    QTest::newRow("new group after text without line break")
        << QByteArray("[4751]\nx=1") << QByteArray("[4751]\nx=1\n\n[4750]\n2.Descriptor=B\n");
    QTest::newRow("new file") << QByteArray() << QByteArray("[4750]\n2.Descriptor=B\n");
}

void tst_descriptorfile::newKeysFollowTheFilesLineBreaks()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, saved);
    // An empty content leaves path without a file, so that row checks that a save creates it.
    if (!content.isEmpty())
        writeFile(content);
    QVERIFY(kx4700fp_descriptorFile(path).writeGroup(model, {{QStringLiteral("2.Descriptor"), QStringLiteral("B")}}));
    QCOMPARE(readFile(), saved);
}

// An unterminated quote at the end would swallow a group added after it.
void tst_descriptorfile::textAfterAnOpenQuoteStillTakesNewGroup()
{
    writeFile("k=v\n[4751]\nx=\"open\n");
    const QMap<QString, QString> otherBefore = toolkitGroup(path, QStringLiteral("4751"));
    QVERIFY(kx4700fp_descriptorFile(path).writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("A")}}));
    QCOMPARE(toolkitGroup(path, model).value(QStringLiteral("1.Descriptor")), QStringLiteral("A"));
    QCOMPARE(toolkitGroup(path, QStringLiteral("4751")), otherBefore);
    // The key k stands before any section and belongs to none. A group placed at the very top of
    // the file would take it in, so it must still be found without a group name.
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("k")).toString(), QStringLiteral("v"));
}

// The expected texts are given outright here, not taken from QSettings. The bytes c3 a9 form one
// UTF-8 character, é; a lone e9 is not valid UTF-8 and is read as Latin-1, also é. The bytes e2 82
// begin a three-byte sequence that never ends, so each becomes a character of its own.
void tst_descriptorfile::bytesBeyondAsciiAreUtf8ElseLatin1_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("caf\u00e9");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
    QTest::newRow("cut UTF-8 sequence") << QByteArray("\xe2\x82") << QStringLiteral("\u00e2\u0082");
}

void tst_descriptorfile::bytesBeyondAsciiAreUtf8ElseLatin1()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    writeFile("[4750]\n1.Descriptor=" + value + "\n");
    QCOMPARE(kx4700fp_descriptorFile(path).readGroup(model).value(QStringLiteral("1.Descriptor")), text);
}

// While the lock is held, the save must wait its full time, fail, and leave the file as it was;
// once the lock is free, the same object must be able to save.
void tst_descriptorfile::heldLockFailsTheSaveWithItsReason()
{
    const QByteArray content("[4750]\n1.Descriptor=A\n");
    writeFile(content);
    QLockFile otherProgram(path + QStringLiteral(".lock"));
    QVERIFY(otherProgram.lock());

    kx4700fp_descriptorFile file(path);
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!file.writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("B")}}));
    QVERIFY(waited.elapsed() >= kx4700fp_descriptorFile::lockTimeoutMilliseconds);
    // The message must name the process that holds the lock, which is this one, since otherProgram
    // was locked here.
    QVERIFY2(file.errorString().contains(QString::number(QCoreApplication::applicationPid())),
             qPrintable(file.errorString()));
    QCOMPARE(readFile(), content);

    otherProgram.unlock();
    QVERIFY(file.writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("B")}}));
    // The save has to remove its own lock file, or the next program would find the file locked.
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

// A lock file whose process is gone must not block saving. The child takes the lock on this very
// path and kills itself.
void tst_descriptorfile::staleLockOfADeadProcessIsTakenOver()
{
    QProcess dying;
    dying.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("die-holding-lock"), path});
    QVERIFY(dying.waitForFinished(10000));
    // A child that failed to get the lock would exit normally with 1; only the kill counts as a
    // crash, so this shows that the lock was held at the end.
    QCOMPARE(dying.exitStatus(), QProcess::CrashExit);
    // The save proves something only if the lock file is still there to be taken over.
    QVERIFY(QFile::exists(path + QStringLiteral(".lock")));

    kx4700fp_descriptorFile file(path);
    QVERIFY2(file.writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("A")}}),
             qPrintable(file.errorString()));
    QCOMPARE(toolkitGroup(path, model).value(QStringLiteral("1.Descriptor")), QStringLiteral("A"));
}

// As on a bench: this process saves its group while another saves its own through the
// toolkit's writer and a third through ours, round after round; no save is lost.
void tst_descriptorfile::savesBesideOtherProcessesLoseNothing()
{
    constexpr int rounds = 100;
    // Each helper has a group of its own, so the three writers share the file but no key; a
    // missing key can then only come from one writer overwriting another's save.
    const QList<QPair<QString, QString>> others{{QStringLiteral("toolkit-saves"), QStringLiteral("4720")},
                                                {QStringLiteral("panel-saves"), QStringLiteral("4710")}};
    // A QProcess cannot be copied or moved, so the vector holds pointers. If a check leaves the
    // test early, destroying them also ends helpers still running.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const auto &other : others) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--child"), other.first, path, other.second, QString::number(rounds)});
        // The helpers must be running before the saves below begin, so that the saves can overlap.
        QVERIFY(processes.back()->waitForStarted());
    }
    QCOMPARE(saveRounds(path, model, rounds, false), 0);
    for (const auto &process : processes) {
        // Up to two minutes for each helper, as the writers wait for one another's locks.
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 0);
    }

    // Both readers must find all 100 keys in each of the three groups.
    for (const QString &group : {model, QStringLiteral("4720"), QStringLiteral("4710")}) {
        QCOMPARE(toolkitGroup(path, group), allRounds(rounds));
        QCOMPARE(kx4700fp_descriptorFile(path).readGroup(group), allRounds(rounds));
    }
}

void tst_descriptorfile::saveBeyondTheLimitFailsAndKeepsTheFile()
{
    const QByteArray head("[4750]\n1.Descriptor=A\n[4751]\n");
    // Fills the file to the limit exactly: the 3 taken off are for x= and the line break, and the
    // head is 29 bytes, so the x line takes up the rest.
    QByteArray content =
        head + "x=" + QByteArray(int(kx4700fp_descriptorFile::maximumFileSize) - head.size() - 3, 'v') + '\n';
    QCOMPARE(qint64(content.size()), kx4700fp_descriptorFile::maximumFileSize);
    writeFile(content);
    kx4700fp_descriptorFile file(path);
    QCOMPARE(file.readGroup(model).value(QStringLiteral("1.Descriptor")), QStringLiteral("A"));

    // VXI0::1::INSTR is 14 characters in place of the single A, which would put the file 13 bytes
    // over the limit.
    QVERIFY(!file.writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("VXI0::1::INSTR")}}));
    QVERIFY2(file.errorString().contains(limitText()), qPrintable(file.errorString()));
    QCOMPARE(readFile(), content);
    QCOMPARE(file.readGroup(model).value(QStringLiteral("1.Descriptor")), QStringLiteral("A"));

    // A save that keeps the size is still made.
    QVERIFY(file.writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("B")}}));
    QCOMPARE(file.readGroup(model).value(QStringLiteral("1.Descriptor")), QStringLiteral("B"));
}

// A disk that fills while the file is written: the save fails with the system's
// reason, not the toolkit's "Unknown error", and the old file stays.
void tst_descriptorfile::fullDiskFailsTheSaveWithItsReason()
{
    const QByteArray content("[4750]\n1.Descriptor=A\n");
    writeFile(content);
    kx4700fp_descriptorFile file(path);
    keyValues many;
    // At 28 bytes or more a line, such as 0.Descriptor=VXI0::0::INSTR with its line break, the
    // entries need over 80,000 bytes, far more than the limit set below.
    for (int i = 0; i < 3000; ++i)
        many.append({QStringLiteral("%1.Descriptor").arg(i), QStringLiteral("VXI0::%1::INSTR").arg(i)});
    bool saved = true;
    {
        // The limit holds only inside this block. The result is kept in saved so that the checks,
        // and what QTest prints for them, come after it has ended.
        const kxtest_FileSizeLimit limit(4096);
        saved = file.writeGroup(model, many);
    }
    QVERIFY(!saved);
    // EFBIG is the system's error for a write past the permitted file size, so the text must be
    // the one strerror gives for it.
    QCOMPARE(file.errorString(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(readFile(), content);
}

void tst_descriptorfile::fileAtTheLimitIsReadAndOfALargerOneItsFirstPart()
{
    writeFile("[4750]\n1.Descriptor=A\n");
    QFile grown(path);
    // Growing fills with zero bytes, so the two lines of text stay at the front and the rest is
    // one long line without a key.
    QVERIFY(grown.resize(kx4700fp_descriptorFile::maximumFileSize));
    kx4700fp_descriptorFile file(path);
    QCOMPARE(file.readGroup(model).value(QStringLiteral("1.Descriptor")), QStringLiteral("A"));
    QVERIFY(file.errorString().isEmpty());
    // Larger: the whole lines of its first part are still read, and the reason is given.
    QVERIFY(grown.resize(kx4700fp_descriptorFile::maximumFileSize + 1));
    QCOMPARE(file.readGroup(model).value(QStringLiteral("1.Descriptor")), QStringLiteral("A"));
    // A result and an error come together here: a non-empty errorString after readGroup does not
    // mean that nothing was read.
    QVERIFY2(file.errorString().contains(limitText()), qPrintable(file.errorString()));
}

// The line the limit cuts is not read as a shorter descriptor.
void tst_descriptorfile::lineCutByTheLimitIsNotRead()
{
    const QByteArray head("[4750]\n1.Descriptor=A\n2.Descriptor=");
    // The file is 10 bytes longer than the limit and has no final line break, so the limit falls
    // inside the value of 2.Descriptor.
    QByteArray content = head + QByteArray(int(kx4700fp_descriptorFile::maximumFileSize) - head.size() + 10, 'B');
    writeFile(content);
    kx4700fp_descriptorFile file(path);
    const QMap<QString, QString> group = file.readGroup(model);
    QCOMPARE(group.value(QStringLiteral("1.Descriptor")), QStringLiteral("A"));
    QVERIFY(!group.contains(QStringLiteral("2.Descriptor")));
    QVERIFY(!file.errorString().isEmpty());
}

void tst_descriptorfile::specialFilesAreRefusedQuickly_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    // A regular file by its type, whose size says nothing of the gigabytes it gives.
    QTest::newRow("kernel file of endless content") << "/proc/self/pagemap" << limitText();
    // Reading it would never reach an end, so it must be turned down for its type.
    QTest::newRow("device") << "/dev/zero"
                            << "not a regular file";
}

void tst_descriptorfile::specialFilesAreRefusedQuickly()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    if (!QFileInfo(target).isReadable())
        QSKIP("this system has no such file to read");
    // The class is given its usual path, which now leads to the special file through a symbolic
    // link.
    QVERIFY(QFile::link(target, path));
    kx4700fp_descriptorFile file(path);
    QVERIFY(file.readGroup(model).isEmpty());
    QVERIFY2(file.errorString().contains(reason), qPrintable(file.errorString()));
    QVERIFY(!file.writeGroup(model, {{QStringLiteral("1.Descriptor"), QStringLiteral("A")}}));
    // A save that put a new file in place of path would have replaced the link, so it must still
    // be one.
    QVERIFY(QFileInfo(path).isSymLink());
}

// Written out instead of using QTEST_MAIN, because --child must be caught before QTest reads the
// arguments, and childMain creates its own QCoreApplication, of which only one may exist at a
// time.
int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QCoreApplication application(argc, argv);
    tst_descriptorfile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_descriptorfile.moc"
