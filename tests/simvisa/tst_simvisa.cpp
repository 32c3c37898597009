// The simulated installation as a standard VISA library: resource names,
// events, attributes, the VXI configuration registers, message I/O and
// attribute conditions in searches, through the VISA calls alone.
#include "kxsim.h"

#include <QtTest>

#include <functional>
#include <future>
#include <map>
#include <thread>

namespace {

// Exercises a simulated instrument installation through the standard VISA calls: names,
// attributes, registers, messages, locks, events and asynchronous jobs. Before each test, and
// before each of its data rows, init() loads this description, and the expected values in the
// tests are taken from it or from the simulator's defaults. A test opens a resourceManager and
// gets its sessions from it; their device state is shared between sessions, while settings such as
// time-outs belong to one session. Calls into kxsim play the hardware's part by raising service
// requests and interrupts, whose effects the tests observe through event queues or handlers.
const char *const lab = R"({"resources": [
  {"descriptor": "VXI0::16::INSTR", "slot": 3, "logicalAddress": 16,
   "device": {"manufacturerId": "0x123", "modelCode": "0x456", "manufacturerName": "Maker", "modelName": "Board"},
   "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, "0x4753"]}},
  {"descriptor": "VXI0::24::INSTR", "slot": 5, "logicalAddress": 24, "module": {"modelCode": 4720, "slotCount": 4}},
  {"descriptor": "TCPIP0::10.0.0.5::inst0::INSTR", "hostName": "lxi.lab",
   "device": {"idn": "Maker,5120,77,1.0"}, "module": {"modelCode": 5120}},
  {"descriptor": "TCPIP0::lxi.lab::inst0::INSTR", "sameModuleAs": "TCPIP0::10.0.0.5::inst0::INSTR"},
  {"descriptor": "GPIB0::9::INSTR"},
  {"descriptor": "ASRL1::INSTR"}
]})";

// Both names must stay equal to descriptors in the lab text, since tests use them for opening
// sessions, for raising events and as expected search results. The first device is register-based
// with a full identity; the second answers messages with its identification text.
const char *const vxiDevice = "VXI0::16::INSTR";
const char *const network = "TCPIP0::10.0.0.5::inst0::INSTR";

// A resource-manager session for the test, closed (with everything opened from it) when it goes.
class resourceManager
{
public:
    // The member initializer sets the session to VI_NULL before this body runs, so if the open
    // fails without writing a handle, later calls see a null session.
    resourceManager() { viOpenDefaultRM(&session); }
    // Closing the resource manager also closes the sessions opened from it, so tests need not
    // close theirs one by one. Closing one earlier, as some tests do, is fine.
    ~resourceManager() { viClose(session); }
    // Turns a failed open into VI_NULL, and does the same for a completion code other than
    // VI_SUCCESS. Tests that care about the exact status or the access mode call viOpen
    // themselves.
    ViSession open(const char *name)
    {
        ViSession opened = VI_NULL;
        return viOpen(session, name, VI_NO_LOCK, 0, &opened) == VI_SUCCESS ? opened : VI_NULL;
    }
    ViSession session = VI_NULL;
};

// Returns a dash on failure, which keeps a refused attribute apart from one whose text is empty.
QString textAttribute(ViSession session, ViAttr attribute)
{
    ViChar text[VI_FIND_BUFLEN] = {};
    return viGetAttribute(session, attribute, text) == VI_SUCCESS ? QString::fromLatin1(text) : QStringLiteral("-");
}

// Reads one element from A16 space with the call that matches the width in bits, and widens the
// result to 64 bits so that a single comparison serves the different widths. A width outside 8,
// 16, 32 and 64 makes no VISA call and reports VI_ERROR_INV_WIDTH with the value 0. Callers that
// pass no status pointer see the value alone.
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

// Collects the names a search finds. viFindRsrc already delivers the first name along with the
// total, so the loop stores the current name before fetching another: three matches need two
// viFindNext calls. If the search fails and the count stays 0, the list of names comes back empty
// and the caller learns the reason from the status.
QStringList found(ViSession rm, const char *expression, ViStatus *status)
{
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN] = {};
    *status = viFindRsrc(rm, expression, &list, &count, name);
    QStringList names;
    for (ViUInt32 i = 0; i < count; ++i) {
        names << QString::fromLatin1(name);
        // Asks for a further name only while one remains, so the end of the list is never overrun.
        if (i + 1 < count)
            viFindNext(list, name);
    }
    viClose(list);
    return names;
}

} // namespace

// Qt Test finds these private slots through the meta-object and runs them in the order declared,
// pairing each slot ending in _data with the test it feeds. A new test therefore needs its
// declaration here, under private slots, or it will not run.
class tst_simvisa : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Runs once after the last test, so the installation does not outlive the test object.
    void cleanupTestCase() { kxsim::reset(); }

    void parseExpandsShortForms_data();
    void parseExpandsShortForms();
    void openTakesEveryFormOfAName();
    void closeOfNullWarns();
    void events();
    void attributesAClientReadsAtOpen();
    void deviceIdentityIsChecked();
    void configurationRegisters_data();
    void configurationRegisters();
    void registerAccessErrors_data();
    void registerAccessErrors();
    void registerWrites();
    void blockMoves();
    void mappedWindow();
    void messageExchange();
    void searchWithAttributeConditions_data();
    void searchWithAttributeConditions();
    void deepConditionsAreBounded_data();
    void deepConditionsAreBounded();
    void readWithoutRoom();
    void settingOutsideTheRangeChangesNothing_data();
    void settingOutsideTheRangeChangesNothing();
    void readWaitsForItsTimeOut();
    void infiniteReadEnds_data();
    void infiniteReadEnds();
    void clearAndStatusByte();
    void triggerAndRemoteEnable();
    void widerOffsetsAndMoves();
    void operationsAResourceLacks_data();
    void operationsAResourceLacks();
    void exclusiveLocksNestAndExclude();
    void sharedLocksTakeTheirKey();
    void lockWaitEndsOnUnlock();
    void openAccessModes_data();
    void openAccessModes();
    void eventTypesFollowTheResource_data();
    void eventTypesFollowTheResource();
    void queuedServiceRequests();
    void queueKeepsItsLength();
    void infiniteEventWaitEndsOnAnEvent();
    void handlersRunOnTheLibraryThread();
    void moduleInterruptsAreVxiEvents();
    void asynchronousTransfersComplete();
    void terminateAbortsAWaitingRead();
    void attributesOfEachInterface_data();
    void attributesOfEachInterface();
    void serialSettingsAreKept();
    void incrementZeroMovesThroughOneRegister();
    void windowAttributesWhileMapped();
    void memoryOfTheDescription();
    void transfersThroughFiles();
};

// A refused description fails here with the loader's own message, and Qt Test then skips the body
// of the test. registerWrites() also calls this directly, to load the lab again after a reset.
void tst_simvisa::init()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(lab, "<lab>", &error), error.c_str());
}

// Keeps the status of parsing apart from the status of opening, because a well-formed name can
// parse and still name nothing in the lab. The expanded name and the session's name are also
// separate columns: they differ when a session is opened through a secondary address the
// description does not mention.
void tst_simvisa::parseExpandsShortForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("interfaceType");
    QTest::addColumn<int>("board");
    QTest::addColumn<QString>("resourceClass");
    QTest::addColumn<QString>("expanded");
    QTest::addColumn<int>("openStatus");
    QTest::addColumn<QString>("sessionName");
    // The parse column uses only present and broken. The value absent appears in the open column
    // alone, since a missing device is no syntax error.
    const int present = VI_SUCCESS, absent = VI_ERROR_RSRC_NFOUND, broken = VI_ERROR_INV_RSRC_NAME;
    QTest::newRow("as described") << "VXI0::16::INSTR" << present << VI_INTF_VXI << 0 << "INSTR"
                                  << "VXI0::16::INSTR" << present << "VXI0::16::INSTR";
    QTest::newRow("board and class left out") << "VXI::16" << present << VI_INTF_VXI << 0 << "INSTR"
                                              << "VXI0::16::INSTR" << present << "VXI0::16::INSTR";
    QTest::newRow("other case") << "vxi0::16::instr" << present << VI_INTF_VXI << 0 << "INSTR"
                                << "VXI0::16::INSTR" << present << "VXI0::16::INSTR";
    QTest::newRow("network, device name left out")
        << "TCPIP::10.0.0.5::INSTR" << present << VI_INTF_TCPIP << 0 << "INSTR"
        << "TCPIP0::10.0.0.5::inst0::INSTR" << present << "TCPIP0::10.0.0.5::inst0::INSTR";
    QTest::newRow("network, address only")
        << "TCPIP0::10.0.0.5" << present << VI_INTF_TCPIP << 0 << "INSTR"
        << "TCPIP0::10.0.0.5::inst0::INSTR" << present << "TCPIP0::10.0.0.5::inst0::INSTR";
    // The host name is kept as written and not replaced by the address, although both descriptors
    // belong to the same module.
    QTest::newRow("by host name") << "TCPIP::lxi.lab" << present << VI_INTF_TCPIP << 0 << "INSTR"
                                  << "TCPIP0::lxi.lab::inst0::INSTR" << present << "TCPIP0::lxi.lab::inst0::INSTR";
    QTest::newRow("GPIB") << "GPIB::9" << present << VI_INTF_GPIB << 0 << "INSTR"
                          << "GPIB0::9::INSTR" << present << "GPIB0::9::INSTR";
    // For a serial resource the number is the board itself and no address follows it, so the board
    // column holds 1 here.
    QTest::newRow("serial") << "ASRL1" << present << VI_INTF_ASRL << 1 << "INSTR"
                            << "ASRL1::INSTR" << present << "ASRL1::INSTR";
    // A device described without a secondary address answers at every one of them.
    QTest::newRow("GPIB secondary address, none described")
        << "GPIB0::9::0::INSTR" << present << VI_INTF_GPIB << 0 << "INSTR"
        << "GPIB0::9::0::INSTR" << present << "GPIB0::9::INSTR";
    // Well-formed names parse by their syntax whether or not the installation has them.
    QTest::newRow("other board") << "VXI1::16::INSTR" << present << VI_INTF_VXI << 1 << "INSTR"
                                 << "VXI1::16::INSTR" << absent << "";
    QTest::newRow("no such device") << "VXI0::99::INSTR" << present << VI_INTF_VXI << 0 << "INSTR"
                                    << "VXI0::99::INSTR" << absent << "";
    QTest::newRow("backplane") << "VXI0::16::BACKPLANE" << present << VI_INTF_VXI << 0 << "BACKPLANE"
                               << "VXI0::16::BACKPLANE" << absent << "";
    QTest::newRow("memory access") << "vxi::memacc" << present << VI_INTF_VXI << 0 << "MEMACC"
                                   << "VXI0::MEMACC" << absent << "";
    QTest::newRow("servant") << "VXI0::SERVANT" << present << VI_INTF_VXI << 0 << "SERVANT"
                             << "VXI0::SERVANT" << absent << "";
    // The lab has no socket resource, so this name parses with its port but cannot be opened.
    QTest::newRow("socket") << "TCPIP0::10.0.0.9::5025::SOCKET" << present << VI_INTF_TCPIP << 0 << "SOCKET"
                            << "TCPIP0::10.0.0.9::5025::SOCKET" << absent << "";
    // From here on the parse fails, and the test returns before it looks at the type, board, class
    // and expanded name. The zeros and empty strings only fill those columns.
    QTest::newRow("address not a number") << "VXI0::x16::INSTR" << broken << 0 << 0 << ""
                                          << "" << broken << "";
    // A logical address has 8 bits, so 255 is the largest and 256 the first one refused.
    QTest::newRow("logical address too big") << "VXI0::256::INSTR" << broken << 0 << 0 << ""
                                             << "" << broken << "";
    // 65535 is also the value of VI_NO_SEC_ADDR. Accepting it as an address would make it
    // indistinguishable from having no secondary address.
    QTest::newRow("GPIB secondary too big") << "GPIB9::7::65535::INSTR" << broken << 0 << 0 << ""
                                            << "" << broken << "";
    QTest::newRow("unknown interface") << "FOO0::1::INSTR" << broken << 0 << 0 << ""
                                       << "" << broken << "";
    QTest::newRow("lone colon") << "TCPIP0::10::9c0:" << broken << 0 << 0 << ""
                                << "" << broken << "";
    QTest::newRow("empty part") << "VXI0::::INSTR" << broken << 0 << 0 << ""
                                << "" << broken << "";
    // The address must not be taken for the port, nor a port be made up.
    QTest::newRow("socket needs a port") << "TCPIP0::10.0.0.5::SOCKET" << broken << 0 << 0 << ""
                                         << "" << broken << "";
}

