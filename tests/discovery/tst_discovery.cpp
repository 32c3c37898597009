/*
 * Runs discoverResources() against resources described in JSON and checks the records it returns,
 * the text it prints and the dialog it shows. A test builds its description with resourcesJson(),
 * vxi() and lxi(), hands it to kxsim with load(), then searches; the description has to be in
 * place before the search starts. The kxsim state outlives a single test, so init() resets it, and
 * cleanup() demands that the search closed every session it opened. Tests about output or dialogs
 * set up their StdoutCapture or kxtest_ModalAnswerer before searching, because the search blocks
 * until it is done.
 */
#include "kx4700.h"
#include "connection/kx4700fp_discovery.h"
#include "core/kx4700fp_messages.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_numberOnlyModel.h"
#include "kxtest_support.h"

#include <QProgressDialog>
#include <QtTest>

namespace {

// An empty argument gives {"resources": []}, a valid description in which nothing is found.
// Several entries are passed as one text already joined by commas.
QByteArray resourcesJson(const QByteArray &resources)
{
    return "{\"resources\": [" + resources + "]}";
}

// The model code goes into the JSON unquoted, so the caller picks its type: 4750 becomes a number,
// while "\"0xFFFF\"" brings its own quotes and becomes a string.
QByteArray vxi(const QByteArray &descriptor, int slot, int la, const QByteArray &modelCode = "4750")
{
    return "{\"descriptor\": \"" + descriptor + "\", \"interface\": \"VXI\", \"slot\": " + QByteArray::number(slot) +
           ", \"logicalAddress\": " + QByteArray::number(la) + ", \"module\": {\"modelCode\": " + modelCode + "}}";
}

// The extra text is pasted directly behind the device name, so it has to begin with its own comma,
// as in ", \"openDelayMs\": 400".
QByteArray lxi(const QByteArray &descriptor, const QByteArray &address, const QByteArray &extra = QByteArray())
{
    return "{\"descriptor\": \"" + descriptor + "\", \"interface\": \"TCPIP\", \"address\": \"" + address +
           "\", \"deviceName\": \"inst0\"" + extra + ", \"module\": {\"modelCode\": 4750}}";
}

QStringList descriptorsOf(const QList<resourceInfo_t> &records)
{
    QStringList descriptors;
    for (const resourceInfo_t &record : records)
        descriptors << record.descriptor;
    return descriptors;
}

// The result points into the caller's list and is valid only while that list lives unchanged. The
// comparison is exact, letter case included, so names have to be given in the form the search
// lists them.
const resourceInfo_t *recordOf(const QList<resourceInfo_t> &records, const QString &descriptor)
{
    for (const resourceInfo_t &record : records)
        if (record.descriptor == descriptor)
            return &record;
    return nullptr;
}

// Looks through the windows the answerer has recorded, so it also finds a dialog that has closed
// since.
bool progressDialogShown(const kxtest_ModalAnswerer &answerer)
{
    for (const auto &seen : answerer.seen())
        if (seen.className == QLatin1String("QProgressDialog"))
            return true;
    return false;
}

} // namespace

class tst_discovery : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowTextsPerInterfaceType();
    void matching_data();
    void matching();
    void legacyModelCodeShowsAsThisModel();
    void repeatedNetworkDeviceKeepsFirstFound();
    void vxiRecordsAreNeverDropped();
    void sortedByDescriptorRules();
    void busyResourcesPrintAndGetNoRow();
    void failuresGetNoRowAndPrintTheirReason();
    void searchFailureIsTold();
    void unreadableSlotAndAddressShowQuestionMark();
    void nothingFoundReturnsAtOnce();
    void refusedInstallationReturnsEmpty();
    void mapOverBeforeDialogRunsStillCloses();
    void networkResourcesRunInParallelBehindProgress();
    void progressStaysUpUntilTheSearchEnds();
    void oddDescriptors();

private:
    // Replaces what kxsim simulates; the next discoverResources() call sees the new resources.
    void load(const QByteArray &json);
    // The model searched for unless a test makes its own; it decides which records have matches
    // set.
    kxtest_numberOnlyModel model{4750};
};

