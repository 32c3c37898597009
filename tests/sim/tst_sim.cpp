// The simulated installation, driven only through the contract headers and
// the control interface, as the panel and the other test programs use it.
#include "kx4750.h"
#include "kxsim.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// These descriptors belong to the description in force after kxsim::reset(). A test that loads its
// own description replaces them and works on VXI0::8::INSTR or names of its own instead.
const char *const firstCarrier = "VXI0::16::INSTR"; // 4750, cards in slots 1, 2 and 4, broadcast
const char *const earlyCarrier = "VXI0::24::INSTR"; // model code 0x0AC1, card in slot 3
const char *const otherFamily = "VXI0::32::INSTR";  // 4720
// This and byHostName are two descriptors of one module: sessionsOnOneModuleShareItsState writes
// through one and reads the value back through the other.
const char *const networkCarrier = "TCPIP0::192.168.10.21::inst0::INSTR";
const char *const byHostName = "TCPIP0::lxi-5120-a.lab::inst0::INSTR";

// A driver session with its published handle, closed when it goes.
class driverSession
{
public:
    // Keeps the answer of init instead of checking it, so that a test can compare failures and
    // warnings too. With a module that publishes no handle, session is set while handle stays
    // null, as initFaults shows.
    explicit driverSession(const char *descriptor, ViBoolean idQuery = VI_TRUE, ViBoolean reset = VI_TRUE)
    {
        status = kx4750_init(descriptor, idQuery, reset, &session);
        if (session)
            viGetAttribute(session, VI_ATTR_USER_DATA, &handle);
    }
    ~driverSession()
    {
        // A test that closes the session itself has to set session to 0 afterwards, or this would
        // close it a second time.
        if (session)
            kx4750_close(session);
    }
    // Needs a published handle. After a failed init, or with "publishHandle": false, handle is
    // null and this must not be called.
    mbCommon_t *common() const { return handle->common; }

    ViStatus status = VI_SUCCESS;
    ViSession session = 0;
    mbHandle_t *handle = nullptr;
};

// Hands over a buffer of exactly KX4700_STATUS_TEXT_LEN bytes and relies on the driver to end the
// text with a NUL inside it; textsKeepToTheirBuffers checks that limit.
QString statusText(ViStatus status)
{
    char text[KX4700_STATUS_TEXT_LEN];
    kx4700_error_message(status, text);
    return QString::fromLatin1(text);
}

// Wraps a module object into a description with a single resource, VXI0::8::INSTR in slot 2.
// Places in error messages therefore begin with resources[0].module. The closing "}]}" ends the
// resource, the array and the top level, so moduleJson has to be a complete JSON value itself.
std::string withModule(const char *moduleJson)
{
    return std::string(R"({"resources": [{"descriptor": "VXI0::8::INSTR", "slot": 2, "module": )") + moduleJson + "}]}";
}

// A group's mask belongs to it as a destination: bit n admits routes from group n. Group 4 has
// 0x09, bits 0 and 3, so it takes sources from groups 0 and 3 but not from 5. The flags decide
// what a group may do at all: group 3 with flags 1 can be a source but cannot be monitored, group
// 9 with flags 2 can be a destination but not a source, and group 5 with 0x9 can be neither a
// destination nor driven.
const char *const triggerModule = R"({
    "cardIds": [1, 1],
    "pulseMs": 40,
    "triggerGroups": [
        {"group": 0, "flags": "0xF", "lineCount": 8, "mask": "0x31"},
        {"group": 3, "flags": 1, "lineCount": 17, "mask": "0x19"},
        {"group": 4, "flags": "0xF", "lineCount": 8, "mask": "0x09"},
        {"group": 5, "flags": "0x9", "lineCount": 2, "mask": "0x09"},
        {"group": 9, "flags": 2, "lineCount": 1, "mask": "0x31"}]})";

// How far a call wrote into a buffer of the given size (prefilled with '#' and
// followed by more of them), and the text it left there.
struct Written {
    // The offset just past the last byte that is no longer '#'. A call that writes "ab" and its
    // NUL gives 3, one that writes nothing gives 0.
    size_t bytes = 0;
    std::string text;
};

// The fill gets a buffer with 64 spare bytes behind the size it is told, so an overrun of up to 64
// bytes shows in the count instead of damaging other memory. The caller compares bytes with size.
Written writtenBy(size_t size, const std::function<void(char *)> &fill)
{
    std::vector<char> buffer(size + 64, '#');
    fill(buffer.data());
    // Searches from the end, since a '#' inside the written text must not end the count. A text
    // ending in '#' still counts in full because of the NUL behind it.
    const auto last = std::find_if(buffer.rbegin(), buffer.rend(), [](char c) { return c != '#'; });
    // The length is bounded by the whole buffer, so a text left without a NUL is still read within
    // the vector.
    return {size_t(buffer.rend() - last), std::string(buffer.data(), qstrnlen(buffer.data(), buffer.size()))};
}

// The handler writes here from another thread while the test reads, hence the atomics. The
// caller's id is a plain member and has to be set before the handler is installed.
struct interruptRecord {
    std::atomic<int> calls{0};
    std::atomic<bool> onOtherThread{false};
    std::thread::id caller;
};

void recordInterrupt(mbCommon_t *, void *userData)
{
    auto *record = static_cast<interruptRecord *>(userData);
    // Stored before the count goes up, so a test that sees the new count also sees the thread
    // answer belonging to it. A later call overwrites the answer of an earlier one.
    record->onOtherThread = std::this_thread::get_id() != record->caller;
    ++record->calls;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, with init() before and
// cleanup() after each, and once more for each data row. A slot ending in _data only supplies rows
// to the slot of the same name. A failed QCOMPARE returns from the slot at once, which still runs
// the destructors of its driverSession objects but skips a viClose(rm) written at its end.
class tst_sim : public QObject
{
    Q_OBJECT

private slots:
    // Puts back the starting description and clears the journal and the reset counters, so tests
    // can expect exact counts such as one "init" entry.
    void init() { kxsim::reset(); }
    // Runs after the test function has returned, so sessions held by its local driverSession
    // objects are closed by then. What is still counted here is a session the test or the driver
    // left open.
    void cleanup() { QCOMPARE(kxsim::openSessionCount(), 0); }

    void findListsEveryInstrumentInDescriptionOrder();
    void findExpressions_data();
    void findExpressions();
    void openAnswersUnknownAndBusy();
    void networkOpensOverlapAcrossThreads();
    void attributesDescribeTheResource();
    void attributesWriteTheirWidthOnly_data();
    void attributesWriteTheirWidthOnly();
    void closingTheResourceManagerClosesItsSessions();
    void attachReachesTheModulesBlocks();
    void attachRefusesResourcesOutsideTheFamily();
    void initChecksTheModelCode_data();
    void initChecksTheModelCode();
    void initPublishesAFullHandle();
    void sessionsOnOneModuleShareItsState();
    void registersRoundTripInEveryMode();
    void registerAccessChecksSlotAndVariant();
    void describedRegistersHoldTheirValuesAfterResets();
    void broadcastAndResetsReachOccupiedCards();
    void fifoQueuesAndWarnsOnShortReads();
    void fifoKeepsOrderAcrossWrapAndGrowth();
    void fifoRefusesAbsurdCounts();
    void referenceAcceptsListedValuesOnly();
    void routesCarrySourceLevelsToDestinations();
    void routingRules_data();
    void routingRules();
    void pulseEndsAfterItsTime();
    void interruptsArriveOnAnotherThread();
    void raisedInterruptsReachInstalledHandlersOnly();
    void faultsAnswerForTheirOperation();
    void initFaults();
    void statusTexts();
    void textsKeepToTheirBuffers();
    void backplaneLinesAreVisaTriggers();
    void brokenDescriptionsAreRefused_data();
    void brokenDescriptionsAreRefused();
    void descriptionFileNamedByTheEnvironment();
};

// viFindRsrc hands out the first name together with the count, and viFindNext the remaining ones,
// so the list of names starts with one entry before the loop.
void tst_sim::findListsEveryInstrumentInDescriptionOrder()
{
    ViSession rm = 0;
    QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN];
    QCOMPARE(viFindRsrc(rm, "?*INSTR", &list, &count, name), VI_SUCCESS);
    QStringList found{QString::fromLatin1(name)};
    while (viFindNext(list, name) == VI_SUCCESS)
        found << QString::fromLatin1(name);
    // The loop ends on the first answer that is not VI_SUCCESS. Comparing with the count shows
    // that it ended because the list was exhausted, not because of an early error.
    QCOMPARE(found.size(), int(count));
    // The order is checked for the first three only; the others just have to be present.
    QCOMPARE(found.mid(0, 3), (QStringList{firstCarrier, earlyCarrier, otherFamily}));
    QVERIFY(found.contains(byHostName));
    QVERIFY(found.contains("GPIB0::9::INSTR"));
    // Asking again after the end gives the same answer, and the list remains a valid object until
    // it is closed. The second close below is then refused.
    QCOMPARE(viFindNext(list, name), VI_ERROR_RSRC_NFOUND);
    QCOMPARE(viClose(list), VI_SUCCESS);
    QCOMPARE(viClose(list), VI_ERROR_INV_OBJECT);
    QCOMPARE(viClose(rm), VI_SUCCESS);
}

// The counts belong to the starting description. Adding a resource there means adjusting them
// here. Statuses are carried as int, a type that QFETCH and QCOMPARE handle without a declaration
// of their own.
void tst_sim::findExpressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("count");
    QTest::newRow("all instruments") << "?*INSTR" << int(VI_SUCCESS) << 8;
    QTest::newRow("case-insensitive") << "tcpip?*instr" << int(VI_SUCCESS) << 3;
    QTest::newRow("one VXI module") << "VXI0::16::INSTR" << int(VI_SUCCESS) << 1;
    // The set takes '1' or '2' and the '?' any one character, so 16 and 24 match while 32 does
    // not.
    QTest::newRow("character set") << "VXI0::[12]?::INSTR" << int(VI_SUCCESS) << 2;
    QTest::newRow("alternatives") << "GPIB?*|ASRL?*" << int(VI_SUCCESS) << 2;
    QTest::newRow("nothing matches") << "USB?*" << int(VI_ERROR_RSRC_NFOUND) << 0;
    // In a VISA expression '*' repeats what stands before it. With nothing before it the
    // expression is invalid, which is a different answer from a valid expression without matches.
    QTest::newRow("leading repeat") << "*INSTR" << int(VI_ERROR_INV_EXPR) << 0;
    QTest::newRow("open set") << "VXI[0" << int(VI_ERROR_INV_EXPR) << 0;
    QTest::newRow("empty") << "" << int(VI_ERROR_INV_EXPR) << 0;
}

