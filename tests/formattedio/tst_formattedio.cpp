// Formatted and buffered I/O through visa.h against simulated message
// instruments: what goes out when, what comes back, and what is refused.
#include "kxsim.h"

#include <visa.h>

#include <QtTest>

#include <array>
#include <string>
#include <thread>

namespace {

const char *const meter = "GPIB0::9::INSTR";
// The whole answer to *IDN?, 28 characters with its closing newline. Tests cut it at known places:
// the first 10 characters are "Simulated," with the comma.
const char *const meterIdentity = "Simulated,Bench meter,0,1.0\n";
// Several tests prove that nothing is pending by waiting a timeout out, so each such check costs
// this long.
constexpr ViUInt32 shortTimeoutMs = 30;
constexpr ViUInt32 largestBuffer = 16 * 1024 * 1024; // as docs/simulator.md gives it

// An instrument whose identity is a binary block, to read blocks from a device.
std::string blockInstrument(const std::string &identity)
{
    // The identity goes into the JSON as it stands, so it must hold no quotes or backslashes.
    // "#14ABCD" becomes "idn": "#14ABCD".
    return R"({"resources": [{"descriptor": "GPIB0::5::INSTR", "device": {"idn": ")" + identity + R"("}}]})";
}

} // namespace

class tst_formattedio : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, so every test starts with
    // a fresh session on the meter.
    void init();
    void cleanup();
    void printfSendsAndScanfReadsTheAnswer();
    void queryfPrintsThenScansTheAnswer();
    void writeBufferGoesOutAtTheEndOfAMessage();
    void fullWriteBufferGoesOutWithoutEnd();
    void flushOnAccessSendsAfterEveryCall();
    void readBufferKeepsTheRestOfAMessage();
    void flushOnAccessDropsTheRestOfAMessage();
    void smallReadBufferReadsAWholeMessage();
    void bufferedReadAndWrite();
    void blocksAreReadFromTheDevice();
    void refusedFormatSendsNothing();
    void clearDropsTheBuffers();
    void bufferAttributes();
    void masksAreChecked();
    void sessionsAreChecked();
    void lockedResourceRefusesOtherSessions();
    void closeEndsAScanThatWaits();
    void scanStaysInStepWithItsQuery();
    void writeDropsTheRestOfAnEarlierAnswer();
    void scanThatConvertsNothingFails();

private:
    ViStatus openOn(const char *resource);
    std::string pendingAnswer();

    ViSession m_rm = VI_NULL;
    // The session the current test works on. openOn() overwrites it without closing the one
    // before.
    ViSession m_vi = VI_NULL;
};

void tst_formattedio::init()
{
    // Some tests load a description of their own; the reset comes first so that the meter is there
    // again for the next test.
    kxsim::reset();
    QCOMPARE(viOpenDefaultRM(&m_rm), VI_SUCCESS);
    QCOMPARE(openOn(meter), VI_SUCCESS);
}

void tst_formattedio::cleanup()
{
    // Closing the resource manager also closes the sessions opened through it, which is why most
    // tests leave theirs open. The count then shows whether any session survived.
    viClose(m_rm);
    QCOMPARE(kxsim::openSessionCount(), 0);
}

// Hands back the status of viOpen unchanged for the caller to compare. The timeout is set only on
// a session that did open.
ViStatus tst_formattedio::openOn(const char *resource)
{
    const ViStatus status = viOpen(m_rm, resource, VI_NO_LOCK, 0, &m_vi);
    if (status == VI_SUCCESS)
        viSetAttribute(m_vi, VI_ATTR_TMO_VALUE, shortTimeoutMs);
    return status;
}

// What the device has to say, read past the formatted buffers; empty when nothing is pending.
std::string tst_formattedio::pendingAnswer()
{
    char answer[256];
    ViUInt32 got = 0;
    const ViStatus status = viRead(m_vi, reinterpret_cast<ViBuf>(answer), sizeof answer, &got);
    // Only a timeout is turned into the empty string. Any other status returns the bytes counted
    // in got, so a comparison with the full identity also checks the length.
    return status == VI_ERROR_TMO ? std::string() : std::string(answer, got);
}

