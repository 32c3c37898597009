// The simulated installation as a standard VISA library, through the VISA calls alone.
// Register-based access to VXI devices: the configuration registers, register reads and
// writes, block moves, mapped windows, and the memory a description gives a device.
#include "simvisa_lab.h"

#include <QtTest>

#include <algorithm>
#include <iterator>

using namespace simvisaLab;

namespace {

// Reads one A16 register at the given width and widens the result to 64 bits, so that tests can
// compare any width in one way. A width other than 8, 16, 32 or 64 makes no call and yields 0 with
// VI_ERROR_INV_WIDTH. Callers who leave out the status cannot tell a failed read from a register
// holding 0.
ViUInt64 read(ViSession session, int width, ViBusAddress offset, ViStatus *status = nullptr)
{
    ViStatus result = VI_ERROR_INV_WIDTH;
    ViUInt64 value = 0;
    if (width == 8) {
        ViUInt8 v = 0;
        result = viIn8(session, VI_A16_SPACE, offset, &v);
        value = v;
    } else if (width == 16) {
        ViUInt16 v = 0;
        result = viIn16(session, VI_A16_SPACE, offset, &v);
        value = v;
    } else if (width == 32) {
        ViUInt32 v = 0;
        result = viIn32(session, VI_A16_SPACE, offset, &v);
        value = v;
    } else if (width == 64) {
        result = viIn64(session, VI_A16_SPACE, offset, &value);
    }
    if (status)
        *status = result;
    return value;
}

} // namespace

// Single accesses, block moves and mapped windows are tested as three routes to the same device
// registers, so a value written by one is often checked by another, mostly through read(). The
// lab's VXI device offers 64 bytes in A16, offsets 0x00 to 0x3F; the last test loads a different
// device that has A24 memory as well.
class tst_simvisa_registers : public QObject
{
    Q_OBJECT

private slots:
    void init() { loadLab(); }
    void cleanupTestCase() { kxsim::reset(); }

    void configurationRegisters_data();
    void configurationRegisters();
    void registerAccessErrors_data();
    void registerAccessErrors();
    void registerWrites();
    void blockMoves();
    void movesFailingOnTheirRangeChangeNothing_data();
    void movesFailingOnTheirRangeChangeNothing();
    void mappedWindow();
    void widerOffsetsAndMoves();
    void incrementZeroMovesThroughOneRegister();
    void windowAttributesWhileMapped();
    void memoryOfTheDescription();
};

void tst_simvisa_registers::configurationRegisters_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<quint64>("value");
    // The upper four bits are all set: 11 for a register-based device and 11 for one with A16
    // only. The lower twelve hold the manufacturer number 0x123.
    QTest::newRow("ID: register-based, A16 only, manufacturer") << 16 << quint64(0x00) << quint64(0xF123);
    QTest::newRow("device type: model code") << 16 << quint64(0x02) << quint64(0xF456);
    QTest::newRow("status: passed and ready") << 16 << quint64(0x04) << quint64(0x7FFC);
    QTest::newRow("offset") << 16 << quint64(0x06) << quint64(0);
    QTest::newRow("family model code") << 16 << quint64(0x08) << quint64(4750);
    QTest::newRow("slot count") << 16 << quint64(0x0A) << quint64(8);
    // Slots follow each other in steps of two bytes from 0x0C, so slot 2 is at 0x0E and slot 3 at
    // 0x10.
    QTest::newRow("card in slot 1") << 16 << quint64(0x0C) << quint64(0x4751);
    QTest::newRow("empty slot 2") << 16 << quint64(0x0E) << quint64(0);
    QTest::newRow("card in slot 3") << 16 << quint64(0x10) << quint64(0x4753);
    QTest::newRow("unassigned") << 16 << quint64(0x3E) << quint64(0);
    // Registers are big-endian: of 0xF123 the byte 0xF1 lies at the lower offset.
    QTest::newRow("byte 0 is the high byte") << 8 << quint64(0x00) << quint64(0xF1);
    QTest::newRow("byte 1 is the low byte") << 8 << quint64(0x01) << quint64(0x23);
    QTest::newRow("32 bits: ID then type") << 32 << quint64(0x00) << quint64(0xF123F456);
    // The words at 0x00, 0x02, 0x04 and 0x06 in a row: F123, F456, 7FFC and 0000.
    QTest::newRow("64 bits: the first four") << 64 << quint64(0x00) << quint64(0xF123F4567FFC0000);
}