void tst_sim::findExpressions()
{
    QFETCH(QString, expression);
    QFETCH(int, status);
    QFETCH(int, count);
    ViSession rm = 0;
    viOpenDefaultRM(&rm);
    ViFindList list = 0;
    // The odd starting values of found and name show that a failed search writes both: the count
    // becomes 0 and the name empty.
    ViUInt32 found = 99;
    char name[VI_FIND_BUFLEN] = "stale";
    const ViStatus answer = viFindRsrc(rm, expression.toLatin1().constData(), &list, &found, name);
    QCOMPARE(int(answer), status);
    QCOMPARE(int(found), count);
    // The list handle is set exactly when the search succeeds, so a failed search leaves nothing
    // to close but the resource manager.
    QCOMPARE(list != 0, answer == VI_SUCCESS);
    if (answer != VI_SUCCESS)
        QCOMPARE(name[0], '\0');
    viClose(rm);
}

void tst_sim::openAnswersUnknownAndBusy()
{
    kxsim::loadDescriptionText(R"({"resources": [
        {"descriptor": "GPIB0::3::INSTR", "busy": true},
        {"descriptor": "VXI0::8::INSTR", "intfTypeReadable": false, "module": {}}]})");
    ViSession rm = 0, session = 0;
    viOpenDefaultRM(&rm);
    QCOMPARE(viOpen(rm, "GPIB0::4::INSTR", VI_NULL, 0, &session), VI_ERROR_RSRC_NFOUND);
    QCOMPARE(viOpen(rm, "GPIB0::3::INSTR", VI_NULL, 0, &session), VI_ERROR_RSRC_BUSY);
    // Both refused opens above leave the session at 0.
    QCOMPARE(session, ViSession(0));
    // Resource names are matched without regard to case.
    QCOMPARE(viOpen(rm, "vxi0::8::instr", VI_NULL, 0, &session), VI_SUCCESS);
    QVERIFY(session != 0);
    ViUInt16 type = 0;
    // The resource opens normally; "intfTypeReadable": false affects just this attribute.
    QCOMPARE(viGetAttribute(session, VI_ATTR_INTF_TYPE, &type), VI_ERROR_NSUP_ATTR);
    // 12345 is no session, so the resource manager argument is refused before the good resource
    // name matters.
    QCOMPARE(viOpen(12345, "VXI0::8::INSTR", VI_NULL, 0, &session), VI_ERROR_INV_OBJECT);
    // Also closes the session opened above, as closingTheResourceManagerClosesItsSessions checks.
    viClose(rm);
}

// Discovery opens network resources in parallel: their delays must overlap. Opens that took
// turns would end at least one delay apart each, so the eight ends would span seven delays;
// how fast the overlap is, bench/discovery measures.
void tst_sim::networkOpensOverlapAcrossThreads()
{
    constexpr int opens = 8;
    constexpr int delayMs = 200;
    std::string json = R"({"resources": [)";
    for (int i = 0; i < opens; ++i)
        json += std::string(i ? "," : "") + R"({"descriptor": "TCPIP0::10.0.0.)" + std::to_string(i) +
                R"(::inst0::INSTR", "openDelayMs": )" + std::to_string(delayMs) + "}";
    QVERIFY(kxsim::loadDescriptionText(json + "]}"));
    ViSession rm = 0;
    viOpenDefaultRM(&rm);
    std::atomic<int> opened{0};
    // Sized before the threads start, so the vector does not move while they write to it.
    std::vector<qint64> endedMs(opens, 0); // each thread writes its own element
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < opens; ++i)
        threads.emplace_back([&, i] {
            ViSession session = 0;
            const std::string name = "TCPIP0::10.0.0." + std::to_string(i) + "::inst0::INSTR";
            const bool open = viOpen(rm, name.c_str(), VI_NULL, 0, &session) == VI_SUCCESS;
            // Taken before viClose, so that the time of the close does not count as part of the
            // open.
            endedMs[size_t(i)] = clock.elapsed();
            if (open && viClose(session) == VI_SUCCESS)
                ++opened;
        });
    // Joining first makes the threads' plain writes to endedMs visible and finished before they
    // are read.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(opened.load(), opens);
    const auto [first, last] = std::minmax_element(endedMs.begin(), endedMs.end());
    // The clock starts before the threads do, so their start-up can only make the times longer.
    // The 10 ms allow for the coarseness of timers.
    QVERIFY2(*first >= delayMs - 10, "an open returned before its delay");
    // Opens taking turns would end near 200, 400 and so on up to 1600 ms, a span of 1400 ms, which
    // is the limit of (8 - 1) * 200. Overlapping opens end close together, and the wide limit
    // keeps a loaded machine from failing the test.
    QVERIFY2(*last - *first < (opens - 1) * delayMs,
             qPrintable(QStringLiteral("opens took turns: their ends span %1 ms").arg(*last - *first)));
    viClose(rm);
}

// Opens one resource of each kind and checks that an attribute of another interface is refused
// with VI_ERROR_NSUP_ATTR instead of being answered with a default.
void tst_sim::attributesDescribeTheResource()
{
    ViSession rm = 0, vxi = 0, lxi = 0, gpib = 0;
    viOpenDefaultRM(&rm);
    QCOMPARE(viOpen(rm, firstCarrier, VI_NULL, 0, &vxi), VI_SUCCESS);
    QCOMPARE(viOpen(rm, byHostName, VI_NULL, 0, &lxi), VI_SUCCESS);
    QCOMPARE(viOpen(rm, "GPIB0::9::INSTR", VI_NULL, 0, &gpib), VI_SUCCESS);
    ViUInt16 type = 0;
    // Slot and logical address are 16-bit attributes. The variables have to match that width,
    // because viGetAttribute takes an untyped pointer.
    ViInt16 slot = 0, la = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_INTF_TYPE, &type), VI_SUCCESS);
    QCOMPARE(type, ViUInt16(VI_INTF_VXI));
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_SLOT, &slot), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_VXI_LA, &la), VI_SUCCESS);
    QCOMPARE(slot, ViInt16(3));
    QCOMPARE(la, ViInt16(16));
    char text[VI_FIND_BUFLEN] = {};
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_TCPIP_ADDR, text), VI_ERROR_NSUP_ATTR);
    QCOMPARE(viGetAttribute(gpib, VI_ATTR_SLOT, &slot), VI_ERROR_NSUP_ATTR);

    QCOMPARE(viGetAttribute(lxi, VI_ATTR_INTF_TYPE, &type), VI_SUCCESS);
    QCOMPARE(type, ViUInt16(VI_INTF_TCPIP));
    // The descriptor holds a host name, yet the address attribute gives the numeric address, the
    // same one networkCarrier is built from.
    QCOMPARE(viGetAttribute(lxi, VI_ATTR_TCPIP_ADDR, text), VI_SUCCESS);
    QCOMPARE(QByteArray(text), QByteArray("192.168.10.21"));
    QCOMPARE(viGetAttribute(lxi, VI_ATTR_TCPIP_HOSTNAME, text), VI_SUCCESS);
    QCOMPARE(QByteArray(text), QByteArray("lxi-5120-a.lab"));
    QCOMPARE(viGetAttribute(lxi, VI_ATTR_TCPIP_DEVICE_NAME, text), VI_SUCCESS);
    QCOMPARE(QByteArray(text), QByteArray("inst0"));
    QCOMPARE(viGetAttribute(lxi, VI_ATTR_SLOT, &slot), VI_ERROR_NSUP_ATTR);

    // Starts as something other than null, so that the null read below must have been written by
    // the call.
    ViAddr userData = &rm;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_USER_DATA, &userData), VI_SUCCESS);
    QCOMPARE(userData, ViAddr(nullptr));
    // viSetAttribute takes the new value itself and not a pointer to it, so the address travels as
    // an integer of pointer width.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_USER_DATA, reinterpret_cast<uintptr_t>(&rm)), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_USER_DATA, &userData), VI_SUCCESS);
    QCOMPARE(userData, ViAddr(&rm));
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_SLOT, 4), VI_ERROR_ATTR_READONLY);
    viClose(rm);
}

// The width is the number of bytes an attribute may write, the NUL of a text included. A wider
// write would damage what lies next to the caller's variable.
void tst_sim::attributesWriteTheirWidthOnly_data()
{
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<uint>("attribute");
    QTest::addColumn<int>("width");

    const QString vxi = QStringLiteral("VXI0::8::INSTR");
    const QString lxi = QStringLiteral("TCPIP0::10.0.0.7::inst0::INSTR");
    QTest::newRow("interface type") << vxi << uint(VI_ATTR_INTF_TYPE) << 2;
    QTest::newRow("interface number") << vxi << uint(VI_ATTR_INTF_NUM) << 2;
    QTest::newRow("slot") << vxi << uint(VI_ATTR_SLOT) << 2;
    QTest::newRow("logical address") << vxi << uint(VI_ATTR_VXI_LA) << 2;
    QTest::newRow("time-out") << vxi << uint(VI_ATTR_TMO_VALUE) << 4;
    QTest::newRow("user data") << vxi << uint(VI_ATTR_USER_DATA) << int(sizeof(ViAddr));
    // Texts longer than a VISA string are cut to fit its 256 bytes, NUL included.
    QTest::newRow("resource name") << vxi << uint(VI_ATTR_RSRC_NAME) << int(vxi.size() + 1);
    QTest::newRow("host name") << lxi << uint(VI_ATTR_TCPIP_HOSTNAME) << VI_FIND_BUFLEN;
    QTest::newRow("device name") << lxi << uint(VI_ATTR_TCPIP_DEVICE_NAME) << VI_FIND_BUFLEN;
    // The description gives this resource no address, so the answer is the one in its descriptor:
    // 8 characters and the NUL, 9 bytes.
    QTest::newRow("address") << lxi << uint(VI_ATTR_TCPIP_ADDR) << int(strlen("10.0.0.7") + 1);
}

