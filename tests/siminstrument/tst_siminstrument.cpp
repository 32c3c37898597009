// Described message instruments through the VISA calls alone: dialogues, properties, the error
// queue, the IEEE 488.2 common commands and status model, and the bounded buffers, on the example
// description the documentation shows.
#include "kxsim.h"

#include <QtTest>

#include <future>

namespace {

// Names the resource in the example description that these tests open.
// kxsim::waitForWaitingWrites() gets the same string, so the two must stay identical.
const char *const generator = "TCPIP0::192.168.10.40::inst0::INSTR";
// The *IDN? answer without its terminator. Tests add "\n" where it ends a response and ";" where
// another answer follows in the same response.
const QByteArray identity = "Zentrio,SG-20,SIM00040,2.1.0";

QString exampleDescription()
{
    // KXTEST_FIXTURES must expand to a string literal, because it is joined to the path by literal
    // concatenation inside QStringLiteral. A variable or a QString there would not compile.
    return QStringLiteral(KXTEST_FIXTURES "/../../docs/examples/signal_generator.json");
}

// A resource-manager session for the test, closed (with everything opened from it) when it goes.
class resourceManager
{
public:
    resourceManager() { viOpenDefaultRM(&session); }
    ~resourceManager() { viClose(session); }
    ViSession open(const char *name)
    {
        ViSession opened = VI_NULL;
        // Anything but plain VI_SUCCESS, a completion code with a warning included, gives VI_NULL.
        // No check fails here, so a resource that did not open shows up in the caller's
        // comparisons.
        return viOpen(session, name, VI_NO_LOCK, 0, &opened) == VI_SUCCESS ? opened : VI_NULL;
    }
    ViSession session = VI_NULL;
};

// Sends the bytes as they are and adds no newline. Many tests pass messages without one and rely
// on the END indicator that a VISA write sends with its last byte by default. A test that turns
// VI_ATTR_SEND_END_EN off has to write the "\n" itself.
ViStatus send(ViSession session, const QByteArray &message, ViUInt32 *written = nullptr)
{
    ViUInt32 count = 0;
    const ViStatus status =
        viWrite(session, reinterpret_cast<ViConstBuf>(message.constData()), ViUInt32(message.size()), &count);
    // The count is handed over on failure too: a write that times out may have taken part of the
    // message, and queriesWithoutReadingStopAtFullBuffers() adds up those bytes.
    if (written)
        *written = count;
    return status;
}

// One whole response message, or the failing status as text.
QByteArray receive(ViSession session)
{
    QByteArray response;
    ViByte chunk[4096];
    for (;;) {
        ViUInt32 count = 0;
        const ViStatus status = viRead(session, chunk, sizeof chunk, &count);
        response.append(reinterpret_cast<const char *>(chunk), int(count));
        // A failing read drops whatever was collected and returns text such as "status " plus the
        // code in hexadecimal. Comparing that with an expected answer fails and shows the cause in
        // the test output.
        if (status < VI_SUCCESS)
            return "status " + QByteArray::number(status, 16);
        // VI_SUCCESS_MAX_CNT means the chunk was filled before the message ended, so the loop
        // reads on. Any other success ends the response, which may therefore be longer than 4096
        // bytes.
        if (status != VI_SUCCESS_MAX_CNT)
            return response;
    }
}

QByteArray query(ViSession session, const QByteArray &message)
{
    // The status of the write is dropped here, since callers judge the exchange by the response
    // text. Tests that care about the write itself call send() directly.
    send(session, message);
    return receive(session);
}

// Queries written without reading until the output queue and then the input buffer are full.
void fillBuffers(ViSession session)
{
    // With an immediate time-out the first write that finds no room fails at once instead of
    // waiting. The setting stays on the session after the return, so callers that want a waiting
    // call must set their own time-out afterwards.
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    // The bound keeps the loop finite should the buffers never fill. The status is then still
    // VI_SUCCESS and the comparison below fails. Four queries per message make each response four
    // identities long, which writeWaitsForRoom() relies on when it reads one back.
    for (int i = 0; i < 100000 && status == VI_SUCCESS; ++i)
        status = send(session, "*IDN?;*IDN?;*IDN?;*IDN?\n");
    QCOMPARE(status, VI_ERROR_TMO);
}

} // namespace

// Qt Test runs init() before each test function and before each row of a data table, so every case
// starts from a newly loaded description. cleanupTestCase() runs once after the last one. A slot
// ending in _data fills the table that the slot of the same name fetches from.
class tst_siminstrument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase() { kxsim::reset(); }

    void answers_data();
    void answers();
    void errors_data();
    void errors();
    void errorQueueOverflowsIntoItsLastEntry();
    void statusByteSummarisesQueuesAndEvents();
    void serialPollTakesTheRequestBack();
    void serviceRequestsOnNewReasons();
    void stateBelongsToTheDevice();
    void queriesWithoutReadingStopAtFullBuffers();
    void overlongMessageIsAnInputOverrun();
    void writeWaitsForRoom();
    void nullBufferReadsNothing();
    void newMessageInterruptsAResponse();
    void refusedDescriptions_data();
    void refusedDescriptions();
    void vxiDevicesTakeNoInstrument();
    void linkedValuesAreReadOnceEach();
    void commandsSetOnTheirChannel();
};