void tst_formattedio::printfSendsAndScanfReadsTheAnswer()
{
    // The newline in the format ends the message and sends it, so no flush is needed before the
    // scan.
    QCOMPARE(viPrintf(m_vi, "%s\n", "*IDN?"), VI_SUCCESS);
    char answer[64] = {};
    // %t reads up to END and keeps the newline, which is why the whole identity is expected.
    QCOMPARE(viScanf(m_vi, "%t", answer), VI_SUCCESS);
    QCOMPARE(std::string(answer), std::string(meterIdentity));
    // Nothing more to read: the scan waits out the timeout.
    QCOMPARE(viScanf(m_vi, "%t", answer), VI_ERROR_TMO);
}

void tst_formattedio::queryfPrintsThenScansTheAnswer()
{
    char maker[32] = {};
    char model[32] = {};
    // Starts at -1 because the expected serial is 0: a conversion that never happened would show.
    int serial = -1;
    double version = 0;
    // One argument list serves both formats: "IDN" fills the %s, the pointers after it belong to
    // the scan. The query has no newline, so viQueryf itself must send it before scanning. Each
    // %[^,] stops in front of a comma, which the literal comma in the format then takes.
    QCOMPARE(viQueryf(m_vi, "*%s?", "%[^,],%[^,],%d,%lf", "IDN", maker, model, &serial, &version), VI_SUCCESS);
    QCOMPARE(std::string(maker), std::string("Simulated"));
    QCOMPARE(std::string(model), std::string("Bench meter"));
    QCOMPARE(serial, 0);
    QCOMPARE(version, 1.0);
}

void tst_formattedio::writeBufferGoesOutAtTheEndOfAMessage()
{
    // Neither call has a newline, so the two pieces gather in the write buffer as one message.
    QCOMPARE(viPrintf(m_vi, "*IDN"), VI_SUCCESS);
    QCOMPARE(viPrintf(m_vi, "?"), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string()); // still in the write buffer
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string(meterIdentity));
    QCOMPARE(viPrintf(m_vi, "*IDN?"), VI_SUCCESS);
    // The discard empties the buffer, so the flush after it succeeds with nothing to send and the
    // device stays silent.
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF_DISCARD), VI_SUCCESS);
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string());
}

void tst_formattedio::fullWriteBufferGoesOutWithoutEnd()
{
    // A command cut by the buffer's size still arrives whole: only its last piece carries END.
    QCOMPARE(viSetBuf(m_vi, VI_WRITE_BUF, 2), VI_SUCCESS);
    // Six characters through a two-byte buffer need at least three transfers. If an earlier one
    // carried END, the device would see a broken command and the identity would not come back.
    QCOMPARE(viPrintf(m_vi, "*IDN?\n"), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string(meterIdentity));
}

void tst_formattedio::flushOnAccessSendsAfterEveryCall()
{
    // Sent at once but without END: the device waits for the rest of the message.
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    QCOMPARE(viPrintf(m_vi, "*IDN?"), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string());
    ViUInt32 written = 0;
    // This single byte goes past the formatted buffers and completes the "*IDN?" that the device
    // already holds.
    QCOMPARE(viWrite(m_vi, reinterpret_cast<ViConstBuf>("\n"), 1, &written), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string(meterIdentity));
    // The buffered write follows the same mode: no flush is called, yet the answer is there.
    QCOMPARE(viBufWrite(m_vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &written), VI_SUCCESS);
    QCOMPARE(written, ViUInt32(6));
    QCOMPARE(pendingAnswer(), std::string(meterIdentity));
}

void tst_formattedio::readBufferKeepsTheRestOfAMessage()
{
    char maker[32] = {};
    char rest[32] = {};
    // The scan stops in front of the first comma, but the default buffer has already taken in the
    // whole message.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%[^,]", maker), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string()); // the rest of the answer is in the read buffer
    // The literal comma takes the one left behind, and %t reads the remaining text up to END.
    QCOMPARE(viScanf(m_vi, ",%t", rest), VI_SUCCESS);
    QCOMPARE(std::string(maker) + "," + rest, std::string(meterIdentity));
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%[^,]", maker), VI_SUCCESS);
    // Flushing the read buffer throws its contents away, so the next scan finds neither buffered
    // text nor a new answer and times out.
    QCOMPARE(viFlush(m_vi, VI_READ_BUF), VI_SUCCESS);
    QCOMPARE(viScanf(m_vi, "%t", rest), VI_ERROR_TMO);
}