void tst_discovery::init()
{
    kxsim::reset();
}

// Runs after each test, so a search that leaves a session open on any path, failed attaches
// included, fails the test that caused it.
void tst_discovery::cleanup()
{
    QCOMPARE(kxsim::openSessionCount(), 0);
}

void tst_discovery::load(const QByteArray &json)
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(json.toStdString(), "<test>", &error), error.c_str());
}

// The VXI entry is described first but comes back second, since the result is sorted by
// descriptor. Columns depend on the interface: address, device name and "LXI" for the network,
// slot, logical address and "MB" for VXI. Only the network record carries a networkAddress.
void tst_discovery::rowTextsPerInterfaceType()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 3, 16) + "," + lxi("TCPIP0::10.0.0.5::INSTR", "10.0.0.5")));
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    QCOMPARE(records.size(), 2);

    const resourceInfo_t &network = records[0];
    QCOMPARE(network.descriptor, QStringLiteral("TCPIP0::10.0.0.5::inst0::INSTR")); // as VISA lists it
    QCOMPARE(network.columns, (QStringList{"10.0.0.5", "inst0", "4750 LXI"}));
    QCOMPARE(network.networkAddress, QStringLiteral("10.0.0.5"));
    QVERIFY(network.matches);
    QCOMPARE(network.modelCode, qint16(4750));

    const resourceInfo_t &local = records[1];
    QCOMPARE(local.descriptor, QStringLiteral("VXI0::16::INSTR"));
    QCOMPARE(local.columns, (QStringList{"Slot 3", "16", "4750 MB"}));
    QVERIFY(local.networkAddress.isEmpty());
    QVERIFY(local.matches);
}

// A wanted model of 0 or 4700 accepts the 4752 module, whereas 4750 accepts only itself. The last
// row guards the display of large codes: 0xFFFF has to read 65535, where a signed 16-bit value
// would show -1.
void tst_discovery::matching_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QByteArray>("modelCode");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("moduleText");

    QTest::newRow("same model") << 4750 << QByteArray("4750") << true << "4750 MB";
    QTest::newRow("other model") << 4750 << QByteArray("4752") << false << "4752 MB";
    QTest::newRow("any for 0") << 0 << QByteArray("4752") << true << "4752 MB";
    QTest::newRow("any for generic 4700") << 4700 << QByteArray("4752") << true << "4752 MB";
    QTest::newRow("unsigned 16-bit text") << 4750 << QByteArray("\"0xFFFF\"") << false << "65535 MB";
}

void tst_discovery::matching()
{
    QFETCH(int, wanted);
    QFETCH(QByteArray, modelCode);
    QFETCH(bool, matches);
    QFETCH(QString, moduleText);

    load(resourcesJson(vxi("VXI0::1::INSTR", 1, 1, modelCode)));
    kxtest_numberOnlyModel wantedModel(wanted);
    const QList<resourceInfo_t> records = discoverResources(nullptr, &wantedModel);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].matches, matches);
    // value(2) yields an empty string when a record has no columns, so a missing row fails as a
    // text mismatch instead of reading out of range.
    QCOMPARE(records[0].columns.value(2), moduleText);
}

// A module reporting 0x0AC1 (2753) has to appear as 4750 in the record's model code, in its match
// and in its text, on both interfaces. The TCPIP record sorts first, which is why index 0 is the
// LXI one.
void tst_discovery::legacyModelCodeShowsAsThisModel()
{
    load(resourcesJson(vxi("VXI0::2::INSTR", 2, 2, "\"0x0AC1\"") + "," +
                       "{\"descriptor\": \"TCPIP0::10.0.0.8::inst0::INSTR\", \"interface\": \"TCPIP\", \"address\": "
                       "\"10.0.0.8\", \"module\": {\"modelCode\": \"0x0AC1\"}}"));
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    QCOMPARE(records.size(), 2);
    for (const resourceInfo_t &record : records) {
        QCOMPARE(record.modelCode, qint16(4750));
        QVERIFY(record.matches);
    }
    QCOMPARE(records[0].columns.value(2), QStringLiteral("4750 LXI"));
    QCOMPARE(records[1].columns.value(2), QStringLiteral("4750 MB"));
}

