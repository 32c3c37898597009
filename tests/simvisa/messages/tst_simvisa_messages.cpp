// The simulated installation as a standard VISA library, through the VISA calls alone.
// Message-based I/O: writes and reads, their time-outs, what ends a waiting read, device
// clear and the status byte, transfers through files.
#include "simvisa_lab.h"

#include <QtTest>

#include <future>
#include <thread>

using namespace simvisaLab;

// The tests share no session: each opens its own resource manager and sessions, and answers are
// produced by writing a query first, because a read with nothing queued runs into its time-out.
// Most texts are compared through the returned count.
class tst_simvisa_messages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before each test function and before each data row, so the three rows of
    // infiniteReadEnds each begin by loading the installation.
    void init() { loadLab(); }
    void cleanupTestCase() { kxsim::reset(); }

    void messageExchange();
    void readWithoutRoom();
    void readWaitsForItsTimeOut();
    void infiniteReadEnds_data();
    void infiniteReadEnds();
    void clearAndStatusByte();
    void transfersThroughFiles();
};

void tst_simvisa_messages::messageExchange()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    ViByte answer[64] = {};
    ViUInt32 count = 0;
    // Reads that find nothing answer at once, rather than after the default time-out.
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
    // One message with two commands: *RST yields no answer and the lower-case *idn? yields one, so
    // a single read collects everything. The array is 14 bytes with its closing NUL; sizeof - 1
    // sends the 13 that belong to the message.
    const char query[] = "*RST; *idn?\r\n";
    QCOMPARE(viWrite(session, reinterpret_cast<ViConstBuf>(query), sizeof query - 1, &count), VI_SUCCESS);
    QCOMPARE(count, ViUInt32(sizeof query - 1));
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,5120,77,1.0\n"));

    // Two queries, read in small pieces: MAX_CNT until each answer's END.
    const char twice[] = "*IDN?\n*IDN?\n";
    viWrite(session, reinterpret_cast<ViConstBuf>(twice), sizeof twice - 1, &count);
    // The answer has 18 bytes. Ten of them fill the room given, "Maker,5120", and the status says
    // that more is waiting.
    QCOMPARE(viRead(session, answer, 10, &count), VI_SUCCESS_MAX_CNT);
    QCOMPARE(count, ViUInt32(10));
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    // The remaining 8 bytes are ",77,1.0\n". The buffer has room for 64, yet the read stops at the
    // END of the first answer and does not run on into the second.
    QCOMPARE(count, ViUInt32(8));
    QCOMPARE(viSetAttribute(session, VI_ATTR_TERMCHAR, ','), VI_SUCCESS);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    // The second answer is cut at its first comma, which is delivered with the data: 6 bytes are
    // returned and 12 stay unread on this session.
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS_TERM_CHAR);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,"));

    // Without END the message waits for its newline; aliases share the identity.
    const ViSession alias = rm.open("TCPIP0::lxi.lab::inst0::INSTR");
    // The time-out belongs to the session, so the setting made on the first one does not help
    // here.
    viSetAttribute(alias, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE);
    QCOMPARE(viSetAttribute(alias, VI_ATTR_SEND_END_EN, VI_FALSE), VI_SUCCESS);
    // Five bytes sent without END and without a newline leave the message open, so no query has
    // run yet and the read finds nothing.
    viWrite(alias, reinterpret_cast<ViConstBuf>("*IDN?"), 5, &count);
    QCOMPARE(viRead(alias, answer, sizeof answer, &count), VI_ERROR_TMO);
    viWrite(alias, reinterpret_cast<ViConstBuf>("\n"), 1, &count);
    QCOMPARE(viRead(alias, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,5120,77,1.0\n"));

    // VXI devices here are register-based; an instrument without identity does not answer.
    QCOMPARE(viWrite(rm.open(vxiDevice), reinterpret_cast<ViConstBuf>(query), 5, &count), VI_ERROR_NSUP_OPER);
    const ViSession serial = rm.open("ASRL1::INSTR");
    viSetAttribute(serial, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE);
    // The write succeeds even though no answer will follow; the silence shows only in the read.
    QCOMPARE(viWrite(serial, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), VI_SUCCESS);
    QCOMPARE(viRead(serial, answer, sizeof answer, &count), VI_ERROR_TMO);
}

void tst_simvisa_messages::readWithoutRoom()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    // Starts at a value no call here should return, so the 0 below shows that viRead stored its
    // count.
    ViUInt32 count = 99;
    QCOMPARE(viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), VI_SUCCESS);
    // Room for zero bytes is a legal request, so the null buffer is accepted and the status
    // reports data still waiting. The same null pointer with a length of 5 is an error.
    QCOMPARE(viRead(session, nullptr, 0, &count), VI_SUCCESS_MAX_CNT);
    QCOMPARE(count, ViUInt32(0));
    QCOMPARE(viRead(session, nullptr, 5, &count), VI_ERROR_USER_BUF);
    // Neither took anything: the whole answer is still there.
    ViByte answer[64] = {};
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,5120,77,1.0\n"));
}