void tst_formattedio::flushOnAccessDropsTheRestOfAMessage()
{
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    // At four bytes a fill, the comma in tenth place comes with the third fill, and 16 of the 28
    // characters are still at the device. Emptying the buffer alone would leave them for
    // pendingAnswer().
    QCOMPARE(viSetBuf(m_vi, VI_READ_BUF, 4), VI_SUCCESS); // most of the answer is still at the device
    char maker[32] = {};
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%[^,]", maker), VI_SUCCESS);
    QCOMPARE(std::string(maker), std::string("Simulated"));
    QCOMPARE(pendingAnswer(), std::string());
}

void tst_formattedio::smallReadBufferReadsAWholeMessage()
{
    // With one byte at a time the buffer is full after every character; %t must go on to END and
    // not take a full buffer for the end of the message.
    QCOMPARE(viSetBuf(m_vi, VI_READ_BUF, 1), VI_SUCCESS);
    char answer[64] = {};
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%t", answer), VI_SUCCESS);
    QCOMPARE(std::string(answer), std::string(meterIdentity));
}

void tst_formattedio::bufferedReadAndWrite()
{
    ViUInt32 count = 0;
    QCOMPARE(viBufWrite(m_vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), VI_SUCCESS);
    // Here the newline is plain data to viBufWrite, so the flush is what sends the command.
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    ViByte part[10];
    // The request is filled before END is reached, which gives VI_SUCCESS_MAX_CNT. The next read
    // gets the other 18 characters and plain VI_SUCCESS, because it meets END.
    QCOMPARE(viBufRead(m_vi, part, sizeof part, &count), VI_SUCCESS_MAX_CNT);
    QCOMPARE(std::string(reinterpret_cast<char *>(part), count), std::string(meterIdentity, 10));
    ViByte rest[64];
    QCOMPARE(viBufRead(m_vi, rest, sizeof rest, &count), VI_SUCCESS);
    QCOMPARE(std::string(reinterpret_cast<char *>(rest), count), std::string(meterIdentity + 10));
    // An enabled termination character ends the device's reads, and so the buffered ones.
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_TERMCHAR, ','), VI_SUCCESS);
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    QCOMPARE(viPrintf(m_vi, "*IDN?\n"), VI_SUCCESS);
    // The read stops after the first comma and includes it, though the buffer has room for the
    // whole answer.
    QCOMPARE(viBufRead(m_vi, rest, sizeof rest, &count), VI_SUCCESS_TERM_CHAR);
    QCOMPARE(std::string(reinterpret_cast<char *>(rest), count), std::string("Simulated,"));
}

void tst_formattedio::blocksAreReadFromTheDevice()
{
    // The manager and session are opened anew after the load without closing the old ones. The
    // test counts on the load ending those, as cleanup() closes just the newest manager and
    // expects no session left.
    QVERIFY(kxsim::loadDescriptionText(blockInstrument("#14ABCD")));
    QCOMPARE(viOpenDefaultRM(&m_rm), VI_SUCCESS);
    QCOMPARE(openOn("GPIB0::5::INSTR"), VI_SUCCESS);
    ViUInt16 words[4] = {};
    // On the way in the room in the array, on the way out the number of elements stored, both
    // counted in 16-bit words here and not in bytes.
    ViInt32 count = 4;
    // In "#14ABCD" the 1 says that one length digit follows, and the 4 that four bytes follow it.
    // Read as little-endian words, "AB" (0x41, 0x42) gives 0x4241 and "CD" gives 0x4443.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%!ol#hb", &count, words), VI_SUCCESS);
    QCOMPARE(count, 2);
    QCOMPARE(words[0], ViUInt16(0x4241));
    QCOMPARE(words[1], ViUInt16(0x4443));
    // The block's newline and END are the end of the message: nothing is left for the next read.
    QCOMPARE(pendingAnswer(), std::string());

    // "#0" starts a block without a length, which runs to END. The closing newline is not part of
    // its data, so the count is 4.
    QVERIFY(kxsim::loadDescriptionText(blockInstrument("#0WXYZ")));
    QCOMPARE(viOpenDefaultRM(&m_rm), VI_SUCCESS);
    QCOMPARE(openOn("GPIB0::5::INSTR"), VI_SUCCESS);
    ViByte bytes[8] = {};
    // Must be set again, since the scan above overwrote it with 2.
    count = 8;
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%#b", &count, bytes), VI_SUCCESS);
    QCOMPARE(std::string(reinterpret_cast<char *>(bytes), static_cast<size_t>(count)), std::string("WXYZ"));
}