void tst_discovery::repeatedNetworkDeviceKeepsFirstFound()
{
    load(resourcesJson(lxi("TCPIP0::lxi-a.lab::INSTR", "10.0.0.21") + "," +
                       "{\"descriptor\": \"TCPIP0::10.0.0.21::INSTR\", \"interface\": \"TCPIP\", \"address\": "
                       "\"10.0.0.21\", \"sameModuleAs\": \"TCPIP0::lxi-a.lab::INSTR\"}," +
                       lxi("TCPIP0::10.0.0.22::INSTR", "10.0.0.22")));
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    QCOMPARE(descriptorsOf(records),
             (QStringList{"TCPIP0::lxi-a.lab::inst0::INSTR", "TCPIP0::10.0.0.22::inst0::INSTR"}));
}

// All three entries share slot 1 and logical address 1 and so have identical columns. They must
// still give three records: merging repeats is for network devices only.
void tst_discovery::vxiRecordsAreNeverDropped()
{
    load(resourcesJson(vxi("VXI0::1::INSTR", 1, 1) + "," + vxi("VXI0::2::INSTR", 1, 1) + "," +
                       vxi("GPIB-VXI0::1::INSTR", 1, 1)));
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    QCOMPARE(records.size(), 3);
    for (const resourceInfo_t &record : records)
        QCOMPARE(record.columns, (QStringList{"Slot 1", "1", "4750 MB"}));
}

void tst_discovery::sortedByDescriptorRules()
{
    load(resourcesJson(vxi("VXI1::3::INSTR", 3, 3) + "," + lxi("TCPIP0::10.0.1.2::INSTR", "10.0.1.2") + "," +
                       vxi("VXI0::5::INSTR", 5, 5) + "," + lxi("TCPIP0::9.0.0.6::INSTR", "9.0.0.6") + "," +
                       lxi("tcpip1::10.0.0.1::INSTR", "10.0.0.1") + "," + lxi("TCPIP0::10.0.0.9::INSTR", "10.0.0.9")));
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    // The library lists names expanded, so "tcpip1::..." comes back as a TCPIP name of board 1.
    QCOMPARE(descriptorsOf(records),
             (QStringList{"TCPIP0::9.0.0.6::inst0::INSTR", "TCPIP0::10.0.0.9::inst0::INSTR",
                          "TCPIP0::10.0.1.2::inst0::INSTR", "TCPIP1::10.0.0.1::inst0::INSTR", "VXI0::5::INSTR",
                          "VXI1::3::INSTR"}));
}

// Covers the two moments at which a resource can be busy: VXI0::3 refuses viOpen(), while the
// TCPIP one opens and then refuses the attach. Each has its own printed sentence. Both stay in the
// result, so three records return; "no row" means that their columns are empty.
void tst_discovery::busyResourcesPrintAndGetNoRow()
{
    load(resourcesJson("{\"descriptor\": \"VXI0::3::INSTR\", \"interface\": \"VXI\", \"busy\": true, \"module\": {}},"
                       "{\"descriptor\": \"TCPIP0::10.0.0.3::inst0::INSTR\", \"interface\": \"TCPIP\", \"attachBusy\": "
                       "true, \"module\": {}}," +
                       vxi("VXI0::4::INSTR", 4, 4)));
    // Has to exist before the search, as the busy messages are printed while it runs.
    kxtest::StdoutCapture capture;
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    const QString printed = capture.text();

    QVERIFY2(printed.contains(QStringLiteral("viOpen() for VXI0::3::INSTR failed with VI_ERROR_RSRC_BUSY!\n")),
             qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("kx4700_attach() for TCPIP0::10.0.0.3::inst0::INSTR failed with "
                                             "VI_ERROR_RSRC_BUSY while previous viOpen succeeded!\n")),
             qPrintable(printed));
    QCOMPARE(records.size(), 3);
    QVERIFY(recordOf(records, QStringLiteral("VXI0::3::INSTR"))->columns.isEmpty());
    QVERIFY(recordOf(records, QStringLiteral("TCPIP0::10.0.0.3::inst0::INSTR"))->columns.isEmpty());
    QVERIFY(!recordOf(records, QStringLiteral("TCPIP0::10.0.0.3::inst0::INSTR"))->matches);
    QCOMPARE(recordOf(records, QStringLiteral("VXI0::4::INSTR"))->columns.size(), 3);
}