void tst_siminstrument::init()
{
    std::string error;
    // Loading again also replaces the instrument's state, so settings, masks and queued errors do
    // not carry over from one test to the next. stateBelongsToTheDevice() calls this function
    // directly for that effect.
    QVERIFY2(kxsim::loadDescriptionFile(exampleDescription().toStdString(), &error), error.c_str());
}

// Most rows set a value and read it back in one message, so the response shows both that the
// command was accepted and the form in which the instrument reports it: "2.5E3" comes back as
// "2500", and "squ" as "SQU".
void tst_siminstrument::answers_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("response");
    QTest::newRow("identity") << QByteArray("*IDN?") << identity + "\n";
    QTest::newRow("dialogue") << QByteArray("SYST:VERS?") << QByteArray("1999.0\n");
    // The carriage return before the newline counts as a blank, just like the spaces around the
    // header.
    QTest::newRow("dialogue in any case, with blanks") << QByteArray("  meas:temp? \r\n") << QByteArray("36.5\n");
    QTest::newRow("property default") << QByteArray("FREQ?") << QByteArray("1000\n");
    QTest::newRow("property set") << QByteArray("FREQ 2.5E3;FREQ?") << QByteArray("2500\n");
    QTest::newRow("leading colon, lower case") << QByteArray(":freq   20;:Freq?") << QByteArray("20\n");
    QTest::newRow("integer property") << QByteArray("BURS:NCYC 12;BURS:NCYC?") << QByteArray("12\n");
    QTest::newRow("text property takes its listed form") << QByteArray("FUNC squ;FUNC?") << QByteArray("SQU\n");
    QTest::newRow("quoted text") << QByteArray("FUNC \"RAMP\";FUNC?") << QByteArray("RAMP\n");
    // A half is rounded up: 3.5 gives 4 and 254.5 gives 255. The second value matters, because
    // rounding halves to the even neighbour would also turn 3.5 into 4 but would give 254. 255 is
    // still a valid mask, while the error table expects 256 to be refused.
    QTest::newRow("decimal data for a mask is rounded")
        << QByteArray("*SRE 3.5;*SRE?;*ESE 254.5;*ESE?") << QByteArray("4;255\n");
    QTest::newRow("several queries, one response") << QByteArray("*IDN?;*OPC?") << identity + ";1\n";
    // Commands contribute nothing to the response, not even an empty field between the semicolons.
    // The *CLS in the middle must leave the "2" already answered in place.
    QTest::newRow("commands between queries")
        << QByteArray("VOLT 2;VOLT?;*CLS;FREQ?;OUTP ON;OUTP?") << QByteArray("2;1000;ON\n");
    QTest::newRow("*RST restores the defaults")
        << QByteArray("FREQ 5;FUNC SQU;*RST;FREQ?;FUNC?") << QByteArray("1000;SIN\n");
    QTest::newRow("masks read back") << QByteArray("*ESE 36;*SRE 48;*ESE?;*SRE?") << QByteArray("36;48\n");
    // 255 without bit 6 (64) is 191. That bit is the summary itself in the status byte, so it
    // cannot be a reason for a request.
    QTest::newRow("bit 6 of the request mask stays clear") << QByteArray("*SRE 255;*SRE?") << QByteArray("191\n");
    QTest::newRow("no error") << QByteArray("SYST:ERR?") << QByteArray("0,\"No error\"\n");
}

void tst_siminstrument::answers()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, response);
    resourceManager rm;
    const ViSession session = rm.open(generator);
    QCOMPARE(query(session, message), response);
    // Catches a message that answered correctly but queued an error on the way, for example from a
    // setting whose refusal the response would not reveal.
    QCOMPARE(query(session, "SYST:ERR?"), QByteArray("0,\"No error\"\n"));
}

// The event bit follows from the error's class. Codes in the -100s are command errors and set bit
// 5 (0x20) of the event status register; codes in the -200s are execution errors and set bit 4
// (0x10). A new row has to keep the two columns consistent.
void tst_siminstrument::errors_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("eventBit");
    QTest::newRow("unknown header") << QByteArray("FREQ:BOGUS 3") << QByteArray("-113,\"Undefined header\"") << 0x20;
    QTest::newRow("unknown common command") << QByteArray("*PSC 1") << QByteArray("-113,\"Undefined header\"") << 0x20;
    QTest::newRow("above the range") << QByteArray("FREQ 30E6") << QByteArray("-222,\"Data out of range\"") << 0x10;
    QTest::newRow("below the range") << QByteArray("VOLT 0") << QByteArray("-222,\"Data out of range\"") << 0x10;
    QTest::newRow("not a listed value") << QByteArray("FUNC NOISE") << QByteArray("-222,\"Data out of range\"") << 0x10;
    QTest::newRow("fraction for an integer")
        << QByteArray("BURS:NCYC 1.5") << QByteArray("-104,\"Data type error\"") << 0x20;
    QTest::newRow("not a number") << QByteArray("FREQ fast") << QByteArray("-104,\"Data type error\"") << 0x20;
    QTest::newRow("no value") << QByteArray("FREQ") << QByteArray("-109,\"Missing parameter\"") << 0x20;
    QTest::newRow("value for a query") << QByteArray("*IDN? 1") << QByteArray("-108,\"Parameter not allowed\"") << 0x20;
    QTest::newRow("mask out of range") << QByteArray("*ESE 256") << QByteArray("-222,\"Data out of range\"") << 0x10;
    // 2E32 is larger than a 64-bit integer can hold, so the range has to be checked on the number
    // as parsed. Converting it first could yield a value that looks valid. The expected error is
    // the same as for 256.
    QTest::newRow("mask far out of range")
        << QByteArray("*SRE 2E32") << QByteArray("-222,\"Data out of range\"") << 0x10;
    // The quoted text would be a valid mask as a plain number; it is refused for being a string.
    // The text property in answers_data() does take its value in quotes.
    QTest::newRow("string for a mask") << QByteArray("*ESE \"1\"") << QByteArray("-158,\"String data not allowed\"")
                                       << 0x20;
}