void tst_formattedio::refusedFormatSendsNothing()
{
    int value = 0;
    // The formats start with a complete query, so a printf that checked specifiers only as it
    // reached them would already have sent it.
    QCOMPARE(viPrintf(m_vi, "*IDN?\n%p", &value), VI_ERROR_NSUP_FMT);
    QCOMPARE(viPrintf(m_vi, "*IDN?\n%k"), VI_ERROR_INV_FMT);
    // The fault is in the read format; it has to be found before the write half goes out.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%ls", &value), VI_ERROR_NSUP_FMT);
    // Pushes out anything the refused calls might have left in the write buffer, so that the
    // silence after it covers the buffer as well.
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string());
}

void tst_formattedio::clearDropsTheBuffers()
{
    QCOMPARE(viPrintf(m_vi, "*IDN?"), VI_SUCCESS);
    QCOMPARE(viClear(m_vi), VI_SUCCESS);
    // Would send the query if viClear had left it in the buffer.
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    QCOMPARE(pendingAnswer(), std::string());
}

void tst_formattedio::bufferAttributes()
{
    struct expected {
        ViAttr attribute;
        ViUInt32 value;
    };
    for (const expected &row :
         {expected{VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_DISABLE}, expected{VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_WHEN_FULL},
          expected{VI_ATTR_RD_BUF_SIZE, 4096}, expected{VI_ATTR_WR_BUF_SIZE, 4096}}) {
        // Has to start at zero: the mode attributes are 16 bits wide and fill only part of it.
        ViUInt32 value = 0;
        QCOMPARE(viGetAttribute(m_vi, row.attribute, &value), VI_SUCCESS);
        QCOMPARE(value, row.value);
    }
    ViUInt16 mode = 0;
    // Each direction has its own pair of modes: the read buffer knows disable and on access, the
    // write buffer when full and on access. The default of one is refused for the other.
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_WHEN_FULL), VI_ERROR_NSUP_ATTR_STATE);
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_DISABLE), VI_ERROR_NSUP_ATTR_STATE);
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    QCOMPARE(viGetAttribute(m_vi, VI_ATTR_RD_BUF_OPER_MODE, &mode), VI_SUCCESS);
    QCOMPARE(mode, ViUInt16(VI_FLUSH_ON_ACCESS));
    // The sizes can only be read as attributes; viSetBuf changes them, and one call may set both.
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_WR_BUF_SIZE, 10), VI_ERROR_ATTR_READONLY);
    ViUInt32 managerSize = 0;
    QCOMPARE(viGetAttribute(m_rm, VI_ATTR_RD_BUF_SIZE, &managerSize), VI_ERROR_NSUP_ATTR); // instruments only
    QCOMPARE(viSetBuf(m_vi, VI_READ_BUF | VI_WRITE_BUF, 100), VI_SUCCESS);
    ViUInt32 size = 0;
    QCOMPARE(viGetAttribute(m_vi, VI_ATTR_RD_BUF_SIZE, &size), VI_SUCCESS);
    QCOMPARE(size, ViUInt32(100));
    QCOMPARE(viGetAttribute(m_vi, VI_ATTR_WR_BUF_SIZE, &size), VI_SUCCESS);
    QCOMPARE(size, ViUInt32(100));
}