// Four ways to fail: no module behind the resource, an unreadable interface type, a timeout in
// viOpen() and an error in the attach. The records are returned with empty columns and no match.
void tst_discovery::failuresGetNoRowAndPrintTheirReason()
{
    load(resourcesJson("{\"descriptor\": \"VXI0::5::INSTR\", \"interface\": \"VXI\", \"slot\": 5},"
                       "{\"descriptor\": \"VXI0::6::INSTR\", \"interface\": \"VXI\", \"intfTypeReadable\": false, "
                       "\"module\": {\"modelCode\": 4750}},"
                       "{\"descriptor\": \"VXI0::7::INSTR\", \"interface\": \"VXI\", "
                       "\"module\": {\"faults\": {\"viOpen\": \"VI_ERROR_TMO\"}}},"
                       "{\"descriptor\": \"TCPIP0::10.0.0.8::inst0::INSTR\", \"interface\": \"TCPIP\", "
                       "\"module\": {\"faults\": {\"attach\": \"VI_ERROR_SYSTEM_ERROR\"}}}"));
    // Only an unreadable interface type goes unsaid: the module answered, it just has no row.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("kx4700_attach() for VXI0::5::INSTR failed: " +
                                                  driverStatusText(KX4700_ERROR_NOT_FAMILY_MODULE)));
    // An announced message that never arrives fails the test too, so these calls require the
    // warnings as well as silencing them.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("viOpen() for VXI0::7::INSTR failed: " +
                                                  driverStatusText(VI_ERROR_TMO)));
    QTest::ignoreMessage(QtWarningMsg, qPrintable("kx4700_attach() for TCPIP0::10.0.0.8::inst0::INSTR failed: " +
                                                  driverStatusText(VI_ERROR_SYSTEM_ERROR)));
    kxtest::StdoutCapture capture;
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    QCOMPARE(records.size(), 4);
    for (const resourceInfo_t &record : records) {
        QVERIFY2(record.columns.isEmpty(), qPrintable(record.descriptor));
        QVERIFY(!record.matches);
    }
    // These reasons go out as Qt warnings; standard output stays empty here, unlike for busy
    // resources.
    QCOMPARE(capture.text(), QString());
}

// An empty list alone cannot tell "nothing there" from "could not search"; the status argument
// does.
void tst_discovery::searchFailureIsTold()
{
    ViStatus status = VI_SUCCESS;
    load(resourcesJson(QByteArray()));
    QVERIFY(discoverResources(nullptr, &model, &status).isEmpty());
    QCOMPARE(status, VI_SUCCESS); // nothing found is an answer

    // The number 7 where a list belongs makes kxsim refuse the text, and the search after it
    // reports a configuration error.
    QVERIFY(!kxsim::loadDescriptionText("{\"resources\": 7}"));
    QVERIFY(discoverResources(nullptr, &model, &status).isEmpty());
    QCOMPARE(status, KX4700_ERROR_CONFIGURATION);

    // The status still holds the error from the previous search, so the final comparison proves
    // that a successful search writes VI_SUCCESS instead of leaving the variable alone.
    load(resourcesJson(vxi("VXI0::4::INSTR", 4, 4)));
    QCOMPARE(discoverResources(nullptr, &model, &status).size(), 1);
    QCOMPARE(status, VI_SUCCESS);
}

