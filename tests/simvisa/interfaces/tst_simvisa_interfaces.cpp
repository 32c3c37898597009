// The simulated installation as a standard VISA library, through the VISA calls alone.
// What one interface has: serial reads and settings, the attributes of each interface type,
// software and backplane triggers, GPIB remote enable, TCP/IP sockets.
#include "simvisa_lab.h"

#include <QtTest>

using namespace simvisaLab;

// Checks which attributes, settings and operations a simulated VISA resource offers, judged by the
// status codes and values that the viXxx calls return. Qt Test runs init() before every test
// function and data row, so each starts from loadLab(); tests needing other resources then load
// their own JSON description before opening a session. A _data function fills a table, and the
// function of the same name fetches one row, opens the resource through a local resourceManager
// and compares results. Refusals count as much as successes: the tests tell a missing operation, a
// missing attribute, a bad value and a read-only attribute apart.
class tst_simvisa_interfaces : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well as each test function, so a baud rate, trigger line or
    // description set in one row is followed by a new loadLab() before the next.
    void init() { loadLab(); }
    // Runs once, after the last test, so the simulation is reset when the test object is finished.
    void cleanupTestCase() { kxsim::reset(); }

    void serialReadsEndAtTheTerminationCharacter_data();
    void serialReadsEndAtTheTerminationCharacter();
    void triggerAndRemoteEnable();
    void remoteEnableAndProtocolOfEachInterface_data();
    void remoteEnableAndProtocolOfEachInterface();
    void attributesOfEachInterface_data();
    void attributesOfEachInterface();
    void serialSettingsAreKept();
    void socketAttributes_data();
    void socketAttributes();
    void socketsCarryMessagesWithoutTheInstrumentProtocol();
};