// An error leaves the setting as it was, is queued once, and sets its class's event bit.
void tst_siminstrument::errors()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, error);
    QFETCH(int, eventBit);
    resourceManager rm;
    const ViSession session = rm.open(generator);
    // The queries travel in the same message as the faulty command, so this also shows that the
    // rest of the message still runs. The expected values are the defaults. In the "*IDN? 1" row
    // the refused query must add no field of its own.
    QCOMPARE(send(session, message + ";FREQ?;VOLT?;FUNC?;BURS:NCYC?\n"), VI_SUCCESS);
    QCOMPARE(receive(session), QByteArray("1000;1;SIN;1\n"));
    // The whole register is compared, so the error must set its own bit and no other.
    QCOMPARE(query(session, "*ESR?"), QByteArray::number(eventBit) + "\n");
    // Asking twice in one message shows that the first answer took the entry out and that there
    // was no second one.
    QCOMPARE(query(session, "SYST:ERR?;SYST:ERR?"), error + ";0,\"No error\"\n");
}

void tst_siminstrument::errorQueueOverflowsIntoItsLastEntry()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    // Twelve refused settings overfill the queue. The reads below find nine entries of -222 and
    // then one of -350, so ten entries in all: the overflow takes the place of the last entry, and
    // the oldest errors are kept.
    for (int i = 0; i < 12; ++i)
        send(session, "FREQ -" + QByteArray::number(i));
    for (int i = 0; i < 9; ++i)
        QCOMPARE(query(session, "SYST:ERR?"), QByteArray("-222,\"Data out of range\"\n"));
    QCOMPARE(query(session, "SYST:ERR?"), QByteArray("-350,\"Queue overflow\"\n"));
    QCOMPARE(query(session, "SYST:ERR?"), QByteArray("0,\"No error\"\n"));

    send(session, "BOGUS");
    // BOGUS has queued an error and set the command error event. Both are gone when the queries
    // later in this same message run, so *CLS acts before them and clears the queue and the event
    // register together.
    QCOMPARE(query(session, "*CLS;SYST:ERR?;*ESR?"), QByteArray("0,\"No error\";0\n"));
}

// MAV for an unread answer, the error-queue bit, ESB from enabled events, and the summary bit
// when an enabled bit is set.
void tst_siminstrument::statusByteSummarisesQueuesAndEvents()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    // The answer to *STB? does not count as an unread answer in its own value, otherwise this
    // would be 16.
    QCOMPARE(query(session, "*STB?"), QByteArray("0\n"));
    // The identity is already in the output queue when *STB? runs, which sets MAV, bit 4 (16).
    QCOMPARE(query(session, "*IDN?;*STB?"), identity + ";16\n");
    // *OPC sets bit 0 of the event register and *ESE 1 enables it, so ESB, bit 5 (32), is set. The
    // request mask is still 0, so bit 6 stays clear.
    QCOMPARE(query(session, "*ESE 1;*OPC;*STB?"), QByteArray("32\n"));
    // Now ESB is enabled as a reason for service: 32 plus the summary bit 64 makes 96.
    QCOMPARE(query(session, "*SRE 32;*STB?"), QByteArray("96\n"));
    QCOMPARE(query(session, "*ESR?;*STB?"), QByteArray("1;16\n")); // the ESR answer waits: MAV
    send(session, "BOGUS");
    // Only the error-queue bit, bit 2 (4), is set. BOGUS also sets the command error event 0x20,
    // but the event mask is 1, so ESB stays clear.
    QCOMPARE(query(session, "*STB?"), QByteArray("4\n"));
    // Enabling bit 2 adds the summary bit: 4 + 64 = 68.
    QCOMPARE(query(session, "*SRE 4;*STB?"), QByteArray("68\n"));
}

// A serial poll answers RQS once per request; *STB? answers the summary and takes nothing back.
void tst_siminstrument::serialPollTakesTheRequestBack()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    // Starts with a value the instrument would not report, so that the 0 compared below must have
    // been written by the call.
    ViUInt16 status = 0xFFFF;
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0));
    send(session, "*ESE 1;*SRE 32;*OPC");
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    // 0x60 is ESB (0x20) with RQS (0x40). The poll takes RQS away, so the next one reads 0x20
    // alone, although the reason for the request still stands. *STB? then still answers 96,
    // because its bit 6 follows the summary and not the request.
    QCOMPARE(status, ViUInt16(0x60));
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0x20));
    QCOMPARE(query(session, "*STB?"), QByteArray("96\n"));

    // The event is cleared later in the same message, but it did request service.
    QCOMPARE(query(session, "*ESR?"), QByteArray("1\n"));
    // The *ESR? before this made the summary false, without which *OPC would be no new reason.
    // Here *OPC makes it true and *ESR? false again within one message. The request is held all
    // the same, so the poll finds 0x40 without ESB, and the following poll finds 0.
    QCOMPARE(query(session, "*OPC;*ESR?"), QByteArray("1\n"));
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0x40));
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0));
}