void tst_simvisa_registers::configurationRegisters()
{
    QFETCH(int, width);
    QFETCH(quint64, offset);
    QFETCH(quint64, value);
    resourceManager rm;
    ViStatus status = VI_ERROR_SYSTEM_ERROR;
    // Compared as hexadecimal text, so that a failure shows the register value in readable form.
    QCOMPARE(QString::number(read(rm.open(vxiDevice), width, offset, &status), 16), QString::number(value, 16));
    QCOMPARE(status, VI_SUCCESS);
}

void tst_simvisa_registers::registerAccessErrors_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<int>("status");
    QTest::newRow("misaligned") << vxiDevice << VI_A16_SPACE << 16 << quint64(1) << int(VI_ERROR_NSUP_ALIGN_OFFSET);
    // Offset 2 would suit a 16-bit access, but 32 bits need a multiple of 4.
    QTest::newRow("misaligned 32") << vxiDevice << VI_A16_SPACE << 32 << quint64(2) << int(VI_ERROR_NSUP_ALIGN_OFFSET);
    QTest::newRow("past the registers") << vxiDevice << VI_A16_SPACE << 16 << quint64(0x40) << int(VI_ERROR_INV_OFFSET);
    // The upper edge: 0x38 + 8 = 0x40, so the access ends exactly with the last register byte.
    QTest::newRow("last 64 bits") << vxiDevice << VI_A16_SPACE << 64 << quint64(0x38) << int(VI_SUCCESS);
    // With all bits set, adding the width to the offset wraps around to 0; a range check has to
    // refuse this without being misled by the sum.
    QTest::newRow("huge offset") << vxiDevice << VI_A16_SPACE << 8 << quint64(~0ull) << int(VI_ERROR_INV_OFFSET);
    // A space the device does not have is an error of its own, distinct from an offset outside a
    // space it has.
    QTest::newRow("A24") << vxiDevice << VI_A24_SPACE << 16 << quint64(0) << int(VI_ERROR_INV_SPACE);
    // Instruments on other interfaces have no registers, so the operation itself is refused before
    // space or offset matter.
    QTest::newRow("network module") << network << VI_A16_SPACE << 16 << quint64(0) << int(VI_ERROR_NSUP_OPER);
    QTest::newRow("GPIB instrument") << "GPIB0::9::INSTR" << VI_A16_SPACE << 16 << quint64(0)
                                     << int(VI_ERROR_NSUP_OPER);
}

void tst_simvisa_registers::registerAccessErrors()
{
    QFETCH(QString, resource);
    QFETCH(int, space);
    QFETCH(int, width);
    QFETCH(quint64, offset);
    QFETCH(int, status);
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    const ViUInt16 addressSpace = static_cast<ViUInt16>(space);
    const ViBusAddress at = static_cast<ViBusAddress>(offset);
    ViUInt16 v16 = 0;
    ViUInt8 v8 = 0;
    ViUInt32 v32 = 0;
    ViUInt64 v64 = 0;
    // Each width tries a read and a write at the same place; both must report the same status, so
    // the limits hold in both directions.
    switch (width) {
    case 8:
        QCOMPARE(int(viIn8(session, addressSpace, at, &v8)), status);
        QCOMPARE(int(viOut8(session, addressSpace, at, 0)), status);
        break;
    case 16:
        QCOMPARE(int(viIn16(session, addressSpace, at, &v16)), status);
        QCOMPARE(int(viOut16(session, addressSpace, at, 0)), status);
        break;
    case 32:
        QCOMPARE(int(viIn32(session, addressSpace, at, &v32)), status);
        QCOMPARE(int(viOut32(session, addressSpace, at, 0)), status);
        break;
    // The remaining width in the table is 64.
    default:
        QCOMPARE(int(viIn64(session, addressSpace, at, &v64)), status);
        QCOMPARE(int(viOut64(session, addressSpace, at, 0)), status);
    }
}

