// The simulated installation as a standard VISA library, through the VISA calls alone.
// Sessions and their attributes through the entry points: closing, the attributes a client
// reads at open, range checks, the device identity a description gives, operations no session has.
#include "simvisa_lab.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace simvisaLab;

// Drives the simulated installation through plain VISA calls and compares the status codes and
// attribute values it returns. Qt Test runs init() before each test and again before each data
// row, so every run starts from a freshly loaded lab description. The tests then open their
// sessions through a local resourceManager, whose destructor closes them even when a failed
// comparison returns early. Functions ending in _data supply the rows for the test of the same
// name.
class tst_simvisa_sessions : public QObject
{
    Q_OBJECT

private slots:
    void init() { loadLab(); }
    void cleanupTestCase() { kxsim::reset(); }

    void closeOfNullWarns();
    void attributesAClientReadsAtOpen();
    void deviceIdentityIsChecked();
    void settingOutsideTheRangeChangesNothing_data();
    void settingOutsideTheRangeChangesNothing();
    void operationsAResourceLacks_data();
    void operationsAResourceLacks();
};

void tst_simvisa_sessions::closeOfNullWarns()
{
    // A null handle gives a warning, which is a positive status, so a caller testing for values
    // below VI_SUCCESS carries on. A handle that is not null but was never opened gives an error
    // instead.
    QCOMPARE(viClose(VI_NULL), VI_WARN_NULL_OBJECT);
    QCOMPARE(viClose(0x7FFFFFFF), VI_ERROR_INV_OBJECT);
}

void tst_simvisa_sessions::attributesAClientReadsAtOpen()
{
    resourceManager rm;
    QVERIFY(!textAttribute(rm.session, VI_ATTR_RSRC_MANF_NAME).isEmpty());
    ViUInt16 manufacturer = 0;
    ViVersion specVersion = 0, implementation = 0;
    QCOMPARE(viGetAttribute(rm.session, VI_ATTR_RSRC_MANF_ID, &manufacturer), VI_SUCCESS);
    QCOMPARE(viGetAttribute(rm.session, VI_ATTR_RSRC_SPEC_VERSION, &specVersion), VI_SUCCESS);
    QCOMPARE(viGetAttribute(rm.session, VI_ATTR_RSRC_IMPL_VERSION, &implementation), VI_SUCCESS);
    QCOMPARE(specVersion, ViVersion(VI_SPEC_VERSION));
    QVERIFY(manufacturer <= 0x0FFF && implementation != 0);

    const ViSession vxi = rm.open(vxiDevice);
    const ViSession lxi = rm.open(network);
    const ViSession alias = rm.open("TCPIP0::lxi.lab::inst0::INSTR");
    viSetAttribute(alias, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE);
    QCOMPARE(textAttribute(vxi, VI_ATTR_RSRC_CLASS), QStringLiteral("INSTR"));
    QCOMPARE(textAttribute(lxi, VI_ATTR_RSRC_CLASS), QStringLiteral("INSTR"));
    // VI_ATTR_RSRC_MANF_NAME describes the VISA implementation, so an instrument session and the
    // resource manager must agree on it. VI_ATTR_MANF_NAME describes the instrument and comes from
    // the description.
    QCOMPARE(textAttribute(vxi, VI_ATTR_RSRC_MANF_NAME), textAttribute(rm.session, VI_ATTR_RSRC_MANF_NAME));
    QCOMPARE(textAttribute(vxi, VI_ATTR_MANF_NAME), QStringLiteral("Maker"));
    QCOMPARE(textAttribute(vxi, VI_ATTR_MODEL_NAME), QStringLiteral("Board"));
    ViUInt16 model = 0;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MANF_ID, &manufacturer), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_MODEL_CODE, &model), VI_SUCCESS);
    QCOMPARE(manufacturer, ViUInt16(0x123));
    QCOMPARE(model, ViUInt16(0x456));
    QCOMPARE(viGetAttribute(lxi, VI_ATTR_MANF_ID, &manufacturer), VI_ERROR_NSUP_ATTR);
    ViSession parent = VI_NULL;
    QCOMPARE(viGetAttribute(alias, VI_ATTR_RM_SESSION, &parent), VI_SUCCESS);
    QCOMPARE(parent, rm.session);
    // Starts at 1, the value of VI_EXCLUSIVE_LOCK, so the comparison with VI_NO_LOCK passes only
    // if the call really writes the variable.
    ViAccessMode lock = 1;
    QCOMPARE(viGetAttribute(vxi, VI_ATTR_RSRC_LOCK_STATE, &lock), VI_SUCCESS);
    QCOMPARE(lock, ViAccessMode(VI_NO_LOCK));
    QCOMPARE(viSetAttribute(vxi, VI_ATTR_MANF_ID, 1), VI_ERROR_ATTR_READONLY);
    QCOMPARE(viSetAttribute(lxi, VI_ATTR_TERMCHAR_EN, 2), VI_ERROR_NSUP_ATTR_STATE);

    // A module's defaults: the model code's low 12 bits.
    const ViSession other = rm.open("VXI0::24::INSTR");
    // The description gives this module no device identity, so the code is derived from its family
    // code: 4720 is 0x1270, and its low 12 bits are 0x270, or 624.
    QCOMPARE(viGetAttribute(other, VI_ATTR_MODEL_CODE, &model), VI_SUCCESS);
    QCOMPARE(model, ViUInt16(4720 & 0x0FFF));
}