void tst_sim::attributesWriteTheirWidthOnly()
{
    QFETCH(QString, descriptor);
    QFETCH(uint, attribute);
    QFETCH(int, width);

    // Longer than the 256 bytes of a VISA string, so both texts built from it have to be cut.
    const std::string longName(400, 'h');
    const std::string description = R"({"resources": [
        {"descriptor": "VXI0::8::INSTR", "slot": 2, "logicalAddress": 8},
        {"descriptor": "TCPIP0::10.0.0.7::inst0::INSTR", "hostName": ")" +
                                    longName + R"(", "deviceName": ")" + longName + R"("}]})";
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(description, "widths", &error), error.c_str());
    ViSession rm = 0, session = 0;
    viOpenDefaultRM(&rm);
    QCOMPARE(viOpen(rm, descriptor.toLatin1().constData(), VI_NULL, 0, &session), VI_SUCCESS);

    const unsigned char guard = 0xA5;
    // Twice the size of a VISA string, so a text that is not cut still lands within the vector and
    // can be measured.
    std::vector<unsigned char> buffer(2 * VI_FIND_BUFLEN, guard);
    QCOMPARE(viGetAttribute(session, attribute, buffer.data()), VI_SUCCESS);
    int written = int(buffer.size());
    // Walks back over untouched guard bytes. A value whose own last byte happened to equal the
    // guard would be counted too short, so the result is compared with <= and not for equality.
    while (written > 0 && buffer[size_t(written - 1)] == guard)
        --written;
    QVERIFY2(written <= width, qPrintable(QString::number(written)));
    // For the two cut texts the last permitted byte has to be the NUL. The guard is not 0, so
    // finding 0 there shows the text was cut to 255 characters and ended properly.
    if (width == VI_FIND_BUFLEN)
        QCOMPARE(buffer[VI_FIND_BUFLEN - 1], static_cast<unsigned char>(0));
    viClose(rm);
}

void tst_sim::closingTheResourceManagerClosesItsSessions()
{
    ViSession rm = 0, session = 0;
    viOpenDefaultRM(&rm);
    viOpen(rm, firstCarrier, VI_NULL, 0, &session);
    // The resource manager counts as a session too, hence 2 with one resource open.
    QCOMPARE(kxsim::openSessionCount(), 2);
    QCOMPARE(viClose(rm), VI_SUCCESS);
    QCOMPARE(kxsim::openSessionCount(), 0);
    ViUInt16 type = 0;
    // The closed session is refused as an unknown object, both for reading and for another close.
    QCOMPARE(viGetAttribute(session, VI_ATTR_INTF_TYPE, &type), VI_ERROR_INV_OBJECT);
    QCOMPARE(viClose(session), VI_ERROR_INV_OBJECT);
}

// Uses the layer beneath kx4750_init directly: the caller opens the VISA session and attach fills
// in the record.
void tst_sim::attachReachesTheModulesBlocks()
{
    ViSession rm = 0, session = 0;
    viOpenDefaultRM(&rm);
    viOpen(rm, earlyCarrier, VI_NULL, 0, &session);
    mbHandle_t record{};
    // Set before the call because attach has to leave the caller's resource manager in the record,
    // which is checked below.
    record.rmSession = rm;
    QCOMPARE(kx4700_attach(session, &record), VI_SUCCESS);
    QVERIFY(record.common);
    QCOMPARE(record.rmSession, rm);
    const mbDeviceInfo_t *info = record.common->deviceInfo;
    QCOMPARE(info->modelCode, ViUInt16(0x0AC1));
    QCOMPARE(info->slotCount, 8);
    // Slots count from 1 but the array from 0, so the card in slot 3 is at index 2. An empty slot
    // holds 0.
    QCOMPARE(info->cardIds[2], ViUInt16(0x4753));
    QCOMPARE(info->cardIds[0], ViUInt16(0));
    auto *sys = static_cast<mbSysBlock_t *>(record.common->blockLookup(record.common, 0, 1));
    QVERIFY(sys && sys->resetMotherboard);
    QVERIFY(record.common->blockLookup(record.common, 4, 1));
    // An unknown pair of numbers gives a null block instead of an error, so callers have to test
    // the pointer before using it.
    QVERIFY(!record.common->blockLookup(record.common, 5, 1));
    QVERIFY(!record.common->blockLookup(record.common, 0, 2));
    QCOMPARE(sys->resetMotherboard(record.common), VI_SUCCESS);
    QCOMPARE(kxsim::motherboardResets(earlyCarrier), 1);
    QCOMPARE(kxsim::journalOf("attach").size(), size_t(1));

    // The common pointer is kept apart from the record, because the record is handed to detach and
    // the pointer is needed afterwards.
    mbCommon_t *common = record.common;
    kx4700_detach(&record);
    // After detach the block can still be called but refuses to work, rather than acting on a
    // module that is no longer attached.
    QCOMPARE(sys->resetMotherboard(common), VI_ERROR_INV_OBJECT);
    viClose(rm);
}

// The three refusals differ: a resource of another kind, a module that is busy, and a number that
// is no session.
void tst_sim::attachRefusesResourcesOutsideTheFamily()
{
    kxsim::loadDescriptionText(R"({"resources": [
        {"descriptor": "GPIB0::3::INSTR"},
        {"descriptor": "VXI0::8::INSTR", "attachBusy": true, "module": {}}]})");
    ViSession rm = 0, gpib = 0, busy = 0;
    viOpenDefaultRM(&rm);
    viOpen(rm, "GPIB0::3::INSTR", VI_NULL, 0, &gpib);
    // "attachBusy" takes effect in attach, not in viOpen, so this open has to succeed for the next
    // check to mean anything.
    QCOMPARE(viOpen(rm, "VXI0::8::INSTR", VI_NULL, 0, &busy), VI_SUCCESS);
    mbHandle_t record{};
    QCOMPARE(kx4700_attach(gpib, &record), KX4700_ERROR_NOT_FAMILY_MODULE);
    QCOMPARE(kx4700_attach(busy, &record), VI_ERROR_RSRC_BUSY);
    QCOMPARE(kx4700_attach(0xDEAD, &record), VI_ERROR_INV_OBJECT);
    // None of the failed calls may leave a common block behind, as a caller takes it as the sign
    // of an attached module.
    QVERIFY(!record.common);
    viClose(rm);
}

void tst_sim::initChecksTheModelCode_data()
{
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<bool>("idQuery");
    QTest::addColumn<int>("status");
    QTest::newRow("4750") << firstCarrier << true << int(VI_SUCCESS);
    QTest::newRow("0x0AC1") << earlyCarrier << true << int(VI_SUCCESS);
    // The otherFamily module can be attached, so just the model code check refuses it, and the
    // next row opens it with that check switched off.
    QTest::newRow("4720 with ID query") << otherFamily << true << int(VI_ERROR_FAIL_ID_QUERY);
    QTest::newRow("4720 without ID query") << otherFamily << false << int(VI_SUCCESS);
    // Leaving out the ID query does not open the door to other instruments: attach refuses them
    // before a model code could be read.
    QTest::newRow("not of the family") << "GPIB0::9::INSTR" << false << int(KX4700_ERROR_NOT_FAMILY_MODULE);
    QTest::newRow("unknown") << "VXI0::99::INSTR" << false << int(VI_ERROR_RSRC_NFOUND);
}

void tst_sim::initChecksTheModelCode()
{
    QFETCH(QString, descriptor);
    QFETCH(bool, idQuery);
    QFETCH(int, status);
    driverSession driver(descriptor.toLatin1().constData(), idQuery);
    QCOMPARE(int(driver.status), status);
    QCOMPARE(driver.session != 0, status == VI_SUCCESS);
    // A successful init holds two sessions, the resource manager and the instrument. A failed one
    // must have closed whatever it opened on the way, so 0 remain.
    QCOMPARE(kxsim::openSessionCount(), status == VI_SUCCESS ? 2 : 0);
}

// A client finds its way through the pointers of this handle, so blocks and functions are checked
// for presence before their values.
void tst_sim::initPublishesAFullHandle()
{
    driverSession driver(firstCarrier);
    QCOMPARE(driver.status, VI_SUCCESS);
    const mbHandle_t *handle = driver.handle;
    QVERIFY(handle && handle->common);
    QCOMPARE(handle->modelNumber, 4750);
    QVERIFY(handle->rmSession != 0);
    QVERIFY(handle->sys && handle->sys->resetMotherboard);
    QVERIFY(handle->fc && handle->fc->readRegister16 && handle->fc->writeFifo64 && handle->fc->broadcastWrite);
    // Masks the capability word first, so other capabilities may be present without failing the
    // check.
    QCOMPARE(handle->fc->capabilities & KX4700_FC_CAP_BROADCAST, KX4700_FC_CAP_BROADCAST);
    QCOMPARE(*handle->vref->valueCount, 9);
    QCOMPARE(handle->vref->values[2], 0.45);
    QCOMPARE(handle->irq->flags, 7);
    QCOMPARE(*handle->irq->currentLine, ViUInt16(1));
    QVERIFY(handle->irq->installHandler && handle->irq->uninstallHandler && handle->irq->selectIrqLine);
    // 0x23D has bits 0, 2, 3, 4, 5 and 9 set, one for each trigger group present.
    QCOMPARE(handle->trg->groupMask, 0x23D);
    QCOMPARE(handle->trg->groups[3].lineCount, 17);
    QCOMPARE(handle->trg->groups[0].mask, ViUInt32(0x31));
    QVERIFY(handle->trg->connectLines && handle->trg->driveLine && handle->trg->readLineStates);
    // 0x0B has bits 0, 1 and 3 set, which stand for slots 1, 2 and 4, the occupied ones of this
    // carrier.
    QCOMPARE(handle->common->deviceInfo->broadcastMask, ViUInt16(0x0B));

    char driverRevision[KX4750_REVISION_LEN], instrumentRevision[KX4750_REVISION_LEN];
    QCOMPARE(kx4750_revision_query(driver.session, driverRevision, instrumentRevision), VI_SUCCESS);
    QVERIFY(qstrlen(driverRevision) > 0 && qstrlen(instrumentRevision) > 0);
    // The driver's own revision needs neither a session nor a buffer for the instrument revision.
    QCOMPARE(kx4750_revision_query(0, driverRevision, nullptr), VI_SUCCESS);
    char commonRevision[KX4700_REVISION_LEN];
    QCOMPARE(kx4700_revision_query(commonRevision), VI_SUCCESS);
    QVERIFY(qstrlen(commonRevision) > 0);

    const auto inits = kxsim::journalOf("init");
    QCOMPARE(inits.size(), size_t(1));
    QCOMPARE(inits[0].resource, std::string(firstCarrier));
    // The two arguments are the ID query and the reset, both on by default in driverSession.
    QCOMPARE(inits[0].args, (std::vector<long long>{1, 1}));
}

