/*
 * Drives a card's register, block and reset operations against the simulator and compares the
 * answers with what the simulator journals and stores. init loads the description afresh, openCard
 * opens the session and empties the journal, and cleanup closes the session again, so the call
 * counts a test sees come from the card's own operations. Where only the choice of a mode or a
 * refusal matters, a driver handle is built by hand instead, with chosen capability bits and null
 * operations.
 */
#include "fcaccess/kx4700fp_fcCard.h"
#include "fcaccess/kx4700fp_fifoBuffer.h"
#include "kx4750.h"
#include "kxsim.h"

#include <QTest>

#include <vector>

namespace {

// Has to equal the descriptor in the description below: the session is opened by this name and the
// simulator's stores are asked by it.
const char *const resource = "VXI0::16::INSTR";
// Counts from one: the reset test expects bit cardSlot - 1 in its mask.
const int cardSlot = 3;

// One module whose card block offers every access mode and the reset (0x1F7D).
const char *const description = R"({
  "resources": [
    {"descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 0, "logicalAddress": 16,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, "0x4753", 0, 0, 0, 0, 0],
                "fcCapabilities": "0x1F7D"}}
  ]
})";

// Copies by iterators into the type of the expected lists, so that QCOMPARE can compare the two
// and report where they differ.
QList<qint64> argsOf(const kxsim::JournalEntry &entry)
{
    return QList<qint64>(entry.args.begin(), entry.args.end());
}

} // namespace

// The card's device operations, checked through what the simulator journals and stores.
class tst_fccard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { kxsim::reset(); }

    void registerRoundTrip_data();
    void registerRoundTrip();
    void blockTransfer_data();
    void blockTransfer();
    void resetSelectsTheSlot();
    void modesFollowCapabilities_data();
    void modesFollowCapabilities();
    void missingBlockOrOperationCallsNothing();

private:
    kx4700fp_fcCard openCard();

    // Set by openCard and closed by cleanup. VI_NULL means that the test opened no session, and
    // then nothing is closed.
    ViSession m_session = VI_NULL;
};

// Qt Test calls this before each test and each data row. If it fails, that test is not run.
void tst_fccard::init()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(description, "fccard", &error), error.c_str());
}

// Runs also after a failed check, which leaves the test function early, so the session is closed
// here and not at a test's end. The reset to VI_NULL keeps a following test without a session from
// closing the old one again.
void tst_fccard::cleanup()
{
    if (m_session != VI_NULL)
        kx4750_close(m_session);
    m_session = VI_NULL;
}

// The driver keeps its handle in the session's user data. If the open or the lookup fails, the
// card gets a null handle, whose operations refuse, so the caller fails at its first check.
kx4700fp_fcCard tst_fccard::openCard()
{
    mbHandle_t *handle = nullptr;
    if (kx4750_init(resource, VI_TRUE, VI_FALSE, &m_session) != VI_SUCCESS
        || viGetAttribute(m_session, VI_ATTR_USER_DATA, &handle) != VI_SUCCESS)
        handle = nullptr;
    // Drops whatever opening the session journaled; the tests expect exactly one call, or none.
    kxsim::clearJournal();
    return kx4700fp_fcCard(handle, cardSlot);
}

// A value is cut to the width when written and sign-extended when read. In the first row 0x18001
// loses bit 16 and is stored as 0x8001, which read as 16 signed bits is 0x8001 - 0x10000 =
// -0x7FFF.
void tst_fccard::registerRoundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("variant"); // -1: the operation takes none
    QTest::addColumn<quint64>("written");
    QTest::addColumn<quint64>("stored");
    QTest::addColumn<qint64>("read");

    // The top bit set in each width: the read comes back negative, sign-extended from that width.
    QTest::newRow("single width") << 0 << "16" << 16 << -1 << quint64(0x18001) << quint64(0x8001) << qint64(-0x7FFF);
    QTest::newRow("double width") << 1 << "32" << 32 << 0 << quint64(0x80000002) << quint64(0x80000002)
                                  << qint64(-0x7FFFFFFE);
    QTest::newRow("double height") << 2 << "32" << 32 << 1 << quint64(0x7FFFFFFF) << quint64(0x7FFFFFFF)
                                   << qint64(0x7FFFFFFF);
    QTest::newRow("quadro width") << 3 << "64" << 64 << 0 << ~quint64(0) << ~quint64(0) << qint64(-1);
    // The value needs 37 bits, so a transfer that went through 32 bits would lose its top digits.
    QTest::newRow("quadro height") << 4 << "64" << 64 << 1 << quint64(0x123456789A) << quint64(0x123456789A)
                                   << qint64(0x123456789A);
}