void tst_simvisa_sessions::deviceIdentityIsChecked()
{
    std::string error;
    // A manufacturer number has 12 bits, so 4095 is the largest and 4096 the first one refused.
    // The error must name the path to the offending key, with its resource index, so that a user
    // can find it in a long description.
    QVERIFY(!kxsim::loadDescriptionText(
        R"({"resources": [{"descriptor": "VXI0::1::INSTR", "device": {"manufacturerId": 4096}}]})", "<bad>", &error));
    QVERIFY2(QString::fromStdString(error).contains(QLatin1String("resources[0].device.manufacturerId")),
             error.c_str());
    // An unknown key inside the device object is refused, not ignored, and so is a device that is
    // not an object at all.
    QVERIFY(!kxsim::loadDescriptionText(R"({"resources": [{"descriptor": "VXI0::1::INSTR", "device": {"x": 1}}]})",
                                        "<bad>", &error));
    QVERIFY(!kxsim::loadDescriptionText(R"({"resources": [{"descriptor": "VXI0::1::INSTR", "device": 5}]})", "<bad>",
                                        &error));
}

void tst_simvisa_sessions::settingOutsideTheRangeChangesNothing_data()
{
    QTest::addColumn<uint>("attribute");
    QTest::addColumn<quint64>("outside");
    QTest::addColumn<quint64>("inside");
    // These values look legal once cut to the attribute's width: 0x100000000 becomes 0 in 32 bits,
    // 0x10D becomes '\r' in 8 bits, and 0x10000 becomes VI_FALSE in 16 bits. The range check must
    // therefore happen before any narrowing.
    QTest::newRow("time-out, 33 bits") << uint(VI_ATTR_TMO_VALUE) << Q_UINT64_C(0x100000000) << quint64(100);
    QTest::newRow("termination character") << uint(VI_ATTR_TERMCHAR) << quint64(0x10D) << quint64('\r');
    QTest::newRow("termination enable") << uint(VI_ATTR_TERMCHAR_EN) << quint64(2) << quint64(VI_TRUE);
    QTest::newRow("send END, 17 bits") << uint(VI_ATTR_SEND_END_EN) << quint64(0x10000) << quint64(VI_FALSE);
    QTest::newRow("suppress END") << uint(VI_ATTR_SUPPRESS_END_EN) << ~quint64(0) << quint64(VI_TRUE);
}

void tst_simvisa_sessions::settingOutsideTheRangeChangesNothing()
{
    QFETCH(uint, attribute);
    QFETCH(quint64, outside);
    QFETCH(quint64, inside);
    resourceManager rm;
    const ViSession session = rm.open(network);
    // The legal value goes in first, so that the final read can show the refused one left it in
    // place.
    QCOMPARE(viSetAttribute(session, attribute, static_cast<ViAttrState>(inside)), VI_SUCCESS);
    if (sizeof(ViAttrState) < sizeof outside && outside > 0xFFFFFFFFu)
        QSKIP("a 32-bit ViAttrState cannot carry the value");
    QCOMPARE(viSetAttribute(session, attribute, static_cast<ViAttrState>(outside)), VI_ERROR_NSUP_ATTR_STATE);
    ViUInt64 value = 0; // wide enough for every type; the attribute's own width is written
    QCOMPARE(viGetAttribute(session, attribute, &value), VI_SUCCESS);
    // Selects the bits the attribute's type covers: 32 for the time-out, 8 for the termination
    // character, 16 for the boolean ones.
    const quint64 mask = attribute == VI_ATTR_TMO_VALUE ? 0xFFFFFFFFu : attribute == VI_ATTR_TERMCHAR ? 0xFFu : 0xFFFFu;
    QCOMPARE(value & mask, inside);
}

void tst_simvisa_sessions::operationsAResourceLacks_data()
{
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
void tst_simvisa_sessions::operationsAResourceLacks()
{
    QFETCH(QString, operation);
    // Wraps calls of differing signatures as one function from session to status. The keys must
    // match the row names exactly, because at() throws for a missing key.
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
    for (const char *name : {vxiDevice, network, "GPIB0::9::INSTR"})
        QCOMPARE(call(rm.open(name)), VI_ERROR_NSUP_OPER);
    QCOMPARE(call(0x7FFFFFF0), VI_ERROR_INV_OBJECT);
}

QTEST_GUILESS_MAIN(tst_simvisa_sessions)
#include "tst_simvisa_sessions.moc"