// A description can give registers their values: a read answers them until a
// write, and each reset (of the card, the motherboard, init with reset) brings them back.
void tst_sim::describedRegistersHoldTheirValuesAfterResets()
{
    // The entries leave out what has a default: the first is read as a 16-bit register, the third
    // as variant 0. Numbers may be written as JSON numbers or as text with 0x, which a 64-bit
    // value needs, since it would not survive as a JSON double.
    QVERIFY(kxsim::loadDescriptionText(withModule(R"({"cardIds": [1, 1], "registers": [
        {"slot": 1, "address": "0x10", "value": "0x1234"},
        {"slot": 2, "width": 32, "variant": 1, "address": 8, "value": -1},
        {"slot": 2, "width": 64, "address": 0, "value": "0x123456789ABCDEF0"}]})")));
    driverSession driver("VXI0::8::INSTR");
    mbFcBlock_t *fc = driver.handle->fc;
    mbCommon_t *common = driver.common();
    ViUInt16 v16 = 0;
    ViUInt32 v32 = 0;
    ViUInt64 v64 = 0;
    QCOMPARE(fc->readRegister16(common, 1, 0x10, &v16), VI_SUCCESS);
    QCOMPARE(v16, ViUInt16(0x1234));
    QCOMPARE(fc->readRegister32(common, 1, 2, 8, &v32), VI_SUCCESS);
    // The described -1 is cut to the register's 32 bits and reads as 0xFFFFFFFF.
    QCOMPARE(v32, ViUInt32(0xFFFFFFFF));
    // The same address in variant 0 is a different register. The description does not name it, so
    // it reads 0.
    QCOMPARE(fc->readRegister32(common, 0, 2, 8, &v32), VI_SUCCESS);
    QCOMPARE(v32, ViUInt32(0));
    QCOMPARE(fc->readRegister64(common, 0, 2, 0, &v64), VI_SUCCESS);
    QCOMPARE(v64, ViUInt64(0x123456789ABCDEF0ull));

    QCOMPARE(fc->writeRegister16(common, 1, 0x10, 0x5555), VI_SUCCESS);
    QCOMPARE(fc->writeRegister32(common, 1, 2, 8, 7), VI_SUCCESS);
    // Mask 0x1 is slot 1 alone. Its register returns to 0x1234 while the one in slot 2 keeps the 7
    // just written.
    QCOMPARE(fc->resetCards(common, 0x1, 2), VI_SUCCESS);
    QCOMPARE(fc->readRegister16(common, 1, 0x10, &v16), VI_SUCCESS);
    QCOMPARE(v16, ViUInt16(0x1234));
    QCOMPARE(fc->readRegister32(common, 1, 2, 8, &v32), VI_SUCCESS);
    QCOMPARE(v32, ViUInt32(7));
    // The motherboard reset reaches slot 2 as well, and the described value replaces the 7.
    QCOMPARE(driver.handle->sys->resetMotherboard(common), VI_SUCCESS);
    QCOMPARE(fc->readRegister32(common, 1, 2, 8, &v32), VI_SUCCESS);
    QCOMPARE(v32, ViUInt32(0xFFFFFFFF));
}

void tst_sim::sessionsOnOneModuleShareItsState()
{
    driverSession byAddress(networkCarrier, VI_FALSE);
    // Opened without reset so that the second session joins the module as it is.
    driverSession byName(byHostName, VI_FALSE, VI_FALSE);
    QVERIFY(byAddress.handle && byName.handle);
    // Each session gets a handle of its own; what they share is the state of the module behind it,
    // as the write and read below show.
    QVERIFY(byAddress.handle != byName.handle);
    QCOMPARE(byAddress.handle->fc->writeRegister16(byAddress.common(), 1, 0x10, 0xBEEF), VI_SUCCESS);
    ViUInt16 value = 0;
    QCOMPARE(byName.handle->fc->readRegister16(byName.common(), 1, 0x10, &value), VI_SUCCESS);
    QCOMPARE(value, ViUInt16(0xBEEF));

    // A reset on init starts the module afresh for every session on it.
    driverSession again(networkCarrier, VI_FALSE, VI_TRUE);
    QCOMPARE(byName.handle->fc->readRegister16(byName.common(), 1, 0x10, &value), VI_SUCCESS);
    QCOMPARE(value, ViUInt16(0));
    QCOMPARE(kx4750_close(again.session), VI_SUCCESS);
    QCOMPARE(kx4750_close(again.session), VI_ERROR_INV_OBJECT);
    // Already closed above, so the destructor has to be kept from closing it again.
    again.session = 0;
}

// Width and variant are part of a register's identity. The five registers here share slot 2 and
// address 0x20, and they are written before the first is read, so any overlap in storage would
// show as a wrong value.
void tst_sim::registersRoundTripInEveryMode()
{
    driverSession driver(firstCarrier);
    const mbFcBlock_t *fc = driver.handle->fc;
    mbCommon_t *common = driver.common();
    QCOMPARE(fc->writeRegister16(common, 2, 0x20, 0x1234), VI_SUCCESS);
    QCOMPARE(fc->writeRegister32(common, 0, 2, 0x20, 0x89ABCDEFu), VI_SUCCESS);
    QCOMPARE(fc->writeRegister32(common, 1, 2, 0x20, 0x01020304u), VI_SUCCESS);
    QCOMPARE(fc->writeRegister64(common, 0, 2, 0x20, 0x0123456789ABCDEFull), VI_SUCCESS);
    QCOMPARE(fc->writeRegister64(common, 1, 2, 0x20, 0xFEDCBA9876543210ull), VI_SUCCESS);

    ViUInt16 v16 = 0;
    ViUInt32 v32w = 0, v32h = 0;
    // Starts at 1 so that the 0 read from address 0x28 must come from the simulation: a register
    // nobody wrote reads 0.
    ViUInt64 v64w = 0, v64h = 0, never = 1;
    QCOMPARE(fc->readRegister16(common, 2, 0x20, &v16), VI_SUCCESS);
    QCOMPARE(fc->readRegister32(common, 0, 2, 0x20, &v32w), VI_SUCCESS);
    QCOMPARE(fc->readRegister32(common, 1, 2, 0x20, &v32h), VI_SUCCESS);
    QCOMPARE(fc->readRegister64(common, 0, 2, 0x20, &v64w), VI_SUCCESS);
    QCOMPARE(fc->readRegister64(common, 1, 2, 0x20, &v64h), VI_SUCCESS);
    QCOMPARE(fc->readRegister64(common, 1, 2, 0x28, &never), VI_SUCCESS);
    QCOMPARE(v16, ViUInt16(0x1234));
    QCOMPARE(v32w, 0x89ABCDEFu);
    QCOMPARE(v32h, 0x01020304u);
    QCOMPARE(v64w, 0x0123456789ABCDEFull);
    QCOMPARE(v64h, 0xFEDCBA9876543210ull);
    QCOMPARE(never, ViUInt64(0));

    uint64_t held = 0;
    // Looks into the simulation without a driver call. The arguments after the descriptor are
    // slot, width, variant and address.
    QVERIFY(kxsim::registerValue(firstCarrier, 2, 32, 1, 0x20, &held));
    QCOMPARE(held, uint64_t(0x01020304u));
    const auto reads = kxsim::journalOf("readRegister32");
    QCOMPARE(reads.size(), size_t(2));
    // The journal keeps arguments in the order of the call, here variant, slot and address. A
    // value read appears under data, whereas the value of a register write is the last argument,
    // as the check of writeRegister16 shows.
    QCOMPARE(reads[1].args, (std::vector<long long>{1, 2, 0x20}));
    QCOMPARE(reads[1].data, (std::vector<uint64_t>{0x01020304u}));
    QCOMPARE(kxsim::journalOf("writeRegister16")[0].args, (std::vector<long long>{2, 0x20, 0x1234}));
}

void tst_sim::registerAccessChecksSlotAndVariant()
{
    driverSession driver(firstCarrier);
    const mbFcBlock_t *fc = driver.handle->fc;
    mbCommon_t *common = driver.common();
    ViUInt32 value = 0;
    // Slot 3 exists but holds no card, while 0 and 9 lie outside the slots 1 to 8. The two cases
    // have separate statuses.
    QCOMPARE(fc->readRegister32(common, 0, 3, 0, &value), KX4700_ERROR_SLOT_EMPTY);
    QCOMPARE(fc->readRegister32(common, 0, 0, 0, &value), KX4700_ERROR_INVALID_SLOT);
    QCOMPARE(fc->readRegister32(common, 0, 9, 0, &value), KX4700_ERROR_INVALID_SLOT);
    // Variants 0 and 1 are used throughout these tests; 2 is refused although slot 1 holds a card.
    QCOMPARE(fc->writeRegister32(common, 2, 1, 0, 5), KX4700_ERROR_INVALID_MODE);
    // Refused calls are journalled too, with their status. The last one read was slot 9.
    QCOMPARE(kxsim::journalOf("readRegister32").back().status, KX4700_ERROR_INVALID_SLOT);

    // A carrier whose capability word offers single width only refuses the wider modes.
    kxsim::loadDescriptionText(withModule(R"({"cardIds": [1], "fcCapabilities": "0x105"})"));
    driverSession narrow("VXI0::8::INSTR");
    ViUInt16 v16 = 0;
    QCOMPARE(narrow.handle->fc->readRegister16(narrow.common(), 1, 0, &v16), VI_SUCCESS);
    // The functions are still present in the block on such a carrier and answer that they are not
    // supported, so a caller need not test for null first.
    QCOMPARE(narrow.handle->fc->readRegister32(narrow.common(), 0, 1, 0, &value), KX4700_ERROR_NOT_SUPPORTED);
    QCOMPARE(narrow.handle->fc->broadcastWrite(narrow.common(), 1, 0, 0), KX4700_ERROR_NOT_SUPPORTED);
}

