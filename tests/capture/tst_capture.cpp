/*
 * Checks that a module's description, captured through an open connection, lets the simulator
 * stand in for that module. Some tests reduce a panel window to a list of strings, load the
 * captured description as the simulator's installation, connect a second window to the same
 * descriptor and compare the two lists. Others start the program with --describe and judge it by
 * its exit status, its lines on standard error and whether the file exists. The simulator's
 * installation and journal are shared by the whole process, so they are reset around each test.
 */
#include "widgets/kx4700fp_digitCtrl.h"
#include "capture/kx4700fp_moduleCapture.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_fileSizeLimit.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_programRun.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Everything the window shows that a description decides: title, location,
// tabs, every list with its entries, every label and every number field.
QStringList whatThePanelShows(const kx4750fp_App &window)
{
    // The lists are compared position by position, so the order in which findChildren() meets the
    // widgets counts as well: two windows built alike give the same order.
    QStringList shown{QStringLiteral("title: ") + window.windowTitle(),
                      QStringLiteral("lamp: %1").arg(window.ledValue())};
    const QTabWidget *tabs = window.tabWidget();
    shown << QStringLiteral("tabs: %1, current %2").arg(tabs->count()).arg(tabs->currentIndex());
    for (int i = 0; i < tabs->count(); ++i)
        shown << QStringLiteral("tab: ") + tabs->tabText(i);
    // isHidden() tells the label's own state; isVisible() would also be false for a shown label
    // while its window is not on screen.
    for (const QLabel *label : window.findChildren<QLabel *>())
        shown << QStringLiteral("label %1: %2 %3")
                     .arg(label->objectName(), label->text(), label->isHidden() ? "hidden" : "");
    for (const QComboBox *list : window.findChildren<QComboBox *>()) {
        // Each entry is kept as "text=data", so two lists that read alike but carry different
        // values behind their entries still differ.
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i) + QLatin1Char('=') + list->itemData(i).toString();
        // The entries go in last, so a "%1" inside an entry's text is not taken for a place to
        // fill.
        shown << QStringLiteral("list %1 (%2, current %3): %4")
                     .arg(list->objectName(), list->isEnabled() ? "enabled" : "disabled")
                     .arg(list->currentIndex())
                     .arg(entries.join(QLatin1String(", ")));
    }
    for (const QGroupBox *group : window.findChildren<QGroupBox *>())
        shown << QStringLiteral("group: ") + group->title();
    // The value is taken as a number, so how the field formats its digits plays no part.
    for (const kx4700fp_digitCtrl *field : window.findChildren<kx4700fp_digitCtrl *>())
        shown << QStringLiteral("field %1: %2").arg(field->objectName()).arg(field->intValue.toInt64());
    return shown;
}

// The modules of the simulator's own installation that this model's panel
// connects to (the 4750 and its early firmware's code), by descriptor.
QStringList builtinModules()
{
    // A missing key or unreadable text gives an empty object or array at each step, and so an
    // empty list at the end; the caller has to check the size.
    const QJsonArray resources = QJsonDocument::fromJson(QByteArray::fromStdString(kxsim::builtinDescriptionText()))
                                     .object()
                                     .value(QStringLiteral("resources"))
                                     .toArray();
    QStringList modules;
    for (const QJsonValue &resource : resources) {
        const QJsonObject object = resource.toObject();
        const QJsonValue modelCode =
            object.value(QStringLiteral("module")).toObject().value(QStringLiteral("modelCode"));
        // JSON values are equal only if their types are too, so the number 4750 and the string
        // "0x0AC1" need a test each. A code written as the string "4750" or the number 2753
        // (0x0AC1) would match neither.
        if (modelCode == QJsonValue(4750) || modelCode == QJsonValue(QStringLiteral("0x0AC1")))
            modules << object.value(QStringLiteral("descriptor")).toString();
    }
    return modules;
}