// A request is raised on every session waiting for one, each time the summary newly becomes true:
// also when *SRE enables an event already set, and not again while the summary stays true.
void tst_siminstrument::serviceRequestsOnNewReasons()
{
    resourceManager rm;
    const ViSession sessions[] = {rm.open(generator), rm.open(generator)};
    for (ViSession session : sessions)
        QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // Empties the event queue of both sessions and returns how many requests each had, so a call
    // counts what came since the previous call. The wait has a zero time-out: the events must be
    // queued by the time the write or query that caused them has returned. Each event is an object
    // of its own and has to be closed.
    const auto requests = [&sessions] {
        QList<int> counts;
        for (ViSession session : sessions) {
            int count = 0;
            ViEvent event = VI_NULL;
            while (viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, nullptr, &event) == VI_SUCCESS) {
                viClose(event);
                ++count;
            }
            counts << count;
        }
        return counts;
    };
    send(sessions[0], "*ESE 1;*OPC");
    // The event is set and enabled in *ESE, but the request mask is still 0, so there is no
    // summary and no request.
    QCOMPARE(requests(), QList<int>({0, 0}));
    send(sessions[0], "*SRE 32");
    // The summary becomes true through the mask alone, and the session that sent nothing is told
    // as well.
    QCOMPARE(requests(), QList<int>({1, 1}));
    send(sessions[1], "*OPC");
    // The event bit was set already, so the summary does not change and a second *OPC requests
    // nothing.
    QCOMPARE(requests(), QList<int>({0, 0}));
    // *ESR? clears the event and so the summary; the *OPC behind it makes both true again. That
    // change from false to true is a new request, although the status before and after the message
    // is the same.
    QCOMPARE(query(sessions[1], "*ESR?;*OPC"), QByteArray("1\n"));
    QCOMPARE(requests(), QList<int>({1, 1}));
}

// Settings, status and errors are the instrument's, whichever session made them; answers go to the
// session that asked, whose link alone has MAV set.
void tst_siminstrument::stateBelongsToTheDevice()
{
    resourceManager rm;
    const ViSession first = rm.open(generator);
    const ViSession second = rm.open(generator);
    send(first, "FREQ 7;*ESE 16;BOGUS");
    // Reading the error through the second session also takes it out of the shared queue. The
    // status poll of that session below depends on this, as an error left there would set bit 2.
    QCOMPARE(query(second, "FREQ?;*ESE?;SYST:ERR?"), QByteArray("7;16;-113,\"Undefined header\"\n"));
    send(first, "*IDN?");
    ViUInt16 status = 0;
    QCOMPARE(viReadSTB(second, &status), VI_SUCCESS);
    // The command error from BOGUS is still in the event register, but the mask 16 enables another
    // event, so ESB is clear. The unread identity belongs to the first session and sets no MAV
    // here.
    QCOMPARE(status, ViUInt16(0));
    QCOMPARE(viReadSTB(first, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0x10));
    // Nothing will arrive on this session, so the immediate time-out keeps the failing read from
    // waiting.
    QCOMPARE(viSetAttribute(second, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    QCOMPARE(receive(second), QByteArray("status ") + QByteArray::number(VI_ERROR_TMO, 16));
    QCOMPARE(receive(first), identity + "\n");
    viClose(first);
    viClose(second);
    // Both earlier sessions are closed, yet the setting is still 7: it lives as long as the loaded
    // description, not as long as a session.
    QCOMPARE(query(rm.open(generator), "FREQ?"), QByteArray("7\n"));
    // Loading the description again brings the defaults back, so the query below reads 1000
    // instead of 7. It goes through a resource manager opened after the load.
    init();
    resourceManager fresh;
    QCOMPARE(query(fresh.open(generator), "FREQ?"), QByteArray("1000\n"));
}

// A controller that only writes queries fills the output queue, then the input buffer; the write
// that finds no room times out, having taken what fitted, and every answer queued is still read.
void tst_siminstrument::queriesWithoutReadingStopAtFullBuffers()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, 10), VI_SUCCESS);
    const QByteArray message = "*IDN?;*IDN?;*IDN?;*IDN?\n";
    const QByteArray response = identity + ";" + identity + ";" + identity + ";" + identity + "\n";
    qint64 accepted = 0;
    ViStatus status = VI_SUCCESS;
    for (int i = 0; i < 100000 && status == VI_SUCCESS; ++i) {
        ViUInt32 written = 0;
        status = send(session, message, &written);
        // The last, failing write counts too, as it may have taken the beginning of a message.
        accepted += written;
    }
    QCOMPARE(status, VI_ERROR_TMO);
    // Checks that the buffers are bounded at all, with a generous limit rather than their exact
    // size.
    QVERIFY2(accepted < 256 * 1024, QByteArray::number(accepted).constData());
    QCOMPARE(send(session, message), VI_ERROR_TMO);

    // The division drops a message taken in part. That piece has no newline, so it does not run
    // and gives no response. With 1000 bytes accepted, for instance, 24-byte messages give 41
    // whole ones and a rest of 16 bytes.
    const qint64 messages = accepted / message.size();
    for (qint64 i = 0; i < messages; ++i)
        QCOMPARE(receive(session), response);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    ViByte rest[64];
    ViUInt32 count = 0;
    // Nothing may be left over after the counted responses: neither an answer from the partial
    // message nor a duplicate.
    QCOMPARE(viRead(session, rest, sizeof rest, &count), VI_ERROR_TMO);
}