void tst_sim::broadcastAndResetsReachOccupiedCards()
{
    driverSession driver(firstCarrier);
    const mbFcBlock_t *fc = driver.handle->fc;
    mbCommon_t *common = driver.common();
    // The mask names empty slots as well. That is accepted as long as it reaches at least one
    // card, and the empty slots are passed over.
    QCOMPARE(fc->broadcastWrite(common, 0xFF, 0x40, 0x5A5A), VI_SUCCESS);
    uint64_t value = 0;
    for (int slot : {1, 2, 4}) {
        QVERIFY(kxsim::registerValue(firstCarrier, slot, 16, 0, 0x40, &value));
        QCOMPARE(value, uint64_t(0x5A5A));
    }
    QVERIFY(!kxsim::registerValue(firstCarrier, 3, 16, 0, 0x40, &value));
    // 0x04 is bit 2, so slot 3 alone. With no card to reach, the broadcast fails.
    QCOMPARE(fc->broadcastWrite(common, 0x04, 0x40, 1), KX4700_ERROR_SLOT_EMPTY);

    ViUInt16 fifo[2] = {7, 8};
    // Gives the FIFO some content, so that the reset below can be seen to empty it.
    fc->writeFifo16(common, 2, 0x1000, 2, fifo);
    QCOMPARE(fc->resetCards(common, 0x2, 2), VI_SUCCESS);
    QCOMPARE(kxsim::cardResets(firstCarrier, 2), 1);
    QCOMPARE(kxsim::cardResets(firstCarrier, 1), 0);
    // After the reset the simulation holds no value at all for this register, which is why
    // registerValue answers false rather than giving 0.
    QVERIFY(!kxsim::registerValue(firstCarrier, 2, 16, 0, 0x40, &value));
    QVERIFY(kxsim::registerValue(firstCarrier, 1, 16, 0, 0x40, &value));
    QVERIFY(kxsim::fifoContents(firstCarrier, 2, 0x1000).empty());
    QCOMPARE(fc->resetCards(common, 0x4, 2), KX4700_ERROR_SLOT_EMPTY);
    QCOMPARE(kxsim::journalOf("resetCards")[0].args, (std::vector<long long>{2, 2}));

    QCOMPARE(driver.handle->sys->resetMotherboard(common), VI_SUCCESS);
    QVERIFY(!kxsim::registerValue(firstCarrier, 1, 16, 0, 0x40, &value));
    // The driver was opened with reset, yet the count is 1: the reset made by init is not counted
    // here.
    QCOMPARE(kxsim::motherboardResets(firstCarrier), 1);
}

void tst_sim::fifoQueuesAndWarnsOnShortReads()
{
    driverSession driver(firstCarrier);
    const mbFcBlock_t *fc = driver.handle->fc;
    mbCommon_t *common = driver.common();
    ViUInt32 out[3] = {0x11111111u, 0x22222222u, 0x33333333u};
    QCOMPARE(fc->writeFifo32(common, 0, 4, 0x2000, 3, out), VI_SUCCESS);
    QCOMPARE(kxsim::fifoContents(firstCarrier, 4, 0x2000),
             (std::vector<uint64_t>{0x11111111u, 0x22222222u, 0x33333333u}));

    // The fifth element lies past what is asked for below and shows whether a read writes beyond
    // its count.
    ViUInt32 in[5] = {9, 9, 9, 9, 0xAAAA};
    QCOMPARE(fc->readFifo32(common, 0, 4, 0x2000, 2, in), VI_SUCCESS);
    QCOMPARE(in[0], 0x11111111u);
    QCOMPARE(in[1], 0x22222222u);
    // One of the three elements is left. It comes first, the other three places are filled with 0,
    // and the answer is a warning, not an error.
    QCOMPARE(fc->readFifo32(common, 0, 4, 0x2000, 4, in), KX4700_WARN_FIFO_SHORT);
    QCOMPARE(in[0], 0x33333333u);
    QCOMPARE(in[1], 0u);
    QCOMPARE(in[3], 0u);
    QCOMPARE(in[4], 0xAAAAu); // past the count: untouched
    QCOMPARE(kxsim::journalOf("readFifo32").back().status, KX4700_WARN_FIFO_SHORT);
    const kxsim::JournalEntry written = kxsim::journalOf("writeFifo32")[0];
    QCOMPARE(written.blockSize, uint64_t(3));
    // The journal stores a block as its size and a checksum instead of its elements. The second
    // argument is the width the elements were moved with.
    QCOMPARE(written.blockChecksum, kxsim::blockChecksum({0x11111111u, 0x22222222u, 0x33333333u}, 32));
    // A short read journals its whole count, the zeros it filled in included.
    const kxsim::JournalEntry shortRead = kxsim::journalOf("readFifo32").back();
    QCOMPARE(shortRead.blockSize, uint64_t(4));
    QCOMPARE(shortRead.blockChecksum, kxsim::blockChecksum({0x33333333u, 0, 0, 0}, 32));
    // The checksum must depend on the order of elements. The second case swaps the last two of
    // five, so that a checksum which ignores the order near the end of a block fails here.
    QVERIFY(kxsim::blockChecksum({1, 2}, 16) != kxsim::blockChecksum({2, 1}, 16));
    QVERIFY(kxsim::blockChecksum({1, 2, 3, 4, 5}, 64) != kxsim::blockChecksum({1, 2, 3, 5, 4}, 64));

    // Elements are cut to the width of the operation that moves them.
    kxsim::setFifoContents(firstCarrier, 1, 0x4000, {0x123456789ull});
    ViUInt16 narrow = 0;
    QCOMPARE(fc->readFifo16(common, 1, 0x4000, 1, &narrow), VI_SUCCESS);
    QCOMPARE(narrow, ViUInt16(0x6789));
    QCOMPARE(fc->readFifo16(common, 3, 0x4000, 1, &narrow), KX4700_ERROR_SLOT_EMPTY);
}

// Blocks that wrap around the port's ring, and a write that makes the ring grow
// while its content wraps, come out in the order they went in.
void tst_sim::fifoKeepsOrderAcrossWrapAndGrowth()
{
    driverSession driver(firstCarrier);
    const mbFcBlock_t *fc = driver.handle->fc;
    mbCommon_t *common = driver.common();
    // As large as the largest block written below, 0x10000 elements.
    std::vector<ViUInt16> block(0x10000);
    // Counts up through the 16-bit range and starts again at 0. The variable expected has the same
    // type and wraps at the same point, so they stay in step although 0x10900 elements are written
    // in total.
    ViUInt16 next = 0;
    auto write = [&](size_t count) {
        for (size_t i = 0; i < count; ++i)
            block[i] = next++;
        return fc->writeFifo16(common, 1, 0x1000, ViUInt32(count), block.data());
    };
    ViUInt16 expected = 0;
    auto readInOrder = [&](size_t count) {
        std::vector<ViUInt16> in(count);
        if (fc->readFifo16(common, 1, 0x1000, ViUInt32(count), in.data()) != VI_SUCCESS)
            return false;
        for (ViUInt16 element : in)
            if (element != expected++)
                return false;
        return true;
    };
    // After this write and the read of 0x500, 0x100 elements remain at the end of the used part.
    // The next 0x300 elements take positions 0x600 to 0x8FF, which cross the end only if the first
    // ring holds at least 0x600 and fewer than 0x900 elements. Changing that starting size means
    // adjusting these numbers.
    QCOMPARE(write(0x600), VI_SUCCESS);
    QVERIFY(readInOrder(0x500));
    QCOMPARE(write(0x300), VI_SUCCESS);   // wraps in the first ring
    // The port holds 0x400 elements before this write and 0x10400 after it. The limit of 0x10000
    // applies to a single call, not to what a port may hold.
    QCOMPARE(write(0x10000), VI_SUCCESS); // grows while wrapped
    // Takes the 0x400 elements from before the growth, so an error in moving the wrapped content
    // shows here rather than in the large read.
    QVERIFY(readInOrder(0x400));
    QVERIFY(readInOrder(0x10000));
    QCOMPARE(kxsim::fifoContents(firstCarrier, 1, 0x1000).size(), size_t(0));
    QCOMPARE(kxsim::journalOf("readFifo16").back().blockChecksum, kxsim::blockChecksum(
                                                                      [&] {
                                                                          std::vector<uint64_t> last(0x10000);
                                                                          for (size_t i = 0; i < last.size(); ++i)
                                                                              last[i] =
                                                                                  ViUInt16(expected - 0x10000 + i);
                                                                          return last;
                                                                      }(),
                                                                      16));

    // A wider write joining narrower elements keeps both; a narrower read cuts.
    ViUInt16 narrow[2] = {1, 0xFFFF};
    ViUInt32 wide[1] = {0x10003};
    QCOMPARE(fc->writeFifo16(common, 1, 0x1000, 2, narrow), VI_SUCCESS);
    QCOMPARE(fc->writeFifo32(common, 0, 1, 0x1000, 1, wide), VI_SUCCESS);
    // The port keeps elements at the width they were written with: 0xFFFF is not extended and
    // 0x10003 is not cut until a 16-bit read takes it, which gives 3.
    QCOMPARE(kxsim::fifoContents(firstCarrier, 1, 0x1000), (std::vector<uint64_t>{1, 0xFFFF, 0x10003}));
    ViUInt16 in[3] = {};
    QCOMPARE(fc->readFifo16(common, 1, 0x1000, 3, in), VI_SUCCESS);
    QCOMPARE(in[1], ViUInt16(0xFFFF));
    QCOMPARE(in[2], ViUInt16(3));
}