kx4700fp_connectRequest connectTo(const QString &descriptor)
{
    kx4700fp_connectRequest request;
    request.descriptor = descriptor;
    return request;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row where the
// function has a _data partner.
class tst_capture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
    }

    void init()
    {
        // A description loaded by an earlier test would otherwise still be the installation, and
        // the rows that rely on the built-in one would connect to something else.
        kxsim::reset();
        profile = std::make_unique<kxtest_ScratchProfile>();
    }

    void cleanup()
    {
        // Destroys the profile here, because the assignment in init() builds the new object before
        // it deletes the old one, and two profiles would exist for a moment.
        profile.reset();
        kxsim::reset();
    }

    void capturedModuleShowsTheSame_data()
    {
        QTest::addColumn<QString>("descriptor");
        // Empty: the simulator's own installation.
        QTest::addColumn<QByteArray>("installation");
        const QStringList modules = builtinModules();
        // Without this check a filter that finds nothing would only drop rows, and the test would
        // still pass on the two written out below.
        QVERIFY(modules.size() >= 2);
        for (const QString &descriptor : modules)
            QTest::newRow(qPrintable(descriptor)) << descriptor << QByteArray();
        // A VISA that can tell neither the slot nor the interface type.
        QTest::newRow("4750 of unknown slot")
            << QStringLiteral("VXI0::40::INSTR")
            << QByteArray(R"({"resources": [{"descriptor": "VXI0::40::INSTR", "slot": -1, "logicalAddress": 40,
                             "intfTypeReadable": false, "module": {"cardIds": ["0x4751"]}}]})");
        // The built-in 4750s are all VXI: one reached over the network, by host name.
        QTest::newRow("4750 over TCPIP")
            << QStringLiteral("TCPIP0::mb-4750.lab::inst0::INSTR")
            << QByteArray(R"({"resources": [{"descriptor": "TCPIP0::mb-4750.lab::inst0::INSTR", "address": "10.1.2.3",
                             "hostName": "mb-4750.lab", "module": {"slotCount": 3, "cardIds": [0, "0x4752"],
                             "fcCapabilities": "0x1F7D", "irqFlags": 0, "triggerGroups": [
                             {"group": 4, "flags": "0xF", "lineCount": 8, "mask": "0x10"}]}}]})");
    }

    // Captured from the simulator's own module, loaded as the whole
    // installation, the module shows as it did; capturing called no operation.
    void capturedModuleShowsTheSame()
    {
        QFETCH(QString, descriptor);
        QFETCH(QByteArray, installation);
        std::string refusal;
        if (!installation.isEmpty())
            QVERIFY2(kxsim::loadDescriptionText(installation.toStdString(), "installation", &refusal), refusal.c_str());
        // Has to exist before the first window, since it watches both connections: the count of 0
        // at the end shows that neither of them asked a question.
        kxtest_ModalAnswerer answerer;
        kx4750_mb model;
        QStringList original;
        QByteArray capture;
        {
            // The block destroys the first window before the installation it is connected to is
            // replaced. The list and the captured text are copies that outlive it.
            kx4750fp_App window(&model, connectTo(descriptor));
            // In demo mode there is no module to capture, so a silent fall back to it must fail
            // here and not as a puzzling empty description.
            QCOMPARE(window.connection().demoMode, 0);
            original = whatThePanelShows(window);
            // Connecting has already put calls in the journal, so the count is compared with this
            // one and not with zero.
            const std::size_t journalled = kxsim::journal().size();
            QString error;
            capture = kx4700fp_moduleCapture::description(window.connection(), &error);
            QVERIFY2(!capture.isEmpty(), qPrintable(error));
            QCOMPARE(kxsim::journal().size(), journalled);
        }
        QVERIFY2(kxsim::loadDescriptionText(capture.toStdString(), "capture", &refusal),
                 (refusal + "\n" + capture.toStdString()).c_str());
        // Same model and same descriptor as before, so a difference in the lists can only come
        // from the description.
        kx4750fp_App replayed(&model, connectTo(descriptor));
        QCOMPARE(whatThePanelShows(replayed), original);
        QCOMPARE(answerer.seen().size(), 0);
    }

    // The command line refuses --describe together with --demo, so a describing run gets into demo
    // mode only by the answer to the connection question.
    void programRefusesToDescribeDemoMode()
    {
        const QString file = profile->filePath(QStringLiteral("demo.json"));
        const kxtest::ProgramRun run =
            kxtest::runProgram({QStringLiteral("--describe"), file}, QStringLiteral("Run In Demo Mode"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        // Only the program's own lines: a sanitizer may add its summary.
        QCOMPARE(run.errLines.filter(QRegularExpression(QStringLiteral("^kx4750fp: "))),
                 QStringList{QStringLiteral("kx4750fp: cannot describe the module in \"%1\": no module "
                                            "is connected, or it published no description")
                                 .arg(file)});
        // Not even an empty file may remain, since a script could take it for a description.
        QVERIFY(!QFile::exists(file));
    }

    // A module named on the command line that cannot be opened ends the run with
    // the reason and no question (a script waits for no one); without a module named,
    // giving up at the question is a failure too.
    void programGivingUpIsAFailure_data()
    {
        QTest::addColumn<QStringList>("connection");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("reason");
        // "nothing to answer" stands where button labels go: the run has to finish without a
        // question. The pattern's \S demands a reason after the descriptor, so "VXI0::99::INSTR: "
        // alone does not match.
        QTest::newRow("module named") << QStringList{QStringLiteral("--resource"), QStringLiteral("VXI0::99::INSTR")}
                                      << QStringLiteral("nothing to answer") << QStringLiteral("VXI0::99::INSTR: \\S.*");
        QTest::newRow("question cancelled")
            << QStringList{} << QStringLiteral("Cancel") << QStringLiteral("no module was connected");
        // The reason is a pattern: the status text after the descriptor is the driver's.
    }

    void programGivingUpIsAFailure()
    {
        QFETCH(QStringList, connection);
        QFETCH(QString, answers);
        QFETCH(QString, reason);
        const QString file = profile->filePath(QStringLiteral("gone.json"));
        const kxtest::ProgramRun run =
            kxtest::runProgram(connection + QStringList{QStringLiteral("--describe"), file}, answers);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        const QStringList said = run.errLines.filter(QRegularExpression(QStringLiteral("^kx4750fp: ")));
        QCOMPARE(said.size(), 1);
        // This part holds a file path, whose characters could have a meaning in a pattern, so it
        // is compared as plain text and cut off before the pattern is applied.
        const QString start = QStringLiteral("kx4750fp: cannot describe the module in \"%1\": ").arg(file);
        QVERIFY2(said.first().startsWith(start), qPrintable(said.first()));
        // The anchors make the pattern cover the whole rest of the line. They are joined on
        // without a group, so a reason with "|" at its top level would need parentheses.
        QVERIFY2(QRegularExpression(QStringLiteral("^") + reason + QStringLiteral("$"))
                     .match(said.first().mid(start.size()))
                     .hasMatch(),
                 qPrintable(said.first()));
        QVERIFY(!QFile::exists(file));
    }

    void demoModeHasNoModuleToCapture()
    {
        kx4750_mb model;
        kx4700fp_connectRequest request;
        request.demo = true;
        kx4750fp_App window(&model, request);
        QString error;
        // The error is checked before write() gets the same variable, so the text is known to come
        // from description().
        QVERIFY(kx4700fp_moduleCapture::description(window.connection(), &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(!kx4700fp_moduleCapture::write(window.connection(), profile->filePath(QStringLiteral("demo.json")),
                                               &error));
        QVERIFY(!QFile::exists(profile->filePath(QStringLiteral("demo.json"))));
    }

    // The program as a service engineer runs it: it connects, writes the file,
    // ends, and its trace shows no block operation.
    void programDescribesTheModuleAndEnds()
    {
        const QString file = profile->filePath(QStringLiteral("customer.json"));
        const QString trace = profile->filePath(QStringLiteral("customer.trace"));
        const kxtest::ProgramRun run =
            kxtest::runProgram({QStringLiteral("--resource"), QStringLiteral("VXI0::16::INSTR"),
                                QStringLiteral("--describe"), file, QStringLiteral("--trace"), trace},
                               QStringLiteral("nothing to answer"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errLines.filter(QRegularExpression(QStringLiteral("^kx4750fp: "))), QStringList());
        QFile traceFile(trace);
        QVERIFY(traceFile.open(QIODevice::ReadOnly));
        const QString calls = QString::fromLatin1(traceFile.readAll());
        // Finding both calls proves that the trace was written and the connection opened and
        // closed; the checks for absence below would also pass on an empty trace.
        QVERIFY2(calls.contains(QStringLiteral("kx4750_init(")) && calls.contains(QStringLiteral("kx4750_close(")),
                 qPrintable(calls));
        // These are fragments, searched in the whole trace: "Fifo" stands for each call with that
        // in its name, but would also hit an argument that contains it.
        for (const char *operation : {"Register", "Fifo", "resetMotherboard", "resetCards", "Lines", "driveLine",
                                      "Handler", "selectIrqLine", "setReference", "broadcastWrite"})
            QVERIFY2(!calls.contains(QLatin1String(operation)), operation);

        kxtest_ModalAnswerer answerer;
        kx4750_mb model;
        // The program's window lived in another process and cannot be read, so the same module
        // opened here stands for it. This has to come before the file is loaded, which replaces
        // the installation.
        QStringList original;
        {
            kx4750fp_App window(&model, connectTo(QStringLiteral("VXI0::16::INSTR")));
            original = whatThePanelShows(window);
        }
        std::string refusal;
        QVERIFY2(kxsim::loadDescriptionFile(file.toStdString(), &refusal), refusal.c_str());
        kx4750fp_App replayed(&model, connectTo(QStringLiteral("VXI0::16::INSTR")));
        QCOMPARE(whatThePanelShows(replayed), original);
    }

    // A disk that fills up leaves no half description behind and says why.
    void fullDiskIsAFailure()
    {
        kxtest_ModalAnswerer answerer;
        kx4750_mb model;
        const kx4750fp_App window(&model, connectTo(QStringLiteral("VXI0::16::INSTR")));
        const QString file = profile->filePath(QStringLiteral("full.json"));
        QString error;
        bool written = true;
        {
            // The description must be longer than 512 bytes for the write to fail. Passing a file
            // size limit gives EFBIG and not the ENOSPC of a full disk, hence the reason expected
            // below. The limit ends with the block, so later output does not run into it.
            const kxtest_FileSizeLimit diskFull(512);
            written = kx4700fp_moduleCapture::write(window.connection(), file, &error);
        }
        QVERIFY(!written);
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QVERIFY(!QFile::exists(file));
    }

    // A pipe is written to, not replaced: `--describe /dev/stdout | ssh ...` sends the description on.
    void programDescribesTheModuleIntoAPipe()
    {
        const kxtest::ProgramRun run =
            kxtest::runProgram({QStringLiteral("--resource"), QStringLiteral("VXI0::16::INSTR"),
                                QStringLiteral("--describe"), QStringLiteral("/dev/stdout")},
                               QStringLiteral("nothing to answer"));
        QVERIFY(run.finished);
        QCOMPARE(run.errLines.filter(QRegularExpression(QStringLiteral("^kx4750fp: "))), QStringList());
        QCOMPARE(run.exitCode, 0);
        // The whole output is parsed, so this also shows that nothing else was printed: fromJson()
        // gives an empty document if other text stands around the object.
        const QJsonArray resources =
            QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("resources")).toArray();
        QCOMPARE(resources.first().toObject().value(QStringLiteral("descriptor")).toString(),
                 QStringLiteral("VXI0::16::INSTR"));
    }

private:
    // Set only between init() and cleanup(); null outside a running test.
    std::unique_ptr<kxtest_ScratchProfile> profile;
};

// The windows need a QApplication, which this macro creates when Qt Widgets is in use. The moc
// file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_capture)
#include "tst_capture.moc"
