/*
 * Tests the command line at three depths: the parser alone, the connection step that receives a
 * parsed request, and the whole program as a child process. Parsing turns the arguments into an
 * outcome with either an error text or a connect request and file names; the request then leads to
 * a session, to demo mode or to the connection question. In-process tests look at the simulator's
 * journal, while a child has a simulator of its own and is judged by its exit status, its output
 * and its trace. File names are followed through as bytes, since they need not be valid UTF-8.
 */
#include "connection/kx4700fp_mbSelect.h"
#include "core/kx4700fp_trace.h"
#include "kx4750.h"
#include "kx4750_mb.h"
#include "kx4750fp_commandLine.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_programRun.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty text as an empty file. Callers should first
// look for something that must be there, because a check for absence alone would pass on a missing
// file.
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
        // Tests count journal entries exactly, such as a single "init", so the calls of an earlier
        // test must not carry over.
        kxsim::reset();
        profile = std::make_unique<kxtest_ScratchProfile>();
    }

    // The simulator is left as it is, since init() resets it before the next test.
    void cleanup() { profile.reset(); }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The outcome travels as an int and parsing() casts to match, so the enum needs no
        // registration with Qt's meta-type system.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QByteArray>("trace");
        using o = kx4750fp_commandLine::outcome;
        // Both stand for "nothing given", one for each column type: the value streamed into a row
        // must have exactly the type of its column.
        const QString none;
        const QByteArray noFile;
        QTest::newRow("nothing") << QStringList{} << int(o::run) << none << false << none << noFile;
        QTest::newRow("demo") << QStringList{"--demo"} << int(o::run) << none << true << none << noFile;
        QTest::newRow("resource") << QStringList{"--resource", "VXI0::16::INSTR"} << int(o::run) << none << false
                                  << "VXI0::16::INSTR" << noFile;
        QTest::newRow("resource=") << QStringList{"--resource=TCPIP0::10.0.0.1::INSTR"} << int(o::run) << none << false
                                   << "TCPIP0::10.0.0.1::INSTR" << noFile;
        // A bare literal enters a row as a QString, so the trace column needs the QByteArray
        // spelled out.
        QTest::newRow("trace") << QStringList{"--trace", "-"} << int(o::run) << none << false << none
                               << QByteArray("-");
        // The byte 0xff cannot occur in UTF-8, yet it must come out of traceFile() unchanged. In
        // such literals a hex escape swallows the hex digits that follow it; here the dot ends it.
        QTest::newRow("trace path not UTF-8")
            << QStringList{"--trace", kx4750fp_commandLine::argumentText("bad\xff.trace")} << int(o::run) << none
            << false << none << QByteArray("bad\xff.trace");
        // Describing has its own outcome but fills in the connect request just as a normal run
        // does, and the order of the options does not matter.
        QTest::newRow("describe") << QStringList{"--describe", "lab.json", "--resource", "VXI0::16::INSTR"}
                                  << int(o::describe) << none << false << "VXI0::16::INSTR" << noFile;
        // "fusion", "offscreen" and ":3" are values of the options before them; left over, each
        // would be refused as an unexpected argument. The --demo at the end must still be seen.
        QTest::newRow("toolkit options") << QStringList{"-style",    "fusion",           "-platform",
                                                        "offscreen", "-display",         ":3",
                                                        "-reverse",  "-style=plastique", "--demo"}
                                         << int(o::run) << none << true << none << noFile;
        QTest::newRow("help") << QStringList{"--help"} << int(o::help) << none << false << none << noFile;
        QTest::newRow("-h") << QStringList{"-h"} << int(o::help) << none << false << none << noFile;
        QTest::newRow("help with a valid option")
            << QStringList{"--demo", "--help"} << int(o::help) << none << false << none << noFile;
        QTest::newRow("version") << QStringList{"--version"} << int(o::version) << none << false << none << noFile;
        QTest::newRow("-v") << QStringList{"-v"} << int(o::version) << none << false << none << noFile;
        // A wrong line is refused even where it asks for help or the version.
        QTest::newRow("unknown before help") << QStringList{"--bogus", "--help"} << int(o::error)
                                             << "Unknown option 'bogus'." << false << none << noFile;
        // With the row before, this covers both orders: a parser that stopped at the first --help
        // would let the unknown option through.
        QTest::newRow("help, unknown") << QStringList{"--help", "--bogus"} << int(o::error) << "Unknown option 'bogus'."
                                       << false << none << noFile;
        QTest::newRow("version, unknown") << QStringList{"--version", "--bogus"} << int(o::error)
                                          << "Unknown option 'bogus'." << false << none << noFile;
        QTest::newRow("version, argument") << QStringList{"--version", "extra"} << int(o::error)
                                           << "Unexpected argument 'extra'." << false << none << noFile;
        QTest::newRow("unknown") << QStringList{"--bogus"} << int(o::error) << "Unknown option 'bogus'." << false
                                 << none << noFile;
        QTest::newRow("argument") << QStringList{"VXI0::16::INSTR"} << int(o::error)
                                  << "Unexpected argument 'VXI0::16::INSTR'." << false << none << noFile;
        QTest::newRow("no descriptor") << QStringList{"--resource"} << int(o::error)
                                       << "Missing value after '--resource'." << false << none << noFile;
        // A value of blanks counts as no descriptor, but the message differs from the one above,
        // where no value follows the option at all.
        QTest::newRow("empty descriptor") << QStringList{"--resource", " "} << int(o::error)
                                          << "--resource needs a descriptor." << false << none << noFile;
        const QString notPlain = QStringLiteral("--resource needs a descriptor of plain ASCII text; this one holds "
                                                "other characters.");
        QTest::newRow("descriptor not UTF-8")
            << QStringList{"--resource", kx4750fp_commandLine::argumentText("VXI0::16::INSTR\xff")} << int(o::error)
            << notPlain << false << none << noFile;
        // The bytes c3 a9 are valid UTF-8, unlike the 0xff above, and are refused with the same
        // text: the rule is plain ASCII, not merely readable text.
        QTest::newRow("descriptor not ASCII") << QStringList{"--resource", QString::fromUtf8("VXI0::16::INSTR\xc3\xa9")}
                                              << int(o::error) << notPlain << false << none << noFile;
        QTest::newRow("both") << QStringList{"--demo", "--resource", "VXI0::16::INSTR"} << int(o::error)
                              << "--resource and --demo exclude each other." << false << none << noFile;
        // The equals sign gives the option a value, though an empty one, so the message is not the
        // "Missing value" of a bare option.
        QTest::newRow("empty trace") << QStringList{"--trace="} << int(o::error) << "--trace needs a file name."
                                     << false << none << noFile;
        // Stricter than --trace, which accepts a name with the same byte.
        QTest::newRow("describe path not UTF-8")
            << QStringList{"--describe", kx4750fp_commandLine::argumentText("lab\xff.json")} << int(o::error)
            << "--describe needs a file name in UTF-8." << false << none << noFile;
        // The option is given once in each spelling, to show that "--resource X" and
        // "--resource=X" count as the same option.
        QTest::newRow("resource twice")
            << QStringList{"--resource", "VXI0::16::INSTR", "--resource=VXI0::24::INSTR"} << int(o::error)
            << "--resource may be given only once." << false << none << noFile;
        QTest::newRow("describe demo") << QStringList{"--describe", "x.json", "--demo"} << int(o::error)
                                       << "--describe and --demo exclude each other." << false << none << noFile;
        // Recording is a normal run with no outcome of its own. The file name has no column here;
        // recordFileAsGiven() checks it.
        QTest::newRow("record") << QStringList{"--record", "session.c", "--resource", "VXI0::16::INSTR"} << int(o::run)
                                << none << false << "VXI0::16::INSTR" << noFile;
        QTest::newRow("empty record") << QStringList{"--record="} << int(o::error) << "--record needs a file name."
                                      << false << none << noFile;
        QTest::newRow("record demo") << QStringList{"--record", "s.c", "--demo"} << int(o::error)
                                     << "--record and --demo exclude each other." << false << none << noFile;
        QTest::newRow("record describe") << QStringList{"--record", "s.c", "--describe", "x.json"} << int(o::error)
                                         << "--record and --describe exclude each other." << false << none << noFile;
    }

    // Parses twice with one object: without the option the name is empty, and with it the relative
    // path comes back as typed, not made absolute.
    void recordFileAsGiven()
    {
        kx4750fp_commandLine commandLine;
        QCOMPARE(commandLine.parse({QStringLiteral("kx4750fp")}), kx4750fp_commandLine::outcome::run);
        QVERIFY(commandLine.recordFile().isEmpty());
        QCOMPARE(commandLine.parse(
                     {QStringLiteral("kx4750fp"), QStringLiteral("--record"), QStringLiteral("bench/session.c")}),
                 kx4750fp_commandLine::outcome::run);
        QCOMPARE(commandLine.recordFile(), QByteArray("bench/session.c"));
    }

    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, outcome);
        QFETCH(QString, error);
        kx4750fp_commandLine commandLine;
        // The first entry is taken as the program's name, as in argv. Without it a row's first
        // argument would be skipped, and "VXI0::16::INSTR" alone would no longer be refused.
        arguments.prepend(QStringLiteral("kx4750fp"));
        QCOMPARE(int(commandLine.parse(arguments)), outcome);
        // Compared for each row, so a valid line must also leave the error text empty.
        QCOMPARE(commandLine.errorText(), error);
        // With help, version or an error nothing gets connected, so the request is not compared.
        // The row "both" shows why: it gives --demo, yet its table entry says false, which is only
        // a filler.
        if (outcome != int(kx4750fp_commandLine::outcome::run) &&
            outcome != int(kx4750fp_commandLine::outcome::describe))
            return;
        // QTEST compares with the column of that name in the current row, so these three need no
        // QFETCH.
        QTEST(commandLine.connectRequest().demo, "demo");
        QTEST(commandLine.connectRequest().descriptor, "descriptor");
        QTEST(commandLine.traceFile(), "trace");
    }

    void traceFileFromTheEnvironmentUnlessGiven()
    {
        qputenv("KX4700FP_TRACE", "from-environment.trace");
        kx4750fp_commandLine commandLine;
        QCOMPARE(commandLine.parse({QStringLiteral("kx4750fp")}), kx4750fp_commandLine::outcome::run);
        QCOMPARE(commandLine.traceFile(), QByteArray("from-environment.trace"));
        // The variable is still set during this second parse, so the result shows that the option
        // wins over the environment.
        QCOMPARE(commandLine.parse({QStringLiteral("kx4750fp"), QStringLiteral("--trace"), QStringLiteral("given")}),
                 kx4750fp_commandLine::outcome::run);
        QCOMPARE(commandLine.traceFile(), QByteArray("given"));
        // Programs started with QProcess inherit this environment by default, so later tests would
        // otherwise trace to this file.
        qunsetenv("KX4700FP_TRACE");
    }

    // Arguments travel as text without losing a byte; valid UTF-8 reads as the toolkit reads it.
    void argumentsKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // True means that the text must also equal what QString::fromUtf8() makes of the bytes;
        // for the other rows only the way back to the same bytes counts.
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("panel.trace") << true;
        QTest::newRow("two-byte") << QByteArray("mesure-\xc3\xa9t\xc3\xa9.trace") << true;
        // These four bytes are U+1F600, which takes two UTF-16 units in a QString, so a valid
        // surrogate pair must not be mistaken for escaped bytes.
        QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x98\x80.trace") << true;
        QTest::newRow("a byte of Latin-1") << QByteArray("bad\xff.trace") << false;
        // c0 af is a two-byte spelling of "/" (0x2f), which UTF-8 forbids. A lenient decoder would
        // read the slash and write back one byte for two.
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << false;
        // ed a0 80 would decode to U+D800, half of a surrogate pair, which is not a character and
        // not valid in UTF-8.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80x") << false;
        // e2 announces three bytes but only two are there, so the end of the text comes in the
        // middle of a character.
        QTest::newRow("cut sequence") << QByteArray("x\xe2\x82") << false;
        QTest::newRow("stray continuation") << QByteArray("\x80\xbf") << false;
        // A character whose low surrogate falls where an escaped byte would (U+10080).
        QTest::newRow("pair next to bytes") << QByteArray("\xf0\x90\x82\x80\xfe") << false;
    }

    void argumentsKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString text = kx4750fp_commandLine::argumentText(bytes);
        // The way there and back must give the input byte for byte, in valid and invalid rows
        // alike.
        QCOMPARE(kx4750fp_commandLine::argumentBytes(text), bytes);
        if (utf8)
            QCOMPARE(text, QString::fromUtf8(bytes));
    }

    // The trace file is made under the very name given, whatever its bytes.
    void traceFileKeepsItsBytes()
    {
        // Built from bytes, because the name is not valid UTF-8 and a file function that takes a
        // QString might reach another name. The check at the end therefore uses access() and not
        // QFile::exists().
        const QByteArray name = QFile::encodeName(profile->path()) + "/bad\xff.trace";
        // The profile's own clean-up cannot see this name, so it goes by its bytes.
        const auto removeAtEnd = qScopeGuard([&name] { ::unlink(name.constData()); });
        kx4750fp_commandLine commandLine;
        QCOMPARE(commandLine.parse(
                     {QStringLiteral("kx4750fp"), QStringLiteral("--trace"), kx4750fp_commandLine::argumentText(name)}),
                 kx4750fp_commandLine::outcome::run);
        QString error;
        QVERIFY2(kx4700fp_trace::start(commandLine.traceFile(), &error), qPrintable(error));
        // The trace belongs to the whole process, not to an object, so it has to be stopped before
        // the tests that follow.
        kx4700fp_trace::stop();
        QCOMPARE(::access(name.constData(), F_OK), 0);
    }

    // A requested descriptor is connected at once, and not remembered.
    void requestedDescriptorConnectsWithoutTheQuestion()
    {
        kx4750_mb model;
        kx4700fp_mbSelect select(&model);
        kxtest_ModalAnswerer answerer;
        kx4700fp_connectRequest request;
        request.descriptor = QStringLiteral("VXI0::16::INSTR");
        // 1 means only that the connection step was completed: demo mode returns it as well, so
        // demoMode has to be checked to know that a module was opened.
        QCOMPARE(select.connectModule(request), 1);
        QVERIFY(answerer.seen().isEmpty());
        QCOMPARE(select.demoMode, 0);
        QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
        // No search for instruments was made: the given descriptor goes straight to the one "init"
        // call counted below.
        QVERIFY(kxsim::journalOf("viFindRsrc").empty());
        QCOMPARE(int(kxsim::journalOf("init").size()), 1);
        QVERIFY(!QFile::exists(profile->descriptorFile()));
        // connectModule() leaves the session open, so the test closes it; success also shows that
        // the session was a live one.
        QCOMPARE(kx4750_close(select.session), VI_SUCCESS);
    }

    // A descriptor that fails asks what a typed one asks: "Try Again" leads to the question.
    void requestedDescriptorFailureAsksTheSameQuestions()
    {
        kx4750_mb model;
        kx4700fp_mbSelect select(&model);
        kxtest_ModalAnswerer answerer;
        // The answers are used in the order given: the first for the report that the module is
        // unavailable, the second for the connection question it leads to.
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
        // The failed attempt must not leave a session behind, and demo mode opens none.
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
        // The variable below names this file as the trace, so a program that started tracing
        // before it handled --help would create it.
        const QString trace = profile->filePath(QStringLiteral("never.trace"));
        const kxtest::ProgramRun help =
            kxtest::runProgram({QStringLiteral("--help")}, QString(), {{"KX4700FP_TRACE", trace}});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.contains(QStringLiteral("--resource <descriptor>")), qPrintable(help.out));
        QVERIFY(help.out.contains(QStringLiteral("KX4700_SIM_CONFIG")));
        QCOMPARE(help.errLines, QStringList());
        const kxtest::ProgramRun version = kxtest::runProgram({QStringLiteral("--version")}, QString());
        QCOMPARE(version.exitCode, 0);
        // Compared in full, so a new version number has to be entered here too.
        QCOMPARE(version.out, QStringLiteral("kx4750fp 4.3.1.12472\n"));
        // Neither started the trace, let alone the panel.
        QVERIFY(!QFile::exists(trace));
    }

    void helpAndVersionThatCannotBeWrittenFail_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("help") << QStringLiteral("--help");
        QTest::newRow("version") << QStringLiteral("--version");
    }

    void helpAndVersionThatCannotBeWrittenFail()
    {
        QFETCH(QString, option);
        QProcess program;
        // /dev/full can be opened, but writing to it fails with ENOSPC. Buffered output may fail
        // only when it is flushed, so the program has to check that as well to end with 1.
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(QStringLiteral(KXTEST_PROGRAM), {option});
        QVERIFY(program.waitForFinished(30000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("kx4750fp: cannot write to standard output: ") +
                              QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(err));
    }

    // The open does not wait for a reader that never comes.
    void aTracePipeNobodyReadsEndsTheStart()
    {
        const QString pipe = profile->filePath(QStringLiteral("unread.pipe"));
        // Opening a pipe for writing normally blocks until someone opens it for reading, and here
        // no one does. Mode 0600 lets the program's own user open it, so missing permission cannot
        // be the cause of the failure.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const kxtest::ProgramRun run = kxtest::runProgram({QStringLiteral("--trace"), pipe, QStringLiteral("--demo")},
                                                          QStringLiteral("Close|Yes"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(
            run.errLines,
            QStringList{QStringLiteral("kx4750fp: cannot write the trace to \"%1\": no program reads from this pipe")
                            .arg(pipe)});
    }

    // A full disk: said once on standard error with its true reason, once in the
    // panel (the "OK" answer would otherwise wait for ever), and the end fails.
    void aTraceThatCannotBeWrittenEndsWithStatusOne()
    {
        // The answers are for the trace failure message, for closing the panel and for confirming
        // that. A second failure message would find no "OK" left.
        const kxtest::ProgramRun run =
            kxtest::runProgram({QStringLiteral("--trace"), QStringLiteral("/dev/full"), QStringLiteral("--demo")},
                               QStringLiteral("OK|Close|Yes"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        const QString failure = QStringLiteral("kx4750fp: the trace \"/dev/full\" cannot be written: ") +
                                QString::fromLocal8Bit(std::strerror(ENOSPC));
        // Comparing the filtered list with a list of one proves that the failure was reported
        // exactly once.
        QCOMPARE(run.errLines.filter(QStringLiteral("cannot be written")), QStringList{failure});
        // The number depends on how much was traced, so only its form is checked. This line says
        // "were not written" and so is not caught by the filter above.
        QCOMPARE(run.errLines
                     .filter(QRegularExpression(
                         QStringLiteral("^kx4750fp: \\d+ trace lines were not written to \"/dev/full\"$")))
                     .size(),
                 1);
    }

    void startFailuresSayWhyInOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("no display") << QStringList{"--demo"}
                                    << "kx4750fp: cannot start the graphical interface: could not connect to "
                                       "display (set DISPLAY, or start with -platform offscreen)";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "kx4750fp: Unknown option 'bogus'.";
        // The rows run alike, and the first has no display. That this one names the trace file and
        // not the display shows that the trace is opened before the graphical interface starts.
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
        // first() must not be called on an empty list, so this has to come before it.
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
        // Proves that tracing was on and reached standard error; without it the two checks for
        // absence would also pass with no trace at all.
        QVERIFY2(trace.contains(QStringLiteral(" main kx4700_revision_query(")), qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("kx4750_init(")));
        QVERIFY(!trace.contains(QStringLiteral("viOpenDefaultRM(")));
    }

    void resourceOptionConnectsAndRemembersNothing()
    {
        const QString trace = profile->filePath(QStringLiteral("resource.trace"));
        // The child gets the scratch folder as ALLUSERSPROFILE, so the check for the descriptor
        // file below stays within the test's own profile.
        const kxtest::ProgramRun run = kxtest::runProgram(
            {QStringLiteral("--resource"), QStringLiteral("VXI0::16::INSTR"), QStringLiteral("--trace"), trace},
            QStringLiteral("Close|Yes"), {{"ALLUSERSPROFILE", profile->path()}});
        QCOMPARE(run.exitCode, 0);
        const QString text = fileText(trace);
        // Only the first argument is fixed, up to its closing quote; the rest of the call may
        // change without breaking the test.
        QVERIFY2(text.contains(QStringLiteral("kx4750_init(resourceName=\"VXI0::16::INSTR\"")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("kx4750_close(")));
        QVERIFY(!text.contains(QStringLiteral("viFindRsrc(")));
        QVERIFY(!QFile::exists(profile->descriptorFile()));
    }

    // "Cancel" gives up at the question that "Try Again" leads to. In a normal run that is an
    // ordinary end with status 0, while with --describe the same choice ends with 1, because the
    // file asked for was not made.
    void failingResourceAsksTheConnectionQuestions()
    {
        const kxtest::ProgramRun run = kxtest::runProgram(
            {QStringLiteral("--resource"), QStringLiteral("VXI7::1::INSTR")}, QStringLiteral("Try Again|Cancel"));
        QCOMPARE(run.exitCode, 0);
    }

private:
    std::unique_ptr<kxtest_ScratchProfile> profile;
};

// Creates the application object for the tests that show message boxes in this process; the child
// programs create their own.
QTEST_MAIN(tst_commandline)
#include "tst_commandline.moc"