void tst_sim::fifoRefusesAbsurdCounts()
{
    driverSession driver(firstCarrier);
    ViUInt64 elements[1] = {};
    // One more than the 0x10000 elements that are still accepted. The array has a single element,
    // so the count has to be refused before any element is touched, here and in the read below.
    QCOMPARE(driver.handle->fc->writeFifo64(driver.common(), 0, 1, 0x1000, 0x10001, elements),
             KX4700_ERROR_INVALID_VALUE);
    QCOMPARE(driver.handle->fc->readFifo64(driver.common(), 0, 1, 0x1000, 0xFFFFFFFFu, elements),
             KX4700_ERROR_INVALID_VALUE);
    QVERIFY(kxsim::fifoContents(firstCarrier, 1, 0x1000).empty());

    // A port the card does not decode holds nothing, whatever is written to it.
    ViUInt16 element = 0x55;
    // Ports that work in these tests are 0x1000, 0x2000, 0x4000 and 0xC000. These lie below,
    // between or beyond the ones the card decodes.
    for (ViUInt32 port : {0u, 0x1001u, 0x1234u, 0xE000u, 0xFFFFFFFFu}) {
        QCOMPARE(driver.handle->fc->writeFifo16(driver.common(), 1, port, 1, &element), KX4700_ERROR_INVALID_VALUE);
        QCOMPARE(driver.handle->fc->readFifo16(driver.common(), 1, port, 1, &element), KX4700_ERROR_INVALID_VALUE);
        // Filling such a port from outside reports nothing and has no effect, so a test with a
        // mistyped port finds it empty.
        kxsim::setFifoContents(firstCarrier, 1, port, {1, 2});
        QVERIFY(kxsim::fifoContents(firstCarrier, 1, port).empty());
    }
    QCOMPARE(driver.handle->fc->writeFifo16(driver.common(), 1, 0xC000, 1, &element), VI_SUCCESS);
}

void tst_sim::referenceAcceptsListedValuesOnly()
{
    driverSession driver(firstCarrier);
    const mbVrefBlock_t *vref = driver.handle->vref;
    QCOMPARE(kxsim::referenceVoltage(firstCarrier), 0.0);
    QCOMPARE(vref->setReference(driver.common(), -0.045), VI_SUCCESS);
    QCOMPARE(kxsim::referenceVoltage(firstCarrier), -0.045);
    // A value within rounding of a listed one is accepted, and the listed value itself is stored.
    // QCOMPARE of doubles is tight enough to tell: a difference of 1e-12 on 0.45 is more than its
    // relative tolerance of 1e-12.
    QCOMPARE(vref->setReference(driver.common(), 0.45 + 1e-12), VI_SUCCESS);
    QCOMPARE(kxsim::referenceVoltage(firstCarrier), 0.45);
    // An unlisted value is refused and the earlier reference stays. The journal still records the
    // 1.0 that was asked for.
    QCOMPARE(vref->setReference(driver.common(), 1.0), KX4700_ERROR_INVALID_VALUE);
    QCOMPARE(kxsim::referenceVoltage(firstCarrier), 0.45);
    QCOMPARE(kxsim::journalOf("setReference").back().reals, (std::vector<double>{1.0}));
}

void tst_sim::routesCarrySourceLevelsToDestinations()
{
    QVERIFY(kxsim::loadDescriptionText(withModule(triggerModule)));
    driverSession driver("VXI0::8::INSTR");
    const mbTrgBlock_t *trg = driver.handle->trg;
    mbCommon_t *common = driver.common();
    // The arguments are source group and line, destination group and line, and 1 to connect or 0
    // to disconnect.
    QCOMPARE(trg->connectLines(common, 0, 2, 4, 5, 1), VI_SUCCESS);
    QVERIFY(kxsim::routeExists("VXI0::8::INSTR", 0, 2, 4, 5));
    QCOMPARE(trg->driveLine(common, 0, 2, KX4700_TRG_ASSERT, 0, 0), VI_SUCCESS);
    ViUInt32 source = 0, dest = 0;
    QCOMPARE(trg->readLineStates(common, 0, &source, &dest), VI_SUCCESS);
    QCOMPARE(source, 0x4u);
    QCOMPARE(dest, 0u);
    QCOMPARE(trg->readLineStates(common, 4, &source, &dest), VI_SUCCESS);
    QCOMPARE(source, 0u);
    QCOMPARE(dest, 0x20u);

    QCOMPARE(trg->driveLine(common, 0, 2, KX4700_TRG_DEASSERT, 0, 0), VI_SUCCESS);
    // A route carries levels both ways of change: releasing the source releases the destination
    // too.
    QCOMPARE(kxsim::destLineStates("VXI0::8::INSTR", 4), 0u);
    QCOMPARE(trg->connectLines(common, 0, 2, 4, 5, 0), VI_SUCCESS);
    QVERIFY(!kxsim::routeExists("VXI0::8::INSTR", 0, 2, 4, 5));
    // Group 3 has flags 1 and group 5 has flags 0x9 in triggerModule; the first cannot be read,
    // the second cannot be driven.
    QCOMPARE(trg->readLineStates(common, 3, &source, &dest), KX4700_ERROR_NOT_MONITORABLE);
    QCOMPARE(trg->driveLine(common, 5, 0, KX4700_TRG_ASSERT, 0, 0), KX4700_ERROR_NOT_CONTROLLABLE);
    QCOMPARE(kxsim::journalOf("connectLines")[0].args, (std::vector<long long>{0, 2, 4, 5, 1}));
}

void tst_sim::routingRules_data()
{
    QTest::addColumn<int>("srcGroup");
    QTest::addColumn<int>("srcLine");
    QTest::addColumn<int>("destGroup");
    QTest::addColumn<int>("destLine");
    QTest::addColumn<int>("status");
    QTest::newRow("FC_A to IRQ") << 0 << 7 << 9 << 0 << int(VI_SUCCESS);
    // Group 3 counts 17 lines, but not each number below 17 is a line: 4 is one, 1 is not.
    QTest::newRow("clock line that exists") << 3 << 4 << 4 << 0 << int(VI_SUCCESS);
    QTest::newRow("clock line that does not") << 3 << 1 << 4 << 0 << int(KX4700_ERROR_INVALID_LINE);
    // Bit 5 is missing in the mask 0x09 of group 4.
    QTest::newRow("source group not in mask") << 5 << 0 << 4 << 0 << int(KX4700_ERROR_ROUTE_NOT_ALLOWED);
    // Group 5 has bit 0 in its mask, so the mask would allow this route. The group's flags refuse
    // it.
    QTest::newRow("destination not a destination") << 0 << 0 << 5 << 0 << int(KX4700_ERROR_ROUTE_NOT_ALLOWED);
    QTest::newRow("source not a source") << 9 << 0 << 0 << 0 << int(KX4700_ERROR_ROUTE_NOT_ALLOWED);
    // Group 0 has 8 lines, numbered 0 to 7.
    QTest::newRow("line past the count") << 0 << 8 << 4 << 0 << int(KX4700_ERROR_INVALID_LINE);
    QTest::newRow("group past 15") << 16 << 0 << 4 << 0 << int(KX4700_ERROR_INVALID_GROUP);
}

// Loads its own description before opening, so that the rules depend on triggerModule alone and
// not on the starting description.
void tst_sim::routingRules()
{
    QVERIFY(kxsim::loadDescriptionText(withModule(triggerModule)));
    driverSession driver("VXI0::8::INSTR");
    QFETCH(int, srcGroup);
    QFETCH(int, srcLine);
    QFETCH(int, destGroup);
    QFETCH(int, destLine);
    QFETCH(int, status);
    const auto connect = driver.handle->trg->connectLines;
    QCOMPARE(int(connect(driver.common(), srcGroup, srcLine, destGroup, destLine, 1)), status);
    if (status == VI_SUCCESS) {
        // Repeating a connect and repeating a disconnect both give this warning. It means that the
        // call changed nothing, whichever way round.
        QCOMPARE(connect(driver.common(), srcGroup, srcLine, destGroup, destLine, 1), KX4700_WARN_ROUTE_EXISTS);
        QCOMPARE(connect(driver.common(), srcGroup, srcLine, destGroup, destLine, 0), VI_SUCCESS);
        QCOMPARE(connect(driver.common(), srcGroup, srcLine, destGroup, destLine, 0), KX4700_WARN_ROUTE_EXISTS);
    }
}

void tst_sim::pulseEndsAfterItsTime()
{
    QVERIFY(kxsim::loadDescriptionText(withModule(triggerModule)));
    driverSession driver("VXI0::8::INSTR");
    const mbTrgBlock_t *trg = driver.handle->trg;
    trg->connectLines(driver.common(), 4, 3, 0, 6, 1);
    QCOMPARE(trg->driveLine(driver.common(), 4, 3, KX4700_TRG_PULSE, 0, 0), VI_SUCCESS);
    ViUInt32 source = 0, dest = 0;
    trg->readLineStates(driver.common(), 0, &source, &dest);
    QCOMPARE(dest, 0x40u);
    QCOMPARE(kxsim::sourceLineStates("VXI0::8::INSTR", 4), 0x8u);
    // Polls instead of sleeping a fixed time, up to a second, because the pulse ends on its own
    // some time after the call has returned.
    QTRY_COMPARE_WITH_TIMEOUT(kxsim::sourceLineStates("VXI0::8::INSTR", 4), 0u, 1000);
    QCOMPARE(kxsim::destLineStates("VXI0::8::INSTR", 0), 0u);
}

