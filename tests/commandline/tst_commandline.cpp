#include "kx4700fp_mbSelect.h"
#include "kx4750.h"
#include "kx4750_mb.h"
#include "kx4750fp_commandLine.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_programRun.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QFile>
#include <QtTest>

namespace {

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

class tst_commandline : public QObject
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
        kxsim::reset();
        profile = std::make_unique<kxtest_ScratchProfile>();
    }

    void cleanup() { profile.reset(); }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("trace");
        using o = kx4750fp_commandLine::outcome;
        const QString none;
        QTest::newRow("nothing") << QStringList{} << int(o::run) << none << false << none << none;
        QTest::newRow("demo") << QStringList{"--demo"} << int(o::run) << none << true << none << none;
        QTest::newRow("resource") << QStringList{"--resource", "VXI0::16::INSTR"} << int(o::run) << none << false
                                  << "VXI0::16::INSTR" << none;
        QTest::newRow("resource=") << QStringList{"--resource=TCPIP0::10.0.0.1::INSTR"} << int(o::run) << none << false
                                   << "TCPIP0::10.0.0.1::INSTR" << none;
        QTest::newRow("trace") << QStringList{"--trace", "-"} << int(o::run) << none << false << none << "-";
        QTest::newRow("toolkit options") << QStringList{"-style",    "fusion",           "-platform",
                                                        "offscreen", "-display",         ":3",
                                                        "-reverse",  "-style=plastique", "--demo"}
                                         << int(o::run) << none << true << none << none;
        QTest::newRow("help") << QStringList{"--help"} << int(o::help) << none << false << none << none;
        QTest::newRow("-h") << QStringList{"-h"} << int(o::help) << none << false << none << none;
        QTest::newRow("help wins") << QStringList{"--bogus", "--help"} << int(o::help) << none << false << none << none;
        QTest::newRow("version") << QStringList{"--version"} << int(o::version) << none << false << none << none;
        QTest::newRow("-v") << QStringList{"-v"} << int(o::version) << none << false << none << none;
        QTest::newRow("unknown") << QStringList{"--bogus"} << int(o::error) << "Unknown option 'bogus'." << false
                                 << none << none;
        QTest::newRow("argument") << QStringList{"VXI0::16::INSTR"} << int(o::error)
                                  << "Unexpected argument 'VXI0::16::INSTR'." << false << none << none;
        QTest::newRow("no descriptor") << QStringList{"--resource"} << int(o::error)
                                       << "Missing value after '--resource'." << false << none << none;
        QTest::newRow("empty descriptor") << QStringList{"--resource", " "} << int(o::error)
                                          << "--resource needs a descriptor." << false << none << none;
        QTest::newRow("both") << QStringList{"--demo", "--resource", "VXI0::16::INSTR"} << int(o::error)
                              << "--resource and --demo exclude each other." << false << none << none;
        QTest::newRow("empty trace") << QStringList{"--trace="} << int(o::error) << "--trace needs a file name."
                                     << false << none << none;
    }

    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, outcome);
        QFETCH(QString, error);
        kx4750fp_commandLine commandLine;
        arguments.prepend(QStringLiteral("kx4750fp"));
        QCOMPARE(int(commandLine.parse(arguments)), outcome);
        QCOMPARE(commandLine.errorText(), error);
        if (outcome != int(kx4750fp_commandLine::outcome::run))
            return;
        QTEST(commandLine.connectRequest().demo, "demo");
        QTEST(commandLine.connectRequest().descriptor, "descriptor");
        QTEST(commandLine.traceFile(), "trace");
    }

    void traceFileFromTheEnvironmentUnlessGiven()
    {
        qputenv("KX4700FP_TRACE", "from-environment.trace");
        kx4750fp_commandLine commandLine;
        QCOMPARE(commandLine.parse({QStringLiteral("kx4750fp")}), kx4750fp_commandLine::outcome::run);
        QCOMPARE(commandLine.traceFile(), QStringLiteral("from-environment.trace"));
        QCOMPARE(commandLine.parse({QStringLiteral("kx4750fp"), QStringLiteral("--trace"), QStringLiteral("given")}),
                 kx4750fp_commandLine::outcome::run);
        QCOMPARE(commandLine.traceFile(), QStringLiteral("given"));
        qunsetenv("KX4700FP_TRACE");
    }

    // A requested descriptor is connected at once, and not remembered.
    void requestedDescriptorConnectsWithoutTheQuestion()
    {
        kx4750_mb model;
        kx4700fp_mbSelect select(&model);
        kxtest_ModalAnswerer answerer;
        kx4700fp_connectRequest request;
        request.descriptor = QStringLiteral("VXI0::16::INSTR");
        QCOMPARE(select.connectModule(request), 1);
        QVERIFY(answerer.seen().isEmpty());
        QCOMPARE(select.demoMode, 0);
        QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
        QVERIFY(kxsim::journalOf("viFindRsrc").empty());
        QCOMPARE(int(kxsim::journalOf("init").size()), 1);
        QVERIFY(!QFile::exists(profile->descriptorFile()));
        QCOMPARE(kx4750_close(select.session), VI_SUCCESS);
    }

    // A descriptor that fails asks what a typed one asks: "Try Again" leads to the question.
    void requestedDescriptorFailureAsksTheSameQuestions()
    {
        kx4750_mb model;
        kx4700fp_mbSelect select(&model);
        kxtest_ModalAnswerer answerer;
        answerer.answer(QStringLiteral("Try Again"));
        answerer.answer(QStringLiteral("Run In Demo Mode"));
        kx4700fp_connectRequest request;
        request.descriptor = QStringLiteral("VXI7::1::INSTR");
        QCOMPARE(select.connectModule(request), 1);
        const auto seen = answerer.seen();
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen[0].text.startsWith(QStringLiteral("Selected Zentrio 4750 Module is unavailable.")),
                 qPrintable(seen[0].text));
        QCOMPARE(seen[1].text, QStringLiteral("How to connect to Zentrio 4750 Module?"));
        QCOMPARE(select.demoMode, 1);
        QCOMPARE(kxsim::openSessionCount(), 0);
    }

    void requestedDemoModeSkipsTheQuestion()
    {
        kx4750_mb model;
        kx4700fp_mbSelect select(&model);
        kxtest_ModalAnswerer answerer;
        kx4700fp_connectRequest request;
        request.demo = true;
        QCOMPARE(select.connectModule(request), 1);
        QVERIFY(answerer.seen().isEmpty());
        QCOMPARE(select.demoMode, 1);
        QVERIFY(kxsim::journalOf("init").empty());
    }

    void helpAndVersionNeedNoDisplay()
    {
        const QString trace = profile->filePath(QStringLiteral("never.trace"));
        const kxtest::ProgramRun help = kxtest::runProgram({QStringLiteral("--help")}, QString(), {{"KX4700FP_TRACE", trace}});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.contains(QStringLiteral("--resource <descriptor>")), qPrintable(help.out));
        QVERIFY(help.out.contains(QStringLiteral("KX4700_SIM_CONFIG")));
        QCOMPARE(help.errLines, QStringList());
        const kxtest::ProgramRun version = kxtest::runProgram({QStringLiteral("--version")}, QString());
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QStringLiteral("kx4750fp 4.3.1.12472\n"));
        // Neither started the trace, let alone the panel.
        QVERIFY(!QFile::exists(trace));
    }

    void startFailuresSayWhyInOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("no display") << QStringList{"--demo"}
                                    << "kx4750fp: cannot start the graphical interface: could not connect to "
                                       "display (set DISPLAY, or start with -platform offscreen)";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "kx4750fp: Unknown option 'bogus'.";
        QTest::newRow("trace file") << QStringList{"--trace", "/nonexistent-folder/x.trace"}
                                    << "kx4750fp: cannot write the trace to \"/nonexistent-folder/x.trace\": No "
                                       "such file or directory";
    }

    void startFailuresSayWhyInOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        const kxtest::ProgramRun run = kxtest::runProgram(arguments, QString());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(!run.errLines.isEmpty(), "nothing on standard error");
        QCOMPARE(run.errLines.first(), line);
        // An unknown option adds where to look for help; nothing else is said.
        QVERIFY2(run.errLines.size() <= 2, qPrintable(run.errLines.join(QLatin1Char('\n'))));
    }

    // The toolkit's options pass through; demo mode asks nothing and opens nothing;
    // KX4700FP_TRACE=- traces to standard error.
    void demoOptionStartsInDemoMode()
    {
        const kxtest::ProgramRun run =
            kxtest::runProgram({QStringLiteral("--demo"), QStringLiteral("-style"), QStringLiteral("fusion")},
                       QStringLiteral("Close|Yes"), {{"KX4700FP_TRACE", "-"}});
        QCOMPARE(run.exitCode, 0);
        const QString trace = run.errLines.join(QLatin1Char('\n'));
        QVERIFY2(trace.contains(QStringLiteral(" main kx4700_revision_query(")), qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("kx4750_init(")));
        QVERIFY(!trace.contains(QStringLiteral("viOpenDefaultRM(")));
    }

    void resourceOptionConnectsAndRemembersNothing()
    {
        const QString trace = profile->filePath(QStringLiteral("resource.trace"));
        const kxtest::ProgramRun run = kxtest::runProgram(
            {QStringLiteral("--resource"), QStringLiteral("VXI0::16::INSTR"), QStringLiteral("--trace"), trace},
            QStringLiteral("Close|Yes"), {{"ALLUSERSPROFILE", profile->path()}});
        QCOMPARE(run.exitCode, 0);
        const QString text = fileText(trace);
        QVERIFY2(text.contains(QStringLiteral("kx4750_init(resourceName=\"VXI0::16::INSTR\"")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("kx4750_close(")));
        QVERIFY(!text.contains(QStringLiteral("viFindRsrc(")));
        QVERIFY(!QFile::exists(profile->descriptorFile()));
    }

    void failingResourceAsksTheConnectionQuestions()
    {
        const kxtest::ProgramRun run = kxtest::runProgram({QStringLiteral("--resource"), QStringLiteral("VXI7::1::INSTR")},
                                          QStringLiteral("Try Again|Cancel"));
        QCOMPARE(run.exitCode, 0);
    }

private:
    std::unique_ptr<kxtest_ScratchProfile> profile;
};

QTEST_MAIN(tst_commandline)
#include "tst_commandline.moc"