// A message longer than the input buffer can never run: it is reported as an input overrun and
// dropped up to its end, and the link takes the next message.
void tst_siminstrument::overlongMessageIsAnInputOverrun()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    // Without END, the end of a write no longer ends the message; only a newline does. That lets
    // the endless run of letters continue into the next write, and it is why the messages below
    // carry their own "\n".
    QCOMPARE(viSetAttribute(session, VI_ATTR_SEND_END_EN, VI_FALSE), VI_SUCCESS);
    const QByteArray endless(100000, 'A');
    ViUInt32 written = 0;
    QCOMPARE(send(session, endless, &written), VI_SUCCESS);
    // Bytes that are thrown away still count as written, so the controller sees an ordinary
    // successful write.
    QCOMPARE(written, ViUInt32(endless.size()));
    // Everything up to the first newline still belongs to the overlong message, including both
    // *IDN? queries. Neither is answered; the first response is the "1" of *OPC?.
    QCOMPARE(send(session, "*IDN?" + endless + ";*IDN?\n*OPC?\n", &written), VI_SUCCESS);
    QCOMPARE(receive(session), QByteArray("1\n"));
    // The overrun is queued once, although the message was spread over two writes of at least
    // 100000 bytes each.
    QCOMPARE(query(session, "SYST:ERR?;SYST:ERR?\n"), QByteArray("-363,\"Input buffer overrun\";0,\"No error\"\n"));
}

// A write that finds the input buffer full waits the session's timeout for room, as a read
// waits for an answer; a read that makes room, a clear or a close ends the wait early.
void tst_siminstrument::writeWaitsForRoom()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    fillBuffers(session);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, 40), VI_SUCCESS);
    QElapsedTimer clock;
    clock.start();
    ViUInt32 written = 1;
    QCOMPARE(send(session, "*IDN?\n", &written), VI_ERROR_TMO);
    QVERIFY(clock.elapsed() >= 40);
    // The last write of fillBuffers() took whatever still fitted, so there is no room for even one
    // byte of this message.
    QCOMPARE(written, ViUInt32(0));

    // Sets the time-out on the calling thread before the write starts on another, so the write is
    // sure to use it. The returned future must have delivered its result before the variable is
    // assigned again, because a future of std::async blocks on its unfinished call when it is
    // replaced or destroyed.
    const auto waitingWrite = [session](ViUInt32 timeout) {
        viSetAttribute(session, VI_ATTR_TMO_VALUE, timeout);
        return std::async(std::launch::async, [session] { return send(session, "*IDN?\n"); });
    };
    // A write the simulator counts as waiting is sure to be ended by what follows; one that never
    // waits is ended by closing the session, so a failure leaves no call waiting for ever.
    const auto waitsForRoom = [session] {
        const bool waiting = kxsim::waitForWaitingWrites(generator);
        if (!waiting)
            viClose(session);
        return waiting;
    };
    std::future<ViStatus> write = waitingWrite(10000);
    QVERIFY(waitsForRoom());
    // Taking one response out of the output queue lets a stored message run, which frees its place
    // in the input buffer; the six bytes of the waiting write then fit. The write was given 10
    // seconds, so it ends even if no room is made.
    QCOMPARE(receive(session), identity + ";" + identity + ";" + identity + ";" + identity + "\n");
    QCOMPARE(write.get(), VI_SUCCESS);

    fillBuffers(session);
    write = waitingWrite(VI_TMO_INFINITE);
    QVERIFY(waitsForRoom());
    // The write has no time-out, so the clear is what ends it. The clear also empties both
    // buffers: the query below gets a single identity, not one of the long responses left from
    // filling them.
    QCOMPARE(viClear(session), VI_SUCCESS);
    QCOMPARE(write.get(), VI_ERROR_ABORT);
    // Replaces the infinite time-out, so that a missing answer fails the test instead of blocking
    // it.
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, 1000), VI_SUCCESS);
    QCOMPARE(query(session, "*IDN?\n"), identity + "\n");

    fillBuffers(session);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    QCOMPARE(viEnableEvent(session, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // VISA uses the buffer of an asynchronous write until the job completes. Static storage keeps
    // it valid even if a comparison fails and the function returns early. The length passed below
    // leaves out the terminating zero: 6 bytes.
    static const ViByte question[] = "*IDN?\n";
    ViJobId job = VI_NULL;
    QCOMPARE(viWriteAsync(session, question, sizeof question - 1, &job), VI_SUCCESS);
    ViEventType type = 0;
    ViEvent completion = VI_NULL;
    // No completion within 30 ms shows that the job is held up by the full buffer. The time-out
    // here belongs to the wait for the event, while the job itself would wait for ever.
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, 30, &type, &completion), VI_ERROR_TMO);
    QVERIFY(kxsim::waitForWaitingWrites(generator));
    QCOMPARE(viTerminate(session, VI_NULL, job), VI_SUCCESS);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, 10000, &type, &completion), VI_SUCCESS);
    ViStatus completed = VI_SUCCESS;
    // The wait succeeds because an event came; how the job ended is in the event's own status
    // attribute.
    QCOMPARE(viGetAttribute(completion, VI_ATTR_STATUS, &completed), VI_SUCCESS);
    QCOMPARE(completed, VI_ERROR_ABORT);
    QCOMPARE(viClose(completion), VI_SUCCESS);

    // The terminated job took nothing out of the buffers, so they are still full and another write
    // has to wait. Closing the session from this thread then ends it, which is why this case comes
    // last.
    write = waitingWrite(VI_TMO_INFINITE);
    QVERIFY(waitsForRoom());
    QCOMPARE(viClose(session), VI_SUCCESS);
    QCOMPARE(write.get(), VI_ERROR_ABORT);
}