// Follows triggers first and remote enable second, each with an accepted call, a refused one and a
// read-back. The sessions stay open together because the backplane part needs a sender and a
// listener at the same time.
void tst_simvisa_interfaces::triggerAndRemoteEnable()
{
    resourceManager rm;
    const ViSession message = rm.open(network);
    QCOMPARE(viAssertTrigger(message, VI_TRIG_PROT_DEFAULT), VI_SUCCESS);
    // The refusal names the protocol, not the operation: this session has just triggered with the
    // default protocol.
    QCOMPARE(viAssertTrigger(message, VI_TRIG_PROT_SYNC), VI_ERROR_INV_PROT);

    const ViSession vxi = rm.open(vxiDevice);
    QCOMPARE(viAssertTrigger(vxi, VI_TRIG_PROT_DEFAULT), VI_ERROR_NSUP_OPER); // software trigger, register-based
    // A backplane trigger reaches the other VXI sessions as VI_EVENT_TRIG with its line.
    const ViSession listener = rm.open("VXI0::24::INSTR");
    QCOMPARE(viEnableEvent(listener, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // The sender enables the event too, which gives its timeout further down a meaning. Without
    // this line that wait could fail just because the event was not enabled.
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // viAssertTrigger has no parameter for the line, so the asserting session picks it beforehand
    // through this attribute.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_TRIG_ID, VI_TRIG_TTL3), VI_SUCCESS);
    QCOMPARE(viAssertTrigger(vxi, VI_TRIG_PROT_SYNC), VI_SUCCESS);
    ViEvent event = VI_NULL;
    ViEventType type = 0;
    // A timeout of 0 means the event must already be in the queue when viAssertTrigger has
    // returned; a delivery that came later would fail here.
    QCOMPARE(viWaitOnEvent(listener, VI_EVENT_TRIG, 0, &type, &event), VI_SUCCESS);
    // The start value differs from the expected line, so a call that reported success without
    // writing would be noticed.
    ViInt16 received = -5;
    QCOMPARE(viGetAttribute(event, VI_ATTR_RECV_TRIG_ID, &received), VI_SUCCESS);
    QCOMPARE(received, ViInt16(VI_TRIG_TTL3));
    // The event returned by the wait is an object of its own, and whoever received it closes it.
    viClose(event);
    // The queue of the asserting session stays empty: a trigger goes to the other sessions and
    // does not come back to its sender.
    QCOMPARE(viWaitOnEvent(vxi, VI_EVENT_TRIG, 0, &type, nullptr), VI_ERROR_TMO);
    QCOMPARE(viAssertTrigger(vxi, 99), VI_ERROR_INV_PROT);
    // VI_TRIG_SW is negative while ViAttrState is unsigned, so the value takes its 16-bit signed
    // form first and is then widened.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_TRIG_ID, static_cast<ViAttrState>(ViInt16(VI_TRIG_SW))), VI_SUCCESS);
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_TRIG_ID, 42), VI_ERROR_NSUP_ATTR_STATE);
    // Reading the line back after the refused 42 shows that a rejected value leaves the earlier
    // setting, VI_TRIG_SW, in place.
    ViInt16 line = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_TRIG_ID, &line), VI_SUCCESS);
    QCOMPARE(line, ViInt16(VI_TRIG_SW));

    const ViSession gpib = rm.open("GPIB0::9::INSTR");
    // No REN state has the value -5, so the comparison below depends on the call really writing
    // its result.
    ViInt16 ren = -5;
    QCOMPARE(viGetAttribute(gpib, VI_ATTR_GPIB_REN_STATE, &ren), VI_SUCCESS);
    QCOMPARE(ren, ViInt16(VI_STATE_UNASSERTED));
    // The mode asserts REN and also addresses the device and locks out its front panel; the state
    // attribute then reports just the line, as asserted.
    QCOMPARE(viGpibControlREN(gpib, VI_GPIB_REN_ASSERT_ADDRESS_LLO), VI_SUCCESS);
    QCOMPARE(viGetAttribute(gpib, VI_ATTR_GPIB_REN_STATE, &ren), VI_SUCCESS);
    QCOMPARE(ren, ViInt16(VI_STATE_ASSERTED));
    // The standard's modes run from 0 to 6, so 7 is the first value past them.
    QCOMPARE(viGpibControlREN(gpib, 7), VI_ERROR_INV_MODE);
    // Unlike the baud rate or the trigger line, the state here is looked up on the network
    // session, which has no such attribute and answers so instead of reporting an unknown state.
    QCOMPARE(viGetAttribute(message, VI_ATTR_GPIB_REN_STATE, &ren), VI_ERROR_NSUP_ATTR);
}

namespace {

// One resource for each row of the table below. A new row needs its descriptor here as well, or
// the test has nothing to open.
constexpr const char *everyLink = R"({"resources": [
  {"descriptor": "GPIB0::9::INSTR"}, {"descriptor": "TCPIP0::10.0.0.9::inst0::INSTR"},
  {"descriptor": "TCPIP0::10.0.0.9::5025::SOCKET"}, {"descriptor": "USB0::0x1234::0x0001::77::INSTR"},
  {"descriptor": "USB0::0x1234::0x0002::78::RAW"}, {"descriptor": "ASRL1::INSTR"},
  {"descriptor": "VXI0::16::INSTR"}, {"descriptor": "GPIB-VXI0::24::INSTR"}
]})";

} // namespace