void tst_simvisa::parseExpandsShortForms()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    resourceManager rm;
    const QByteArray text = name.toLatin1();
    ViUInt16 type = 0, board = 0;
    // The alias buffer begins with a character in it, so the later check for an empty alias proves
    // that the call cleared it.
    ViChar resourceClass[VI_FIND_BUFLEN] = {}, expanded[VI_FIND_BUFLEN] = {}, alias[VI_FIND_BUFLEN] = {'x'};
    QCOMPARE(int(viParseRsrcEx(rm.session, text.constData(), &type, &board, resourceClass, expanded, alias)), status);
    ViUInt16 shortType = 0, shortBoard = 0;
    QCOMPARE(int(viParseRsrc(rm.session, text.constData(), &shortType, &shortBoard)), status);
    ViSession session = VI_NULL;
    // The open is tried before the early return below, so malformed names are also checked for the
    // status that viOpen gives them.
    QTEST(int(viOpen(rm.session, text.constData(), VI_NO_LOCK, 0, &session)), "openStatus");
    if (status != VI_SUCCESS)
        return;
    QTEST(int(type), "interfaceType");
    QTEST(int(board), "board");
    QCOMPARE(int(shortType), int(type));
    QCOMPARE(int(shortBoard), int(board));
    QTEST(QString::fromLatin1(resourceClass), "resourceClass");
    QTEST(QString::fromLatin1(expanded), "expanded");
    QCOMPARE(alias[0], '\0');
    // Names that parse but are absent from the lab leave the session null, and there is then no
    // name attribute to compare.
    if (session != VI_NULL)
        QTEST(textAttribute(session, VI_ATTR_RSRC_NAME), "sessionName");
}

void tst_simvisa::openTakesEveryFormOfAName()
{
    resourceManager rm;
    ViUInt16 type = 0, board = 0;
    // The session is checked even though the name is perfectly valid: parsing needs a live
    // resource manager.
    QCOMPARE(viParseRsrc(VI_NULL, vxiDevice, &type, &board), VI_ERROR_INV_OBJECT);
    const ViSession full = rm.open(vxiDevice);
    const ViSession shortForm = rm.open("VXI::16");
    // Two opens of one device give two distinct sessions, whichever form of the name was used.
    QVERIFY(full && shortForm && full != shortForm);
    ViInt16 slot = 0;
    QCOMPARE(viGetAttribute(shortForm, VI_ATTR_SLOT, &slot), VI_SUCCESS);
    // Slot 3 comes from the lab's entry for logical address 16, which shows that the short name
    // reached that device.
    QCOMPARE(slot, ViInt16(3));
}

void tst_simvisa::closeOfNullWarns()
{
    // The warning for null is positive and the error for an unknown handle is negative, so code
    // that tests the sign treats the first as success.
    QCOMPARE(viClose(VI_NULL), VI_WARN_NULL_OBJECT);
    QCOMPARE(viClose(0x7FFFFFFF), VI_ERROR_INV_OBJECT);
}

// One session through a sequence of calls: each step's status depends on the steps before it.
void tst_simvisa::events()
{
    enum call_t { enable, disable, discard };
    struct step_t {
        const char *what;
        call_t call;
        ViEventType event;
        ViUInt16 mechanism;
        ViStatus status;
    };
    // The order of the steps is part of the test. Enabling the same queue twice gives VI_SUCCESS
    // first and VI_SUCCESS_EVENT_EN the second time; disabling it twice gives VI_SUCCESS and then
    // VI_SUCCESS_EVENT_DIS. The trigger event is enabled again before everything is disabled, so
    // that this call has something to turn off and the repeated one has not. Inserting or moving a
    // step changes the statuses expected after it.
    const step_t steps[] = {
        {"enable queue", enable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS},
        {"enable again", enable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS_EVENT_EN},
        {"handler without one installed", enable, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_ERROR_HNDLR_NINSTALLED},
        {"unknown event", enable, 0x3FFF2FFF, VI_QUEUE, VI_ERROR_INV_EVENT},
        {"enable all enabled", enable, VI_ALL_ENABLED_EVENTS, VI_QUEUE, VI_ERROR_INV_EVENT},
        {"two mechanisms at once", enable, VI_EVENT_TRIG, VI_QUEUE | VI_HNDLR, VI_ERROR_INV_MECH},
        {"discard", discard, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS_QUEUE_EMPTY},
        {"disable", disable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS},
        {"disable again", disable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS_EVENT_DIS},
        {"enable another", enable, VI_EVENT_TRIG, VI_QUEUE, VI_SUCCESS},
        {"disable everything", disable, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH, VI_SUCCESS},
        {"nothing left", disable, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH, VI_SUCCESS_EVENT_DIS},
        {"discard everything", discard, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH, VI_SUCCESS_QUEUE_EMPTY},
        {"no mechanism", disable, VI_EVENT_TRIG, 0, VI_ERROR_INV_MECH},
    };
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    for (const step_t &step : steps) {
        // Starts as an error that no step expects, so a status left unset could not pass.
        ViStatus status = VI_ERROR_SYSTEM_ERROR;
        if (step.call == enable)
            status = viEnableEvent(session, step.event, step.mechanism, VI_NULL);
        else if (step.call == disable)
            status = viDisableEvent(session, step.event, step.mechanism);
        else
            status = viDiscardEvents(session, step.event, step.mechanism);
        // The steps run in a loop and not as data rows, so the step's text is the message that
        // tells which one failed. The first failure ends the test, as later steps would rest on a
        // wrong state.
        QVERIFY2(status == step.status, step.what);
    }
    QCOMPARE(viEnableEvent(0x7FFFFFFF, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_ERROR_INV_OBJECT);
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN];
    QCOMPARE(viFindRsrc(rm.session, "?*", &list, &count, name), VI_SUCCESS);
    // A find list is a valid object without events, so the answer is that the operation is not
    // supported, and not that the object is invalid.
    QCOMPARE(viDisableEvent(list, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_ERROR_NSUP_OPER);
}

void tst_simvisa::attributesAClientReadsAtOpen()
{
    resourceManager rm;
    QVERIFY(!textAttribute(rm.session, VI_ATTR_RSRC_MANF_NAME).isEmpty());
    ViUInt16 manufacturer = 0;
    ViVersion specVersion = 0, implementation = 0;
    QCOMPARE(viGetAttribute(rm.session, VI_ATTR_RSRC_MANF_ID, &manufacturer), VI_SUCCESS);
    QCOMPARE(viGetAttribute(rm.session, VI_ATTR_RSRC_SPEC_VERSION, &specVersion), VI_SUCCESS);
    QCOMPARE(viGetAttribute(rm.session, VI_ATTR_RSRC_IMPL_VERSION, &implementation), VI_SUCCESS);
    QCOMPARE(specVersion, ViVersion(VI_SPEC_VERSION));
    // Manufacturer numbers fit in 12 bits. The implementation version has no fixed expectation
    // beyond being set, while the specification version must equal the constant in the header the
    // test is compiled with.
    QVERIFY(manufacturer <= 0x0FFF && implementation != 0);

    const ViSession vxi = rm.open(vxiDevice);
    const ViSession lxi = rm.open(network);
    const ViSession alias = rm.open("TCPIP0::lxi.lab::inst0::INSTR");
    viSetAttribute(alias, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE);
    QCOMPARE(textAttribute(vxi, VI_ATTR_RSRC_CLASS), QStringLiteral("INSTR"));
    QCOMPARE(textAttribute(lxi, VI_ATTR_RSRC_CLASS), QStringLiteral("INSTR"));
    // This name belongs to the VISA implementation and is the same on both sessions; the next two
    // comparisons read the instrument's own names from the description.
    QCOMPARE(textAttribute(vxi, VI_ATTR_RSRC_MANF_NAME), textAttribute(rm.session, VI_ATTR_RSRC_MANF_NAME));
    QCOMPARE(textAttribute(vxi, VI_ATTR_MANF_NAME), QStringLiteral("Maker"));
    QCOMPARE(textAttribute(vxi, VI_ATTR_MODEL_NAME), QStringLiteral("Board"));
    ViUInt16 model = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MANF_ID, &manufacturer), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MODEL_CODE, &model), VI_SUCCESS);
    QCOMPARE(manufacturer, ViUInt16(0x123));
    QCOMPARE(model, ViUInt16(0x456));
    // The network device has an identification text but no VXI manufacturer number, so the
    // attribute itself is unsupported on that session.
    QCOMPARE(viGetAttribute(lxi, VI_ATTR_MANF_ID, &manufacturer), VI_ERROR_NSUP_ATTR);
    ViSession parent = VI_NULL;
    QCOMPARE(viGetAttribute(alias, VI_ATTR_RM_SESSION, &parent), VI_SUCCESS);
    QCOMPARE(parent, rm.session);
    // A nonzero start means that VI_NO_LOCK, which is 0, can only come from the call.
    ViAccessMode lock = 1;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_RSRC_LOCK_STATE, &lock), VI_SUCCESS);
    QCOMPARE(lock, ViAccessMode(VI_NO_LOCK));
    // Two different refusals: the first attribute can be read but never set, whatever the value,
    // while the second can be set but does not accept 2 as a boolean.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_MANF_ID, 1), VI_ERROR_ATTR_READONLY);
    QCOMPARE(viSetAttribute(lxi, VI_ATTR_TERMCHAR_EN, 2), VI_ERROR_NSUP_ATTR_STATE);

    // A module's defaults: the model code's low 12 bits.
    const ViSession other = rm.open("VXI0::24::INSTR");
    QCOMPARE(viGetAttribute(other, VI_ATTR_MODEL_CODE, &model), VI_SUCCESS);
    // 4720 is 0x1270, which the mask reduces to 0x270. This module has no device section, so its
    // model code falls back to the family code.
    QCOMPARE(model, ViUInt16(4720 & 0x0FFF));
}

void tst_simvisa::deviceIdentityIsChecked()
{
    std::string error;
    // 4096 is 0x1000, one more than 12 bits can hold. The check that follows looks for the full
    // path of the key in the message, so the loader has to report where the fault lies and not
    // merely that there is one.
    QVERIFY(!kxsim::loadDescriptionText(
        R"({"resources": [{"descriptor": "VXI0::1::INSTR", "device": {"manufacturerId": 4096}}]})", "<bad>", &error));
    QVERIFY2(QString::fromStdString(error).contains(QLatin1String("resources[0].device.manufacturerId")),
             error.c_str());
    QVERIFY(!kxsim::loadDescriptionText(R"({"resources": [{"descriptor": "VXI0::1::INSTR", "device": {"x": 1}}]})",
                                        "<bad>", &error));
    QVERIFY(!kxsim::loadDescriptionText(R"({"resources": [{"descriptor": "VXI0::1::INSTR", "device": 5}]})", "<bad>",
                                        &error));
}

void tst_simvisa::configurationRegisters_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<quint64>("value");
    // The top four bits are ones: two for a register-based device and two for A16 only. Below them
    // stands the manufacturer number, giving 0xF000 | 0x123 = 0xF123.
    QTest::newRow("ID: register-based, A16 only, manufacturer") << 16 << quint64(0x00) << quint64(0xF123);
    QTest::newRow("device type: model code") << 16 << quint64(0x02) << quint64(0xF456);
    // Bits 2 and 3 are the passed and ready bits, both set in the final C. registerWrites() shows
    // how this value changes when the register is written.
    QTest::newRow("status: passed and ready") << 16 << quint64(0x04) << quint64(0x7FFC);
    QTest::newRow("offset") << 16 << quint64(0x06) << quint64(0);
    QTest::newRow("family model code") << 16 << quint64(0x08) << quint64(4750);
    QTest::newRow("slot count") << 16 << quint64(0x0A) << quint64(8);
    // Card identifiers start at 0x0C and take two bytes per slot, so slot n stands at 0x0C + 2 *
    // (n - 1): slot 3 is at 0x10. The lab lists 0 for slot 2, which reads as an empty slot.
    QTest::newRow("card in slot 1") << 16 << quint64(0x0C) << quint64(0x4751);
    QTest::newRow("empty slot 2") << 16 << quint64(0x0E) << quint64(0);
    QTest::newRow("card in slot 3") << 16 << quint64(0x10) << quint64(0x4753);
    QTest::newRow("unassigned") << 16 << quint64(0x3E) << quint64(0);
    // The registers are big-endian at every width. The same 0xF123 gives 0xF1 at offset 0 and 0x23
    // at offset 1, and wider reads place the register with the lowest offset in the highest bits.
    QTest::newRow("byte 0 is the high byte") << 8 << quint64(0x00) << quint64(0xF1);
    QTest::newRow("byte 1 is the low byte") << 8 << quint64(0x01) << quint64(0x23);
    QTest::newRow("32 bits: ID then type") << 32 << quint64(0x00) << quint64(0xF123F456);
    QTest::newRow("64 bits: the first four") << 64 << quint64(0x00) << quint64(0xF123F4567FFC0000);
}