void tst_fccard::registerRoundTrip()
{
    QFETCH(int, mode);
    QFETCH(QString, suffix);
    QFETCH(int, width);
    QFETCH(int, variant);
    QFETCH(quint64, written);
    QFETCH(quint64, stored);
    QFETCH(qint64, read);

    const kx4700fp_fcCard card = openCard();
    QVERIFY(card.writeRegister(mode, 0x1A, written));
    // The journal is compared as signed numbers: all ones in 64 bits appear here as -1. The
    // variant, where the operation takes one, goes in front of the slot.
    QList<qint64> expected{cardSlot, 0x1A, qint64(stored)};
    if (variant >= 0)
        expected.prepend(variant);
    const auto writes = kxsim::journalOf(("writeRegister" + suffix).toStdString());
    QCOMPARE(int(writes.size()), 1);
    QCOMPARE(argsOf(writes[0]), expected);
    uint64_t value = 0;
    // The store is looked up with a variant in any case, so the table's -1 becomes 0.
    QVERIFY(kxsim::registerValue(resource, cardSlot, width, qMax(variant, 0), 0x1A, &value));
    QCOMPARE(quint64(value), stored);

    const std::optional<qint64> answer = card.readRegister(mode, 0x1A);
    QVERIFY(answer.has_value());
    QCOMPARE(*answer, read);
    // The read takes the same arguments as the write, without the value.
    expected.removeLast();
    const auto reads = kxsim::journalOf(("readRegister" + suffix).toStdString());
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(argsOf(reads[0]), expected);
}

// Modes 1 and 2 share the 32-bit operation and modes 3 and 4 the 64-bit one; only the variant
// tells the two of a pair apart.
void tst_fccard::blockTransfer_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("variant");

    QTest::newRow("single width") << 0 << "16" << 16 << -1;
    QTest::newRow("double width") << 1 << "32" << 32 << 0;
    QTest::newRow("double height") << 2 << "32" << 32 << 1;
    QTest::newRow("quadro width") << 3 << "64" << 64 << 0;
    QTest::newRow("quadro height") << 4 << "64" << 64 << 1;
}

void tst_fccard::blockTransfer()
{
    QFETCH(int, mode);
    QFETCH(QString, suffix);
    QFETCH(int, width);
    QFETCH(int, variant);

    const kx4700fp_fcCard card = openCard();
    const ViUInt32 port = kx4700::fifoPorts[2];
    const int count = 5;
    kx4700fp_fifoBuffer buffer;
    std::vector<uint64_t> elements;
    for (int i = 0; i < count; ++i) {
        const qint64 value = -qint64(i) - 2; // every bit of the width in use
        buffer.setElement(width, i, value);
        // The simulator holds unsigned patterns: at 16 bits the first value, -2, becomes 0xFFFE.
        elements.push_back(quint64(value) & kx4700::widthMask(width));
    }

    QVERIFY(card.writeBlock(mode, port, count, buffer));
    QList<qint64> expected{cardSlot, qint64(port), count};
    if (variant >= 0)
        expected.prepend(variant);
    const auto writes = kxsim::journalOf(("writeFifo" + suffix).toStdString());
    QCOMPARE(int(writes.size()), 1);
    QCOMPARE(argsOf(writes[0]), expected);
    // The arguments carry only the slot, port and count. The block itself is journaled as a size
    // and a checksum, so its content is checked by these and by the FIFO's contents.
    QCOMPARE(writes[0].blockSize, uint64_t(count));
    QCOMPARE(writes[0].blockChecksum, kxsim::blockChecksum(elements, width));
    QCOMPARE(kxsim::fifoContents(resource, cardSlot, port), elements);

    kx4700fp_fifoBuffer readBack;
    QVERIFY(card.readBlock(mode, port, count, readBack));
    const auto reads = kxsim::journalOf(("readFifo" + suffix).toStdString());
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(argsOf(reads[0]), expected);
    for (int i = 0; i < count; ++i)
        QCOMPARE(readBack.element(width, i), -qint64(i) - 2);
}