void tst_simvisa_messages::readWaitsForItsTimeOut()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    // Milliseconds. The value is long enough to be measured and short enough not to slow the test.
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, 60), VI_SUCCESS);
    ViByte answer[16];
    ViUInt32 count = 0;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
    // Only the lower bound is checked: a busy machine may return later, but a read that comes back
    // before 60 ms did not honour its time-out.
    QVERIFY2(clock.elapsed() >= 60, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
}

// Each row names the action taken by the main thread and the status that the blocked viRead must
// then return on the other thread.
void tst_simvisa_messages::infiniteReadEnds_data()
{
    QTest::addColumn<QString>("by");
    QTest::addColumn<int>("status");
    QTest::newRow("an answer") << "write" << int(VI_SUCCESS);
    QTest::newRow("a device clear") << "clear" << int(VI_ERROR_ABORT);
    QTest::newRow("closing the session") << "close" << int(VI_ERROR_ABORT);
}

// A read without time-out waits on another thread until something ends it.
void tst_simvisa_messages::infiniteReadEnds()
{
    QFETCH(QString, by);
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    // The status travels to the main thread through the promise, so all comparisons happen there;
    // the check macros leave a function by returning, which inside the lambda would only end the
    // reader.
    std::promise<ViStatus> result;
    std::thread reader([&] {
        ViByte answer[64];
        ViUInt32 count = 0;
        result.set_value(viRead(session, answer, sizeof answer, &count));
    });
    std::future<ViStatus> read = result.get_future();
    // Only a read the simulator counts as waiting is sure to be ended by the call below.
    const bool waiting = kxsim::waitForWaitingReads(network);
    ViUInt32 count = 0;
    // All three actions use the same session the reader is blocked on. The write ends the read by
    // giving it an answer, the other two by aborting it.
    if (by == QLatin1String("write"))
        viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count);
    else if (by == QLatin1String("clear"))
        QCOMPARE(viClear(session), VI_SUCCESS);
    else
        QCOMPARE(viClose(session), VI_SUCCESS);
    // The bound turns a read that never ends into a failed check instead of a test that hangs.
    const bool ended = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Closing the session is the last means of releasing the reader; without it the join below
    // could block for good.
    if (!ended)
        viClose(session);
    reader.join();
    // The verdicts wait until after the join: a failing check returns from the function, and
    // destroying a std::thread that is still joinable terminates the process.
    QVERIFY2(waiting, "the read never waited");
    QVERIFY(ended);
    QTEST(int(read.get()), "status");
}