void tst_sim::interruptsArriveOnAnotherThread()
{
    QVERIFY(kxsim::loadDescriptionText(withModule(triggerModule)));
    driverSession driver("VXI0::8::INSTR");
    const mbTrgBlock_t *trg = driver.handle->trg;
    const mbIrqBlock_t *irq = driver.handle->irq;
    mbCommon_t *common = driver.common();
    // One record for a handler on the line that is driven, one for a line reached through a route,
    // so the counts can be told apart.
    interruptRecord direct, chained;
    direct.caller = chained.caller = std::this_thread::get_id();
    QCOMPARE(irq->installHandler(common, driver.session, 0, 1, recordInterrupt, &direct), VI_SUCCESS);
    QCOMPARE(irq->installHandler(common, driver.session, 4, 2, recordInterrupt, &chained), VI_SUCCESS);
    QVERIFY(kxsim::handlerInstalled("VXI0::8::INSTR", 4, 2));
    // FC_A 1 reaches IRQ through VXI_TTL 2, which is routed on to it.
    trg->connectLines(common, 0, 1, 4, 2, 1);
    trg->connectLines(common, 4, 2, 9, 0, 1);

    QCOMPARE(trg->driveLine(common, 0, 1, KX4700_TRG_PULSE, 0, 0), VI_SUCCESS);
    // Handlers run on another thread, so the counts may be compared only after waiting for the
    // pending interrupts.
    kxsim::waitForInterrupts();
    QCOMPARE(direct.calls.load(), 1);
    QCOMPARE(chained.calls.load(), 1);
    QVERIFY(direct.onOtherThread && chained.onOtherThread);

    // Asserting raises on the edge only; a line that does not reach IRQ raises nothing.
    QTRY_COMPARE_WITH_TIMEOUT(kxsim::sourceLineStates("VXI0::8::INSTR", 0), 0u, 1000);
    trg->driveLine(common, 0, 1, KX4700_TRG_ASSERT, 0, 0);
    trg->driveLine(common, 0, 1, KX4700_TRG_ASSERT, 0, 0);
    trg->driveLine(common, 0, 3, KX4700_TRG_PULSE, 0, 0);
    kxsim::waitForInterrupts();
    QCOMPARE(direct.calls.load(), 2);

    QCOMPARE(irq->uninstallHandler(common, 0, 1), VI_SUCCESS);
    QVERIFY(!kxsim::handlerInstalled("VXI0::8::INSTR", 0, 1));
    trg->driveLine(common, 0, 1, KX4700_TRG_PULSE, 0, 0);
    kxsim::waitForInterrupts();
    QCOMPARE(direct.calls.load(), 2);
    // Removing one handler leaves the other in place: one call each from the first pulse, the
    // assert and this pulse. The line was still asserted when the pulse came, and the pulse counts
    // all the same.
    QCOMPARE(chained.calls.load(), 3);

    // Group 9 is the IRQ group and its mask 0x31 has no bit 3, so an interrupt from group 3 could
    // not arrive.
    QCOMPARE(irq->installHandler(common, driver.session, 3, 0, recordInterrupt, &direct),
             KX4700_ERROR_ROUTE_NOT_ALLOWED);
    QCOMPARE(irq->selectIrqLine(common, 5), VI_SUCCESS);
    QCOMPARE(*irq->currentLine, ViUInt16(5));
    QCOMPARE(kxsim::vxiIrqLine("VXI0::8::INSTR"), 5);
    QCOMPARE(irq->selectIrqLine(common, 8), KX4700_ERROR_INVALID_VALUE);
}

void tst_sim::raisedInterruptsReachInstalledHandlersOnly()
{
    // Declared outside the block because it is read again after the session has closed.
    interruptRecord record;
    record.caller = std::this_thread::get_id();
    {
        driverSession driver(firstCarrier);
        driver.handle->irq->installHandler(driver.common(), driver.session, 5, 1, recordInterrupt, &record);
        QVERIFY(kxsim::raiseInterrupt(firstCarrier, 5, 1));
        QVERIFY(kxsim::raiseInterrupt(firstCarrier, 5, 0));
        kxsim::waitForInterrupts();
        QCOMPARE(record.calls.load(), 1);
        QVERIFY(record.onOtherThread);
    }
    // Closing the session takes its handlers with it.
    QVERIFY(!kxsim::handlerInstalled(firstCarrier, 5, 1));
    kxsim::raiseInterrupt(firstCarrier, 5, 1);
    kxsim::waitForInterrupts();
    QCOMPARE(record.calls.load(), 1);
    // The answer is false when the descriptor has no module behind it.
    QVERIFY(!kxsim::raiseInterrupt("GPIB0::9::INSTR", 0, 0));
}

void tst_sim::faultsAnswerForTheirOperation()
{
    // A fault can be given as signed hexadecimal text or as the name of a VISA status. Each
    // replaces the answer of the operation it is listed under.
    QVERIFY(kxsim::loadDescriptionText(withModule(R"({"cardIds": [1],
        "faults": {"readRegister16": "-0x40003FF0", "writeRegister16": "VI_ERROR_TMO",
                   "resetMotherboard": "0x3FFC0901", "viOpen": "0x3FFC0102"}})")));
    driverSession driver("VXI0::8::INSTR");
    QCOMPARE(driver.status, VI_WARN_NSUP_RESET); // the warning of the open passes through
    const mbFcBlock_t *fc = driver.handle->fc;
    ViUInt16 value = 7;
    QCOMPARE(fc->readRegister16(driver.common(), 1, 0, &value), ViStatus(-0x40003FF0));
    QCOMPARE(fc->writeRegister16(driver.common(), 1, 0, 3), VI_ERROR_TMO);
    uint64_t held = 0;
    // An error fault keeps the operation from doing anything: the write has left no register value
    // behind.
    QVERIFY(!kxsim::registerValue("VXI0::8::INSTR", 1, 16, 0, 0, &held));
    // A warning fault lets the operation do its work.
    QCOMPARE(driver.handle->sys->resetMotherboard(driver.common()), KX4700_WARN_ROUTE_EXISTS);
    QCOMPARE(kxsim::motherboardResets("VXI0::8::INSTR"), 1);
    const auto reads = kxsim::journalOf("readRegister16");
    QCOMPARE(reads.size(), size_t(1));
    QCOMPARE(reads[0].status, ViStatus(-0x40003FF0));
}

void tst_sim::initFaults()
{
    QVERIFY(kxsim::loadDescriptionText(R"({"resources": [
        {"descriptor": "VXI0::1::INSTR", "module": {"faults": {"init": "0x3FFC0101"}}},
        {"descriptor": "VXI0::2::INSTR", "module": {"faults": {"init": "VI_ERROR_RSRC_LOCKED"}}},
        {"descriptor": "VXI0::3::INSTR", "module": {"publishHandle": false, "faults": {"close": "VI_ERROR_TMO"}}}]})"));
    {
        driverSession warned("VXI0::1::INSTR");
        QCOMPARE(warned.status, VI_WARN_NSUP_ID_QUERY);
        // A warning from init still gives a complete session, so callers must not treat each
        // answer other than VI_SUCCESS as a failure.
        QVERIFY(warned.session && warned.handle);
    }
    driverSession refused("VXI0::2::INSTR");
    QCOMPARE(refused.status, VI_ERROR_RSRC_LOCKED);
    QCOMPARE(refused.session, ViSession(0));
    QCOMPARE(kxsim::openSessionCount(), 0);

    driverSession silent("VXI0::3::INSTR");
    QCOMPARE(silent.status, VI_SUCCESS);
    // Init succeeds but publishes no handle, so clients have to test for that apart from the
    // status.
    QVERIFY(silent.session && !silent.handle);
    QCOMPARE(kx4750_close(silent.session), VI_ERROR_TMO);
    // The close answered with an error, yet the session is gone: cleanup() finds none open
    // although the destructor closes nothing.
    silent.session = 0;
    // The refused init is journalled along with the two that succeeded.
    QCOMPARE(kxsim::journalOf("init").size(), size_t(3));
}

void tst_sim::statusTexts()
{
    QVERIFY(statusText(VI_ERROR_RSRC_BUSY).contains("cannot currently access"));
    QVERIFY(statusText(KX4700_ERROR_SLOT_EMPTY).contains("No function card"));
    QVERIFY(!statusText(VI_ERROR_FAIL_ID_QUERY).isEmpty());
    QVERIFY(!statusText(KX4700_WARN_FIFO_SHORT).isEmpty());
    // An unknown status is given as eight hexadecimal digits, padded with zeros.
    QCOMPARE(statusText(0x12345), QString("Unknown status 0x00012345"));
    char text[VI_FIND_BUFLEN];
    QCOMPARE(viStatusDesc(0, VI_ERROR_INV_OBJECT, text), VI_SUCCESS);
    QVERIFY(qstrlen(text) > 0);
}

// The buffers the panel hands over: 64 bytes for the driver revision, 1024 for a
// status text, however long the text behind them.
void tst_sim::textsKeepToTheirBuffers()
{
    std::string error;
    const std::string revision(300, 'r');
    QVERIFY2(kxsim::loadDescriptionText(withModule((R"({"instrumentRevision": ")" + revision + R"("})").c_str()),
                                        "revision", &error),
             error.c_str());
    driverSession driver("VXI0::8::INSTR", VI_FALSE);
    QCOMPARE(driver.status, VI_SUCCESS);
    Written instrument;
    // Nested so that both buffers are watched during a single call: the outer one takes the driver
    // revision, the inner one the instrument revision. The QCOMPARE inside returns just from its
    // lambda, but the failure is recorded all the same.
    const Written ownRevision = writtenBy(KX4750_REVISION_LEN, [&](char *buffer) {
        instrument = writtenBy(KX4750_REVISION_LEN, [&](char *other) {
            QCOMPARE(kx4750_revision_query(driver.session, buffer, other), VI_SUCCESS);
        });
    });
    QVERIFY(ownRevision.bytes <= KX4750_REVISION_LEN && !ownRevision.text.empty());
    QVERIFY(instrument.bytes <= KX4750_REVISION_LEN);
    // The 300 characters are cut to fit, leaving the last byte for the NUL.
    QCOMPARE(instrument.text, revision.substr(0, KX4750_REVISION_LEN - 1));

    // A refused description's status text names the file, however long its name.
    QVERIFY(!kxsim::loadDescriptionText("{", std::string(2000, 'f'), &error));
    const Written message = writtenBy(KX4700_STATUS_TEXT_LEN,
                                      [](char *buffer) { kx4700_error_message(KX4700_ERROR_CONFIGURATION, buffer); });
    QVERIFY(message.bytes <= KX4700_STATUS_TEXT_LEN);
    QCOMPARE(message.text.size(), size_t(KX4700_STATUS_TEXT_LEN - 1));
    kxsim::reset();
}