void tst_simvisa::configurationRegisters()
{
    QFETCH(int, width);
    QFETCH(quint64, offset);
    QFETCH(quint64, value);
    resourceManager rm;
    ViStatus status = VI_ERROR_SYSTEM_ERROR;
    // Both sides are turned into hexadecimal text, so a failure prints register values in the form
    // the table uses.
    QCOMPARE(QString::number(read(rm.open(vxiDevice), width, offset, &status), 16), QString::number(value, 16));
    QCOMPARE(status, VI_SUCCESS);
}

void tst_simvisa::registerAccessErrors_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<int>("status");
    QTest::newRow("misaligned") << vxiDevice << VI_A16_SPACE << 16 << quint64(1) << int(VI_ERROR_NSUP_ALIGN_OFFSET);
    // Offsets must be multiples of the access width in bytes. Offset 2 suits a 16-bit access but
    // not a 32-bit one, which needs a multiple of 4.
    QTest::newRow("misaligned 32") << vxiDevice << VI_A16_SPACE << 32 << quint64(2) << int(VI_ERROR_NSUP_ALIGN_OFFSET);
    QTest::newRow("past the registers") << vxiDevice << VI_A16_SPACE << 16 << quint64(0x40) << int(VI_ERROR_INV_OFFSET);
    // The eight bytes from 0x38 end exactly at 0x40, the size of the register block, so this is
    // the last 64-bit access that fits.
    QTest::newRow("last 64 bits") << vxiDevice << VI_A16_SPACE << 64 << quint64(0x38) << int(VI_SUCCESS);
    // Adding the access size to this offset wraps round to 0, so a bounds check written as a sum
    // would let it pass. The 8-bit width rules out an alignment error, leaving the range as the
    // reason for refusal.
    QTest::newRow("huge offset") << vxiDevice << VI_A16_SPACE << 8 << quint64(~0ull) << int(VI_ERROR_INV_OFFSET);
    // The device has no memory in the lab description, so A24 is an invalid space for it. The next
    // rows differ: those resources have no register access at all, and the operation itself is
    // refused.
    QTest::newRow("A24") << vxiDevice << VI_A24_SPACE << 16 << quint64(0) << int(VI_ERROR_INV_SPACE);
    QTest::newRow("network module") << network << VI_A16_SPACE << 16 << quint64(0) << int(VI_ERROR_NSUP_OPER);
    QTest::newRow("GPIB instrument") << "GPIB0::9::INSTR" << VI_A16_SPACE << 16 << quint64(0)
                                     << int(VI_ERROR_NSUP_OPER);
}

void tst_simvisa::registerAccessErrors()
{
    QFETCH(QString, resource);
    QFETCH(int, space);
    QFETCH(int, width);
    QFETCH(quint64, offset);
    QFETCH(int, status);
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    const ViUInt16 addressSpace = static_cast<ViUInt16>(space);
    // The offset is narrowed to the platform's ViBusAddress. Where that has 32 bits, the huge
    // offset becomes 0xFFFFFFFF, which still lies far past the registers.
    const ViBusAddress at = static_cast<ViBusAddress>(offset);
    ViUInt16 v16 = 0;
    ViUInt8 v8 = 0;
    ViUInt32 v32 = 0;
    ViUInt64 v64 = 0;
    // Each width is tried for reading and for writing, and both must give the same status. The row
    // that succeeds really writes zeros to the last eight bytes.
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
    default:
        QCOMPARE(int(viIn64(session, addressSpace, at, &v64)), status);
        QCOMPARE(int(viOut64(session, addressSpace, at, 0)), status);
    }
}

void tst_simvisa::registerWrites()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    const ViSession second = rm.open(vxiDevice);
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x20, 0xBEEF), VI_SUCCESS);
    QCOMPARE(read(second, 16, 0x20), ViUInt64(0xBEEF)); // the device's state, not the session's
    QCOMPARE(viOut8(session, VI_A16_SPACE, 0x21, 0x01), VI_SUCCESS);
    // The byte at the odd offset is the low half of the register at 0x20, so 0xBEEF becomes 0xBE01
    // and the high byte stays.
    QCOMPARE(read(session, 16, 0x20), ViUInt64(0xBE01));
    // Writing to an identity register succeeds on the bus but has no effect, as the next read
    // shows. The card identifiers behave in the same way.
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x00, 0x0000), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x00), ViUInt64(0xF123));
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x0C, 0x0000), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x0C), ViUInt64(0x4751));
    // Holding reset clears passed and ready; releasing it brings them back.
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x04, 0x0001), VI_SUCCESS);
    // With bit 0 set, passed and ready drop out and the final digit goes from C to 1. Writing
    // 0x8000 then releases reset and sets bit 15, which the status reads back: 0xFFFC instead of
    // 0x7FFC.
    QCOMPARE(read(session, 16, 0x04), ViUInt64(0x7FF1));
    QCOMPARE(viOut16(session, VI_A16_SPACE, 0x04, 0x8000), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x04), ViUInt64(0xFFFC));
    // One 32-bit write covers two registers: the high half, 0x0000, goes to the control register
    // at 0x04 and the low half, 0x1234, to the offset register at 0x06. Bit 15 is cleared again by
    // the same write, so the status returns to 0x7FFC.
    QCOMPARE(viOut32(session, VI_A16_SPACE, 0x04, 0x00001234), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x06), ViUInt64(0x1234));
    QCOMPARE(read(session, 16, 0x04), ViUInt64(0x7FFC));
    // A fresh installation starts over.
    kxsim::reset();
    init();
    // Opens a new resource manager after the reset, so the scratch register is read through a
    // session on the newly loaded installation.
    resourceManager again;
    QCOMPARE(read(again.open(vxiDevice), 16, 0x20), ViUInt64(0));
}

void tst_simvisa::blockMoves()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    ViUInt16 words[4] = {};
    // Four 16-bit elements from offset 0 are the ID, device type, status and offset registers, so
    // the last one is 0 until something writes it.
    QCOMPARE(viMoveIn16(session, VI_A16_SPACE, 0x00, 4, words), VI_SUCCESS);
    QCOMPARE(words[0], ViUInt16(0xF123));
    QCOMPARE(words[1], ViUInt16(0xF456));
    QCOMPARE(words[3], ViUInt16(0));
    ViUInt8 bytes[2] = {};
    // Moved as bytes, the device type register 0xF456 arrives with its high byte first.
    QCOMPARE(viMoveIn8(session, VI_A16_SPACE, 0x02, 2, bytes), VI_SUCCESS);
    QCOMPARE(bytes[0], ViUInt8(0xF4));
    QCOMPARE(bytes[1], ViUInt8(0x56));
    // The high half of the 32-bit element goes to 0x20 and the low half to 0x22.
    ViUInt32 longs[1] = {0xCAFE0001};
    QCOMPARE(viMoveOut32(session, VI_A16_SPACE, 0x20, 1, longs), VI_SUCCESS);
    QCOMPARE(read(session, 16, 0x20), ViUInt64(0xCAFE));
    ViUInt64 quad[1] = {};
    QCOMPARE(viMoveIn64(session, VI_A16_SPACE, 0x20, 1, quad), VI_SUCCESS);
    // Of the two halves just written, the one at 0x20 is kept while 0x22 reads 0. The scratch
    // register is a single 16-bit register, although the write beside it is accepted without an
    // error.
    QCOMPARE(quad[0], ViUInt64(0xCAFE000000000000));
    // Four 16-bit elements from 0x3C would end at 0x44, past the 0x40 bytes of registers, although
    // the first two would fit.
    QCOMPARE(viMoveOut16(session, VI_A16_SPACE, 0x3C, 4, words), VI_ERROR_INV_OFFSET);
    // With a count of zero nothing is transferred, so a null buffer is accepted.
    QCOMPARE(viMoveIn16(session, VI_A16_SPACE, 0x00, 0, nullptr), VI_SUCCESS);
}

void tst_simvisa::mappedWindow()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    ViAddr address = nullptr;
    QCOMPARE(viUnmapAddress(session), VI_ERROR_WINDOW_NMAPPED);
    QCOMPARE(viMapAddress(session, VI_A24_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &address), VI_ERROR_INV_SPACE);
    // 0x20 + 0x21 is 0x41, one byte more than the register block holds. The base alone is valid,
    // so the size is what gets refused.
    QCOMPARE(viMapAddress(session, VI_A16_SPACE, 0x20, 0x21, VI_FALSE, VI_NULL, &address), VI_ERROR_INV_SIZE);
    QCOMPARE(viMapAddress(session, VI_A16_SPACE, 0x00, 0x40, VI_FALSE, VI_NULL, &address), VI_SUCCESS);
    QVERIFY(address);
    ViAddr again = nullptr;
    // A session has one window at a time: a second mapping fails even for the same range, until
    // viUnmapAddress is called.
    QCOMPARE(viMapAddress(session, VI_A16_SPACE, 0x00, 0x40, VI_FALSE, VI_NULL, &again), VI_ERROR_WINDOW_MAPPED);
    // Offsets are counted in bytes, hence the cast to char. The result is handed to the peek and
    // poke calls and never dereferenced, because this window is reached through operations and not
    // as memory of the process.
    auto at = [&](int offset) { return static_cast<ViAddr>(static_cast<char *>(address) + offset); };
    ViUInt16 value = 0;
    // Peek and poke return no status, so a failed access can show itself only in the value.
    viPeek16(session, at(0x02), &value);
    QCOMPARE(value, ViUInt16(0xF456));
    viPoke16(session, at(0x20), 0x5A5A);
    // Reading through viIn16 proves that the window and the register calls work on the same device
    // state.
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