void tst_simvisa_registers::registerWrites()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    const ViSession second = rm.open(vxiDevice);
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x20, 0xBEEF), VI_SUCCESS);
    QCOMPARE(read(second, 16, 0x20), ViUInt64(0xBEEF)); // the device's state, not the session's
    // Offset 0x21 is the low byte of the word at 0x20, so 0xBEEF becomes 0xBE01 and the high byte
    // stays.
    QCOMPARE(viOut8(session, VI_A16_SPACE, 0x21, 0x01), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x20), ViUInt64(0xBE01));
    // Writing to a read-only register succeeds on the bus and has no effect; the ID and, below,
    // the slot's card code keep their values.
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x00, 0x0000), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x00), ViUInt64(0xF123));
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x0C, 0x0000), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x0C), ViUInt64(0x4751));
    // Holding reset clears passed and ready; releasing it brings them back.
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x04, 0x0001), VI_SUCCESS);
    // Bits 2 and 3, ready and passed, are gone from 0x7FFC, and the reset bit 0 reads back as set.
    QCOMPARE(read(session, 16, 0x04), ViUInt64(0x7FF1));
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x04, 0x8000), VI_SUCCESS);
    // The written bit 15 reads back, and with reset released the low bits are again 0xC.
    QCOMPARE(read(session, 16, 0x04), ViUInt64(0xFFFC));
    // A 32-bit write covers two registers: the upper half 0x0000 goes to 0x04 and the lower half
    // 0x1234 to the offset register at 0x06. Bit 15 set before is thereby cleared again.
    QCOMPARE(viOut32(session, VI_A16_SPACE, 0x04, 0x00001234), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x06), ViUInt64(0x1234));
    QCOMPARE(read(session, 16, 0x04), ViUInt64(0x7FFC));
    // A fresh installation starts over.
    kxsim::reset();
    // QtTest calls init only ahead of a test function, so it has to be called by hand after a
    // reset in the middle of one.
    init();
    // A new resource manager is opened because the earlier sessions belong to the installation
    // that was reset.
    resourceManager again;
    QCOMPARE(read(again.open(vxiDevice), 16, 0x20), ViUInt64(0));
}

void tst_simvisa_registers::blockMoves()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    ViUInt16 words[4] = {};
    QCOMPARE(viMoveIn16(session, VI_A16_SPACE, 0x00, 4, words), VI_SUCCESS);
    QCOMPARE(words[0], ViUInt16(0xF123));
    QCOMPARE(words[1], ViUInt16(0xF456));
    QCOMPARE(words[3], ViUInt16(0));
    ViUInt8 bytes[2] = {};
    QCOMPARE(viMoveIn8(session, VI_A16_SPACE, 0x02, 2, bytes), VI_SUCCESS);
    // A byte move starting at 0x02 delivers the high byte of the device type 0xF456 first.
    QCOMPARE(bytes[0], ViUInt8(0xF4));
    QCOMPARE(bytes[1], ViUInt8(0x56));
    ViUInt32 longs[1] = {0xCAFE0001};
    QCOMPARE(viMoveOut32(session, VI_A16_SPACE, 0x20, 1, longs), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x20), ViUInt64(0xCAFE));
    ViUInt64 quad[1] = {};
    QCOMPARE(viMoveIn64(session, VI_A16_SPACE, 0x20, 1, quad), VI_SUCCESS);
    // The 32-bit move aimed 0x0001 at 0x22, but that half did not stick: only the word at 0x20
    // keeps what is written, and the six bytes after it read as 0.
    QCOMPARE(quad[0], ViUInt64(0xCAFE000000000000));
    // Four words from 0x3C end at 0x3C + 8 = 0x44, four bytes beyond the registers.
    QCOMPARE(viMoveOut16(session, VI_A16_SPACE, 0x3C, 4, words), VI_ERROR_INV_OFFSET);
    // Moving no elements touches no memory, so a null buffer is acceptable.
    QCOMPARE(viMoveIn16(session, VI_A16_SPACE, 0x00, 0, nullptr), VI_SUCCESS);
}