void tst_simvisa_messages::clearAndStatusByte()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    // A non-zero start makes the first comparison with 0 meaningful, since the call must have
    // overwritten it.
    ViUInt16 status = 0xFF;
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0));
    ViUInt32 count = 0;
    viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count);
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0x10)); // an answer waits (MAV)
    // The device clear throws away the unread answer. The status byte falls back from 0x10 to 0,
    // and the immediate read below confirms that no data is left.
    QCOMPARE(viClear(session), VI_SUCCESS);
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0));
    ViByte answer[8];
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
    QCOMPARE(viReadSTB(session, nullptr), VI_ERROR_USER_BUF);

    const ViSession registerBased = rm.open(vxiDevice);
    QCOMPARE(viClear(registerBased), VI_ERROR_NSUP_OPER);
    QCOMPARE(viReadSTB(registerBased, &status), VI_ERROR_NSUP_OPER);
    // The resource manager session is a valid object that lacks this operation, whereas the number
    // on the next line belongs to no session at all; the two cases have different errors.
    QCOMPARE(viClear(rm.session), VI_ERROR_NSUP_OPER);
    QCOMPARE(viClear(0x7FFFFFF0), VI_ERROR_INV_OBJECT);
}

void tst_simvisa_messages::transfersThroughFiles()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // VISA takes file names as plain char strings, so the path is converted to the local 8-bit
    // encoding; QFile gets it converted back, and both sides name the same file.
    const QByteArray query = folder.filePath(QStringLiteral("query")).toLocal8Bit();
    const QByteArray answers = folder.filePath(QStringLiteral("answers")).toLocal8Bit();
    QFile queryFile(QString::fromLocal8Bit(query));
    QVERIFY(queryFile.open(QIODevice::WriteOnly));
    queryFile.write("*IDN?\n");
    // The six bytes must be on disk before the library opens the file on its own.
    queryFile.close();
    resourceManager rm;
    const ViSession session = rm.open(network);
    ViUInt32 count = 0;
    // 100 is an upper limit. Reaching the end of the file after 6 bytes counts as success, and the
    // count tells the real length.
    QCOMPARE(viWriteFromFile(session, query.constData(), 100, &count), VI_SUCCESS);
    QCOMPARE(count, ViUInt32(6));
    QCOMPARE(viReadToFile(session, answers.constData(), 100, &count), VI_SUCCESS);
    QCOMPARE(viWriteFromFile(session, query.constData(), 100, &count), VI_SUCCESS);
    // Without appending, the second transfer would replace the first; the file must end up with
    // both answers, 36 bytes.
    QCOMPARE(viSetAttribute(session, VI_ATTR_FILE_APPEND_EN, VI_TRUE), VI_SUCCESS);
    QCOMPARE(viReadToFile(session, answers.constData(), 100, &count), VI_SUCCESS);
    QFile answersFile(QString::fromLocal8Bit(answers));
    QVERIFY(answersFile.open(QIODevice::ReadOnly));
    QCOMPARE(answersFile.readAll(), QByteArray("Maker,5120,77,1.0\nMaker,5120,77,1.0\n"));
    QCOMPARE(viWriteFromFile(session, folder.filePath(QStringLiteral("none")).toLocal8Bit().constData(), 10, &count),
             VI_ERROR_FILE_ACCESS);
    // A target that cannot be opened is found out before the read: the answer waits for the next one.
    QCOMPARE(viWriteFromFile(session, query.constData(), 100, &count), VI_SUCCESS);
    // The folder "no/such" does not exist, so no file can be created in it.
    const QByteArray unwritable = folder.filePath(QStringLiteral("no/such/folder")).toLocal8Bit();
    QCOMPARE(viReadToFile(session, unwritable.constData(), 100, &count), VI_ERROR_FILE_ACCESS);
    QCOMPARE(count, ViUInt32(0));
    ViByte answer[64] = {};
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(answer), int(count)), QByteArray("Maker,5120,77,1.0\n"));
}

QTEST_GUILESS_MAIN(tst_simvisa_messages)
#include "tst_simvisa_messages.moc"
