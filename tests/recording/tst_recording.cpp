/*
 * Checks that actions taken on the panel come out as a C program which the system compiler accepts
 * and which repeats them against the simulator. Actions come either from clicking through a real
 * window or from lists built by hand; saving them gives a .c file and, for larger blocks, a .data
 * file, which compile() builds and run() starts as a separate process. The verdict rests on that
 * process's exit status, its output and, for the full session, its call journal set against the
 * journal of this process. The tests share one scratch folder, so their file names must stay
 * apart, and the simulator inside this process is reset before each test.
 */
#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_sessionRecorder.h"
#include "frame/kx4700fp_statusLine.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_journalLine.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"
#include "recording/kx4700fp_cProgramWriter.h"
#include "recording/kx4700fp_recordToggle.h"
#include "triggers/kx4700fp_trgControl.h"
#include "widgets/kx4700fp_digitCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The address the windows connect to. The changed-register test also looks it up in the
// simulator's built-in description, so it must match a descriptor there exactly.
const char module[] = "VXI0::16::INSTR";

struct programRun {
    // Stays -1 when the program did not start, crashed or ran out of time, so it cannot be
    // mistaken for one of the exit codes 0, 1 and 2 the tests expect.
    int status = -1;
    // As the program wrote it, byte for byte.
    QByteArray output;
};