void tst_simvisa_registers::movesFailingOnTheirRangeChangeNothing_data()
{
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<quint64>("length");
    QTest::addColumn<int>("status");
    // The scratch register at 0x20 is within reach; the registers end at 0x3F.
    QTest::newRow("past the end") << quint64(0x20) << quint64(17) << int(VI_ERROR_INV_OFFSET);
    // For an address of n bits the length is 2^(n-1) + 1 words. Doubled to bytes that is 2^n + 2,
    // which wraps to 2 and would look like a single word well within range.
    QTest::newRow("wraps the address") << quint64(0x20) << quint64(ViBusAddress(-1) / 2 + 2) << int(VI_ERROR_INV_OFFSET);
    QTest::newRow("misaligned") << quint64(0x21) << quint64(2) << int(VI_ERROR_NSUP_ALIGN_OFFSET);
}

void tst_simvisa_registers::movesFailingOnTheirRangeChangeNothing()
{
    QFETCH(quint64, offset);
    QFETCH(quint64, length);
    QFETCH(int, status);
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x20, 0x1234), VI_SUCCESS);
    ViUInt16 words[32];
    // A pattern that differs from the register contents shows whether the failed read stored even
    // one element.
    std::fill(std::begin(words), std::end(words), ViUInt16(0xA5A5));
    QCOMPARE(int(viMoveIn16(session, VI_A16_SPACE, ViBusAddress(offset), ViBusSize(length), words)), status);
    QVERIFY(std::all_of(std::begin(words), std::end(words), [](ViUInt16 word) { return word == 0xA5A5; }));
    // The same buffer now serves as the source: had any word been written before the range was
    // checked, 0x20 would hold 0xA5A5.
    QCOMPARE(int(viMoveOut16(session, VI_A16_SPACE, ViBusAddress(offset), ViBusSize(length), words)), status);
    QCOMPARE(read(session, 16, 0x20), ViUInt64(0x1234)); // the device kept its register too
}

void tst_simvisa_registers::mappedWindow()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    ViAddr address = nullptr;
    // No window has been mapped yet on this session.
    QCOMPARE(viUnmapAddress(session), VI_ERROR_WINDOW_NMAPPED);
    QCOMPARE(viMapAddress(session, VI_A24_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &address), VI_ERROR_INV_SPACE);
    // 0x20 + 0x21 = 0x41, one byte more than the 0x40 there are. The failed attempts leave no
    // window behind, so the next mapping succeeds.
    QCOMPARE(viMapAddress(session, VI_A16_SPACE, 0x20, 0x21, VI_FALSE, VI_NULL, &address), VI_ERROR_INV_SIZE);
    QCOMPARE(viMapAddress(session, VI_A16_SPACE, 0x00, 0x40, VI_FALSE, VI_NULL, &address), VI_SUCCESS);
    QVERIFY(address);
    ViAddr again = nullptr;
    // A session holds one window at a time; the first must be unmapped before another is mapped.
    QCOMPARE(viMapAddress(session, VI_A16_SPACE, 0x00, 0x40, VI_FALSE, VI_NULL, &again), VI_ERROR_WINDOW_MAPPED);
    // The window starts at register 0, so an offset into it equals the register offset. The result
    // is meant for viPeek and viPoke, not for direct access.
    auto at = [&](int offset) { return static_cast<ViAddr>(static_cast<char *>(address) + offset); };
    ViUInt16 value = 0;
    viPeek16(session, at(0x02), &value);
    QCOMPARE(value, ViUInt16(0xF456));
    viPoke16(session, at(0x20), 0x5A5A);
    // The poke shows up in an ordinary register read, as both act on the same device.
    QCOMPARE(read(session, 16, 0x20), ViUInt64(0x5A5A));
    ViUInt32 both = 0;
    viPeek32(session, at(0x00), &both);
    QCOMPARE(both, ViUInt32(0xF123F456));
    ViUInt8 byte = 0;
    viPeek8(session, at(0x21), &byte);
    QCOMPARE(byte, ViUInt8(0x5A));
    viPeek16(session, at(0x40), &value); // past the window: a bus error reads all ones
    QCOMPARE(value, ViUInt16(0xFFFF));
    QCOMPARE(viUnmapAddress(session), VI_SUCCESS);
    viPeek16(session, at(0x02), &value);
    QCOMPARE(value, ViUInt16(0xFFFF));
}