void tst_simvisa::messageExchange()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    ViByte answer[64] = {};
    ViUInt32 count = 0;
    // Reads that find nothing answer at once, rather than after the default time-out.
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    // Nothing has been asked yet, so there is no answer to read.
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
    // A single message with two commands: the reset produces no answer and the query one. It also
    // checks that lower case, the space after the semicolon and a carriage return before the
    // newline are accepted. The length sent leaves out the terminating zero of the literal.
    const char query[] = "*RST; *idn?\r\n";
    QCOMPARE(viWrite(session, reinterpret_cast<ViConstBuf>(query), sizeof query - 1, &count), VI_SUCCESS);
    QCOMPARE(count, ViUInt32(sizeof query - 1));
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,5120,77,1.0\n"));

    // Two queries, read in small pieces: MAX_CNT until each answer's END.
    const char twice[] = "*IDN?\n*IDN?\n";
    viWrite(session, reinterpret_cast<ViConstBuf>(twice), sizeof twice - 1, &count);
    // Each answer is 18 bytes long with its newline. A request for 10 fills up before END is
    // reached, which is what VI_SUCCESS_MAX_CNT reports.
    QCOMPARE(viRead(session, answer, 10, &count), VI_SUCCESS_MAX_CNT);
    QCOMPARE(count, ViUInt32(10));
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    // The buffer has room for 64 bytes, but the read stops at the END of the first answer: 18 - 10
    // = 8. The second answer stays queued for the next read.
    QCOMPARE(count, ViUInt32(8));
    QCOMPARE(viSetAttribute(session, VI_ATTR_TERMCHAR, ','), VI_SUCCESS);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    // The second answer is cut at its first comma, and the comma is part of what is delivered.
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS_TERM_CHAR);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,"));

    // Without END the message waits for its newline; aliases share the identity.
    const ViSession alias = rm.open("TCPIP0::lxi.lab::inst0::INSTR");
    viSetAttribute(alias, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE);
    QCOMPARE(viSetAttribute(alias, VI_ATTR_SEND_END_EN, VI_FALSE), VI_SUCCESS);
    viWrite(alias, reinterpret_cast<ViConstBuf>("*IDN?"), 5, &count);
    // Neither END nor a newline has marked the message as complete, so the device has not acted on
    // it. The newline sent next completes the text already received, and the answer follows.
    QCOMPARE(viRead(alias, answer, sizeof answer, &count), VI_ERROR_TMO);
    viWrite(alias, reinterpret_cast<ViConstBuf>("\n"), 1, &count);
    QCOMPARE(viRead(alias, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,5120,77,1.0\n"));

    // VXI devices here are register-based; an instrument without identity does not answer.
    QCOMPARE(viWrite(rm.open(vxiDevice), reinterpret_cast<ViConstBuf>(query), 5, &count), VI_ERROR_NSUP_OPER);
    const ViSession serial = rm.open("ASRL1::INSTR");
    viSetAttribute(serial, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE);
    // The write succeeds, because the serial instrument accepts messages. Its description has no
    // identification text, so the query stays unanswered and the read runs out of time.
    QCOMPARE(viWrite(serial, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), VI_SUCCESS);
    QCOMPARE(viRead(serial, answer, sizeof answer, &count), VI_ERROR_TMO);
}

void tst_simvisa::searchWithAttributeConditions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("number") << "?*INSTR{VI_ATTR_SLOT==3}" << int(VI_SUCCESS) << QStringList{"VXI0::16::INSTR"};
    QTest::newRow("hexadecimal") << "?*{VI_ATTR_MANF_ID == 0x123}" << int(VI_SUCCESS) << QStringList{"VXI0::16::INSTR"};
    // Both VXI devices satisfy the slot condition, with slots 3 and 5. The logical address then
    // leaves just the one at 24.
    QTest::newRow("greater, and") << "VXI?*{VI_ATTR_SLOT > 2 && VI_ATTR_VXI_LA >= 24}" << int(VI_SUCCESS)
                                  << QStringList{"VXI0::24::INSTR"};
    // Interface type 2 is VXI, 1 is GPIB and 4 is serial. The negation must bind to its group
    // alone: applied to the rest as well, it would change the result.
    QTest::newRow("or, grouping, not")
        << "?*{!(VI_ATTR_INTF_TYPE==2) && (VI_ATTR_INTF_TYPE==1 || VI_ATTR_INTF_TYPE==4)}" << int(VI_SUCCESS)
        << QStringList{"GPIB0::9::INSTR", "ASRL1::INSTR"};
    // The entry named by its address also carries the host name in the description, so both forms
    // of the module match.
    QTest::newRow("text") << "TCPIP?*{VI_ATTR_TCPIP_HOSTNAME==\"lxi.lab\"}" << int(VI_SUCCESS)
                          << QStringList{"TCPIP0::10.0.0.5::inst0::INSTR", "TCPIP0::lxi.lab::inst0::INSTR"};
    QTest::newRow("text differs") << "?*{VI_ATTR_RSRC_CLASS!=\"INSTR\"}" << int(VI_ERROR_RSRC_NFOUND) << QStringList{};
    // A resource without a slot is left out even though the operator is "not equal": a missing
    // value does not count as a different one. An attribute name that VISA does not know, as in
    // the next row, makes the whole expression invalid.
    QTest::newRow("absent attribute never matches")
        << "?*{VI_ATTR_SLOT!=99}" << int(VI_SUCCESS) << QStringList{"VXI0::16::INSTR", "VXI0::24::INSTR"};
    QTest::newRow("unknown attribute") << "?*{VI_ATTR_NOTHING==1}" << int(VI_ERROR_INV_EXPR) << QStringList{};
    QTest::newRow("value missing") << "?*{VI_ATTR_SLOT==}" << int(VI_ERROR_INV_EXPR) << QStringList{};
    QTest::newRow("brace not closed") << "?*{VI_ATTR_SLOT==3" << int(VI_ERROR_INV_EXPR) << QStringList{};
    // Texts can be tested for equality and inequality, as the rows above do, but have no order
    // here.
    QTest::newRow("text ordered") << "?*{VI_ATTR_RSRC_CLASS<\"X\"}" << int(VI_ERROR_INV_EXPR) << QStringList{};
    QTest::newRow("condition alone") << "{VI_ATTR_SLOT==3}" << int(VI_ERROR_INV_EXPR) << QStringList{};
}

void tst_simvisa::searchWithAttributeConditions()
{
    QFETCH(QString, expression);
    QFETCH(int, status);
    resourceManager rm;
    ViStatus result = VI_SUCCESS;
    // The search runs while this line is evaluated and sets the result, so the status is compared
    // afterwards. If the names differ, the test ends here.
    QTEST(found(rm.session, expression.toLatin1().constData(), &result), "names");
    QCOMPARE(int(result), status);
}

void tst_simvisa::deepConditionsAreBounded_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<int>("status");
    const QByteArray slot3("VI_ATTR_SLOT==3");
    const int limit = 64; // nesting a client may rely on
    // The limit applies to nesting. Exactly 64 groups must still work, while thousands must be
    // refused with an ordinary error status.
    QTest::newRow("groups at the limit") << "?*{" + QByteArray(limit, '(') + slot3 + QByteArray(limit, ')') + "}"
                                         << int(VI_SUCCESS);
    QTest::newRow("20000 groups") << "?*{" + QByteArray(20000, '(') + slot3 + QByteArray(20000, ')') + "}"
                                  << int(VI_ERROR_INV_EXPR);
    // An even number of negations cancels out, so the condition still selects slot 3. With an odd
    // number the expected names would be different ones.
    QTest::newRow("even negations at the limit") << "?*{" + QByteArray(limit, '!') + slot3 + "}" << int(VI_SUCCESS);
    QTest::newRow("60000 negations") << "?*{" + QByteArray(60000, '!') + slot3 + "}" << int(VI_ERROR_INV_EXPR);
    // A long chain is not nested, so it must be accepted at any length tried here. In the other
    // row the first 100000 alternatives are false for the device in slot 3, and only the last one
    // matches, so evaluation has to go through the whole chain.
    QTest::newRow("100000 operands") << "?*{" + slot3 + QByteArray("&&" + slot3).repeated(100000) + "}"
                                     << int(VI_SUCCESS);
    QTest::newRow("100000 alternatives") << "?*{" + QByteArray("VI_ATTR_SLOT==9||").repeated(100000) + slot3 + "}"
                                         << int(VI_SUCCESS);
}

// Each of these once overflowed the stack; the ones accepted find the one device in slot 3.
void tst_simvisa::deepConditionsAreBounded()
{
    QFETCH(QByteArray, expression);
    QFETCH(int, status);
    resourceManager rm;
    ViStatus result = VI_SUCCESS;
    const QStringList names = found(rm.session, expression.constData(), &result);
    QCOMPARE(int(result), status);
    // A refused expression must also find nothing, so the list of names is checked in both cases.
    QCOMPARE(names, status == VI_SUCCESS ? QStringList{vxiDevice} : QStringList{});
}

void tst_simvisa::readWithoutRoom()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    ViUInt32 count = 99;
    QCOMPARE(viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count), VI_SUCCESS);
    // With no room asked for, the null buffer does not matter, and the read reports that it
    // stopped at the requested count, which is zero. With a count of 5 the null buffer is an
    // error.
    QCOMPARE(viRead(session, nullptr, 0, &count), VI_SUCCESS_MAX_CNT);
    QCOMPARE(count, ViUInt32(0));
    QCOMPARE(viRead(session, nullptr, 5, &count), VI_ERROR_USER_BUF);
    // Neither took anything: the whole answer is still there.
    ViByte answer[64] = {};
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(count)), QByteArray("Maker,5120,77,1.0\n"));
}

void tst_simvisa::settingOutsideTheRangeChangesNothing_data()
{
    QTest::addColumn<uint>("attribute");
    QTest::addColumn<quint64>("outside");
    QTest::addColumn<quint64>("inside");
    // The low 32 bits of this value are 0, which is itself a legal time-out. Only a check on the
    // full 64-bit value can refuse it.
    QTest::newRow("time-out, 33 bits") << uint(VI_ATTR_TMO_VALUE) << Q_UINT64_C(0x100000000) << quint64(100);
    // 0x10D ends in 0x0D, the same '\r' that is set beforehand, so reading back cannot reveal a
    // truncated store. For this row the refusal status is the telling check, as it is for 0x10000
    // and VI_FALSE.
    QTest::newRow("termination character") << uint(VI_ATTR_TERMCHAR) << quint64(0x10D) << quint64('\r');
    QTest::newRow("termination enable") << uint(VI_ATTR_TERMCHAR_EN) << quint64(2) << quint64(VI_TRUE);
    QTest::newRow("send END, 17 bits") << uint(VI_ATTR_SEND_END_EN) << quint64(0x10000) << quint64(VI_FALSE);
    QTest::newRow("suppress END") << uint(VI_ATTR_SUPPRESS_END_EN) << ~quint64(0) << quint64(VI_TRUE);
}

void tst_simvisa::settingOutsideTheRangeChangesNothing()
{
    QFETCH(uint, attribute);
    QFETCH(quint64, outside);
    QFETCH(quint64, inside);
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viSetAttribute(session, attribute, static_cast<ViAttrState>(inside)), VI_SUCCESS);
    // Where ViAttrState has 32 bits, the cast would change the value before the library sees it.
    // Such rows are skipped, after the legal value has been tried.
    if (sizeof(ViAttrState) < sizeof outside && outside > 0xFFFFFFFFu)
        QSKIP("a 32-bit ViAttrState cannot carry the value");
    QCOMPARE(viSetAttribute(session, attribute, static_cast<ViAttrState>(outside)), VI_ERROR_NSUP_ATTR_STATE);
    ViUInt64 value = 0; // wide enough for every type; the attribute's own width is written
    QCOMPARE(viGetAttribute(session, attribute, &value), VI_SUCCESS);
    // Booleans are 16 bits wide, the termination character 8 and the time-out 32. The mask
    // compares just the bits that the attribute's type covers.
    const quint64 mask = attribute == VI_ATTR_TMO_VALUE ? 0xFFFFFFFFu : attribute == VI_ATTR_TERMCHAR ? 0xFFu : 0xFFFFu;
    QCOMPARE(value & mask, inside);
}

void tst_simvisa::readWaitsForItsTimeOut()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, 60), VI_SUCCESS);
    ViByte answer[16];
    ViUInt32 count = 0;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
    // Checks a lower bound alone, since a busy machine may delay the return by any amount. The
    // clock starts before the call, so the measured time cannot be shorter than the wait itself.
    QVERIFY2(clock.elapsed() >= 60, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
}

void tst_simvisa::infiniteReadEnds_data()
{
    QTest::addColumn<QString>("by");
    QTest::addColumn<int>("status");
    QTest::newRow("an answer") << "write" << int(VI_SUCCESS);
    QTest::newRow("a device clear") << "clear" << int(VI_ERROR_ABORT);
    QTest::newRow("closing the session") << "close" << int(VI_ERROR_ABORT);
}

// A read without time-out waits on another thread until something ends it.
void tst_simvisa::infiniteReadEnds()
{
    QFETCH(QString, by);
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    // Carries the status from the reading thread to the test, and its future lets the test wait
    // for that status with a limit.
    std::promise<ViStatus> result;
    std::thread reader([&] {
        ViByte answer[64];
        ViUInt32 count = 0;
        result.set_value(viRead(session, answer, sizeof answer, &count));
    });
    std::future<ViStatus> read = result.get_future();
    // The read must still be waiting after 30 ms, which shows that it does block. The pause also
    // gives the other thread time to enter viRead before something ends the wait. The enum is cast
    // to int for the comparison.
    QCOMPARE(int(read.wait_for(std::chrono::milliseconds(30))), int(std::future_status::timeout));
    ViUInt32 count = 0;
    // An answer lets the read finish normally, whereas clearing the device or closing the session
    // ends it with VI_ERROR_ABORT.
    if (by == QLatin1String("write"))
        viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count);
    else if (by == QLatin1String("clear"))
        QCOMPARE(viClear(session), VI_SUCCESS);
    else
        QCOMPARE(viClose(session), VI_SUCCESS);
    const bool ended = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // If nothing ended the read, closing the session is the last means of releasing the thread.
    // The join below would otherwise wait without limit.
    if (!ended)
        viClose(session);
    // The join stands before QVERIFY, which returns from the test on failure: destroying a thread
    // that is still joinable ends the whole program.
    reader.join();
    QVERIFY(ended);
    QTEST(int(read.get()), "status");
}