// Remote enable where the standard has it, and which I/O protocols each interface takes.
void tst_simvisa_interfaces::remoteEnableAndProtocolOfEachInterface_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("remoteEnable");
    // The accepted protocols are listed in ascending numeric order, because the test tries them in
    // that order and takes the last entry as the one that must remain set.
    QTest::addColumn<QList<int>>("protocols");
    QTest::newRow("GPIB") << "GPIB0::9::INSTR" << true << QList<int>{VI_PROT_NORMAL, VI_PROT_HS488};
    QTest::newRow("network instrument") << "TCPIP0::10.0.0.9::inst0::INSTR" << true
                                        << QList<int>{VI_PROT_NORMAL, VI_PROT_4882_STRS};
    QTest::newRow("socket") << "TCPIP0::10.0.0.9::5025::SOCKET" << false
                            << QList<int>{VI_PROT_NORMAL, VI_PROT_4882_STRS};
    QTest::newRow("USB instrument") << "USB0::0x1234::0x0001::77::INSTR" << true
                                    << QList<int>{VI_PROT_NORMAL, VI_PROT_4882_STRS, VI_PROT_USBTMC_VENDOR};
    QTest::newRow("USB raw") << "USB0::0x1234::0x0002::78::RAW" << false
                             << QList<int>{VI_PROT_NORMAL, VI_PROT_4882_STRS, VI_PROT_USBTMC_VENDOR};
    QTest::newRow("serial") << "ASRL1::INSTR" << false << QList<int>{VI_PROT_NORMAL, VI_PROT_4882_STRS};
    QTest::newRow("VXI") << "VXI0::16::INSTR" << false << QList<int>{VI_PROT_NORMAL, VI_PROT_FDC};
    QTest::newRow("GPIB-VXI") << "GPIB-VXI0::24::INSTR" << false << QList<int>{VI_PROT_NORMAL, VI_PROT_FDC};
}

// Loads everyLink in place of the lab, then tries remote enable and every protocol number on the
// row's resource. Both parts check the refusals along with the successes.
void tst_simvisa_interfaces::remoteEnableAndProtocolOfEachInterface()
{
    QFETCH(QString, resource);
    QFETCH(bool, remoteEnable);
    QFETCH(QList<int>, protocols);
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(everyLink, "<links>", &error), error.c_str());
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    QVERIFY(session);
    // One expected status serves both modes: an interface either has the operation or refuses it
    // whatever the mode.
    const ViStatus expected = remoteEnable ? VI_SUCCESS : VI_ERROR_NSUP_OPER;
    QCOMPARE(viGpibControlREN(session, VI_GPIB_REN_ASSERT_ADDRESS_LLO), expected);
    QCOMPARE(viGpibControlREN(session, VI_GPIB_REN_DEASSERT_GTL), expected);
    // A bad mode is tried just where the operation exists, since elsewhere the operation itself is
    // what gets refused.
    if (remoteEnable)
        QCOMPARE(viGpibControlREN(session, 7), VI_ERROR_INV_MODE);
    // Tries all numbers from 1 to 5, not just the listed ones. For GPIB the list is 1 and 3: 1 is
    // accepted, 2 refused, 3 accepted, 4 and 5 refused.
    for (int protocol = VI_PROT_NORMAL; protocol <= VI_PROT_USBTMC_VENDOR; ++protocol) {
        const ViStatus status = viSetAttribute(session, VI_ATTR_IO_PROT, static_cast<ViAttrState>(protocol));
        QCOMPARE(status, protocols.contains(protocol) ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE);
    }
    // The attribute is 16 bits wide, so the variable has to be a ViUInt16.
    ViUInt16 kept = 0;
    QCOMPARE(viGetAttribute(session, VI_ATTR_IO_PROT, &kept), VI_SUCCESS);
    // The last accepted protocol survives the refused ones after it. For GPIB that is 3, although
    // 4 and 5 were tried later.
    QCOMPARE(int(kept), protocols.last());
}

void tst_simvisa_interfaces::serialReadsEndAtTheTerminationCharacter_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<uint>("endIn");
    QTest::addColumn<int>("status");
    // A serial line has no END: by default its reads end at the termination character, enabled or not.
    QTest::newRow("serial, default") << "ASRL1::INSTR" << uint(VI_ASRL_END_TERMCHAR) << int(VI_SUCCESS_TERM_CHAR);
    // With no end condition the newline is an ordinary byte, so the same answer comes back with
    // plain success instead of the termination character status.
    QTest::newRow("serial, no end") << "ASRL1::INSTR" << uint(VI_ASRL_END_NONE) << int(VI_SUCCESS);
    // The 0 is a filler: the test sets the end condition on serial resources alone.
    QTest::newRow("network") << "TCPIP0::10.0.0.9::inst0::INSTR" << 0u << int(VI_SUCCESS);
}