void tst_formattedio::masksAreChecked()
{
    QCOMPARE(viFlush(m_vi, 0), VI_ERROR_INV_MASK);
    QCOMPARE(viFlush(m_vi, 0x100), VI_ERROR_INV_MASK);
    // One buffer cannot be both flushed and discarded in a call, but flags for different buffers
    // may be combined, as the accepted mask below shows.
    QCOMPARE(viFlush(m_vi, VI_READ_BUF | VI_READ_BUF_DISCARD), VI_ERROR_INV_MASK);
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF | VI_WRITE_BUF_DISCARD), VI_ERROR_INV_MASK);
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF | VI_READ_BUF_DISCARD | VI_IO_IN_BUF), VI_SUCCESS);
    QCOMPARE(viSetBuf(m_vi, VI_READ_BUF_DISCARD, 64), VI_ERROR_INV_MASK);
    // One byte above the limit, 16777217, is the smallest size refused.
    QCOMPARE(viSetBuf(m_vi, VI_READ_BUF, largestBuffer + 1), VI_ERROR_ALLOC);
    // Low-level buffers belong to serial sessions.
    QCOMPARE(viSetBuf(m_vi, VI_IO_IN_BUF, 64), VI_WARN_NSUP_BUF);
    viClose(m_vi);
    QCOMPARE(openOn("ASRL1::INSTR"), VI_SUCCESS);
    QCOMPARE(viSetBuf(m_vi, VI_IO_IN_BUF | VI_IO_OUT_BUF, 64), VI_SUCCESS);
}

void tst_formattedio::sessionsAreChecked()
{
    char text[32] = {};
    int value = 0;
    // Keeps the closed handle, because openOn() puts a new one in m_vi further down.
    const ViSession gone = m_vi;
    viClose(gone);
    QCOMPARE(viPrintf(gone, "*IDN?\n"), VI_ERROR_INV_OBJECT);
    // Formatting into memory touches no device, yet it still needs a live session.
    QCOMPARE(viSPrintf(gone, reinterpret_cast<ViBuf>(text), "x"), VI_ERROR_INV_OBJECT);
    QCOMPARE(viPrintf(m_rm, "*IDN?\n"), VI_ERROR_NSUP_OPER);
    // VXI devices here are register-based: no message I/O, but text formatting works on them.
    QCOMPARE(openOn("VXI0::16::INSTR"), VI_SUCCESS);
    QCOMPARE(viPrintf(m_vi, "*IDN?\n"), VI_ERROR_NSUP_OPER);
    QCOMPARE(viScanf(m_vi, "%d", &value), VI_ERROR_NSUP_OPER);
    ViUInt32 count = 0;
    QCOMPARE(viBufRead(m_vi, reinterpret_cast<ViBuf>(text), sizeof text, &count), VI_ERROR_NSUP_OPER);
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF), VI_ERROR_NSUP_OPER);
    // %,2d takes a pointer to two ints and prints them with a comma between, hence "4,5". The
    // temporary array lives until the whole expression is done, so its pointer holds during the
    // call.
    QCOMPARE(viSPrintf(m_vi, reinterpret_cast<ViBuf>(text), "VOLT %.1f;%,2d", 2.5, std::array<int, 2>{4, 5}.data()),
             VI_SUCCESS);
    QCOMPARE(std::string(text), std::string("VOLT 2.5;4,5"));
    QCOMPARE(viSScanf(m_vi, reinterpret_cast<ViConstBuf>("x=42"), "x=%d", &value), VI_SUCCESS);
    QCOMPARE(value, 42);
    QCOMPARE(viSPrintf(m_vi, nullptr, "x"), VI_ERROR_USER_BUF);
}

void tst_formattedio::lockedResourceRefusesOtherSessions()
{
    ViSession other = VI_NULL;
    QCOMPARE(viOpen(m_rm, meter, VI_NO_LOCK, 0, &other), VI_SUCCESS);
    QCOMPARE(viLock(m_vi, VI_EXCLUSIVE_LOCK, 0, VI_NULL, VI_NULL), VI_SUCCESS);
    int value = 0;
    QCOMPARE(viPrintf(other, "*IDN?\n"), VI_ERROR_RSRC_LOCKED);
    QCOMPARE(viScanf(other, "%d", &value), VI_ERROR_RSRC_LOCKED);
    // Setting a size or flushing moves no data here, but the lock covers these calls too.
    QCOMPARE(viSetBuf(other, VI_READ_BUF, 64), VI_ERROR_RSRC_LOCKED);
    QCOMPARE(viFlush(other, VI_WRITE_BUF), VI_ERROR_RSRC_LOCKED);
    char answer[64] = {};
    // The session that holds the lock goes on as usual.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%t", answer), VI_SUCCESS);
    QCOMPARE(std::string(answer), std::string(meterIdentity));
}