void tst_simvisa::clearAndStatusByte()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    // Starts with bits set, so that the zero expected next must have been written by the call.
    ViUInt16 status = 0xFF;
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0));
    ViUInt32 count = 0;
    viWrite(session, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &count);
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0x10)); // an answer waits (MAV)
    // Clearing the device throws away the waiting answer. The status byte loses its bit 0x10 for
    // that reason, and the read further down finds nothing.
    QCOMPARE(viClear(session), VI_SUCCESS);
    QCOMPARE(viReadSTB(session, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0));
    ViByte answer[8];
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    QCOMPARE(viRead(session, answer, sizeof answer, &count), VI_ERROR_TMO);
    QCOMPARE(viReadSTB(session, nullptr), VI_ERROR_USER_BUF);

    const ViSession registerBased = rm.open(vxiDevice);
    // Three refusals to keep apart: a register-based device and the resource manager are valid
    // sessions without this operation, while an unknown handle is no session at all.
    QCOMPARE(viClear(registerBased), VI_ERROR_NSUP_OPER);
    QCOMPARE(viReadSTB(registerBased, &status), VI_ERROR_NSUP_OPER);
    QCOMPARE(viClear(rm.session), VI_ERROR_NSUP_OPER);
    QCOMPARE(viClear(0x7FFFFFF0), VI_ERROR_INV_OBJECT);
}

void tst_simvisa::triggerAndRemoteEnable()
{
    resourceManager rm;
    const ViSession message = rm.open(network);
    QCOMPARE(viAssertTrigger(message, VI_TRIG_PROT_DEFAULT), VI_SUCCESS);
    // A message-based device knows just the default protocol. The synchronous one used on the VXI
    // session below belongs to hardware trigger lines.
    QCOMPARE(viAssertTrigger(message, VI_TRIG_PROT_SYNC), VI_ERROR_INV_PROT);

    const ViSession vxi = rm.open(vxiDevice);
    QCOMPARE(viAssertTrigger(vxi, VI_TRIG_PROT_DEFAULT), VI_ERROR_NSUP_OPER); // software trigger, register-based
    // A backplane trigger reaches the other VXI sessions as VI_EVENT_TRIG with its line.
    const ViSession listener = rm.open("VXI0::24::INSTR");
    QCOMPARE(viEnableEvent(listener, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // The sender listens too, so that the time-out checked further down shows it does not receive
    // its own trigger, and not merely that it never enabled the event.
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_TRIG_ID, VI_TRIG_TTL3), VI_SUCCESS);
    QCOMPARE(viAssertTrigger(vxi, VI_TRIG_PROT_SYNC), VI_SUCCESS);
    ViEvent event = VI_NULL;
    ViEventType type = 0;
    QCOMPARE(viWaitOnEvent(listener, VI_EVENT_TRIG, 0, &type, &event), VI_SUCCESS);
    // Neither a trigger line nor VI_TRIG_SW has the value -5, so a variable left unwritten would
    // be noticed.
    ViInt16 received = -5;
    QCOMPARE(viGetAttribute(event, VI_ATTR_RECV_TRIG_ID, &received), VI_SUCCESS);
    QCOMPARE(received, ViInt16(VI_TRIG_TTL3));
    viClose(event);
    QCOMPARE(viWaitOnEvent(vxi, VI_EVENT_TRIG, 0, &type, nullptr), VI_ERROR_TMO);
    QCOMPARE(viAssertTrigger(vxi, 99), VI_ERROR_INV_PROT);
    // VI_TRIG_SW is -1. Going through ViInt16 keeps the sign, so the attribute state arrives with
    // its upper bits set, and the range check has to accept that as the 16-bit value -1.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_TRIG_ID, static_cast<ViAttrState>(ViInt16(VI_TRIG_SW))), VI_SUCCESS);
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_TRIG_ID, 42), VI_ERROR_NSUP_ATTR_STATE);
    ViInt16 line = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_TRIG_ID, &line), VI_SUCCESS);
    // The refused 42 has left the earlier setting in place.
    QCOMPARE(line, ViInt16(VI_TRIG_SW));

    const ViSession gpib = rm.open("GPIB0::9::INSTR");
    ViInt16 ren = -5;
    QCOMPARE(viGetAttribute(gpib, VI_ATTR_GPIB_REN_STATE, &ren), VI_SUCCESS);
    QCOMPARE(ren, ViInt16(VI_STATE_UNASSERTED));
    QCOMPARE(viGpibControlREN(gpib, VI_GPIB_REN_ASSERT_ADDRESS_LLO), VI_SUCCESS);
    QCOMPARE(viGetAttribute(gpib, VI_ATTR_GPIB_REN_STATE, &ren), VI_SUCCESS);
    QCOMPARE(ren, ViInt16(VI_STATE_ASSERTED));
    // The defined modes run from 0 to 6, so 7 is the first invalid one. On a network session the
    // operation is missing altogether, and so is the attribute for the line's state.
    QCOMPARE(viGpibControlREN(gpib, 7), VI_ERROR_INV_MODE);
    QCOMPARE(viGpibControlREN(message, VI_GPIB_REN_ASSERT), VI_ERROR_NSUP_OPER);
    QCOMPARE(viGetAttribute(message, VI_ATTR_GPIB_REN_STATE, &ren), VI_ERROR_NSUP_ATTR);
}

void tst_simvisa::widerOffsetsAndMoves()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    ViUInt16 identity = 0;
    QCOMPARE(viIn16Ex(vxi, VI_A16_SPACE, 0x00, &identity), VI_SUCCESS);
    QCOMPARE(identity & 0x0FFF, 0x123);
    // This offset needs 33 bits. Cut to 32 it would become 0 and read the ID register, so the
    // refusal shows that the Ex call uses the full width.
    QCOMPARE(viIn16Ex(vxi, VI_A16_SPACE, Q_UINT64_C(0x100000000), &identity), VI_ERROR_INV_OFFSET);
    QCOMPARE(viOut16Ex(vxi, VI_A16_SPACE, 0x20, 0xCAFE), VI_SUCCESS);
    // Scratch register to offset register, with 16-bit elements on both sides.
    QCOMPARE(viMoveEx(vxi, VI_A16_SPACE, 0x20, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1), VI_SUCCESS);
    ViUInt16 moved = 0;
    QCOMPARE(viIn16(vxi, VI_A16_SPACE, 0x06, &moved), VI_SUCCESS);
    QCOMPARE(moved, ViUInt16(0xCAFE));
    // 3 is not one of the width codes. In the next call the widths are valid, but two 16-bit
    // elements from 0x3E would end at 0x42, past the registers.
    QCOMPARE(viMove(vxi, VI_A16_SPACE, 0x20, 3, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1), VI_ERROR_INV_WIDTH);
    QCOMPARE(viMove(vxi, VI_A16_SPACE, 0x3E, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 2), VI_ERROR_INV_OFFSET);
    ViBusAddress64 shared = 0;
    // The VXI session has the operation, but the device shares no memory. The network session
    // lacks the operation itself, hence the different status.
    QCOMPARE(viMemAllocEx(vxi, 0x100, &shared), VI_ERROR_MEM_NSHARED);
    QCOMPARE(viMemAllocEx(rm.open(network), 0x100, &shared), VI_ERROR_NSUP_OPER);
}

void tst_simvisa::operationsAResourceLacks_data()
{
    // The rows hold names alone; the calls behind them are looked up in the map of the test, whose
    // keys have to match.
    QTest::addColumn<QString>("operation");
    QTest::newRow("viGpibSendIFC") << "viGpibSendIFC";
    QTest::newRow("viGpibControlATN") << "viGpibControlATN";
    QTest::newRow("viVxiCommandQuery") << "viVxiCommandQuery";
    QTest::newRow("viMapTrigger") << "viMapTrigger";
    QTest::newRow("viUsbControlIn") << "viUsbControlIn";
    QTest::newRow("viPxiReserveTriggers") << "viPxiReserveTriggers";
}

// The simulated installation has instrument sessions only: what only interface, backplane
// or raw sessions perform answers "not supported" there, and "invalid object" elsewhere.
void tst_simvisa::operationsAResourceLacks()
{
    QFETCH(QString, operation);
    // The lambdas supply the arguments and local output variables each call needs, so the loop
    // below can treat them alike. The counts passed match the arrays: the size of the data buffer,
    // and one bus with one line.
    const std::map<QString, std::function<ViStatus(ViSession)>> calls = {
        {"viGpibSendIFC", [](ViSession s) { return viGpibSendIFC(s); }},
        {"viGpibControlATN", [](ViSession s) { return viGpibControlATN(s, VI_GPIB_ATN_ASSERT); }},
        {"viVxiCommandQuery",
         [](ViSession s) {
             ViUInt32 response = 0;
             return viVxiCommandQuery(s, VI_VXI_CMD16_RESP16, 0xCFFF, &response);
         }},
        {"viMapTrigger", [](ViSession s) { return viMapTrigger(s, VI_TRIG_TTL0, VI_TRIG_TTL1, VI_NULL); }},
        {"viUsbControlIn",
         [](ViSession s) {
             ViByte data[4];
             ViUInt16 got = 0;
             return viUsbControlIn(s, 0xA1, 0x07, 0, 0, sizeof data, data, &got);
         }},
        {"viPxiReserveTriggers",
         [](ViSession s) {
             ViInt16 buses[1] = {0}, lines[1] = {0}, failed = 0;
             return viPxiReserveTriggers(s, 1, buses, lines, &failed);
         }},
    };
    const auto call = calls.at(operation);
    resourceManager rm;
    // One session each for VXI, network and GPIB. A failed open would pass a null session to the
    // call, so these names have to exist in the lab.
    for (const char *name : {vxiDevice, network, "GPIB0::9::INSTR"})
        QCOMPARE(call(rm.open(name)), VI_ERROR_NSUP_OPER);
    QCOMPARE(call(0x7FFFFFF0), VI_ERROR_INV_OBJECT);
}

void tst_simvisa::exclusiveLocksNestAndExclude()
{
    resourceManager rm;
    const ViSession owner = rm.open(vxiDevice);
    const ViSession other = rm.open(vxiDevice);
    ViUInt16 value = 0;
    ViAccessMode state = 99;
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    // Locks are counted per session. The second one is granted with a status that reports the
    // nesting, and two unlocks are needed before others get in.
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS_NESTED_EXCLUSIVE);
    // Attributes stay readable from a session that is locked out, and the state describes the
    // resource: the other session sees the lock it does not hold.
    QCOMPARE(viGetAttribute(other, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    QCOMPARE(state, ViAccessMode(VI_EXCLUSIVE_LOCK));
    QCOMPARE(viIn16(owner, VI_A16_SPACE, 0, &value), VI_SUCCESS);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_ERROR_RSRC_LOCKED);
    QCOMPARE(viOut16(other, VI_A16_SPACE, 0x20, 1), VI_ERROR_RSRC_LOCKED);
    QElapsedTimer clock;
    clock.start();
    // The waiting time is given in milliseconds, and the request fails only once it has passed. A
    // shared lock is refused like an exclusive one while another session holds the resource
    // exclusively.
    QCOMPARE(viLock(other, VI_SHARED_LOCK, 40, nullptr, nullptr), VI_ERROR_TMO);
    QVERIFY(clock.elapsed() >= 40);
    QCOMPARE(viUnlock(other), VI_ERROR_SESN_NLOCKED);
    // The status tells what remains after this unlock: one exclusive lock is still held, so the
    // other session is refused again on the next line.
    QCOMPARE(viUnlock(owner), VI_SUCCESS_NESTED_EXCLUSIVE);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_ERROR_RSRC_LOCKED);
    QCOMPARE(viUnlock(owner), VI_SUCCESS);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_SUCCESS);
    QCOMPARE(viGetAttribute(other, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    QCOMPARE(state, ViAccessMode(VI_NO_LOCK));
    QCOMPARE(viUnlock(owner), VI_ERROR_SESN_NLOCKED);
    // 3 is the exclusive and the shared value combined, which is not a lock type.
    QCOMPARE(viLock(owner, 3, 0, nullptr, nullptr), VI_ERROR_INV_LOCK_TYPE);

    // Closing the owner lets the others in; locks on one resource leave the others alone.
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    const ViSession elsewhere = rm.open(network);
    QCOMPARE(viReadSTB(elsewhere, &value), VI_SUCCESS);
    // The owner still holds its lock here. Closing the session has to release it, or the other one
    // would stay locked out for good.
    QCOMPARE(viClose(owner), VI_SUCCESS);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_SUCCESS);
}