void tst_siminstrument::nullBufferReadsNothing()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    send(session, "*IDN?");
    ViUInt32 got = 99;
    // No bytes were asked for and the message is not at its end, so the count is what stopped the
    // read. A null buffer is accepted here because nothing is stored in it.
    QCOMPARE(viRead(session, nullptr, 0, &got), VI_SUCCESS_MAX_CNT);
    QCOMPARE(got, ViUInt32(0));
    // Set again so that the 0 expected below cannot be left over from the previous call.
    got = 99;
    QCOMPARE(viRead(session, nullptr, 5, &got), VI_ERROR_USER_BUF);
    QCOMPARE(got, ViUInt32(0));
    // Neither call may have used up any of the answer, so the whole identity is still there.
    QCOMPARE(receive(session), identity + "\n");
}

// A response partly read when the next message comes is dropped and reported; the new message's
// own answer follows.
void tst_siminstrument::newMessageInterruptsAResponse()
{
    resourceManager rm;
    const ViSession session = rm.open(generator);
    // One write holds two messages: the newline ends the first and END the second. Their responses
    // would be the identity with the frequency, and then the identity alone.
    send(session, "*IDN?;FREQ?\n*IDN?");
    ViByte start[5];
    ViUInt32 got = 0;
    QCOMPARE(viRead(session, start, sizeof start, &got), VI_SUCCESS_MAX_CNT);
    // VOLT? arrives after 5 bytes of the first response were read. Its answer comes next, so the
    // rest of that response is gone, and so is the response to the second message.
    QCOMPARE(query(session, "VOLT?"), QByteArray("1\n"));
    // 4 is bit 2 of the event status register, the query error, which is the class of the -400s.
    QCOMPARE(query(session, "SYST:ERR?;*ESR?"), QByteArray("-410,\"Query INTERRUPTED\";4\n"));
}