void tst_simvisa_registers::widerOffsetsAndMoves()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    ViUInt16 identity = 0;
    QCOMPARE(viIn16Ex(vxi, VI_A16_SPACE, 0x00, &identity), VI_SUCCESS);
    QCOMPARE(identity & 0x0FFF, 0x123);
    // The lower 32 bits of this offset are 0. If it were cut to 32 bits, the call would read the
    // ID register and succeed.
    QCOMPARE(viIn16Ex(vxi, VI_A16_SPACE, Q_UINT64_C(0x100000000), &identity), VI_ERROR_INV_OFFSET);
    QCOMPARE(viOut16Ex(vxi, VI_A16_SPACE, 0x20, 0xCAFE), VI_SUCCESS);
    // Scratch register to offset register, with 16-bit elements on both sides.
    QCOMPARE(viMoveEx(vxi, VI_A16_SPACE, 0x20, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1), VI_SUCCESS);
    ViUInt16 moved = 0;
    QCOMPARE(viIn16(vxi, VI_A16_SPACE, 0x06, &moved), VI_SUCCESS);
    QCOMPARE(moved, ViUInt16(0xCAFE));
    // 3 is not one of the access widths, whose constants are the byte counts 1, 2, 4 and 8.
    QCOMPARE(viMove(vxi, VI_A16_SPACE, 0x20, 3, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1), VI_ERROR_INV_WIDTH);
    // Two words from 0x3E reach 0x42, so the source range fails although the destination would
    // fit.
    QCOMPARE(viMove(vxi, VI_A16_SPACE, 0x3E, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 2), VI_ERROR_INV_OFFSET);
    ViBusAddress64 shared = 0;
    // The VXI device knows the operation but has no memory to share; the network instrument below
    // does not support the operation at all.
    QCOMPARE(viMemAllocEx(vxi, 0x100, &shared), VI_ERROR_MEM_NSHARED);
    QCOMPARE(viMemAllocEx(rm.open(network), 0x100, &shared), VI_ERROR_NSUP_OPER);
}

void tst_simvisa_registers::incrementZeroMovesThroughOneRegister()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    // For a move out, the destination is the device: increment 0 keeps the register offset fixed
    // while the buffer still advances.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_DEST_INCREMENT, 0), VI_SUCCESS);
    ViUInt16 out[3] = {1, 2, 3};
    QCOMPARE(viMoveOut16(vxi, VI_A16_SPACE, 0x20, 3, out), VI_SUCCESS);
    // With the usual increment the register would hold the first element, 1, instead of the last.
    QCOMPARE(read(vxi, 16, 0x20), ViUInt64(3)); // each element in turn went to the scratch register
    QCOMPARE(read(vxi, 16, 0x22), ViUInt64(0));
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_SRC_INCREMENT, 0), VI_SUCCESS);
    ViUInt16 in[3] = {};
    QCOMPARE(viMoveIn16(vxi, VI_A16_SPACE, 0x00, 3, in), VI_SUCCESS);
    QCOMPARE(in[2], in[0]); // the ID register three times
    // The increment only switches stepping on or off, so 0 and 1 are its states and 2 is refused.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_SRC_INCREMENT, 2), VI_ERROR_NSUP_ATTR_STATE);
}

void tst_simvisa_registers::windowAttributesWhileMapped()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    ViAddr address = nullptr;
    // A base other than 0 and a size different from it make sure that the two attributes below are
    // not confused or left at their start values.
    QCOMPARE(viMapAddress(vxi, VI_A16_SPACE, 0x10, 0x20, VI_FALSE, VI_NULL, &address), VI_SUCCESS);
    ViUInt16 access = 0;
    ViBusAddress base = 0;
    ViBusSize size = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_ACCESS, &access), VI_SUCCESS);
    // The window is to be used through the peek and poke calls; its address is not for
    // dereferencing.
    QCOMPARE(access, ViUInt16(VI_USE_OPERS));
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_BASE_ADDR, &base), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_SIZE, &size), VI_SUCCESS);
    QCOMPARE(base, ViBusAddress(0x10));
    QCOMPARE(size, ViBusSize(0x20));
    QCOMPARE(viUnmapAddress(vxi), VI_SUCCESS);
    // The base address exists as an attribute only while a window is mapped.
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_BASE_ADDR, &base), VI_ERROR_NSUP_ATTR);
}