void tst_simvisa::sharedLocksTakeTheirKey()
{
    resourceManager rm;
    const ViSession first = rm.open(network);
    const ViSession second = rm.open(network);
    const ViSession outsider = rm.open(network);
    ViChar key[VI_FIND_BUFLEN] = {};
    QCOMPARE(viLock(first, VI_SHARED_LOCK, 0, "bench-7", key), VI_SUCCESS);
    QCOMPARE(QByteArray(key), QByteArray("bench-7"));
    // A session that already shares the lock may repeat it without naming the key. The count for
    // this session is now two, which the unlocks at the end have to undo.
    QCOMPARE(viLock(first, VI_SHARED_LOCK, 0, nullptr, key), VI_SUCCESS_NESTED_SHARED);
    QCOMPARE(viLock(second, VI_SHARED_LOCK, 0, "bench-7", key), VI_SUCCESS);
    // A wrong key, a missing key and an exclusive request are all refused in the same way: the
    // outsider waits its time, here zero, and times out.
    QCOMPARE(viLock(outsider, VI_SHARED_LOCK, 0, "other", key), VI_ERROR_TMO);
    QCOMPARE(viLock(outsider, VI_SHARED_LOCK, 0, nullptr, key), VI_ERROR_TMO);
    QCOMPARE(viLock(outsider, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_ERROR_TMO);
    ViUInt16 status = 0;
    // Knowing the key is what admits a session: the second one may work with the device, while the
    // outsider is locked out although it is open on the same resource.
    QCOMPARE(viReadSTB(second, &status), VI_SUCCESS);
    QCOMPARE(viReadSTB(outsider, &status), VI_ERROR_RSRC_LOCKED);
    ViAccessMode state = 0;
    QCOMPARE(viGetAttribute(outsider, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    QCOMPARE(state, ViAccessMode(VI_SHARED_LOCK));
    // A holder of the shared lock may also take it exclusively once no one else shares it.
    QCOMPARE(viLock(first, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_ERROR_TMO);
    QCOMPARE(viUnlock(second), VI_SUCCESS);
    QCOMPARE(viLock(first, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    // The exclusive lock goes first, and the status says that shared ones remain. The two unlocks
    // that follow release those, the last with plain VI_SUCCESS.
    QCOMPARE(viUnlock(first), VI_SUCCESS_NESTED_SHARED);
    // Without a requested key the first taker is given one to hand on.
    QCOMPARE(viUnlock(first), VI_SUCCESS_NESTED_SHARED);
    QCOMPARE(viUnlock(first), VI_SUCCESS);
    QCOMPARE(viLock(outsider, VI_SHARED_LOCK, 0, nullptr, key), VI_SUCCESS);
    // The generated key is not predictable, so the test checks that there is one and that a second
    // session can join with it.
    QVERIFY(key[0] != '\0');
    QCOMPARE(viLock(second, VI_SHARED_LOCK, 0, key, nullptr), VI_SUCCESS);
}

void tst_simvisa::lockWaitEndsOnUnlock()
{
    resourceManager rm;
    const ViSession owner = rm.open(vxiDevice);
    const ViSession waiter = rm.open(vxiDevice);
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    // Runs the waiting lock on its own thread, with the session captured by value. The request has
    // no time limit, so the unlock below is what ends it.
    std::future<ViStatus> locked = std::async(
        std::launch::async, [waiter] { return viLock(waiter, VI_EXCLUSIVE_LOCK, VI_TMO_INFINITE, nullptr, nullptr); });
    QCOMPARE(int(locked.wait_for(std::chrono::milliseconds(30))), int(std::future_status::timeout));
    QCOMPARE(viUnlock(owner), VI_SUCCESS);
    QCOMPARE(int(locked.wait_for(std::chrono::seconds(10))), int(std::future_status::ready));
    QCOMPARE(locked.get(), VI_SUCCESS);
    ViUInt16 value = 0;
    // The lock has passed to the waiter, so the former owner is now the one refused.
    QCOMPARE(viIn16(owner, VI_A16_SPACE, 0, &value), VI_ERROR_RSRC_LOCKED);
}

void tst_simvisa::openAccessModes_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("lockedElsewhere");
    QTest::addColumn<int>("status");
    QTest::newRow("no lock") << uint(VI_NO_LOCK) << false << int(VI_SUCCESS);
    QTest::newRow("load configuration") << uint(VI_LOAD_CONFIG) << false << int(VI_SUCCESS);
    QTest::newRow("exclusive") << uint(VI_EXCLUSIVE_LOCK) << false << int(VI_SUCCESS);
    QTest::newRow("shared, configured") << uint(VI_SHARED_LOCK | VI_LOAD_CONFIG) << false << int(VI_SUCCESS);
    // Each flag is valid alone, but a session cannot open with both kinds of lock. The next row,
    // 0x99, contains bits that belong to no access mode.
    QTest::newRow("both locks") << uint(VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK) << false << int(VI_ERROR_INV_ACC_MODE);
    QTest::newRow("0x99") << 0x99u << false << int(VI_ERROR_INV_ACC_MODE);
    // The lock is held by another session of the same test. A request for a lock then fails, while
    // a plain open still succeeds, as the last row shows.
    QTest::newRow("exclusive, locked elsewhere") << uint(VI_EXCLUSIVE_LOCK) << true << int(VI_ERROR_RSRC_LOCKED);
    QTest::newRow("no lock, locked elsewhere") << uint(VI_NO_LOCK) << true << int(VI_SUCCESS);
}

void tst_simvisa::openAccessModes()
{
    QFETCH(uint, mode);
    QFETCH(bool, lockedElsewhere);
    QFETCH(int, status);
    resourceManager rm;
    // The session holding the lock is not kept in a variable. It stays open, and so does its lock,
    // until the resource manager goes at the end of the test.
    if (lockedElsewhere)
        QCOMPARE(viLock(rm.open(vxiDevice), VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    ViSession session = VI_NULL;
    // The open waits 20 ms for the lock at most. It then reports VI_ERROR_RSRC_LOCKED, whereas
    // viLock reports a time-out in the same situation.
    QCOMPARE(int(viOpen(rm.session, vxiDevice, mode, 20, &session)), status);
    QCOMPARE(session == VI_NULL, status != VI_SUCCESS);
    ViAccessMode state = 99;
    // With a lock held elsewhere the attribute would show that lock and not the mode of this open,
    // so the check is left out there.
    if (session != VI_NULL && !lockedElsewhere) {
        QCOMPARE(viGetAttribute(session, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
        // The flag for loading a configuration is no lock, so it is masked out before comparing.
        QCOMPARE(state, mode & (VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK));
    }
}

void tst_simvisa::eventTypesFollowTheResource_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<uint>("event");
    QTest::addColumn<int>("status");
    // Which events can be enabled depends on the interface: signals and triggers are accepted for
    // VXI, while a network session refuses signals. An event known to VISA but foreign to the
    // resource gives VI_ERROR_INV_EVENT.
    QTest::newRow("signal on VXI") << vxiDevice << uint(VI_EVENT_VXI_SIGP) << int(VI_SUCCESS);
    QTest::newRow("trigger on VXI") << vxiDevice << uint(VI_EVENT_TRIG) << int(VI_SUCCESS);
    QTest::newRow("signal on TCPIP") << network << uint(VI_EVENT_VXI_SIGP) << int(VI_ERROR_INV_EVENT);
    QTest::newRow("VME interrupt on GPIB")
        << "GPIB0::9::INSTR" << uint(VI_EVENT_VXI_VME_INTR) << int(VI_ERROR_INV_EVENT);
    QTest::newRow("service request on serial") << "ASRL1::INSTR" << uint(VI_EVENT_SERVICE_REQ) << int(VI_SUCCESS);
    QTest::newRow("completion on TCPIP") << network << uint(VI_EVENT_IO_COMPLETION) << int(VI_SUCCESS);
    QTest::newRow("clear (servants only)") << network << uint(VI_EVENT_CLEAR) << int(VI_ERROR_INV_EVENT);
}

void tst_simvisa::eventTypesFollowTheResource()
{
    QFETCH(QString, resource);
    QFETCH(uint, event);
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    QTEST(int(viEnableEvent(session, event, VI_QUEUE, VI_NULL)), "status");
}

void tst_simvisa::queuedServiceRequests()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    // Waiting on an event that was never enabled is an error at once. After enabling, the same
    // wait times out instead, which means that nothing has happened yet.
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, &event), VI_ERROR_NENABLED);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 40, &type, &event), VI_ERROR_TMO);
    QVERIFY(clock.elapsed() >= 40);
    QVERIFY(kxsim::requestService(network));
    // A time-out of zero is enough, so the request must already be in the queue when
    // requestService returns. Asking for all enabled events leaves it to the returned type to say
    // which one came.
    QCOMPARE(viWaitOnEvent(session, VI_ALL_ENABLED_EVENTS, 0, &type, &event), VI_SUCCESS);
    QCOMPARE(type, ViEventType(VI_EVENT_SERVICE_REQ));
    ViEventType attributeType = 0;
    QCOMPARE(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &attributeType), VI_SUCCESS);
    QCOMPARE(attributeType, ViEventType(VI_EVENT_SERVICE_REQ));
    ViUInt32 timeout = 0;
    // An event is an object with attributes of its own, and the session's time-out is not among
    // them.
    QCOMPARE(viGetAttribute(event, VI_ATTR_TMO_VALUE, &timeout), VI_ERROR_NSUP_ATTR);
    QCOMPARE(viClose(event), VI_SUCCESS);
    // The handle dies with viClose, after which it is an invalid object and not an empty event.
    QCOMPARE(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &attributeType), VI_ERROR_INV_OBJECT);

    // Discarded and disabled occurrences never reach a wait; others' sessions get their own.
    QVERIFY(kxsim::requestService(network));
    // VI_SUCCESS means that something was thrown away; for an empty queue the status would be
    // VI_SUCCESS_QUEUE_EMPTY.
    QCOMPARE(viDiscardEvents(session, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_TMO);
    QCOMPARE(viDisableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS);
    // The request is accepted even though no session has the event enabled, and the occurrence is
    // not kept for later.
    QVERIFY(kxsim::requestService(network));
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_NENABLED);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_VXI_SIGP, 0, &type, nullptr), VI_ERROR_INV_EVENT);
}

void tst_simvisa::queueKeepsItsLength()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    // The length is set before the queue is enabled, because the standard lets this attribute be
    // written only until the first viEnableEvent on the session. A length of 0 is refused and
    // leaves the 2.
    QCOMPARE(viSetAttribute(session, VI_ATTR_MAX_QUEUE_LENGTH, 2), VI_SUCCESS);
    QCOMPARE(viSetAttribute(session, VI_ATTR_MAX_QUEUE_LENGTH, 0), VI_ERROR_NSUP_ATTR_STATE);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    for (int i = 0; i < 3; ++i)
        QVERIFY(kxsim::requestService(vxiDevice));
    ViEventType type = 0;
    // Three requests meet a queue of two, so one is dropped. The first wait reports that more are
    // queued, the second takes the last one, and the third finds nothing.
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_SUCCESS_QUEUE_NEMPTY);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_SUCCESS);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_TMO);
}

void tst_simvisa::infiniteEventWaitEndsOnAnEvent()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // The wait has no time limit and runs on another thread. The 30 ms check shows that it blocks,
    // and the request raised afterwards must end it.
    std::future<ViStatus> waited = std::async(std::launch::async, [session] {
        ViEventType type = 0;
        return viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, VI_TMO_INFINITE, &type, nullptr);
    });
    QCOMPARE(int(waited.wait_for(std::chrono::milliseconds(30))), int(std::future_status::timeout));
    QVERIFY(kxsim::requestService(network));
    QCOMPARE(int(waited.wait_for(std::chrono::seconds(10))), int(std::future_status::ready));
    QCOMPARE(waited.get(), VI_SUCCESS);
}