// Each row gives the JSON for the "instrument" key and the expected message after the position of
// the resource. The strings are raw literals, so JSON escapes and line breaks reach the parser
// exactly as written here.
void tst_siminstrument::refusedDescriptions_data()
{
    QTest::addColumn<QByteArray>("instrument");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown key") << QByteArray(R"({"dialogs": []})") << "instrument.dialogs: unknown key";
    QTest::newRow("dialogue without question mark")
        << QByteArray(R"({"dialogues": [{"query": "MEAS", "answer": "1"}]})")
        << "instrument.dialogues[0].query: a query ends with '?'";
    QTest::newRow("dialogue without answer")
        << QByteArray(R"({"dialogues": [{"query": "MEAS?"}]})") << "instrument.dialogues[0].answer: missing";
    // In a raw literal the backslash and the n stay two characters; the JSON parser is what turns
    // them into a newline.
    QTest::newRow("answer with a newline") << QByteArray(R"({"dialogues": [{"query": "MEAS?", "answer": "1\n2"}]})")
                                           << "instrument.dialogues[0].answer: holds a newline";
    QTest::newRow("common query taken") << QByteArray(R"({"dialogues": [{"query": "*idn?", "answer": "x"}]})")
                                        << "instrument.dialogues[0].query: \"*IDN?\" is answered already";
    // Case and surrounding blanks are ignored in the comparison, so " a? " is the same query as
    // "A?", and the message names it in that normal form.
    QTest::newRow("query given twice")
        << QByteArray(R"({"dialogues": [{"query": "A?", "answer": "1"}, {"query": " a? ", "answer": "2"}]})")
        << "instrument.dialogues[1].query: \"A?\" is answered already";
    QTest::newRow("error query taken") << QByteArray(R"({"dialogues": [{"query": "SYST:ERR?", "answer": "0"}]})")
                                       << "instrument.dialogues[0].query: \"SYST:ERR?\" is answered already";
    QTest::newRow("command with a value")
        << QByteArray(R"({"properties": [{"query": "F?", "command": "F 1", "type": "real", "default": 1}]})")
        << "instrument.properties[0].command: a setting command is the header alone";
    QTest::newRow("unknown type")
        << QByteArray(R"({"properties": [{"query": "F?", "command": "F", "type": "float", "default": 1}]})")
        << "instrument.properties[0].type: unknown type \"float\"";
    QTest::newRow("empty range") << QByteArray(R"({"properties": [{"query": "F?", "command": "F", "type": "real",
                          "minimum": 5, "maximum": 1, "default": 1}]})")
                                 << "instrument.properties[0].maximum: is below the minimum";
    // The default passes the same check as a value sent by a controller: 10 lies outside 1..9 and
    // is refused with the error text a setting command would queue.
    QTest::newRow("default out of range")
        << QByteArray(R"({"properties": [{"query": "F?", "command": "F", "type": "integer",
                          "minimum": 1, "maximum": 9, "default": 10}]})")
        << "instrument.properties[0].default: \"10\" is refused by the property: Data out of range";
    QTest::newRow("default missing") << QByteArray(
                                            R"({"properties": [{"query": "F?", "command": "F", "type": "real"}]})")
                                     << "instrument.properties[0].default: missing";
    QTest::newRow("range for a text")
        << QByteArray(R"({"properties": [{"query": "F?", "command": "F", "type": "text", "minimum": 1,
                          "default": "x"}]})")
        << "instrument.properties[0].minimum: a text has no range";
    QTest::newRow("expression naming nothing")
        << QByteArray(R"({"properties": [{"scpi": "VOLTage", "name": "amplitude", "default": 1},
                          {"scpi": "VOLTage:HIGH", "value": "offset + amplitude / 2"}]})")
        << "instrument.properties[1].value: refers to \"offset\", which is no value of this instrument";
    // The message follows the references from the first value until it returns to it, using the
    // short forms of the headers: high needs low, and low needs high.
    QTest::newRow("linked values in a cycle")
        << QByteArray(R"({"properties": [{"scpi": "VOLTage:HIGH", "name": "high", "value": "low + 1"},
                          {"scpi": "VOLTage:LOW", "name": "low", "value": "high - 1"}]})")
        << "instrument.properties[0].value: forms a cycle: VOLT:HIGH -> VOLT:LOW -> VOLT:HIGH";
    QTest::newRow("measurement on more channels than it follows")
        << QByteArray(R"({"properties": [{"scpi": "SOURce#:VOLTage", "channels": 2, "name": "v", "default": 0}],
                          "queries": [{"scpi": "MEASure#:VOLTage?", "channels": 3, "value": "v"}]})")
        << "instrument.queries[0].value: has 3 channels but refers to a value with 2";
    QTest::newRow("expression reading a string")
        << QByteArray(R"({"properties": [{"scpi": "DISPlay:TEXT", "name": "text", "type": "string", "default": "x"}],
                          "queries": [{"scpi": "MEASure?", "value": "text + 1"}]})")
        << "instrument.queries[0].value: refers to \"text\", a string or block, which has no number";
    QTest::newRow("command setting nothing")
        << QByteArray(R"({"commands": [{"scpi": "CONFigure:VOLTage", "sets": {"function": "VOLT"}}]})")
        << "instrument.commands[0].sets.function: \"function\" names no setting of this instrument";
    QTest::newRow("command setting a refused value")
        << QByteArray(R"({"properties": [{"scpi": "OUTPut", "name": "output", "type": "boolean", "default": 0}],
                          "commands": [{"scpi": "APPLy", "sets": {"output": "MAYBE"}}]})")
        << "instrument.commands[0].sets.output: \"MAYBE\" is refused by its type: Illegal parameter value";
    // Optional nodes make the two headers overlap: both accept plain "FREQ". They clash on that
    // one shared spelling, although each also has spellings the other lacks.
    QTest::newRow("header declared twice")
        << QByteArray(R"({"properties": [{"scpi": "[SOURce]:FREQuency", "default": 1},
                          {"scpi": "FREQuency[:CW]", "default": 2}]})")
        << "instrument.properties[1].scpi: \"FREQ\" is answered already by an earlier entry";
    QTest::newRow("two suffixes in a header")
        << QByteArray(R"({"properties": [{"scpi": "SOURce#:CHANnel#", "default": 1}]})")
        << "instrument.properties[0].scpi: only one node may take a numeric suffix '#'";
    QTest::newRow("channels without a suffix")
        << QByteArray(R"({"properties": [{"scpi": "FREQuency", "channels": 2, "default": 1}]})")
        << "instrument.properties[0].channels: the header has no node with a numeric suffix '#'";
    QTest::newRow("linked value with a default")
        << QByteArray(R"({"properties": [{"scpi": "A", "name": "a", "default": 1},
                          {"scpi": "B", "value": "a", "default": 1}]})")
        << "instrument.properties[1].default: a linked value follows its expression and has no default";
    QTest::newRow("character data without mnemonics")
        << QByteArray(R"({"properties": [{"scpi": "FUNCtion", "type": "character", "default": "SIN"}]})")
        << "instrument.properties[0].values: missing: character data lists its mnemonics";
    // "SINusoid" already claims its short form SIN, so the second entry could not be told apart
    // from it.
    QTest::newRow("mnemonic listed twice")
        << QByteArray(R"({"properties": [{"scpi": "FUNCtion", "type": "character", "values": ["SINusoid", "SIN"],
                          "default": "SIN"}]})")
        << "instrument.properties[0].values[1]: \"SIN\" is taken already by an earlier mnemonic";
    QTest::newRow("default of the wrong unit")
        << QByteArray(R"({"properties": [{"scpi": "FREQuency", "unit": "HZ", "default": "1 V"}]})")
        << "instrument.properties[0].default: \"1 V\" is refused by its type: Invalid suffix";
    QTest::newRow("query with answer and value")
        << QByteArray(R"({"queries": [{"scpi": "MEASure?", "answer": "1", "value": "2"}]})")
        << "instrument.queries[0]: a query has either an \"answer\" or a \"value\"";
    QTest::newRow("command written as a query")
        << QByteArray(R"({"commands": [{"scpi": "INITiate?"}]})")
        << "instrument.commands[0].scpi: a header without '?': its query is implied";
    QTest::newRow("queue too small") << QByteArray(R"({"errorQueue": {"capacity": 1}})")
                                     << "instrument.errorQueue.capacity: 1 is outside 2..1000";
}