void tst_formattedio::closeEndsAScanThatWaits()
{
    // The scan holds the session's buffers while it waits; the close must neither hang nor free them under it.
    QCOMPARE(viSetAttribute(m_vi, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    // Written by the reader thread and read only after join(), so it needs no lock.
    ViStatus scanned = VI_SUCCESS;
    std::thread reader([&] {
        char answer[64];
        scanned = viScanf(m_vi, "%t", answer);
    });
    // Only a read the simulator counts as waiting is sure to be ended by the close.
    const bool waiting = kxsim::waitForWaitingReads(meter);
    QCOMPARE(viClose(m_vi), VI_SUCCESS);
    reader.join();
    // Checked after the join because a failed check returns from the test at once, and destroying
    // a thread that is still joinable ends the program.
    QVERIFY2(waiting, "the scan never waited");
    QCOMPARE(scanned, VI_ERROR_ABORT);
}

// The loop instrument scripts are made of: each scan must get the answer of its own query, not
// the newline left over from the one before.
void tst_formattedio::scanStaysInStepWithItsQuery()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionFile(KXTEST_SIGNAL_GENERATOR, &error), error.c_str());
    viClose(m_rm);
    QCOMPARE(viOpenDefaultRM(&m_rm), VI_SUCCESS);
    QCOMPARE(openOn("TCPIP0::192.168.10.40::inst0::INSTR"), VI_SUCCESS);
    const ViSession gen = m_vi;
    for (int n = 1; n <= 300; ++n) {
        // Set back to -1 in each round, so a scan that stores nothing cannot pass with an old
        // value.
        double f = -1;
        // For n = 7 this sends "FREQ 7;FREQ?". The %lf below stops before the newline of the
        // answer; the next print has to drop that newline, or its scan would meet the end of the
        // old message first.
        QCOMPARE(viPrintf(gen, "FREQ %d;FREQ?\n", n), VI_SUCCESS);
        QCOMPARE(viScanf(gen, "%lf", &f), VI_SUCCESS);
        QCOMPARE(f, double(n));
    }
}

void tst_formattedio::writeDropsTheRestOfAnEarlierAnswer()
{
    char maker[32] = {};
    char answer[64] = {};
    // Leaves ",Bench meter,0,1.0" and the newline unread. Without the drop, the %t below would
    // return that and not the new answer.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%[^,]", maker), VI_SUCCESS);
    QCOMPARE(viPrintf(m_vi, "*IDN?\n"), VI_SUCCESS);
    QCOMPARE(viScanf(m_vi, "%t", answer), VI_SUCCESS);
    QCOMPARE(std::string(answer), std::string(meterIdentity));
    // A buffered write counts as well; the read buffer is dropped without waiting for a scan to end.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%[^,]", maker), VI_SUCCESS);
    ViUInt32 written = 0;
    QCOMPARE(viBufWrite(m_vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &written), VI_SUCCESS);
    QCOMPARE(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    QCOMPARE(viScanf(m_vi, "%t", answer), VI_SUCCESS);
    QCOMPARE(std::string(answer), std::string(meterIdentity));
}

void tst_formattedio::scanThatConvertsNothingFails()
{
    int number = -1;
    // "Simulated" is no number, so %d stores nothing and the variable keeps its -1.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%d", &number), VI_ERROR_IO);
    QCOMPARE(number, -1);
    char rest[64] = {};
    // What did not match stays for the next scan.
    QCOMPARE(viScanf(m_vi, "%t", rest), VI_SUCCESS);
    QCOMPARE(std::string(rest), std::string(meterIdentity));
    // A scan that meets the end of the message before its conversion is no success either.
    QCOMPARE(viQueryf(m_vi, "*IDN?\n", "%*t%d", &number), VI_ERROR_IO);
}

// Runs on a core application without GUI, as no test here needs a window.
QTEST_GUILESS_MAIN(tst_formattedio)
#include "tst_formattedio.moc"