// A value that is absent and one given as -1 are shown alike, as a question mark. The two columns
// are judged separately: the last entry knows its slot 2 but not its logical address.
void tst_discovery::unreadableSlotAndAddressShowQuestionMark()
{
    load(resourcesJson("{\"descriptor\": \"VXI0::9::INSTR\", \"interface\": \"VXI\", \"module\": {}},"
                       "{\"descriptor\": \"GPIB0::9::INSTR\", \"interface\": \"GPIB\", \"slot\": -1, \"module\": {}},"
                       "{\"descriptor\": \"VXI0::12::INSTR\", \"interface\": \"VXI\", \"slot\": 2,"
                       " \"logicalAddress\": -1, \"module\": {}}"));
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    QCOMPARE(records.size(), 3);
    QCOMPARE(recordOf(records, QStringLiteral("VXI0::9::INSTR"))->columns.mid(0, 2), (QStringList{"Slot ?", "?"}));
    QCOMPARE(recordOf(records, QStringLiteral("GPIB0::9::INSTR"))->columns.mid(0, 2), (QStringList{"Slot ?", "?"}));
    QCOMPARE(recordOf(records, QStringLiteral("VXI0::12::INSTR"))->columns.mid(0, 2), (QStringList{"Slot 2", "?"}));
}

void tst_discovery::nothingFoundReturnsAtOnce()
{
    load(resourcesJson(QByteArray()));
    kxtest_ModalAnswerer answerer;
    QVERIFY(discoverResources(nullptr, &model).isEmpty());
    // Delivers events still queued after the search, so that a dialog shown late would be recorded
    // before the check.
    QCoreApplication::processEvents();
    QVERIFY(answerer.seen().isEmpty());
}