void tst_siminstrument::refusedDescriptions()
{
    QFETCH(QByteArray, instrument);
    QFETCH(QString, reason);
    const std::string text =
        R"({"resources": [{"descriptor": "TCPIP0::h::inst0::INSTR", "instrument": )" + instrument.toStdString() + "}]}";
    std::string error;
    QVERIFY(!kxsim::loadDescriptionText(text, "bench.json", &error));
    // Compares the beginning, so a row may leave out the tail of a message. The first part of the
    // prefix is the name passed to loadDescriptionText(); the second is the path to the one
    // resource in the text above.
    QVERIFY2(QString::fromStdString(error).startsWith("bench.json: resources[0]." + reason), error.c_str());
}

void tst_siminstrument::vxiDevicesTakeNoInstrument()
{
    std::string error;
    // The instrument is empty, so nothing inside it can be the cause: the kind of resource is what
    // gets refused.
    const std::string onVxi = R"({"resources": [{"descriptor": "VXI0::3::INSTR", "instrument": {}}]})";
    QVERIFY(!kxsim::loadDescriptionText(onVxi, "bench.json", &error));
    QCOMPARE(QString::fromStdString(error),
             QStringLiteral("bench.json: resources[0].instrument: VXI devices here are register-based and take no "
                            "messages"));
}

// Each of 300 linked values reads the one before it four times: evaluated naively that is 4^300
// evaluations, so the answer only comes because each value is evaluated once per query.
void tst_siminstrument::linkedValuesAreReadOnceEach()
{
    std::string properties = R"({"scpi": "LEVel0", "name": "a0", "default": 1})";
    for (int i = 1; i <= 300; ++i) {
        const std::string before = "a" + std::to_string(i - 1);
        // The expression is b + b - b * 2 + b, which equals b, so the value passes unchanged
        // through all 300 links. It also checks that the product is taken before the sums.
        properties += R"(, {"scpi": "LEVel)" + std::to_string(i) + R"(", "name": "a)" + std::to_string(i) +
                      R"(", "value": ")" + before + " + " + before + " - " + before + " * 2 + " + before + R"("})";
    }
    const std::string text = R"({"resources": [{"descriptor": "TCPIP0::10.0.0.9::inst0::INSTR", "instrument":
        {"properties": [)" + properties + "]}}]}";
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(text, "bench.json", &error), error.c_str());
    resourceManager rm;
    const ViSession session = rm.open("TCPIP0::10.0.0.9::inst0::INSTR");
    // LEV0 is set to 3, not left at its default 1, so the answer shows that the far end of the
    // chain follows the current setting.
    QCOMPARE(query(session, "LEV0 3;LEV300?\n"), QByteArray("3.00000000000000E+00\n"));
}

// APPLy:SQUare sets the shape of the channel it names; a refused parameter sets nothing.
void tst_siminstrument::commandsSetOnTheirChannel()
{
    const std::string text = R"({"resources": [{"descriptor": "TCPIP0::10.0.0.9::inst0::INSTR", "instrument": {
        "properties": [{"scpi": "[SOURce#]:FUNCtion", "channels": 2, "name": "shape", "type": "character",
                        "values": ["SINusoid", "SQUare"], "default": "SIN"}],
        "commands": [{"scpi": "[SOURce#]:APPLy:SQUare", "channels": 2, "parameters": [{"unit": "HZ"}],
                      "sets": {"shape": "SQU"}}]}}]})";
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(text, "bench.json", &error), error.c_str());
    resourceManager rm;
    const ViSession session = rm.open("TCPIP0::10.0.0.9::inst0::INSTR");
    // The parameter's unit is HZ, and KHZ is accepted as a multiple of it. The suffix 2 in the
    // command's header chooses the channel it sets, so channel 1 keeps its default SIN. The
    // leading colons start each header at the root again.
    QCOMPARE(query(session, "SOUR2:APPL:SQU 1 KHZ;:SOUR2:FUNC?;:SOUR1:FUNC?\n"), QByteArray("SQU;SIN\n"));
    // Without the optional SOURce node the command and the query mean channel 1, which still holds
    // SIN. A command that set the shape before checking its parameter would answer SQU here.
    QCOMPARE(query(session, "APPL:SQU 1 V;:FUNC?;:SYST:ERR?\n"), QByteArray("SIN;-131,\"Invalid suffix\"\n"));
}

// The tests need no GUI, so this main creates a QCoreApplication. The class with Q_OBJECT is
// declared in this source file, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(tst_siminstrument)
#include "tst_siminstrument.moc"