QStringList recordedCFlags()
{
    // The flags arrive as one string and are cut at spaces, so a single flag cannot contain one.
    // An empty definition adds no arguments.
    return QString::fromLatin1(KXTEST_RECORDED_C_FLAGS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Builds a recorded program with the system's C compiler as its first comment
// says, warnings as errors; empty on success, else what the compiler said.
QString compile(const QString &source, const QString &executable)
{
    // The library is given as a file path and its folder is repeated as an rpath, so the built
    // program finds it at run time without a library path in the environment.
    const QString library = QStringLiteral(KXTEST_SIM_LIBRARY);
    QStringList arguments{QStringLiteral("-std=c99"),
                          QStringLiteral("-Wall"),
                          QStringLiteral("-Wextra"),
                          QStringLiteral("-pedantic"),
                          QStringLiteral("-Werror"),
                          QStringLiteral("-I") + QStringLiteral(KXTEST_CONTRACT_INCLUDE),
                          QStringLiteral("-o"),
                          executable,
                          source,
                          library,
                          QStringLiteral("-Wl,-rpath,") + QFileInfo(library).absolutePath()};
    // Appended last, so where the compiler lets the later of two conflicting options win, these
    // win over the fixed ones above.
    arguments << recordedCFlags();
    QProcess cc;
    // Diagnostics go to standard error; merging the channels lets the one readAll() below fetch
    // them.
    cc.setProcessChannelMode(QProcess::MergedChannels);
    cc.start(QStringLiteral("cc"), arguments);
    // Also false when cc could not be started, so a machine without a compiler ends up with this
    // message too. The limit is two minutes, in milliseconds.
    if (!cc.waitForFinished(120000))
        return QStringLiteral("cc did not finish");
    const QString said = QString::fromLocal8Bit(cc.readAll());
    // A compiler that fails without a word must not return an empty string, because callers take
    // empty as success.
    if (cc.exitStatus() != QProcess::NormalExit || cc.exitCode() != 0)
        return said.isEmpty() ? QStringLiteral("cc failed") : said;
    // Text printed along with exit code 0 is returned as well, so even a successful build counts
    // as failed by the callers' isEmpty() check if the compiler had something to say.
    return said;
}

// Runs a built program on the simulated installation described by config;
// with journal, the simulator's journal of the run is written there.
programRun run(const QString &executable, const QStringList &arguments, const QString &config,
               const QString &journal = QString(), const QString &folder = QString())
{
    // Starts from the parent's environment, since setProcessEnvironment() replaces the whole set
    // and the program would otherwise lose the inherited variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX4700_SIM_CONFIG"), config);
    if (!journal.isEmpty()) {
        // The helper is loaded into the program from outside, so the recorded source is built and
        // run unchanged while its calls are still written down.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KXTEST_JOURNAL_DUMP));
        environment.insert(QStringLiteral("KXTEST_JOURNAL_FILE"), journal);
        // The preloaded helper is built with this build's sanitizers, ahead of the program's runtime.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        program.setWorkingDirectory(folder);
    program.start(executable, arguments);
    programRun result;
    // False after a minute or when the program could not start. The second wait lets the killed
    // process end before the QProcess is destroyed, and status keeps its initial -1.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        result.output = "did not finish";
        return result;
    }
    result.output = program.readAll();
    // The exit code means nothing after a crash, so a crash is reported as -1 too.
    result.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return result;
}

QString readText(const QString &path)
{
    // Latin-1 turns each byte into one character, so no byte is lost in decoding. A file that
    // cannot be opened gives an empty string, which then fails the callers' comparisons.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // write() returns the number of bytes accepted or -1, so a partial write is reported as false
    // like a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The calls a session made, as the journal has them: connecting and closing
// left out (the recording starts on an open session), the monitor's polled reads
// too, and the session number, which differs between processes, named instead.
QStringList replayedCalls(const QStringList &lines)
{
    QStringList calls;
    for (QString line : lines) {
        // Takes the second space-separated field and cuts it at its bracket: a line of the form "x
        // installHandler(5,9" gives "installHandler".
        const QString operation = line.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('('), 0, 0);
        if (operation == QLatin1String("init") || operation == QLatin1String("close") ||
            operation == QLatin1String("attach") || operation == QLatin1String("readLineStates"))
            continue;
        // Just the digits up to the first comma are replaced, so "installHandler(5," becomes
        // "installHandler(vi," and the remaining arguments still take part in the comparison.
        if (operation == QLatin1String("installHandler"))
            line.replace(QRegularExpression(QStringLiteral("installHandler\\(\\d+,")),
                         QStringLiteral("installHandler(vi,"));
        calls << line;
    }
    return calls;
}

QStringList journalLines()
{
    // Turns the journal of this process into text. The comparison with a replay is made string by
    // string, so these lines and the ones the preloaded helper writes must have the same form.
    QStringList lines;
    for (const kxsim::JournalEntry &entry : kxsim::journal())
        lines << QString::fromStdString(kxtest::journalLine(entry));
    return lines;
}

kx4700fp_connectRequest moduleRequest()
{
    // Fields other than the descriptor keep their defaults.
    kx4700fp_connectRequest request;
    request.descriptor = QString::fromLatin1(module);
    return request;
}

QPushButton *buttonOf(QWidget *parent, const QString &text)
{
    // Returns the first match among the descendants at any depth, compared without the mnemonic
    // mark, so a button labelled "&Write" is found as "Write". Callers click the result directly,
    // so pass a parent narrow enough that the text means one button.
    for (auto *button : parent->findChildren<QPushButton *>()) {
        if (kxtest::withoutMnemonic(button->text()) == text)
            return button;
    }
    return nullptr;
}

kx4700fp_feedbackValue number(quint64 bits, bool isSigned = false)
{
    // The value travels as 64 raw bits, and isSigned tells how to read them: ~quint64(0) is -1
    // when signed and the largest unsigned value otherwise.
    kx4700fp_feedbackValue value;
    value.kind = kx4700fp_feedbackValue::Kind::integer;
    value.bits = bits;
    value.isSigned = isSigned;
    return value;
}

kx4700fp_recordedArgument argument(const char *name, kx4700fp_feedbackValue value, bool out = false)
{
    // out marks a value the driver handed back. A replay compares such a value with what it reads,
    // as the expected 0x1234 in the changed-register test shows, while the other arguments are
    // passed in. An empty value {} stands in the lists below for arguments such as common that
    // have no number to record.
    kx4700fp_recordedArgument recorded;
    recorded.name = name;
    recorded.value = value;
    recorded.out = out;
    return recorded;
}

kx4700fp_recordedArgument block(std::vector<quint64> elements)
{
    // A block carries its data in its own vector rather than in value. The elements are taken by
    // value and moved, so a temporary from counting() is not copied again.
    kx4700fp_recordedArgument recorded;
    recorded.name = "elements";
    recorded.block = std::move(elements);
    return recorded;
}

kx4700fp_recordedAction action(const QByteArray &operation, std::vector<kx4700fp_recordedArgument> arguments,
                               ViStatus status = VI_SUCCESS, const QString &words = QString())
{
    // Arguments must be listed in the order of the driver call, since the generated statement is
    // compiled against the driver's real headers.
    kx4700fp_recordedAction recorded;
    recorded.operation = operation;
    recorded.arguments = std::move(arguments);
    recorded.status = status;
    recorded.words = words;
    return recorded;
}

std::vector<quint64> counting(std::size_t count, quint64 mask)
{
    // Gives the same well-spread pattern on each call, with the product wrapping modulo 2^64 and
    // the mask cutting it to the register width. With mask 0xFFFF the first two elements are
    // 0x0001 and 0x7C16; with the full 64-bit mask element 0 is 0x8000000000000001, so the top bit
    // is exercised. A count of 0 gives an empty vector.
    std::vector<quint64> elements(count);
    for (std::size_t i = 0; i < count; ++i)
        elements[i] = (i * 0x9E3779B97F4A7C15ull + 0x8000000000000001ull) & mask;
    return elements;
}

} // namespace

// Needed before a vector of actions can be a test data column and be fetched with QFETCH. The
// macro has to stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<kx4700fp_recordedAction>)

class tst_recording : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object, removed with it. Files of one test are still there
    // when the next runs.
    QTemporaryDir scratch;

    // Relies on the folder having been created, which initTestCase() checks before a test asks for
    // a path.
    QString path(const QString &name) const { return scratch.filePath(name); }

    // Writes the program (and its block file) into the scratch folder and builds it.
    QString build(const std::vector<kx4700fp_recordedAction> &actions, const QByteArray &descriptor,
                  const QString &name)
    {
        // Follows the convention of compile(): empty means success, otherwise the text is the save
        // error or the compiler's message. The executable gets the bare name, and the source the
        // same name with .c.
        kx4700fp_programSource source;
        source.descriptor = descriptor;
        source.driver = "kx4750";
        QString error;
        if (!kx4700fp_recordToggle::save(path(name + QStringLiteral(".c")), actions, source, &error))
            return error;
        return compile(path(name + QStringLiteral(".c")), path(name));
    }

    QString builtinDescription()
    {
        // Written on first use and reused afterwards, so tests must not alter this file; the one
        // that needs other register contents writes its own description.
        const QString file = path(QStringLiteral("builtin.json"));
        if (!QFile::exists(file))
            writeText(file, QByteArray::fromStdString(kxsim::builtinDescriptionText()));
        return file;
    }

    // The session of every action type, recorded through the Record toggle into session.c.
    QStringList recordSession()
    {
        // Declared before the window so that it is destroyed after it and can still deal with
        // boxes that come up while the window closes. The model comes before the window for the
        // same reason of lifetime, as the window is given a pointer to it.
        kxtest_ModalAnswerer answerer;
        kx4750_mb model;
        kx4750fp_App window(&model, moduleRequest());
        // Trouble is returned as a one-line list instead of a journal. The caller then finds none
        // of its expected operations in it and fails there.
        if (window.connection().demoMode != 0 || !window.recordToggle())
            return {QStringLiteral("not connected")};
        // Cleared after connecting and before the first action, so the journal starts where the
        // recording starts.
        kxsim::clearJournal();
        window.recordTo(path(QStringLiteral("recorded_session.c")));

        QWidget *card = window.tabWidget()->widget(0);
        auto *modes = card->findChild<QComboBox *>(QStringLiteral("swMode"));
        auto *address = card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("address"));
        auto *value = card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("value"));
        // Each mode uses its own address and value: mode 0 writes -0x1234 to 0x10, mode 1 writes
        // -0x1235 to 0x18, and so on. The negative values set the high bits at whatever width the
        // mode writes.
        for (int mode = 0; mode < modes->count(); ++mode) {
            modes->setCurrentIndex(mode);
            address->setValue(qint64(0x10 + 8 * mode));
            value->setValue(qint64(-0x1234 - mode));
            card->findChild<QPushButton *>(QStringLiteral("write"))->click();
            // Cleared between the two clicks, so the figure just written no longer stands in the
            // field when the read is made.
            value->setValue(qint64(0));
            card->findChild<QPushButton *>(QStringLiteral("read"))->click();
        }
        // Blocks small enough for the source and one for the block file, in each width.
        auto *blockModes = card->findChild<QComboBox *>(QStringLiteral("blkMode"));
        auto *count = card->findChild<QSpinBox *>(QStringLiteral("count"));
        // Takes every other entry of the mode list. The caller requires both FIFO directions in
        // 16, 32 and 64 bits, so these entries must cover the three widths.
        for (int mode = 0; mode < blockModes->count(); mode += 2) {
            blockModes->setCurrentIndex(mode);
            for (const int elements : {4, 0x100}) {
                count->setValue(elements);
                card->findChild<QPushButton *>(QStringLiteral("writeBlock"))->click();
                card->findChild<QPushButton *>(QStringLiteral("readBlock"))->click();
            }
        }
        // Read once more than was written: the driver warns of a short read.
        count->setValue(8);
        // The answer has to be queued before the click, because a modal box keeps click() from
        // returning until it is closed.
        answerer.answer(QStringLiteral("OK"));
        card->findChild<QPushButton *>(QStringLiteral("readBlock"))->click();
        card->findChild<QPushButton *>(QStringLiteral("reset"))->click();

        window.vrefList()->setCurrentIndex(window.vrefCount() - 1);
        // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the
        // signal is sent by hand. The last entry is the one the caller later expects as -4.5 in
        // the source.
        emit window.vrefList()->activated(window.vrefCount() - 1);
        window.broadcastMaskControl()->setValue(qint64(0x3));
        window.broadcastAddressControl()->setValue(qint64(0x40));
        window.broadcastValueControl()->setValue(qint64(0x5A5A));
        buttonOf(window.broadcastGroup(), QStringLiteral("Write"))->click();

        // FC_A line 0 routed to the IRQ group, a handler on it, the line asserted, deasserted and pulsed.
        kx4700fp_trgControl *triggers = window.triggersPanel();
        auto *destGroups = triggers->findChild<QComboBox *>(QStringLiteral("destGroupList"));
        // Looks the group up by its data rather than its position, so reordering the list does no
        // harm. 9 must be present, as findData() returns -1 otherwise and no group would be
        // selected.
        const int irqIndex = destGroups->findData(9);
        destGroups->setCurrentIndex(irqIndex);
        emit destGroups->activated(irqIndex);
        // The order matters: the route and the handler have to be in place before the line is
        // driven, or the interrupts would have nowhere to arrive.
        buttonOf(triggers, QStringLiteral("Connect"))->click();
        kx4700fp_irqControl *interrupts = window.interruptsPanel();
        buttonOf(interrupts, QStringLiteral("Install Handler"))->click();
        buttonOf(triggers, QStringLiteral("Assert"))->click();
        buttonOf(triggers, QStringLiteral("Deassert"))->click();
        buttonOf(triggers, QStringLiteral("Pulse"))->click();
        // Lets the interrupts come in while the handler is still installed; it is uninstalled
        // further down.
        kxsim::waitForInterrupts();

        triggers->findChild<QPushButton *>(QStringLiteral("monitorButton"))->setChecked(true);
        // The timer slot is called directly rather than waited for, which keeps the number of
        // reads fixed. The caller looks for "6 reads" in the generated source, so the two figures
        // must change together.
        for (int tick = 0; tick < 6; ++tick)
            QMetaObject::invokeMethod(triggers, "timerCallback");
        triggers->findChild<QPushButton *>(QStringLiteral("monitorButton"))->setChecked(false);

        // A card slot that holds no card: the driver refuses, the box is answered "No".
        answerer.answer(QStringLiteral("No"));
        // The refused call stays in the recording: the program has to expect
        // KX4700_ERROR_SLOT_EMPTY at this point and carry on, which the caller checks in the
        // source.
        window.tabWidget()->widget(2)->findChild<QPushButton *>(QStringLiteral("read"))->click();
        buttonOf(interrupts, QStringLiteral("Uninstall Handler"))->click();
        window.resetPressed();

        // Taken before saving and before the window goes out of scope, so calls made while closing
        // the session are not part of the expected list.
        const QStringList recorded = journalLines();
        if (!window.finishRecording())
            return {QStringLiteral("not saved")};
        // Checked after saving, so a box raised by finishRecording() is caught as well.
        if (!answerer.unexpected().isEmpty())
            return {QStringLiteral("a box nobody expected")};
        return recorded;
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this once before the tests, and a failure here keeps them from running.
        kxtest::initResources();
        kxtest::catchExit();
        QVERIFY(scratch.isValid());
    }

    // Qt Test calls this before each test function and also before each data row, so rows do not
    // inherit simulator state from one another.
    void init() { kxsim::reset(); }

    // Every kind of action the panel makes, recorded, built and run against the
    // same description: the run makes the same calls, in the same order, with the
    // same arguments and results, and ends with status 0.
    void aRecordedSessionReplaysCallForCall()
    {
        const QStringList recorded = replayedCalls(recordSession());
        // Makes sure the comparison below has substance, since two empty lists would compare
        // equal. The space before and the bracket after the name keep one operation from matching
        // as part of another's name.
        for (const char *operation :
             {"writeRegister16", "readRegister16", "writeRegister32", "readRegister32",   "writeRegister64",
              "readRegister64",  "writeFifo16",    "readFifo16",      "writeFifo32",      "readFifo32",
              "writeFifo64",     "readFifo64",     "resetCards",      "setReference",     "broadcastWrite",
              "connectLines",    "driveLine",      "installHandler",  "uninstallHandler", "resetMotherboard"})
            QVERIFY2(!recorded.filter(QStringLiteral(" %1(").arg(QLatin1String(operation))).isEmpty(), operation);
        const QString program = path(QStringLiteral("recorded_session"));
        const QString said = compile(program + QStringLiteral(".c"), program);
        QVERIFY2(said.isEmpty(), qPrintable(said));
        // Proves that the 0x100-element blocks went to the separate file, so the replay exercises
        // reading it.
        QVERIFY(QFile::exists(program + QStringLiteral(".data")));

        // Kept for the documentation's example.
        for (const QString &extension : {QStringLiteral(".c"), QStringLiteral(".data")}) {
            // QFile::copy() does not overwrite, so the copy from an earlier run has to go first.
            // The replay below uses the scratch files, not these.
            QFile::remove(QStringLiteral(KXTEST_BINARY_DIR "/recorded_session") + extension);
            QFile::copy(program + extension, QStringLiteral(KXTEST_BINARY_DIR "/recorded_session") + extension);
        }

        const QString journal = path(QStringLiteral("recorded_session.journal"));
        // No --data is passed here, so the program is started in the scratch folder, where its
        // block file lies beside it.
        const programRun replay = run(program, {}, builtinDescription(), journal, scratch.path());
        // Checked ahead of the journals because the program's own output explains a failed call
        // better than two differing lists.
        QVERIFY2(replay.status == 0, replay.output.constData());
        const QStringList replayed = replayedCalls(readText(journal).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        QCOMPARE(replayed, recorded);

        // The interrupts of the assertion and the pulse reach the program's callback, where the recording saw them.
        QVERIFY2(replay.output.contains("interrupt from line 0 of group "), replay.output.constData());
        const QString source = readText(program + QStringLiteral(".c"));
        QVERIFY(source.startsWith(QStringLiteral("/* Build: cc -std=c99 -o recorded_session recorded_session.c "
                                                 "$(pkg-config --cflags --libs kx4700sim)\n")));
        // This is the -0x1234 written in the first register mode, seen as 16 bits: 0x10000 -
        // 0x1234 = 0xEDCC.
        QVERIFY(source.contains(QStringLiteral("/* Wrote 0xEDCC to register 0x10 of card 1 */")));
        QVERIFY(source.contains(QStringLiteral("/* The monitor ran (6 reads). The lamps' last reading: Read the line "
                                               "states of FC_A")));
        QVERIFY(source.contains(QStringLiteral("check_status(call, KX4700_ERROR_SLOT_EMPTY, status)")));
        QVERIFY(source.contains(QStringLiteral("if (!wait_for_interrupts(1ul))")));
        QVERIFY(source.contains(QStringLiteral("status = h->vref->setReference(h->common, -4.5);")));
    }

    // The documentation's recorded session builds with the headers of today and
    // replays on the simulator's own description.
    void theDocumentedExampleReplays()
    {
        const QString examples = QStringLiteral(KXTEST_FIXTURES "/../../docs/examples/");
        for (const QString &extension : {QStringLiteral(".c"), QStringLiteral(".data")}) {
            // Removed first because QFile::copy() refuses an existing target.
            QFile::remove(path(QStringLiteral("example")) + extension);
            QVERIFY(QFile::copy(examples + QStringLiteral("recorded_session") + extension,
                                path(QStringLiteral("example")) + extension));
        }
        const QString said = compile(path(QStringLiteral("example.c")), path(QStringLiteral("example")));
        QVERIFY2(said.isEmpty(), qPrintable(said));
        // The copies carry another name than the program was recorded under, so the block file has
        // to be pointed out with --data.
        const programRun replay =
            run(path(QStringLiteral("example")), {QStringLiteral("--data"), path(QStringLiteral("example.data"))},
                builtinDescription());
        QVERIFY2(replay.status == 0, replay.output.constData());
        // A damaged block file stops the run before the call that needs it.
        QFile data(path(QStringLiteral("example.data")));
        QVERIFY(data.open(QIODevice::ReadWrite));
        QVERIFY(data.seek(3));
        // peek() leaves the position at 3, so the write replaces the very byte that was read. The
        // complement differs in all eight bits, for example 0x00 becomes 0xFF, while the file
        // keeps its length, so the damage can be noticed from the contents alone.
        const char flipped = char(~data.peek(1).at(0));
        QVERIFY(data.write(&flipped, 1) == 1);
        // Closing flushes the changed byte to disk before the program opens the file.
        data.close();
        const programRun damaged =
            run(path(QStringLiteral("example")), {QStringLiteral("--data"), path(QStringLiteral("example.data"))},
                builtinDescription());
        // Status 2 means the run could not be carried out, as opposed to 1 for a result that
        // differs from the recording.
        QCOMPARE(damaged.status, 2);
        QVERIFY2(damaged.output.contains("is missing or damaged"), damaged.output.constData());
    }

    // A description whose register holds another value: the run stops at that
    // read with status 1 and names the call, the value expected and the value read.
    void aChangedRegisterEndsTheRunWithStatusOne()
    {
        // Two reads on different cards. The first is made to differ by the altered description;
        // the second shows whether the run went on, and has to differ as well for the count of 2
        // further down.
        const std::vector<kx4700fp_recordedAction> actions{
            action("readRegister16",
                   {argument("common", {}), argument("slot", number(1)), argument("address", number(0x10)),
                    argument("value", number(0x1234), true)},
                   VI_SUCCESS, QStringLiteral("Read 0x1234 from register 0x10 of card 1")),
            action("readRegister16", {argument("common", {}), argument("slot", number(2)),
                                      argument("address", number(0x10)), argument("value", number(1), true)})};
        const QString said = build(actions, module, QStringLiteral("changed"));
        QVERIFY2(said.isEmpty(), qPrintable(said));
        const QString description = path(QStringLiteral("changed.json"));
        QJsonObject root = QJsonDocument::fromJson(kxsim::builtinDescriptionText().c_str()).object();
        QJsonArray resources = root.value(QStringLiteral("resources")).toArray();
        for (int i = 0; i < resources.size(); ++i) {
            QJsonObject resource = resources[i].toObject();
            if (resource.value(QStringLiteral("descriptor")).toString() != QLatin1String(module))
                continue;
            // toObject() and toArray() return copies, so each changed level must be put back into
            // the one above it: module into resource, resource into the array, and the array into
            // root. Leaving out one step would write the description unchanged.
            QJsonObject moduleKeys = resource.value(QStringLiteral("module")).toObject();
            // insert() replaces a registers key that is already there. Slot 1 then holds 0x1235 at
            // 0x10, one more than the 0x1234 recorded.
            moduleKeys.insert(QStringLiteral("registers"),
                              QJsonArray{QJsonObject{{QStringLiteral("slot"), 1},
                                                     {QStringLiteral("address"), QStringLiteral("0x10")},
                                                     {QStringLiteral("value"), QStringLiteral("0x1235")}}});
            resource.insert(QStringLiteral("module"), moduleKeys);
            resources[i] = resource;
        }
        root.insert(QStringLiteral("resources"), resources);
        QVERIFY(writeText(description, QJsonDocument(root).toJson()));

        const programRun changed = run(path(QStringLiteral("changed")), {}, description);
        QCOMPARE(changed.status, 1);
        QVERIFY2(changed.output.contains("readRegister16(common, 1, 0x10, &value): expected 0x1234, read 0x1235"),
                 changed.output.constData());
        // The first difference ends the run: the second read is not made.
        QVERIFY2(!changed.output.contains("readRegister16(common, 2"), changed.output.constData());

        // The same program and description, but the run continues after a difference: both reads
        // are made and counted, and the status is still 1.
        const programRun counted = run(path(QStringLiteral("changed")), {QStringLiteral("--keep-going")}, description);
        QCOMPARE(counted.status, 1);
        QVERIFY2(counted.output.contains("2 differences"), counted.output.constData());
        // Without checking, the same differing values no longer affect the status.
        const programRun unchecked = run(path(QStringLiteral("changed")), {QStringLiteral("--no-check")}, description);
        QVERIFY2(unchecked.status == 0, unchecked.output.constData());
    }

    void oddArgumentsComeOutAsValidC_data()
    {
        // The columns have to match, in name and type, the QFETCH lines of the test, and each row
        // streams its values in this order. Rows with an empty action list are about the
        // descriptor and are also run; the others are only built.
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<std::vector<kx4700fp_recordedAction>>("actions");

        const QByteArray plain = module;
        QTest::newRow("quotes and backslashes")
            << QByteArray("VXI0::\"16\"::\\INSTR\\") << std::vector<kx4700fp_recordedAction>{};
        QTest::newRow("trigraphs and a comment's end")
            << QByteArray("TCPIP0::?\?/?\?=?\?'::*/inst0::INSTR?\?") << std::vector<kx4700fp_recordedAction>{};
        // The literal is split before the 7 because a hex escape takes in as many hex digits as
        // follow, and "\xA97" would be one escape. The generated program faces the same question
        // of a digit right after an escaped byte. The tail is a backslash and a zero, not a null
        // byte.
        QTest::newRow("control and high bytes, an octal-looking tail") << QByteArray("VXI0::\n\t\x01\x7F\xC3\xA9"
                                                                                     "7::INSTR\\0")
                                                                       << std::vector<kx4700fp_recordedAction>{};

        std::vector<kx4700fp_recordedAction> widths;
        // Around the sign bit of 16 bits: 0x7FFF is the largest positive value, 0x8000 the first
        // with the top bit set, and ~0 is -1 or the unsigned maximum. Five actions for each of the
        // four values give 20.
        for (const quint64 bits : {quint64(0), quint64(0x7FFF), quint64(0x8000), ~quint64(0)}) {
            widths.push_back(
                action("writeRegister16", {argument("common", {}), argument("slot", number(8)),
                                           argument("address", number(0xFFFFFFFF)), argument("value", number(bits))}));
            widths.push_back(
                action("readRegister32", {argument("common", {}), argument("variant", number(~quint64(0), true)),
                                          argument("slot", number(1)), argument("address", number(bits)),
                                          argument("value", number(bits), true)}));
            // The unsigned constant is widened with zeros, so variant holds 0x0000000080000000. In
            // driveLine below, arg2 holds the sign-extended 0xFFFFFFFF80000000, so the lowest
            // 32-bit integer appears in both 64-bit forms.
            widths.push_back(
                action("writeRegister64",
                       {argument("common", {}), argument("variant", number(0x80000000u, true)),
                        argument("slot", number(1)), argument("address", number(0)), argument("value", number(bits))}));
            widths.push_back(action("readRegister64", {argument("common", {}), argument("variant", number(1, true)),
                                                       argument("slot", number(1)), argument("address", number(0)),
                                                       argument("value", number(bits), true)}));
            widths.push_back(action("driveLine", {argument("common", {}), argument("group", number(bits)),
                                                  argument("line", number(bits)), argument("mode", number(bits, true)),
                                                  argument("arg1", number(bits, true)),
                                                  argument("arg2", number(0xFFFFFFFF80000000ull, true))}));
        }
        QTest::newRow("every width's extremes") << plain << widths;

        std::vector<kx4700fp_recordedAction> blocks;
        for (const auto &[width, mask] :
             {std::pair{16, quint64(0xFFFF)}, {32, quint64(0xFFFFFFFF)}, {64, ~quint64(0)}}) {
            const QByteArray suffix = QByteArray::number(width);
            // The 32-bit and 64-bit calls take a variant between common and slot that the 16-bit
            // ones lack, so the shared start of the argument list depends on the width.
            std::vector<kx4700fp_recordedArgument> leading{argument("common", {})};
            if (width > 16)
                leading.push_back(argument("variant", number(1, true)));
            // 0 is here because ISO C99 has neither zero-length arrays nor empty initialisers, so
            // an empty block needs its own form in the source. Three widths, five counts and two
            // directions make 30 actions.
            for (const std::size_t count :
                 {std::size_t(0), std::size_t(1), std::size_t(8), std::size_t(9), std::size_t(kx4700::fifoMaxCount)}) {
                for (const char *direction : {"read", "write"}) {
                    // A fresh copy on each turn, so the arguments of one action do not pile up in
                    // the next.
                    std::vector<kx4700fp_recordedArgument> arguments = leading;
                    arguments.push_back(argument("slot", number(1)));
                    arguments.push_back(argument("port", number(0xC000)));
                    arguments.push_back(argument("count", number(count)));
                    arguments.push_back(block(counting(count, mask)));
                    const QByteArray name = QByteArray(direction) + "Fifo" + suffix;
                    // The blocks of nine carry the short-read warning, a status that is neither
                    // plain success nor an error, so the check for it is compiled too.
                    blocks.push_back(action(name, arguments, count == 9 ? KX4700_WARN_FIFO_SHORT : VI_SUCCESS));
                }
            }
        }
        QTest::newRow("blocks of every width, the largest included") << plain << blocks;

        std::vector<kx4700fp_recordedAction> others;
        // Zero, a small fraction and magnitudes near both ends of the double range, with both
        // signs, each of which has to come out as a valid C constant. The lambda is called on the
        // spot to build the value, as number() makes integers only.
        for (const double volts : {0.0, -0.045, 1e-300, 4.5, -1e300})
            others.push_back(action("setReference", {argument("common", {}), argument("volts", [volts] {
                                                         kx4700fp_feedbackValue value;
                                                         value.kind = kx4700fp_feedbackValue::Kind::real;
                                                         value.real = volts;
                                                         return value;
                                                     }())}));
        // The handler and its user data are left without a value; the program has to supply a
        // callback of its own.
        others.push_back(
            action("installHandler", {argument("common", {}), argument("vi", number(5)), argument("group", number(9)),
                                      argument("line", number(0)), argument("handler", {}), argument("userData", {})}));
        others.push_back(action(
            "resetCards",
            {argument("common", {}), argument("slotMask", number(0xFFFF)), argument("resetKind", number(2, true))},
            (ViStatus)0xBFFF0015, QStringLiteral("*/ ?? \"words\" /* \\")));
        others.push_back(action("viGetAttribute", {}, VI_SUCCESS, QStringLiteral("Read */ an attribute")));
        kx4700fp_recordedAction monitor = action(
            "readLineStates", {argument("common", {}), argument("group", number(3)),
                               argument("sourceStates", number(5), true), argument("destStates", number(0), true)});
        monitor.polled = true;
        // A polled action stands for a series of identical reads, here 12, instead of being listed
        // 12 times.
        monitor.repeats = 12;
        others.push_back(monitor);
        QTest::newRow("reals, handlers, statuses, words with comment ends") << plain << others;
    }

    // Whatever the arguments, the program is C99 that builds without a warning,
    // and the descriptor reaches the driver byte for byte: the run, on a
    // description that has no such module, says it could not open exactly it.
    void oddArgumentsComeOutAsValidC()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(std::vector<kx4700fp_recordedAction>, actions);
        const QString said = build(actions, descriptor, QStringLiteral("odd"));
        QVERIFY2(said.isEmpty(), qPrintable(said));
        // Rows with actions end with the successful build; their calls are made up and have no
        // matching results to replay against.
        if (!actions.empty())
            return;
        const programRun refused = run(path(QStringLiteral("odd")), {}, builtinDescription());
        QCOMPARE(refused.status, 2);
        // The output was kept as raw bytes, so line breaks, control characters and high bytes in
        // the descriptor are compared without any decoding.
        QVERIFY2(refused.output.contains("kx4750_init(\"" + descriptor + "\") failed"), refused.output.constData());
    }

    // The toggle records while it is down; let up, it asks where to save, and
    // a file that cannot be written is said so and reported as not saved.
    void theToggleRecordsWhileDown()
    {
        kxtest_ModalAnswerer answerer;
        kx4750_mb model;
        kx4750fp_App window(&model, moduleRequest());
        kx4700fp_recordToggle *toggle = window.recordToggle();
        QVERIFY(toggle);
        // Recording is asked of the class rather than the window, so this also shows that no
        // earlier test left it switched on.
        QVERIFY(!kx4700fp_sessionRecorder::recording());
        toggle->click();
        QVERIFY(kx4700fp_sessionRecorder::recording());
        window.tabWidget()->widget(0)->findChild<QPushButton *>(QStringLiteral("write"))->click();
        // Queued before the click, since letting the toggle up opens the save box and click()
        // waits for it.
        answerer.answer(QStringLiteral("Cancel"));
        toggle->click();
        QVERIFY(!kx4700fp_sessionRecorder::recording());
        // Just the one box for the save location: cancelling it raises no further question.
        QCOMPARE(answerer.seen().size(), 1);
        // With no recording under way, finishing has nothing to save and counts as success.
        QVERIFY(window.finishRecording());

        // The missing folder makes the file impossible to create. recordTo() still succeeds,
        // because the failure shows at saving time, and it also puts the toggle down as a click
        // would.
        const QString unwritable = path(QStringLiteral("no such folder/session.c"));
        QVERIFY(window.recordTo(unwritable));
        QVERIFY(toggle->isChecked());
        answerer.answer(QStringLiteral("OK"));
        // The OK queued above is for the message about the failed save.
        QVERIFY(!window.finishRecording());
        QVERIFY(!QFile::exists(unwritable));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The status line's history: each device action can be copied as the
    // statements a recorded program makes for it; other messages cannot.
    void theHistoryCopiesOneActionAsC()
    {
        kxtest_ModalAnswerer answerer;
        kx4750_mb model;
        kx4750fp_App window(&model, moduleRequest());
        // Posted before the write so that it lies between the connection line and the device
        // action in the history.
        window.statusLabel()->showMessage(QStringLiteral("Not a device action"));
        QWidget *card = window.tabWidget()->widget(0);
        card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("address"))->setValue(qint64(0x10));
        card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("value"))->setValue(qint64(0xBEEF));
        card->findChild<QPushButton *>(QStringLiteral("write"))->click();
        // Polls with the event loop running, so the test does not depend on the message appearing
        // within the click itself.
        QTRY_COMPARE(window.statusLabel()->fullText(), QStringLiteral("Wrote 0xBEEF to register 0x10 of card 1"));

        // The menu is handed over as a plain pointer, and the test deletes it through the
        // unique_ptr.
        std::unique_ptr<QMenu> history(window.statusLabel()->createHistoryMenu());
        QList<QAction *> entries = history->actions();
        // The window's first line says what it connected to.
        QCOMPARE(entries.size(), 3);
        // takeFirst() also removes the connection line, so from here on entries[0] is the plain
        // message and entries[1] the register write.
        QVERIFY(entries.takeFirst()->text().contains(QStringLiteral("Connected to ")));
        QVERIFY(entries[0]->text().endsWith(QStringLiteral("Not a device action")));
        // The copy entry is present for a plain message too but greyed out, as there is no call
        // behind it to turn into C.
        QVERIFY(!entries[0]->menu()->actions().constFirst()->isEnabled());
        QAction *copy = entries[1]->menu()->actions().constFirst();
        QCOMPARE(copy->text(), QStringLiteral("Copy as C"));
        copy->trigger();
        const QString code = QApplication::clipboard()->text();
        // The text is indented by four spaces, as inside a function body, and starts with the same
        // kind of comment a saved program has.
        QVERIFY2(code.startsWith(QStringLiteral("    /* Wrote 0xBEEF to register 0x10 of card 1 */\n")),
                 qPrintable(code));
        QVERIFY2(code.contains(QStringLiteral("status = h->fc->writeRegister16(h->common, 1, 0x10, 0xBEEF);")),
                 qPrintable(code));
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc include
// must follow the class, because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_recording)
#include "tst_recording.moc"