void tst_simvisa_registers::memoryOfTheDescription()
{
    // Replaces the lab with one device of 0x1000 bytes in A24, of which the description sets the
    // first four.
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(R"({"resources": [{"descriptor": "VXI0::8::INSTR", "logicalAddress": 8,
        "device": {"modelCode": "0x123",
                   "memory": {"space": "A24", "size": "0x1000", "contents": ["0x12", "0x34", "0x56", "0x78"]}}}]})",
                                        "memory.json", &error),
             error.c_str());
    resourceManager rm;
    const ViSession vxi = rm.open("VXI0::8::INSTR");
    ViUInt16 word = 0;
    ViUInt32 longWord = 0;
    QCOMPARE(viIn16(vxi, VI_A24_SPACE, 0x0, &word), VI_SUCCESS);
    QCOMPARE(word, ViUInt16(0x1234));
    QCOMPARE(viIn32(vxi, VI_A24_SPACE, 0x0, &longWord), VI_SUCCESS);
    QCOMPARE(longWord, ViUInt32(0x12345678)); // big-endian, as on the bus
    // 0xFFC + 4 = 0x1000, so this write fills the last four bytes of the memory, and the two words
    // read back split it in bus order.
    QCOMPARE(viOut32(vxi, VI_A24_SPACE, 0xFFC, 0xCAFEF00D), VI_SUCCESS);
    ViUInt16 tail[2] = {};
    QCOMPARE(viMoveIn16(vxi, VI_A24_SPACE, 0xFFC, 2, tail), VI_SUCCESS);
    QCOMPARE(tail[0], ViUInt16(0xCAFE));
    QCOMPARE(tail[1], ViUInt16(0xF00D));
    QCOMPARE(viIn16(vxi, VI_A24_SPACE, 0x1000, &word), VI_ERROR_INV_OFFSET);
    QCOMPARE(viIn16(vxi, VI_A24_SPACE, 0x3, &word), VI_ERROR_NSUP_ALIGN_OFFSET);
    // The device has A24 memory only, so A32 is refused whatever the offset.
    QCOMPARE(viIn16(vxi, VI_A32_SPACE, 0x0, &word), VI_ERROR_INV_SPACE);

    // The configuration registers tell the memory: A16/A24 and 2^(23 - 11) bytes required.
    QCOMPARE(viIn16(vxi, VI_A16_SPACE, 0x0, &word), VI_SUCCESS);
    // Bits 12 and 13 tell the address space: both clear means A16/A24, while the lab's A16-only
    // device has both set.
    QCOMPARE(word & 0x3000, 0x0000);
    QCOMPARE(viIn16(vxi, VI_A16_SPACE, 0x2, &word), VI_SUCCESS);
    // The upper digit 0xB is 11, the exponent in the size 2^(23 - 11) = 0x1000; the lower twelve
    // bits are the model code 0x123.
    QCOMPARE(word, ViUInt16(0xB123));
    ViUInt16 space = 0;
    ViBusSize size = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MEM_SPACE, &space), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MEM_SIZE, &size), VI_SUCCESS);
    QCOMPARE(space, ViUInt16(VI_A24_SPACE));
    QCOMPARE(size, ViBusSize(0x1000));

    ViAddr window = nullptr;
    QCOMPARE(viMapAddress(vxi, VI_A24_SPACE, 0x0, 0x1000, VI_FALSE, VI_NULL, &window), VI_SUCCESS);
    viPeek16(vxi, static_cast<ViByte *>(window) + 2, &word);
    // Two bytes into the window lie 0x56 and 0x78 of the described contents.
    QCOMPARE(word, ViUInt16(0x5678));
    viPoke16(vxi, static_cast<ViByte *>(window) + 0x10, 0xBEEF);
    QCOMPARE(viIn16(vxi, VI_A24_SPACE, 0x10, &word), VI_SUCCESS);
    QCOMPARE(word, ViUInt16(0xBEEF));
    QCOMPARE(viUnmapAddress(vxi), VI_SUCCESS);
    // 0x800 + 0x801 is one byte past the end. The earlier window has to be unmapped first, or the
    // call would report that instead.
    QCOMPARE(viMapAddress(vxi, VI_A24_SPACE, 0x800, 0x801, VI_FALSE, VI_NULL, &window), VI_ERROR_INV_SIZE);
}

QTEST_GUILESS_MAIN(tst_simvisa_registers)
#include "tst_simvisa_registers.moc"