// Sends the same query over each link and compares both the bytes and the status of the read,
// since the status is what tells how the read ended.
void tst_simvisa_interfaces::serialReadsEndAtTheTerminationCharacter()
{
    QFETCH(QString, resource);
    QFETCH(uint, endIn);
    QFETCH(int, status);
    // Both resources give the same identification, so one expected answer serves all rows and any
    // difference comes from the link.
    const char *const bench = R"({"resources": [
      {"descriptor": "ASRL1::INSTR", "device": {"idn": "Maker,Line,1,1.0"}},
      {"descriptor": "TCPIP0::10.0.0.9::inst0::INSTR", "device": {"idn": "Maker,Line,1,1.0"}}]})";
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(bench, "<bench>", &error), error.c_str());
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    // The attribute exists on serial sessions alone, so setting it on the network row would fail
    // before the read was reached. The first serial row sets the default explicitly.
    if (resource.startsWith("ASRL"))
        QCOMPARE(viSetAttribute(session, VI_ATTR_ASRL_END_IN, endIn), VI_SUCCESS);
    ViUInt32 count = 0;
    // The 6 counts the five characters of the query and its newline, without the terminating NUL.
    QCOMPARE(viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), VI_SUCCESS);
    // At 64 bytes the buffer is larger than the 17-byte answer, so a full buffer can't be what
    // ends the read.
    ViByte answer[64] = {};
    QCOMPARE(int(viRead(session, answer, sizeof answer, &count)), status);
    // Only count bytes are compared, and the newline is among them: a termination character ends
    // the read but stays in the data.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(answer), int(count)), QByteArray("Maker,Line,1,1.0\n"));
}

void tst_simvisa_interfaces::attributesOfEachInterface_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<uint>("attribute");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("value");
    // Short names keep the rows readable. In a row marked no the value is a filler, because the
    // test returns before it fetches that column.
    const int yes = VI_SUCCESS, no = VI_ERROR_NSUP_ATTR;
    QTest::newRow("serial baud rate") << "ASRL1::INSTR" << uint(VI_ATTR_ASRL_BAUD) << yes << qint64(9600);
    QTest::newRow("serial data bits") << "ASRL1::INSTR" << uint(VI_ATTR_ASRL_DATA_BITS) << yes << qint64(8);
    QTest::newRow("serial CTS") << "ASRL1::INSTR" << uint(VI_ATTR_ASRL_CTS_STATE) << yes << qint64(VI_STATE_ASSERTED);
    QTest::newRow("no baud rate on the network") << network << uint(VI_ATTR_ASRL_BAUD) << no << qint64(0);
    QTest::newRow("GPIB primary address") << "GPIB0::9::INSTR" << uint(VI_ATTR_GPIB_PRIMARY_ADDR) << yes << qint64(9);
    // A missing secondary address is not an error: the attribute is supported and reads as the
    // marker VI_NO_SEC_ADDR.
    QTest::newRow("GPIB no secondary address")
        << "GPIB0::9::INSTR" << uint(VI_ATTR_GPIB_SECONDARY_ADDR) << yes << qint64(VI_NO_SEC_ADDR);
    QTest::newRow("GPIB readdressing") << "GPIB0::9::INSTR" << uint(VI_ATTR_GPIB_READDR_EN) << yes << qint64(VI_TRUE);
    QTest::newRow("VXI device class") << vxiDevice << uint(VI_ATTR_VXI_DEV_CLASS) << yes
                                      << qint64(VI_VXI_CLASS_REGISTER);
    QTest::newRow("VXI mainframe") << vxiDevice << uint(VI_ATTR_MAINFRAME_LA) << yes << qint64(0);
    QTest::newRow("VXI memory space") << vxiDevice << uint(VI_ATTR_MEM_SPACE) << yes << qint64(VI_A16_SPACE);
    QTest::newRow("VXI source increment") << vxiDevice << uint(VI_ATTR_SRC_INCREMENT) << yes << qint64(1);
    QTest::newRow("VXI byte order") << vxiDevice << uint(VI_ATTR_DEST_BYTE_ORDER) << yes << qint64(VI_BIG_ENDIAN);
    // No window has been mapped in a session just opened, so its access mode starts as not mapped.
    QTest::newRow("VXI window unmapped") << vxiDevice << uint(VI_ATTR_WIN_ACCESS) << yes << qint64(VI_NMAPPED);
    QTest::newRow("no increments on serial") << "ASRL1::INSTR" << uint(VI_ATTR_SRC_INCREMENT) << no << qint64(0);
    QTest::newRow("protocol") << network << uint(VI_ATTR_IO_PROT) << yes << qint64(VI_PROT_NORMAL);
    QTest::newRow("file append") << network << uint(VI_ATTR_FILE_APPEND_EN) << yes << qint64(VI_FALSE);
    QTest::newRow("queue length") << network << uint(VI_ATTR_MAX_QUEUE_LENGTH) << yes << qint64(50);
    QTest::newRow("DMA") << vxiDevice << uint(VI_ATTR_DMA_ALLOW_EN) << yes << qint64(VI_TRUE);
}