// A module driving a VXI_TTL line (group 4) triggers the VXI sessions on its backplane.
void tst_sim::backplaneLinesAreVisaTriggers()
{
    driverSession driver(firstCarrier);
    ViSession rm = VI_NULL, listener = VI_NULL;
    QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
    QCOMPARE(viOpen(rm, "VXI0::24::INSTR", VI_NO_LOCK, 0, &listener), VI_SUCCESS);
    // Enabled before the line is driven, because an event is queued only for sessions that have
    // asked for it by then.
    QCOMPARE(viEnableEvent(listener, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_SUCCESS);
    const mbTrgBlock_t *trg = driver.handle->trg;
    QCOMPARE(trg->driveLine(driver.common(), 4, 3, 0, 0, 0), VI_SUCCESS); // deasserting triggers nothing
    QCOMPARE(trg->driveLine(driver.common(), 4, 3, 2, 0, 0), VI_SUCCESS);
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    // The time-out of 0 means the event must already be in the queue when driveLine returns.
    QCOMPARE(viWaitOnEvent(listener, VI_EVENT_TRIG, 0, &type, &event), VI_SUCCESS);
    ViInt16 line = -5;
    QCOMPARE(viGetAttribute(event, VI_ATTR_RECV_TRIG_ID, &line), VI_SUCCESS);
    QCOMPARE(line, ViInt16(VI_TRIG_TTL3));
    // Just one event was queued. A trigger from the deassert before it would turn up here.
    QCOMPARE(viWaitOnEvent(listener, VI_EVENT_TRIG, 0, &type, nullptr), VI_ERROR_TMO);
    viClose(rm);
}

// Each row gives a text, the place its message has to name and a part of the reason. The place
// follows the path of keys and indices, so renaming a key in the description format means changing
// it here.
void tst_sim::brokenDescriptionsAreRefused_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    const auto module = [](const char *body) { return QString::fromStdString(withModule(body)); };
    // The newline puts the error on the second line of the text, and the message has to give that
    // line.
    QTest::newRow("syntax") << "{\"resources\": [\n  {\"descriptor\": }]}"
                            << "broken.json: 2:"
                            << "";
    QTest::newRow("no resources") << "{}"
                                  << "resources"
                                  << "missing";
    QTest::newRow("memory not a power of two")
        << R"({"resources": [{"descriptor": "VXI0::8::INSTR", "device": {"memory": {"space": "A24", "size": 1000}}}]})"
        << "resources[0].device.memory.size"
        << "not a power of two";
    // 0x1000000 is a power of two, so it passes the check of the row above and has to be caught by
    // the limit for A24.
    QTest::newRow("memory larger than A24 can require") << R"({"resources": [{"descriptor": "VXI0::8::INSTR",
                              "device": {"memory": {"space": "A24", "size": "0x1000000"}}}]})"
                                                        << "resources[0].device.memory.size"
                                                        << "outside";
    // The two elements fit easily into 65536 bytes. What is refused is the 256 at index 1, one
    // more than a byte can hold.
    QTest::newRow("memory contents past its size") << R"({"resources": [{"descriptor": "VXI0::8::INSTR",
                              "device": {"memory": {"space": "A32", "size": 65536, "contents": [1, 256]}}}]})"
                                                   << "resources[0].device.memory.contents[1]"
                                                   << "outside";
    QTest::newRow("memory on a network instrument")
        << R"({"resources": [{"descriptor": "TCPIP0::h::INSTR", "device": {"memory": {"space": "A32", "size": 65536}}}]})"
        << "resources[0].device.memory"
        << "only VXI devices";
    // The first resource is good, so the message has to carry the index of the second.
    QTest::newRow("descriptor breaks the grammar")
        << R"({"resources": [{"descriptor": "VXI0::16::INSTR"}, {"descriptor": "GPIB9::7::65535::INSTR"}]})"
        << "resources[1].descriptor"
        << "is not a VISA resource name";
    QTest::newRow("slot count") << module(R"({"slotCount": 9})") << "resources[0].module.slotCount"
                                << "outside 0..8";
    QTest::newRow("card IDs") << module(R"({"cardIds": [1,2,3,4,5,6,7,8,9]})") << "resources[0].module.cardIds"
                              << "at most 8";
    QTest::newRow("line count") << module(R"({"triggerGroups": [{"group": 1, "lineCount": 33}]})")
                                << "resources[0].module.triggerGroups[0].lineCount"
                                << "outside 0..32";
    QTest::newRow("group") << module(R"({"triggerGroups": [{"group": 16}]})")
                           << "resources[0].module.triggerGroups[0].group"
                           << "outside 0..15";
    QTest::newRow("fault name") << module(R"({"faults": {"readRegister8": 1}})")
                                << "resources[0].module.faults.readRegister8"
                                << "unknown operation";
    QTest::newRow("number text") << module(R"({"modelCode": "0xZZ"})") << "resources[0].module.modelCode"
                                 << "not a number";
    QTest::newRow("register width") << module(R"({"registers": [{"slot": 1, "width": 24, "address": 0, "value": 1}]})")
                                    << "resources[0].module.registers[0].width"
                                    << "expected 16, 32 or 64";
    QTest::newRow("register value") << module(R"({"registers": [{"slot": 1, "address": 0}]})")
                                    << "resources[0].module.registers[0].value"
                                    << "missing";
    QTest::newRow("interface") << R"({"resources": [{"descriptor": "X::1", "interface": "FireWire"}]})"
                               << "resources[0].interface"
                               << "unknown interface";
    QTest::newRow("descriptor") << R"({"resources": [{"interface": "VXI"}]})"
                                << "resources[0].descriptor"
                                << "missing";
    // Descriptors that differ only in case are the same resource, in line with how viOpen looks
    // them up.
    QTest::newRow("duplicate") << R"({"resources": [{"descriptor": "VXI0::1::INSTR"},
                                                    {"descriptor": "vxi0::1::instr"}]})"
                               << "resources[1].descriptor"
                               << "duplicate";
    QTest::newRow("alias") << R"({"resources": [{"descriptor": "VXI0::1::INSTR", "sameModuleAs": "VXI0::2::INSTR"}]})"
                           << "resources[0].sameModuleAs"
                           << "names no resource";
    // Keys, unlike descriptors, are compared with their case, so a misspelt "slotCount" is
    // reported instead of being ignored.
    QTest::newRow("typo") << module(R"({"slotcount": 2})") << "resources[0].module.slotcount"
                          << "unknown key";
    QTest::newRow("empty key") << R"({"": 1, "resources": []})"
                               << "(top level)"
                               << "empty key";
    // A key with unusual characters is quoted in the message. Unquoted, it would read as the place
    // "resources" followed by a reason.
    QTest::newRow("key that reads like a place") << R"({"resources: x": 1, "resources": []})"
                                                 << "\"resources: x\""
                                                 << "unknown key";
    QTest::newRow("empty key inside") << module(R"({"": 1})") << "resources[0].module"
                                      << "empty key";
    // In a raw string the escape reaches the JSON parser as written and becomes a NUL character
    // there. The message shows it escaped again, since a bare NUL would end the status text early.
    QTest::newRow("NUL in a key") << R"({"resources": [{"descriptor": "VXI0::1::INSTR", "slot\u0000x": 1}]})"
                                  << "resources[0].\"slot\\u0000x\""
                                  << "key holds a NUL character";
    QTest::newRow("NUL in a descriptor") << R"({"resources": [{"descriptor": "VXI0::1\u0000::INSTR"}]})"
                                         << "resources[0].descriptor"
                                         << "holds a NUL character";
    QTest::newRow("NUL in a fault name") << module(R"({"faults": {"init\u0000": 1}})")
                                         << "resources[0].module.faults.\"init\\u0000\""
                                         << "unknown operation";
    // Gives 65 values, the first 0 and 64 more, one above the limit.
    QString vref = "[0";
    for (int i = 0; i < 64; ++i)
        vref += ",1";
    QTest::newRow("vref") << module(("{\"vref\": " + vref + "]}").toLatin1().constData()) << "resources[0].module.vref"
                          << "at most 64";
}

void tst_sim::brokenDescriptionsAreRefused()
{
    QFETCH(QString, json);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    std::string error;
    // The second argument is the name used for the text in messages; no file is read.
    QVERIFY(!kxsim::loadDescriptionText(json.toStdString(), "broken.json", &error));
    const QString message = statusText(KX4700_ERROR_CONFIGURATION);
    QVERIFY2(message.contains("broken.json") && message.contains(place) && message.contains(reason),
             qPrintable(message));
    // The error handed back and the status text have to agree, so a client that sees only the
    // status learns the same.
    QVERIFY(message.contains(QString::fromStdString(error)));
    // Starts with values that are no answer, so that the zeros below show that both failed calls
    // write their session.
    ViSession rm = 123, session = 123;
    // A refused description does not leave the earlier one in use: nothing can be opened, not even
    // a resource of the starting description.
    QCOMPARE(viOpenDefaultRM(&rm), KX4700_ERROR_CONFIGURATION);
    QCOMPARE(rm, ViSession(0));
    QCOMPARE(kx4750_init(firstCarrier, VI_TRUE, VI_TRUE, &session), KX4700_ERROR_CONFIGURATION);
    QCOMPARE(session, ViSession(0));
}

void tst_sim::descriptionFileNamedByTheEnvironment()
{
    QTemporaryDir dir;
    const QString good = dir.filePath("lab.json"), broken = dir.filePath("broken.json");
    // One QFile serves for both files. It has to be closed before setFileName, and before the
    // simulation reads what was written.
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(withModule(R"({"slotCount": 2})").c_str());
    file.close();
    file.setFileName(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(withModule(R"({"slotCount": -1})").c_str());
    file.close();

    // The variable takes effect at the next kxsim::reset(), so each change of it here is followed
    // by one.
    qputenv("KX4700_SIM_CONFIG", good.toLocal8Bit());
    kxsim::reset();
    {
        driverSession driver("VXI0::8::INSTR");
        QVERIFY(driver.handle);
        QCOMPARE(driver.handle->common->deviceInfo->slotCount, 2);
    }
    qputenv("KX4700_SIM_CONFIG", broken.toLocal8Bit());
    kxsim::reset();
    ViSession rm = 0;
    QCOMPARE(viOpenDefaultRM(&rm), KX4700_ERROR_CONFIGURATION);
    // The message starts with the path from the environment and names the place, so a user can
    // find the faulty file.
    QVERIFY(statusText(KX4700_ERROR_CONFIGURATION).contains(broken + ": resources[0].module.slotCount"));
    qputenv("KX4700_SIM_CONFIG", dir.filePath("missing.json").toLocal8Bit());
    kxsim::reset();
    // A file that does not exist is an error as well; the simulation does not fall back to the
    // starting description.
    QVERIFY(statusText(KX4700_ERROR_CONFIGURATION).contains("missing.json: cannot be read"));

    // Without this the variable would stay set for whatever runs later in the process. This test
    // is the last one declared, so in the usual order a check failing earlier hands it to no other
    // test.
    qunsetenv("KX4700_SIM_CONFIG");
    kxsim::reset();
    QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
    viClose(rm);
}

QTEST_GUILESS_MAIN(tst_sim)
#include "tst_sim.moc"