// A search that cannot start must neither show a dialog nor wait, just like one that finds
// nothing. The null status argument is allowed here.
void tst_discovery::refusedInstallationReturnsEmpty()
{
    QVERIFY(!kxsim::loadDescriptionText("{\"resources\": 7}"));
    kxtest_ModalAnswerer answerer;
    QVERIFY(discoverResources(nullptr, &model).isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(answerer.seen().isEmpty());
}

// Only local resources: they are all queried before the map starts, so the map is
// over before the progress dialog's modal run begins, which must still end.
void tst_discovery::mapOverBeforeDialogRunsStillCloses()
{
    load(resourcesJson(vxi("VXI0::1::INSTR", 1, 1) + "," + vxi("VXI0::2::INSTR", 2, 2)));
    kxtest_ModalAnswerer answerer;
    // Which side finishes first depends on timing, so the search is repeated; a dialog that missed
    // the end of the map would hang one of the runs.
    for (int run = 0; run < 20; ++run)
        QCOMPARE(discoverResources(nullptr, &model).size(), 2);
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_discovery::networkResourcesRunInParallelBehindProgress()
{
    QByteArray resources;
    // Each entry after the first brings its leading comma, which keeps the joined text valid JSON.
    for (int n = 1; n <= 8; ++n)
        resources += (n > 1 ? "," : "") + lxi("TCPIP0::10.1.0." + QByteArray::number(n) + "::INSTR",
                                              "10.1.0." + QByteArray::number(n), ", \"openDelayMs\": 400");
    load(resourcesJson(resources));

    kxtest_ModalAnswerer answerer;
    QWidget parent;
    QString label;
    // The zero timer cannot fire until an event loop runs, and the first one to run is inside
    // discoverResources(). By then the dialog is a child of the parent widget and its label can be
    // read.
    QTimer::singleShot(0, &parent, [&parent, &label] {
        if (auto *progress = parent.findChild<QProgressDialog *>())
            label = progress->labelText();
    });
    QElapsedTimer clock;
    clock.start();
    const QList<resourceInfo_t> records = discoverResources(&parent, &model);
    // Taken before any check so that only the search is timed. Eight delays of 400 ms in turn need
    // at least 3200 ms, so the limit of 7 * 400 = 2800 ms catches a serial run and leaves an
    // overlapping one plenty of room.
    const qint64 elapsedMs = clock.elapsed();

    QCOMPARE(records.size(), 8);
    for (const resourceInfo_t &record : records)
        QVERIFY(record.matches);
    // Queries that took turns would take the eight delays one after another; how much
    // the overlap saves is measured by bench/discovery.
    QVERIFY2(elapsedMs < 7 * 400, qPrintable(QStringLiteral("the queries took turns: %1 ms").arg(elapsedMs)));
    QVERIFY(progressDialogShown(answerer));
    QCOMPARE(label, QStringLiteral("Searching..."));
    const auto seen = answerer.seen();
    QCOMPARE(seen.first().title, QStringLiteral("Zentrio 4750"));
    QVERIFY(!seen.first().buttons.contains(QStringLiteral("Cancel")));
    QVERIFY(answerer.unexpected().isEmpty());
}

// Escape and the title bar's close (a close event) leave the dialog up.
void tst_discovery::progressStaysUpUntilTheSearchEnds()
{
    // The 600 ms delays keep the search running long enough for the timer below to find the dialog
    // and try to dismiss it.
    QByteArray resources;
    for (int n = 1; n <= 3; ++n)
        resources += (n > 1 ? "," : "") + lxi("TCPIP0::10.2.0." + QByteArray::number(n) + "::INSTR",
                                              "10.2.0." + QByteArray::number(n), ", \"openDelayMs\": 600");
    load(resourcesJson(resources));

    kxtest_ModalAnswerer answerer;
    QWidget parent;
    // The lambda only records what it saw. A failing check inside it would return from the lambda
    // alone, so the flags are verified after the search.
    bool found = false;
    bool upAfterEscape = false;
    bool upAfterClose = false;
    // Run by the dialog's own modal loop as soon as it is up.
    QTimer::singleShot(0, &parent, [&] {
        auto *progress = parent.findChild<QProgressDialog *>();
        found = progress && progress->isVisible();
        if (!found)
            return;
        QTest::keyClick(progress, Qt::Key_Escape);
        upAfterEscape = progress->isVisible();
        progress->close();
        upAfterClose = progress->isVisible();
    });
    QCOMPARE(discoverResources(&parent, &model).size(), 3);
    QVERIFY(found);
    QVERIFY(upAfterEscape);
    QVERIFY(upAfterClose);
    // The parent outlives the search, so the dialog has to be gone by the time the call returns
    // and not wait for the parent's destruction.
    QVERIFY(!parent.findChild<QProgressDialog *>());
}

// Names at the length limit, in lower case or with unfamiliar prefixes must each still yield a
// record: five go in and five come out.
void tst_discovery::oddDescriptors()
{
    // 255 characters and the NUL fill VISA's whole find buffer.
    const QByteArray longName = "TCPIP0::" + QByteArray(255 - 22, 'h') + "::inst0::INSTR";
    // The address and device name are 400 characters long, while the loop below allows a column
    // fewer than 256, so overlong texts have to be shortened on the way.
    load(resourcesJson("{\"descriptor\": \"" + longName + "\", \"interface\": \"TCPIP\", \"address\": \"" +
                       QByteArray(400, '1') + "\", \"deviceName\": \"" + QByteArray(400, 'd') + "\", \"module\": {}}," +
                       lxi("tcpip0::10.2.0.1::INSTR", "10.2.0.1") + "," + vxi("vxi0::3::INSTR", 3, 3) + "," +
                       vxi("FOO-bar7::1::INSTR", 1, 1) + "," + vxi("0weird::INSTR", 1, 1)));
    const QList<resourceInfo_t> records = discoverResources(nullptr, &model);
    QCOMPARE(records.size(), 5);
    for (const resourceInfo_t &record : records) {
        QVERIFY(record.descriptor.size() < VI_FIND_BUFLEN);
        QVERIFY(record.descriptor.size() > 0);
        for (const QString &column : record.columns)
            QVERIFY(column.size() < 256);
    }
    QVERIFY(recordOf(records, QString::fromLatin1(longName)));
    // Listed as VISA expands them.
    QVERIFY(recordOf(records, QStringLiteral("TCPIP0::10.2.0.1::inst0::INSTR")));
    QVERIFY(recordOf(records, QStringLiteral("TCPIP0::10.2.0.1::inst0::INSTR"))->matches);
    QVERIFY(recordOf(records, QStringLiteral("VXI0::3::INSTR")));
    QVERIFY(recordOf(records, QStringLiteral("VXI0::3::INSTR"))->matches);
}

// Supplies main() with the application object that the dialogs need. The .moc include has to
// follow because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(tst_discovery)
#include "tst_discovery.moc"