// Reads one attribute from a newly opened session, so the values in the table are the defaults
// before anything has been set.
void tst_simvisa_interfaces::attributesOfEachInterface()
{
    QFETCH(QString, resource);
    QFETCH(uint, attribute);
    QFETCH(int, status);
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    qint64 got = 0; // only the attribute's own width is written
    QCOMPARE(int(viGetAttribute(session, attribute, &got)), status);
    // A refused attribute has no value to compare.
    if (status != VI_SUCCESS)
        return;
    QFETCH(qint64, value);
    // Attributes differ in width, so the comparison is cut to the low 16 bits when the expected
    // value fits there, and to 32 bits otherwise. For 9600 the mask is 0xFFFF, which leaves 9600
    // on both sides. The value is written at the start of got, which is its low end on a
    // little-endian machine.
    const qint64 mask = value >= 0 && value <= 0xFFFF ? 0xFFFF : 0xFFFFFFFF;
    QCOMPARE(got & mask, value & mask);
}

// Mixes accepted and refused settings on one session and reads them back at the end, so a refused
// value that was stored anyway would show up.
void tst_simvisa_interfaces::serialSettingsAreKept()
{
    resourceManager rm;
    const ViSession serial = rm.open("ASRL1::INSTR");
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_BAUD, 115200), VI_SUCCESS);
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_PARITY, VI_ASRL_PAR_EVEN), VI_SUCCESS);
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_DATA_BITS, 9), VI_ERROR_NSUP_ATTR_STATE);
    // Stop bits are coded in tenths, 10, 15 and 20, so 12 falls between two valid codes.
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_STOP_BITS, 12), VI_ERROR_NSUP_ATTR_STATE);
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_STOP_BITS, VI_ASRL_STOP_ONE5), VI_SUCCESS);
    // Comes after the valid 115200 on purpose: the read below must still find that rate and not 0.
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_BAUD, 0), VI_ERROR_NSUP_ATTR_STATE);
    // CTS is an input line, so the error is about writing at all and not about the value.
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_CTS_STATE, VI_STATE_UNASSERTED), VI_ERROR_ATTR_READONLY);
    ViUInt32 baud = 0;
    ViUInt16 parity = 0, bits = 0;
    QCOMPARE(viGetAttribute(serial, VI_ATTR_ASRL_BAUD, &baud), VI_SUCCESS);
    QCOMPARE(viGetAttribute(serial, VI_ATTR_ASRL_PARITY, &parity), VI_SUCCESS);
    QCOMPARE(viGetAttribute(serial, VI_ATTR_ASRL_DATA_BITS, &bits), VI_SUCCESS);
    QCOMPARE(baud, ViUInt32(115200));
    QCOMPARE(parity, ViUInt16(VI_ASRL_PAR_EVEN));
    // Still the default of 8, since the attempt to set 9 was refused.
    QCOMPARE(bits, ViUInt16(8));
    // 9600 is a valid rate, so the refusal can come just from the attribute missing on this
    // interface.
    QCOMPARE(viSetAttribute(rm.open(network), VI_ATTR_ASRL_BAUD, 9600), VI_ERROR_NSUP_ATTR);
    QCOMPARE(textAttribute(serial, VI_ATTR_INTF_INST_NAME), QStringLiteral("ASRL1 (simulated)"));
}