void tst_fccard::resetSelectsTheSlot()
{
    const kx4700fp_fcCard card = openCard();
    QVERIFY(card.canReset());
    QVERIFY(card.reset());
    const auto resets = kxsim::journalOf("resetCards");
    QCOMPARE(int(resets.size()), 1);
    // The first argument is a mask of slots: slot 3 gives 1 << 2 = 4.
    QCOMPARE(argsOf(resets[0]), (QList<qint64>{1 << (cardSlot - 1), 2}));
    QCOMPARE(kxsim::cardResets(resource, cardSlot), 1);
}

// In these rows register mode m goes with bit m + 2 and FIFO mode m with bit m + 8. 0x1428 has
// bits 3, 5, 10 and 12 set, hence register modes 1 and 3 and FIFO modes 2 and 4.
void tst_fccard::modesFollowCapabilities_data()
{
    QTest::addColumn<int>("capabilities");
    QTest::addColumn<QVector<int>>("registerModes");
    QTest::addColumn<QVector<int>>("fifoModes");

    QTest::newRow("none") << 0x1 << QVector<int>{} << QVector<int>{};
    QTest::newRow("every mode") << 0x1F7C << QVector<int>{0, 1, 2, 3, 4} << QVector<int>{0, 1, 2, 3, 4};
    QTest::newRow("widths apart") << 0x1428 << QVector<int>{1, 3} << QVector<int>{2, 4};
}

// Needs no session: the modes are worked out from the block's capability bits alone, and the other
// members stay zero.
void tst_fccard::modesFollowCapabilities()
{
    QFETCH(int, capabilities);
    QFETCH(QVector<int>, registerModes);
    QFETCH(QVector<int>, fifoModes);

    mbFcBlock_t block{};
    block.capabilities = capabilities;
    mbHandle_t handle{};
    handle.fc = &block;
    const kx4700fp_fcCard card(&handle, cardSlot);
    QCOMPARE(card.registerModes(), registerModes);
    QCOMPARE(card.fifoModes(), fifoModes);
}

// No block, an operation the driver leaves out or a mode outside the table: no call at all.
void tst_fccard::missingBlockOrOperationCallsNothing()
{
    kx4700fp_fifoBuffer buffer;
    const kx4700fp_fcCard noHandle(nullptr, cardSlot);
    QVERIFY(!noHandle.readRegister(0, 0x1A).has_value());
    QVERIFY(!noHandle.writeBlock(0, kx4700::fifoPorts[0], 1, buffer));
    QVERIFY(!noHandle.reset());

    mbFcBlock_t block{};
    // The capabilities offer the modes while the operations stay null, so the refusals below come
    // from the missing operation and not from a missing capability.
    block.capabilities = 0x1F7D;
    mbHandle_t handle{};
    handle.fc = &block;
    const kx4700fp_fcCard noOperations(&handle, cardSlot);
    for (int mode = 0; mode < kx4700::accessModeCount; ++mode) {
        QVERIFY(!noOperations.readRegister(mode, 0x1A).has_value());
        QVERIFY(!noOperations.writeRegister(mode, 0x1A, 1));
        QVERIFY(!noOperations.readBlock(mode, kx4700::fifoPorts[0], 1, buffer));
    }
    QVERIFY(!noOperations.reset());

    // A working card this time, so that only the mode is wrong: one past the table's end and one
    // before its start. The journal was emptied on opening and has to stay empty.
    const kx4700fp_fcCard card = openCard();
    QVERIFY(!card.readRegister(kx4700::accessModeCount, 0x1A).has_value());
    QVERIFY(!card.writeRegister(-1, 0x1A, 1));
    QCOMPARE(int(kxsim::journal().size()), 0);
}

QTEST_MAIN(tst_fccard)
#include "tst_fccard.moc"