namespace {

// Filled in on the library's thread and read by the test. The members are not atomic, so the test
// reads them only after waitForEventHandlers() has returned. The object must outlive the installed
// handler, which holds its address.
struct handlerCall {
    std::thread::id thread;
    ViSession session = VI_NULL;
    ViEventType type = 0;
    ViEventType attributeType = 0;
    int calls = 0;
};

// The address given to viInstallHandler comes back as the last argument and leads to the record.
// The event is queried here, inside the callback, and the test compares the type it carries with
// the type passed as an argument.
ViStatus _VI_FUNCH recordCall(ViSession session, ViEventType type, ViEvent event, ViAddr user)
{
    auto *call = static_cast<handlerCall *>(user);
    call->thread = std::this_thread::get_id();
    call->session = session;
    call->type = type;
    viGetAttribute(event, VI_ATTR_EVENT_TYPE, &call->attributeType);
    ++call->calls;
    return VI_SUCCESS;
}

} // namespace

void tst_simvisa::handlersRunOnTheLibraryThread()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    handlerCall call;
    // Enabling a handler requires that one is installed, so the order is install first, then
    // enable. The two refused installations in between, one with no function and one for an event
    // foreign to the network, leave nothing installed.
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_ERROR_HNDLR_NINSTALLED);
    QCOMPARE(viInstallHandler(session, VI_EVENT_SERVICE_REQ, nullptr, &call), VI_ERROR_INV_HNDLR_REF);
    QCOMPARE(viInstallHandler(session, VI_EVENT_VXI_SIGP, recordCall, &call), VI_ERROR_INV_EVENT);
    QCOMPARE(viInstallHandler(session, VI_EVENT_SERVICE_REQ, recordCall, &call), VI_SUCCESS);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_SUCCESS);
    QVERIFY(kxsim::requestService(network));
    // Without this wait the test could look at the record before the library's thread has filled
    // it in.
    kxsim::waitForEventHandlers();
    QCOMPARE(call.calls, 1);
    QVERIFY(call.thread != std::this_thread::get_id());
    QCOMPARE(call.session, session);
    QCOMPARE(call.type, ViEventType(VI_EVENT_SERVICE_REQ));
    QCOMPARE(call.attributeType, ViEventType(VI_EVENT_SERVICE_REQ));

    // Suspended handlers keep the occurrences until they are enabled again.
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_SUSPEND_HNDLR, VI_NULL), VI_SUCCESS);
    QVERIFY(kxsim::requestService(network));
    kxsim::waitForEventHandlers();
    // The second request has been made, but the handler was not called for it. It is delivered
    // once the handlers are enabled again, which brings the count to 2.
    QCOMPARE(call.calls, 1);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_SUCCESS);
    kxsim::waitForEventHandlers();
    QCOMPARE(call.calls, 2);

    // A handler is identified by the function together with its user value, so the right function
    // with another value is not found. The wildcard two lines below fails as well, since by then
    // no handler is left.
    QCOMPARE(viUninstallHandler(session, VI_EVENT_SERVICE_REQ, recordCall, nullptr), VI_ERROR_INV_HNDLR_REF);
    QCOMPARE(viUninstallHandler(session, VI_EVENT_SERVICE_REQ, recordCall, &call), VI_SUCCESS);
    QCOMPARE(viUninstallHandler(session, VI_EVENT_SERVICE_REQ, VI_ANY_HNDLR, nullptr), VI_ERROR_INV_HNDLR_REF);
    QVERIFY(kxsim::requestService(network));
    kxsim::waitForEventHandlers();
    QCOMPARE(call.calls, 2);
}

void tst_simvisa::moduleInterruptsAreVxiEvents()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    // This local hides the constant of the same name, so the resource has to be written out here
    // and the name stands for a session in the rest of the test.
    const ViSession network = rm.open("TCPIP0::10.0.0.5::inst0::INSTR");
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_VXI_SIGP, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_VXI_VME_INTR, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QCOMPARE(viEnableEvent(network, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // One interrupt reaches a VXI session as two events, a signal and a VME interrupt, each in its
    // own enabled queue.
    QVERIFY(kxsim::raiseInterrupt(vxiDevice, 4, 2));
    // Interrupts are delivered asynchronously. The waits below use a time-out of zero, so the
    // delivery has to be finished before them.
    kxsim::waitForInterrupts();
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    QCOMPARE(viWaitOnEvent(vxi, VI_EVENT_VXI_SIGP, 0, &type, &event), VI_SUCCESS);
    ViUInt16 statusId = 0;
    QCOMPARE(viGetAttribute(event, VI_ATTR_SIGP_STATUS_ID, &statusId), VI_SUCCESS);
    // The status has the line in the high byte and the logical address in the low one: 2 * 256 +
    // 16 = 528, or 0x0210.
    QCOMPARE(statusId, ViUInt16(0x0210)); // line 2 (of group 4) above logical address 16
    viClose(event);
    QCOMPARE(viWaitOnEvent(vxi, VI_EVENT_VXI_VME_INTR, 0, &type, &event), VI_SUCCESS);
    ViInt16 level = 0;
    QCOMPARE(viGetAttribute(event, VI_ATTR_RECV_INTR_LEVEL, &level), VI_SUCCESS);
    QCOMPARE(level, ViInt16(kxsim::vxiIrqLine(vxiDevice)));
    viClose(vxi); // closes its event too
    // The second event was deliberately left open, so this shows that its handle became invalid
    // along with the session.
    QCOMPARE(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &type), VI_ERROR_INV_OBJECT);
    QCOMPARE(viWaitOnEvent(network, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_TMO);
}

namespace {

// The next I/O completion on the session, with its status, job and count.
struct completion {
    // Keeps the result of waiting apart from the result of the transfer: the wait can succeed and
    // deliver a transfer that failed. Both start as errors, so a value that was never filled in
    // does not look like success.
    ViStatus waited = VI_ERROR_SYSTEM_ERROR;
    ViStatus status = VI_ERROR_SYSTEM_ERROR;
    ViJobId job = VI_NULL;
    ViUInt32 count = 0;
    ViAddr buffer = nullptr;
};

completion nextCompletion(ViSession session)
{
    completion done;
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    // Five seconds bound the wait, so a completion that never comes fails the test and does not
    // hang it.
    done.waited = viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, 5000, &type, &event);
    // Only negative statuses mean that no event was delivered. A positive one, such as the report
    // that more events are queued, still comes with an event to read and close.
    if (done.waited < VI_SUCCESS)
        return done;
    viGetAttribute(event, VI_ATTR_STATUS, &done.status);
    viGetAttribute(event, VI_ATTR_JOB_ID, &done.job);
    viGetAttribute(event, VI_ATTR_RET_COUNT_32, &done.count);
    viGetAttribute(event, VI_ATTR_BUFFER, &done.buffer);
    // Closes the event and not the buffer: the address read from it is still the caller's own.
    viClose(event);
    return done;
}

} // namespace

void tst_simvisa::asynchronousTransfersComplete()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    // Enabled before the first transfer starts, since an occurrence that arrives while the event
    // is disabled would not be queued.
    QCOMPARE(viEnableEvent(session, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // The buffer of an asynchronous write has to stay valid until its completion arrives, and
    // static storage guarantees that even if the test returns early. Six bytes are sent, without
    // the terminating zero.
    static const ViByte query[] = "*IDN?\n";
    ViJobId job = VI_NULL;
    QCOMPARE(viWriteAsync(session, query, 6, &job), VI_SUCCESS);
    QVERIFY(job != VI_NULL);
    completion done = nextCompletion(session);
    QCOMPARE(done.waited, VI_SUCCESS);
    QCOMPARE(done.status, VI_SUCCESS);
    // The job identifier returned at the start is what ties a completion to its transfer.
    QCOMPARE(done.job, job);
    QCOMPARE(done.count, ViUInt32(6));

    ViByte answer[64] = {};
    QCOMPARE(viReadAsync(session, answer, sizeof answer, &job), VI_SUCCESS);
    done = nextCompletion(session);
    QCOMPARE(done.status, VI_SUCCESS);
    QCOMPARE(done.job, job);
    QCOMPARE(done.buffer, static_cast<ViAddr>(answer));
    // The answer may be read only now, after the completion, and the count comes from the event
    // because viReadAsync itself does not return one.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(done.count)), QByteArray("Maker,5120,77,1.0\n"));

    // Moves between spaces are done at once; their completion comes all the same.
    const ViSession vxi = rm.open(vxiDevice);
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // VI_SUCCESS_SYNC says that the move is finished when the call returns. A job identifier is
    // still assigned, and the event that carries it must follow.
    QCOMPARE(viMoveAsync(vxi, VI_A16_SPACE, 0x20, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1, &job),
             VI_SUCCESS_SYNC);
    done = nextCompletion(vxi);
    QCOMPARE(done.status, VI_SUCCESS);
    QCOMPARE(done.job, job);
    QCOMPARE(viReadAsync(0x7FFFFFF0, answer, sizeof answer, &job), VI_ERROR_INV_OBJECT);
}

void tst_simvisa::terminateAbortsAWaitingRead()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    // Without a time limit and with no query sent, the read cannot finish by itself, so its end
    // must come from viTerminate.
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    QCOMPARE(viEnableEvent(session, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    ViByte answer[16];
    ViJobId job = VI_NULL;
    QCOMPARE(viReadAsync(session, answer, sizeof answer, &job), VI_SUCCESS);
    ViEventType type = 0;
    // Waits 30 ms to show that the job is still running before the attempts to stop it.
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, 30, &type, nullptr), VI_ERROR_TMO);
    // The degree must be VI_NULL, and the job must be one that exists. Both refused calls leave
    // the read waiting, so the third can still abort it.
    QCOMPARE(viTerminate(session, 1, job), VI_ERROR_INV_DEGREE);
    QCOMPARE(viTerminate(session, VI_NULL, job + 1000), VI_ERROR_INV_JOB_ID);
    QCOMPARE(viTerminate(session, VI_NULL, job), VI_SUCCESS);
    const completion done = nextCompletion(session);
    QCOMPARE(done.waited, VI_SUCCESS);
    // An aborted job also reports its completion, with the error in the event's status and a count
    // of 0, while the wait for it succeeds.
    QCOMPARE(done.status, VI_ERROR_ABORT);
    QCOMPARE(done.job, job);
    QCOMPARE(done.count, ViUInt32(0));
}

void tst_simvisa::attributesOfEachInterface_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<uint>("attribute");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("value");
    // On rows marked no, the attribute does not exist for that interface, and the value column is
    // never read.
    const int yes = VI_SUCCESS, no = VI_ERROR_NSUP_ATTR;
    QTest::newRow("serial baud rate") << "ASRL1::INSTR" << uint(VI_ATTR_ASRL_BAUD) << yes << qint64(9600);
    QTest::newRow("serial data bits") << "ASRL1::INSTR" << uint(VI_ATTR_ASRL_DATA_BITS) << yes << qint64(8);
    QTest::newRow("serial CTS") << "ASRL1::INSTR" << uint(VI_ATTR_ASRL_CTS_STATE) << yes << qint64(VI_STATE_ASSERTED);
    QTest::newRow("no baud rate on the network") << network << uint(VI_ATTR_ASRL_BAUD) << no << qint64(0);
    QTest::newRow("GPIB primary address") << "GPIB0::9::INSTR" << uint(VI_ATTR_GPIB_PRIMARY_ADDR) << yes << qint64(9);
    // A device described without a secondary address reports VI_NO_SEC_ADDR, and not 0, which is a
    // valid secondary address.
    QTest::newRow("GPIB no secondary address")
        << "GPIB0::9::INSTR" << uint(VI_ATTR_GPIB_SECONDARY_ADDR) << yes << qint64(VI_NO_SEC_ADDR);
    QTest::newRow("GPIB readdressing") << "GPIB0::9::INSTR" << uint(VI_ATTR_GPIB_READDR_EN) << yes << qint64(VI_TRUE);
    QTest::newRow("VXI device class") << vxiDevice << uint(VI_ATTR_VXI_DEV_CLASS) << yes
                                      << qint64(VI_VXI_CLASS_REGISTER);
    QTest::newRow("VXI mainframe") << vxiDevice << uint(VI_ATTR_MAINFRAME_LA) << yes << qint64(0);
    QTest::newRow("VXI memory space") << vxiDevice << uint(VI_ATTR_MEM_SPACE) << yes << qint64(VI_A16_SPACE);
    QTest::newRow("VXI source increment") << vxiDevice << uint(VI_ATTR_SRC_INCREMENT) << yes << qint64(1);
    QTest::newRow("VXI byte order") << vxiDevice << uint(VI_ATTR_DEST_BYTE_ORDER) << yes << qint64(VI_BIG_ENDIAN);
    // This attribute can be read without a mapping and then says so, unlike the window's base
    // address, which windowAttributesWhileMapped() finds unsupported after unmapping.
    QTest::newRow("VXI window unmapped") << vxiDevice << uint(VI_ATTR_WIN_ACCESS) << yes << qint64(VI_NMAPPED);
    QTest::newRow("no increments on serial") << "ASRL1::INSTR" << uint(VI_ATTR_SRC_INCREMENT) << no << qint64(0);
    QTest::newRow("protocol") << network << uint(VI_ATTR_IO_PROT) << yes << qint64(VI_PROT_NORMAL);
    QTest::newRow("file append") << network << uint(VI_ATTR_FILE_APPEND_EN) << yes << qint64(VI_FALSE);
    QTest::newRow("queue length") << network << uint(VI_ATTR_MAX_QUEUE_LENGTH) << yes << qint64(50);
    QTest::newRow("DMA") << vxiDevice << uint(VI_ATTR_DMA_ALLOW_EN) << yes << qint64(VI_TRUE);
}