namespace {

// Both resources share one address and one identification, so a difference between them comes from
// the resource class, not from the device.
constexpr const char *socketBench = R"({"resources": [
  {"descriptor": "TCPIP0::10.0.0.9::5025::SOCKET", "device": {"idn": "Maker,Socket,1,1.0"}},
  {"descriptor": "TCPIP0::10.0.0.9::inst0::INSTR", "device": {"idn": "Maker,Socket,1,1.0"}}]})";
constexpr const char *socket = "TCPIP0::10.0.0.9::5025::SOCKET";
constexpr const char *lanInstrument = "TCPIP0::10.0.0.9::inst0::INSTR";

} // namespace

// A socket's own options and its port are a socket's alone; an instrument has a LAN device name instead.
void tst_simvisa_interfaces::socketAttributes_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<uint>("attribute");
    QTest::addColumn<int>("status");
    // The expected value is kept as text so that one column holds both strings, such as the
    // address, and numbers, such as port 5025.
    QTest::addColumn<QString>("value");
    // In rows where the set succeeds, setTo differs from the value read first, for example 1 and
    // then 0 for the delay option. A set that did nothing would therefore be caught.
    QTest::addColumn<qint64>("setTo");
    QTest::addColumn<int>("setStatus");
    const int yes = VI_SUCCESS, no = VI_ERROR_NSUP_ATTR;
    QTest::newRow("no delay") << socket << uint(VI_ATTR_TCPIP_NODELAY) << yes << "1" << qint64(VI_FALSE) << yes;
    // 2 fits the 16-bit type but is neither VI_TRUE nor VI_FALSE, so it is refused as a value.
    QTest::newRow("no delay takes a boolean")
        << socket << uint(VI_ATTR_TCPIP_NODELAY) << yes << "1" << qint64(2) << int(VI_ERROR_NSUP_ATTR_STATE);
    QTest::newRow("keep-alive") << socket << uint(VI_ATTR_TCPIP_KEEPALIVE) << yes << "0" << qint64(VI_TRUE) << yes;
    QTest::newRow("port") << socket << uint(VI_ATTR_TCPIP_PORT) << yes << "5025" << qint64(80)
                          << int(VI_ERROR_ATTR_READONLY);
    QTest::newRow("address") << socket << uint(VI_ATTR_TCPIP_ADDR) << yes << "10.0.0.9" << qint64(0)
                             << int(VI_ERROR_ATTR_READONLY);
    // Reading and writing fail differently here: the read says the attribute is not supported,
    // while the write says it is read-only, even on a resource that lacks it.
    QTest::newRow("no device name on a socket")
        << socket << uint(VI_ATTR_TCPIP_DEVICE_NAME) << no << "" << qint64(0) << int(VI_ERROR_ATTR_READONLY);
    QTest::newRow("device name") << lanInstrument << uint(VI_ATTR_TCPIP_DEVICE_NAME) << yes << "inst0" << qint64(0)
                                 << int(VI_ERROR_ATTR_READONLY);
    // A writable attribute that the resource lacks gives the same error for reading and for
    // writing, unlike the read-only ones.
    QTest::newRow("no delay is no instrument's")
        << lanInstrument << uint(VI_ATTR_TCPIP_NODELAY) << no << "" << qint64(VI_FALSE) << no;
    QTest::newRow("keep-alive is no instrument's")
        << lanInstrument << uint(VI_ATTR_TCPIP_KEEPALIVE) << no << "" << qint64(VI_TRUE) << no;
    QTest::newRow("no port on an instrument")
        << lanInstrument << uint(VI_ATTR_TCPIP_PORT) << no << "" << qint64(80) << int(VI_ERROR_ATTR_READONLY);
    QTest::newRow("protocol") << socket << uint(VI_ATTR_IO_PROT) << yes << "1" << qint64(VI_PROT_4882_STRS) << yes;
}

// Goes through read, write and read again for one attribute of one resource, stopping after the
// write if that is meant to fail.
void tst_simvisa_interfaces::socketAttributes()
{
    QFETCH(QString, resource);
    QFETCH(uint, attribute);
    QFETCH(int, status);
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(socketBench, "<sockets>", &error), error.c_str());
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    QVERIFY(session);
    ViChar text[VI_FIND_BUFLEN] = {};
    // No row expects 65535, so a read that left the variable alone would be noticed.
    ViUInt16 number = 0xFFFF; // the booleans and the port are 16 bits wide
    const bool isText = attribute == VI_ATTR_TCPIP_ADDR || attribute == VI_ATTR_TCPIP_DEVICE_NAME;
    // The attribute decides how much is written, so the pointer must match its type: a string
    // needs the long buffer, as it would overrun the 16-bit number.
    QCOMPARE(int(viGetAttribute(session, attribute, isText ? static_cast<void *>(text) : &number)), status);
    QFETCH(QString, value);
    if (status == VI_SUCCESS)
        QCOMPARE(isText ? QString::fromLatin1(text) : QString::number(number), value);
    QFETCH(qint64, setTo);
    QFETCH(int, setStatus);
    QCOMPARE(int(viSetAttribute(session, attribute, static_cast<ViAttrState>(setTo))), setStatus);
    if (setStatus != VI_SUCCESS)
        return;
    // Reading into number is enough here, because both text attributes are read-only and their
    // rows have already returned.
    QCOMPARE(viGetAttribute(session, attribute, &number), VI_SUCCESS);
    QCOMPARE(qint64(number), setTo);
}

// A socket is a byte stream: messages go through and the session can be cleared, but a serial
// poll and a device trigger belong to an instrument protocol it does not speak.
void tst_simvisa_interfaces::socketsCarryMessagesWithoutTheInstrumentProtocol()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(socketBench, "<sockets>", &error), error.c_str());
    resourceManager rm;
    const ViSession session = rm.open(socket);
    ViUInt32 count = 0;
    QCOMPARE(viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), VI_SUCCESS);
    ViByte answer[64] = {};
    // The answer ends in a newline, yet the status is plain success: unlike a serial line, a
    // socket does not report a termination character by default.
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(answer), int(count)), QByteArray("Maker,Socket,1,1.0\n"));
    ViUInt16 statusByte = 0;
    QCOMPARE(viReadSTB(session, &statusByte), VI_ERROR_NSUP_OPER);
    QCOMPARE(viAssertTrigger(session, VI_TRIG_PROT_DEFAULT), VI_ERROR_NSUP_OPER);
    QCOMPARE(viClear(session), VI_SUCCESS);
    // The instrument at the same address accepts the two operations just refused, which ties the
    // refusals to the socket class.
    const ViSession instrument = rm.open(lanInstrument);
    QCOMPARE(viReadSTB(instrument, &statusByte), VI_SUCCESS);
    QCOMPARE(viAssertTrigger(instrument, VI_TRIG_PROT_DEFAULT), VI_SUCCESS);
    // The port is the resource's: a search finds the socket by it.
    ViFindList found = VI_NULL;
    ViUInt32 matches = 0;
    ViChar first[VI_FIND_BUFLEN] = {};
    // The name pattern alone matches both resources of the bench. The condition in braces leaves
    // one, since the instrument has no port attribute to compare.
    QCOMPARE(viFindRsrc(rm.session, "TCPIP?*{VI_ATTR_TCPIP_PORT == 5025}", &found, &matches, first), VI_SUCCESS);
    QCOMPARE(matches, ViUInt32(1));
    QCOMPARE(QString::fromLatin1(first), QString::fromLatin1(socket));
    // The find list is a VISA object as well and is closed once the first match has been checked.
    viClose(found);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_simvisa_interfaces)
#include "tst_simvisa_interfaces.moc"