void tst_simvisa::attributesOfEachInterface()
{
    QFETCH(QString, resource);
    QFETCH(uint, attribute);
    QFETCH(int, status);
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    // Wide enough for the attributes in the table and zero at the start, so the bits a narrower
    // type does not write stay 0.
    qint64 got = 0; // only the attribute's own width is written
    QCOMPARE(int(viGetAttribute(session, attribute, &got)), status);
    if (status != VI_SUCCESS)
        return;
    QFETCH(qint64, value);
    // Expected values from 0 to 0xFFFF are compared on 16 bits and others on 32. The baud rate
    // 9600 has a 32-bit type, for example, but is compared on its low half.
    const qint64 mask = value >= 0 && value <= 0xFFFF ? 0xFFFF : 0xFFFFFFFF;
    QCOMPARE(got & mask, value & mask);
}

void tst_simvisa::serialSettingsAreKept()
{
    resourceManager rm;
    const ViSession serial = rm.open("ASRL1::INSTR");
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_BAUD, 115200), VI_SUCCESS);
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_PARITY, VI_ASRL_PAR_EVEN), VI_SUCCESS);
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_DATA_BITS, 9), VI_ERROR_NSUP_ATTR_STATE);
    // Stop bits are coded in tenths: 10, 15 and 20 stand for one, one and a half, and two. 12 lies
    // within that range but is none of them.
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_STOP_BITS, 12), VI_ERROR_NSUP_ATTR_STATE);
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_STOP_BITS, VI_ASRL_STOP_ONE5), VI_SUCCESS);
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_BAUD, 0), VI_ERROR_NSUP_ATTR_STATE);
    // The CTS line is an input, so its state can be read but not set.
    QCOMPARE(viSetAttribute(serial, VI_ATTR_ASRL_CTS_STATE, VI_STATE_UNASSERTED), VI_ERROR_ATTR_READONLY);
    ViUInt32 baud = 0;
    ViUInt16 parity = 0, bits = 0;
    QCOMPARE(viGetAttribute(serial, VI_ATTR_ASRL_BAUD, &baud), VI_SUCCESS);
    QCOMPARE(viGetAttribute(serial, VI_ATTR_ASRL_PARITY, &parity), VI_SUCCESS);
    QCOMPARE(viGetAttribute(serial, VI_ATTR_ASRL_DATA_BITS, &bits), VI_SUCCESS);
    QCOMPARE(baud, ViUInt32(115200));
    QCOMPARE(parity, ViUInt16(VI_ASRL_PAR_EVEN));
    // The refused 9 has left the default of 8 data bits untouched.
    QCOMPARE(bits, ViUInt16(8));
    QCOMPARE(viSetAttribute(rm.open(network), VI_ATTR_ASRL_BAUD, 9600), VI_ERROR_NSUP_ATTR);
    QCOMPARE(textAttribute(serial, VI_ATTR_INTF_INST_NAME), QStringLiteral("ASRL1 (simulated)"));
}

void tst_simvisa::incrementZeroMovesThroughOneRegister()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    // In a move out the device is the destination, so this attribute decides whether its address
    // advances. Moves in use the source increment, which is why it is set separately below.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_DEST_INCREMENT, 0), VI_SUCCESS);
    ViUInt16 out[3] = {1, 2, 3};
    QCOMPARE(viMoveOut16(vxi, VI_A16_SPACE, 0x20, 3, out), VI_SUCCESS);
    QCOMPARE(read(vxi, 16, 0x20), ViUInt64(3)); // each element in turn went to the scratch register
    QCOMPARE(read(vxi, 16, 0x22), ViUInt64(0));
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_SRC_INCREMENT, 0), VI_SUCCESS);
    ViUInt16 in[3] = {};
    QCOMPARE(viMoveIn16(vxi, VI_A16_SPACE, 0x00, 3, in), VI_SUCCESS);
    QCOMPARE(in[2], in[0]); // the ID register three times
    // Only 0 and 1 are meaningful here: stay at one address, or advance by one element.
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_SRC_INCREMENT, 2), VI_ERROR_NSUP_ATTR_STATE);
}

void tst_simvisa::windowAttributesWhileMapped()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    ViAddr address = nullptr;
    QCOMPARE(viMapAddress(vxi, VI_A16_SPACE, 0x10, 0x20, VI_FALSE, VI_NULL, &address), VI_SUCCESS);
    ViUInt16 access = 0;
    ViBusAddress base = 0;
    ViBusSize size = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_ACCESS, &access), VI_SUCCESS);
    // VI_USE_OPERS tells the client that the mapped address is to be used with the peek and poke
    // operations and not as a plain pointer.
    QCOMPARE(access, ViUInt16(VI_USE_OPERS));
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_BASE_ADDR, &base), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_SIZE, &size), VI_SUCCESS);
    QCOMPARE(base, ViBusAddress(0x10));
    QCOMPARE(size, ViBusSize(0x20));
    QCOMPARE(viUnmapAddress(vxi), VI_SUCCESS);
    // Base and size exist only while a window is mapped, so after unmapping the attribute is
    // unsupported and does not read as 0.
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_WIN_BASE_ADDR, &base), VI_ERROR_NSUP_ATTR);
}

void tst_simvisa::memoryOfTheDescription()
{
    std::string error;
    // Replaces the lab for this test alone, before any session is opened; init() loads the lab
    // again for the next test. The memory holds 0x1000 bytes, of which the description fills the
    // first four.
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
    // The four bytes from 0xFFC end exactly at 0x1000, the last place where a 32-bit write fits.
    // Reading them back as two words shows the high half first.
    QCOMPARE(viOut32(vxi, VI_A24_SPACE, 0xFFC, 0xCAFEF00D), VI_SUCCESS);
    ViUInt16 tail[2] = {};
    QCOMPARE(viMoveIn16(vxi, VI_A24_SPACE, 0xFFC, 2, tail), VI_SUCCESS);
    QCOMPARE(tail[0], ViUInt16(0xCAFE));
    QCOMPARE(tail[1], ViUInt16(0xF00D));
    QCOMPARE(viIn16(vxi, VI_A24_SPACE, 0x1000, &word), VI_ERROR_INV_OFFSET);
    QCOMPARE(viIn16(vxi, VI_A24_SPACE, 0x3, &word), VI_ERROR_NSUP_ALIGN_OFFSET);
    // The device's memory lies in A24, so A32 is refused as a space, whatever the offset.
    QCOMPARE(viIn16(vxi, VI_A32_SPACE, 0x0, &word), VI_ERROR_INV_SPACE);

    // The configuration registers tell the memory: A16/A24 and 2^(23 - 11) bytes required.
    QCOMPARE(viIn16(vxi, VI_A16_SPACE, 0x0, &word), VI_SUCCESS);
    // Bits 12 and 13 give the address space. They are 0 for A16/A24, where the lab's device
    // without memory has both set.
    QCOMPARE(word & 0x3000, 0x0000);
    QCOMPARE(viIn16(vxi, VI_A16_SPACE, 0x2, &word), VI_SUCCESS);
    // The top digit codes the size: B is 11, and 2^(23 - 11) is 4096, the 0x1000 bytes of the
    // description. The remaining digits are the model code 0x123.
    QCOMPARE(word, ViUInt16(0xB123));
    ViUInt16 space = 0;
    ViBusSize size = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MEM_SPACE, &space), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MEM_SIZE, &size), VI_SUCCESS);
    QCOMPARE(space, ViUInt16(VI_A24_SPACE));
    QCOMPARE(size, ViBusSize(0x1000));

    ViAddr window = nullptr;
    QCOMPARE(viMapAddress(vxi, VI_A24_SPACE, 0x0, 0x1000, VI_FALSE, VI_NULL, &window), VI_SUCCESS);
    // Two bytes into the window stand the third and fourth bytes of the contents, 0x56 and 0x78.
    viPeek16(vxi, static_cast<ViByte *>(window) + 2, &word);
    QCOMPARE(word, ViUInt16(0x5678));
    viPoke16(vxi, static_cast<ViByte *>(window) + 0x10, 0xBEEF);
    QCOMPARE(viIn16(vxi, VI_A24_SPACE, 0x10, &word), VI_SUCCESS);
    QCOMPARE(word, ViUInt16(0xBEEF));
    QCOMPARE(viUnmapAddress(vxi), VI_SUCCESS);
    // 0x800 + 0x801 is 0x1001, one byte past the end of the memory. The earlier window had to be
    // unmapped first, or the call would fail for that reason instead.
    QCOMPARE(viMapAddress(vxi, VI_A24_SPACE, 0x800, 0x801, VI_FALSE, VI_NULL, &window), VI_ERROR_INV_SIZE);
}

void tst_simvisa::transfersThroughFiles()
{
    // Removes the directory and the files in it when the test ends, including after a failed
    // comparison.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The encoded paths are kept in named variables, so the pointers passed to the VISA calls stay
    // valid throughout the test.
    const QByteArray query = folder.filePath(QStringLiteral("query")).toLocal8Bit();
    const QByteArray answers = folder.filePath(QStringLiteral("answers")).toLocal8Bit();
    QFile queryFile(QString::fromLocal8Bit(query));
    QVERIFY(queryFile.open(QIODevice::WriteOnly));
    queryFile.write("*IDN?\n");
    // Closing flushes the text to disk. Without it viWriteFromFile could find an empty file, since
    // the object still holds the data in its buffer.
    queryFile.close();
    resourceManager rm;
    const ViSession session = rm.open(network);
    ViUInt32 count = 0;
    QCOMPARE(viWriteFromFile(session, query.constData(), 100, &count), VI_SUCCESS);
    // 100 is an upper limit: the file ends after 6 bytes, and that is the count reported.
    QCOMPARE(count, ViUInt32(6));
    QCOMPARE(viReadToFile(session, answers.constData(), 100, &count), VI_SUCCESS);
    QCOMPARE(viWriteFromFile(session, query.constData(), 100, &count), VI_SUCCESS);
    // Changed between the two reads. The first one starts the file anew, as appending is off by
    // default, and the second adds to it, which is why the file ends up with two answers.
    QCOMPARE(viSetAttribute(session, VI_ATTR_FILE_APPEND_EN, VI_TRUE), VI_SUCCESS);
    QCOMPARE(viReadToFile(session, answers.constData(), 100, &count), VI_SUCCESS);
    QFile answersFile(QString::fromLocal8Bit(answers));
    QVERIFY(answersFile.open(QIODevice::ReadOnly));
    QCOMPARE(answersFile.readAll(), QByteArray("Maker,5120,77,1.0\nMaker,5120,77,1.0\n"));
    // The query file that cannot be opened is reported as a file error and not as a failure of the
    // session.
    QCOMPARE(viWriteFromFile(session, folder.filePath(QStringLiteral("none")).toLocal8Bit().constData(), 10, &count),
             VI_ERROR_FILE_ACCESS);
}

// Provides a main() with a core application and no GUI, so the tests also run where there is no
// display. The moc output is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(tst_simvisa)
#include "tst_simvisa.moc"
