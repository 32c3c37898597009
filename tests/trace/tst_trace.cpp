/*
 * Checks the call trace by making device calls while it is on, stopping it, and reading the
 * written lines back as text. The tests go in through kx4700fp_deviceCall() and kx4700fp_trace, or
 * use a kx4700fp_traceWriter of their own where the summary of its close() matters. The trace and
 * the simulator are shared by the whole process, so init() resets the simulator before each test
 * and cleanup() stops the trace after it. Named pipes, /dev/full and extra threads provide the
 * slow readers, failing writes and concurrent callers.
 */
#include "core/kx4700fp_deviceCall.h"
#include "widgets/kx4700fp_digitCtrl.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_trace.h"
#include "core/kx4700fp_traceWriter.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window connects by this descriptor and the simulator is queried with the same string, so
// both speak of one module.
const char module[] = "VXI0::16::INSTR";

// An unreadable file gives the same empty list as an empty trace. Dropping empty parts removes the
// piece after the last newline, so the size of the list is the number of lines.
QStringList traceLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList linesOf(const QStringList &lines, const QString &operation)
{
    // Skips the date, time and thread fields and then wants the operation name directly before its
    // bracket, so a name that is merely part of a longer one, or stands among the arguments, does
    // not match.
    const QRegularExpression call(QStringLiteral("^\\S+ \\S+ \\S+ ") + QRegularExpression::escape(operation) +
                                  QStringLiteral("\\("));
    QStringList found;
    for (const QString &line : lines) {
        if (call.match(line).hasMatch())
            found << line;
    }
    return found;
}

// The read end of a pipe made at path, opened without waiting for a writer.
class pipeReader
{
public:
    // The pipe must not exist yet: if mkfifo() fails, m_fd stays -1 and isOpen() is false.
    // O_NONBLOCK lets the open return without a writer, and later keeps readAvailable() from
    // waiting on an empty pipe.
    explicit pipeReader(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) == 0)
            m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~pipeReader() { closeEnd(); }
    // A copy would close the same descriptor a second time.
    pipeReader(const pipeReader &) = delete;
    pipeReader &operator=(const pipeReader &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void closeEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Marks the end as closed, so the destructor does not close a number the process may have
        // given to another file since.
        m_fd = -1;
    }
    // Everything the writer has put in so far.
    QByteArray readAvailable()
    {
        QByteArray all;
        char chunk[65536];
        ssize_t got = 0;
        // Ends on 0, when the writer has closed and the pipe is drained, and on -1, when the pipe
        // is empty but the writer still holds it open. Data left by a writer that has already
        // closed is still delivered.
        while ((got = ::read(m_fd, chunk, sizeof chunk)) > 0)
            all.append(chunk, int(got));
        return all;
    }

private:
    int m_fd = -1;
};

// Builds an entry by hand, for the tests that post lines without going through
// kx4700fp_deviceCall().
kx4700fp_traceEntry entryWithBody(const QByteArray &body)
{
    kx4700fp_traceEntry entry;
    entry.started = std::chrono::system_clock::now();
    entry.body = body;
    return entry;
}

// A line as long as a typical block-operation line.
QByteArray lineBody(int number)
{
    // The number goes in as hex, so lineBody(255) ends in "value=0xff) status=0x00000000". It
    // makes the lines differ from one another.
    return QByteArray("main writeRegister16(common=0x55B95D897C00, slot=1, address=0x10, value=0x") +
           QByteArray::number(number, 16) + ") status=0x00000000";
}

// Expected failure texts are taken from strerror() as well, so the comparisons hold whatever
// wording the system uses.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole text has to match once the mnemonic marks are out; nullptr means that the parent has
// no such button.
QPushButton *buttonOf(QWidget *parent, const QString &text)
{
    for (auto *button : parent->findChildren<QPushButton *>()) {
        if (kxtest::withoutMnemonic(button->text()) == text)
            return button;
    }
    return nullptr;
}

} // namespace

class tst_trace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The session test builds the real main window, which start-up would normally have
        // prepared the resources for.
        kxtest::initResources();
        kxtest::catchExit();
    }

    void init()
    {
        kxsim::reset();
        profile = std::make_unique<kxtest_ScratchProfile>();
    }

    // Runs after a failed test too, where a QVERIFY has returned early with the trace still on.
    // The trace stops before the profile goes, because its file was placed by the profile.
    void cleanup()
    {
        kx4700fp_trace::stop();
        profile.reset();
    }

    // A short session on the simulator, traced: every line carries its time,
    // thread, arguments by name, results and status; the monitor's repeats fold.
    void sessionIsTracedCallByCall()
    {
        const QString path = profile->filePath(QStringLiteral("session.trace"));
        QString error;
        // Tracing begins before the window exists, since the calls that open the connection are
        // checked below.
        QVERIFY2(kx4700fp_trace::start(path, &error), qPrintable(error));
        kxtest_ModalAnswerer answerer;
        // Lives outside the block because the expected text of the read line is built from it
        // after the window is gone.
        uint64_t written = 0;
        {
            // The window ends with this block, so its kx4750_close call is still traced before
            // stop(). The model is declared first and therefore outlives the window that points to
            // it.
            kx4750_mb model;
            kx4700fp_connectRequest request;
            request.descriptor = QString::fromLatin1(module);
            kx4750fp_App window(&model, request);
            // In demo mode there would be no driver calls to trace.
            QCOMPARE(window.connection().demoMode, 0);

            QWidget *card = window.tabWidget()->widget(0);
            card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("address"))->setValue(qint64(0x10));
            card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("value"))->setValue(qint64(0x1234));
            card->findChild<QPushButton *>(QStringLiteral("write"))->click();
            card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("value"))->setValue(qint64(0));
            card->findChild<QPushButton *>(QStringLiteral("read"))->click();
            card->findChild<QSpinBox *>(QStringLiteral("count"))->setValue(4);
            card->findChild<QPushButton *>(QStringLiteral("writeBlock"))->click();
            // Asks the simulator itself, which proves the write independently of the trace and of
            // the card's own read.
            QVERIFY(kxsim::registerValue(module, 1, 16, 0, 0x10, &written));
            QCOMPARE(written, uint64_t(0x1234));

            // A card slot that holds no card: the driver refuses, the box is answered "No".
            answerer.answer(QStringLiteral("No"));
            // Tabs count from 0 and slots from 1: tab 0 is traced as slot=1 and this one as
            // slot=3.
            QWidget *emptyCard = window.tabWidget()->widget(2);
            emptyCard->findChild<QPushButton *>(QStringLiteral("read"))->click();

            // FC_A line 0 routed to the IRQ group, a handler on it, and a pulse on the line.
            kx4700fp_trgControl *triggers = window.triggersPanel();
            auto *destGroups = triggers->findChild<QComboBox *>(QStringLiteral("destGroupList"));
            // Looks the group up by the number stored with the entry, as its row depends on which
            // destinations the list offers.
            const int irqIndex = destGroups->findData(9);
            QVERIFY(irqIndex >= 0);
            destGroups->setCurrentIndex(irqIndex);
            // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
            // user, so it is sent by hand.
            emit destGroups->activated(irqIndex);
            buttonOf(triggers, QStringLiteral("Connect"))->click();
            QVERIFY(kxsim::routeExists(module, 0, 0, 9, 0));

            kx4700fp_irqControl *interrupts = window.interruptsPanel();
            QCOMPARE(interrupts->findChild<QComboBox *>(QStringLiteral("irqGroupList"))->currentData().toInt(), 0);
            buttonOf(interrupts, QStringLiteral("Install Handler"))->click();
            buttonOf(triggers, QStringLiteral("Pulse"))->click();
            // The handler is called on another thread; its line has to be in the trace before the
            // window closes and the trace stops.
            kxsim::waitForInterrupts();

            // The ticks are called directly, one after the other, so the number of reads is known:
            // six, traced as one full line and one count of 5.
            triggers->findChild<QPushButton *>(QStringLiteral("monitorButton"))->setChecked(true);
            for (int tick = 0; tick < 6; ++tick)
                QVERIFY(QMetaObject::invokeMethod(triggers, "timerCallback"));
            triggers->findChild<QPushButton *>(QStringLiteral("monitorButton"))->setChecked(false);
        }
        // The file is read only after stop(), when the lines still waiting have been written.
        kx4700fp_trace::stop();
        QVERIFY(answerer.unexpected().isEmpty());

        const QStringList lines = traceLines(path);
        // Kept for the user guide's example.
        QFile::remove(QStringLiteral(KXTEST_BINARY_DIR "/trace-session.txt"));
        // QFile::copy() does not replace an existing file, hence the removal before it.
        QFile::copy(path, QStringLiteral(KXTEST_BINARY_DIR "/trace-session.txt"));

        // The fields are date, time to the microsecond, "main" or a thread number, and the call.
        // Results after an arrow and a status with its text are optional. A line ends either in a
        // duration, with one decimal in us or three in ms, or in the count of a fold.
        const QRegularExpression shape(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6} (main|\\d+) \\w+\\(.*\\)"
                           "( -> .*)?( status=0x[0-9A-F]{8}( \".*\")?)? (\\(\\d+\\.\\d (us)\\)|\\(\\d+\\.\\d{3} "
                           "ms\\)|\\[\\d+ more identical calls\\])$"));
        for (const QString &line : lines)
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));

        // Connected by the descriptor, without a search.
        QVERIFY(linesOf(lines, QStringLiteral("viFindRsrc")).isEmpty());
        const QStringList inits = linesOf(lines, QStringLiteral("kx4750_init"));
        QCOMPARE(inits.size(), 1);
        QVERIFY2(inits[0].contains(QStringLiteral("resourceName=\"VXI0::16::INSTR\", idQuery=1, reset=1, vi=0x")),
                 qPrintable(inits[0]));
        // The first digit after 0x may not be 0, so the driver must have handed back a real
        // session number.
        QVERIFY(QRegularExpression(QStringLiteral("-> vi=0x[1-9A-F][0-9A-F]* status=0x00000000 "))
                    .match(inits[0])
                    .hasMatch());
        QVERIFY(linesOf(lines, QStringLiteral("viGetAttribute"))
                    .filter(QStringLiteral("attribute=VI_ATTR_SLOT(0x3FFF00E8)"))
                    .constFirst()
                    .contains(QStringLiteral("-> attrState=3 ")));

        // The value of common is an address that changes from run to run, so the text before it
        // and the text after it are checked separately.
        QVERIFY(linesOf(lines, QStringLiteral("writeRegister16")).constFirst().contains(QStringLiteral("(common=0x")));
        QVERIFY(linesOf(lines, QStringLiteral("writeRegister16"))
                    .constFirst()
                    .contains(QStringLiteral(", slot=1, address=0x10, value=0x1234) status=0x00000000 (")));
        const QStringList reads = linesOf(lines, QStringLiteral("readRegister16"));
        // One read comes from the card in slot 1 and one from the empty slot; writing the block
        // adds none.
        QCOMPARE(reads.size(), 2);
        QVERIFY2(reads[0].contains(QStringLiteral("slot=1, address=0x10, value=0x")), qPrintable(reads[0]));
        // With 0x1234 written, the text looked for is "-> value=0x1234 status=0x00000000 ".
        QVERIFY2(reads[0].contains(
                     QStringLiteral("-> value=0x%1 status=0x00000000 ").arg(QString::number(written, 16).toUpper())),
                 qPrintable(reads[0]));
        // A refused call: the status and the common library's text for it.
        const QString refusal = QStringLiteral("status=0x%1 \"%2\"")
                                    .arg(QString::number(quint32(KX4700_ERROR_SLOT_EMPTY), 16).toUpper(),
                                         driverStatusText(KX4700_ERROR_SLOT_EMPTY));
        QVERIFY2(reads[1].contains(QStringLiteral("slot=3")) && reads[1].contains(refusal), qPrintable(reads[1]));

        QVERIFY(linesOf(lines, QStringLiteral("writeFifo16"))
                    .constFirst()
                    .contains(QStringLiteral("port=0x1000, count=4")));
        QVERIFY(linesOf(lines, QStringLiteral("connectLines"))
                    .constFirst()
                    .contains(QStringLiteral("srcGroup=0, srcLine=0, destGroup=9, destLine=0, connect=1)")));
        QCOMPARE(linesOf(lines, QStringLiteral("driveLine")).size(), 1);
        QCOMPARE(linesOf(lines, QStringLiteral("installHandler")).size(), 1);
        // The driver's interrupt thread calls in: its line names that thread, not "main".
        const QStringList interrupts = linesOf(lines, QStringLiteral("irqHandlerCallback"));
        QCOMPARE(interrupts.size(), 1);
        QVERIFY2(!interrupts[0].contains(QStringLiteral(" main ")), qPrintable(interrupts[0]));
        QVERIFY(interrupts[0].contains(QStringLiteral("group=%1, line=0").arg(irqGroupOf(lines))));

        // Six identical monitor reads: the first as it happened, the rest as one count.
        const QStringList monitor = linesOf(lines, QStringLiteral("readLineStates"));
        QCOMPARE(monitor.size(), 2);
        QVERIFY2(monitor[1].endsWith(QStringLiteral("[5 more identical calls]")), qPrintable(monitor[1]));
        // Dropping the date and time and cutting at " (" or " [" leaves thread, call, results and
        // status, which have to be the same in the full line and in the line that counts its
        // repeats.
        QCOMPARE(monitor[0].section(QLatin1Char(' '), 2).section(QStringLiteral(" ("), 0, 0),
                 monitor[1].section(QLatin1Char(' '), 2).section(QStringLiteral(" ["), 0, 0));

        QCOMPARE(linesOf(lines, QStringLiteral("kx4750_close")).size(), 1);
        // Lines are in call order: the window's close is the last driver call.
        QVERIFY(lines.indexOf(inits[0]) < lines.indexOf(reads[0]));
        // A pending count has to be written out before the next different call, not kept until the
        // trace stops.
        QVERIFY(lines.indexOf(monitor[1]) < lines.indexOf(linesOf(lines, QStringLiteral("kx4750_close"))[0]));
    }

    // Monitor reads whose results change are not folded into each other.
    void changedResultsEndTheFold()
    {
        const QString path = profile->filePath(QStringLiteral("fold.trace"));
        QVERIFY(kx4700fp_trace::start(path, nullptr));
        ViUInt32 states = 0;
        // Stands in for the driver: it hands out whatever states holds at the moment of the call,
        // so the loop below decides each result.
        auto read = [&states](ViUInt32 *out) {
            *out = states;
            return VI_SUCCESS;
        };
        ViUInt32 result = 0;
        // Three 1s give a full line and "[2 more", two 2s a full line and "[1 more", and the last
        // 1 a full line alone: five lines, although the value 1 was seen before.
        for (ViUInt32 value : {1u, 1u, 1u, 2u, 2u, 1u}) {
            states = value;
            // The template argument turns folding on for this call. In the signature, ">" marks an
            // output, which is traced as an address inside the brackets and as a value after the
            // arrow.
            kx4700fp_deviceCall<true>("readLineStates(>sourceStates:x)", read, &result);
        }
        // A different call after the last read shows that a value seen once leaves no count line
        // behind.
        kx4700fp_deviceCall(
            "driveLine(line)", [](int) { return VI_SUCCESS; }, 1);
        kx4700fp_trace::stop();
        QStringList bodies;
        // Drops date, time and thread, then the duration. A count stands in square brackets and so
        // survives the cut.
        for (const QString &line : traceLines(path))
            bodies << line.section(QLatin1Char(' '), 3).section(QStringLiteral(" ("), 0, 0);
        // The address of the output variable differs between runs. The pattern needs a closing
        // bracket right after the number, so the result behind the arrow is left alone.
        for (QString &body : bodies)
            body.replace(QRegularExpression(QStringLiteral("sourceStates=0x[0-9A-F]+\\)")),
                         QStringLiteral("sourceStates)"));
        QCOMPARE(bodies, (QStringList{
                             QStringLiteral("readLineStates(sourceStates) -> sourceStates=0x1 status=0x00000000"),
                             QStringLiteral("readLineStates(sourceStates) -> sourceStates=0x1 status=0x00000000 [2 "
                                            "more identical calls]"),
                             QStringLiteral("readLineStates(sourceStates) -> sourceStates=0x2 status=0x00000000"),
                             QStringLiteral("readLineStates(sourceStates) -> sourceStates=0x2 status=0x00000000 [1 "
                                            "more identical calls]"),
                             QStringLiteral("readLineStates(sourceStates) -> sourceStates=0x1 status=0x00000000"),
                             QStringLiteral("driveLine(line=1) status=0x00000000"),
                         }));
    }

    void traceFileThatCannotBeOpenedIsRefused()
    {
        QString error;
        // The folders in this path do not exist, and start() has to refuse rather than create
        // them.
        QVERIFY(!kx4700fp_trace::start(profile->filePath(QStringLiteral("missing/folder/x.trace")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!kx4700fp_trace::enabled());
    }

    void callsAreNotTracedOnceStopped()
    {
        const QString path = profile->filePath(QStringLiteral("stopped.trace"));
        QVERIFY(kx4700fp_trace::start(path, nullptr));
        kx4700fp_deviceCall("first()", [] { return VI_SUCCESS; });
        kx4700fp_trace::stop();
        // Made after stop(), so the file may hold the line of first() only.
        kx4700fp_deviceCall("second()", [] { return VI_SUCCESS; });
        const QStringList lines = traceLines(path);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(QStringLiteral(" main first() status=0x00000000 (")));
    }

    // Opening a pipe for writing waits for a reader: the trace must not.
    void aPipeNobodyReadsIsRefusedAtOnce()
    {
        const QString path = profile->filePath(QStringLiteral("unread.pipe"));
        // Made without pipeReader, which would open the reading end and so provide the very reader
        // that must be absent.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QString error;
        QVERIFY(!kx4700fp_trace::start(path, &error));
        // This is the trace's own wording, not a strerror() text.
        QCOMPARE(error, QStringLiteral("no program reads from this pipe"));
        QVERIFY(!kx4700fp_trace::enabled());
    }

    void aPipeSomeoneReadsKeepsWorking()
    {
        const QString path = profile->filePath(QStringLiteral("read.pipe"));
        // The reader has to be there before start(), which refuses a pipe without one.
        pipeReader reader(path);
        QVERIFY(reader.isOpen());
        QString error;
        QVERIFY2(kx4700fp_trace::start(path, &error), qPrintable(error));
        kx4700fp_deviceCall("first()", [] { return VI_SUCCESS; });
        kx4700fp_deviceCall("second()", [] { return VI_SUCCESS; });
        QVERIFY(kx4700fp_trace::stop());
        const QList<QByteArray> lines = reader.readAvailable().split('\n');
        // Two lines that each end in a newline split into three parts, the last one empty;
        // traceLines() would have dropped it.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].contains(" main first() status=0x00000000 ("), lines[0].constData());
        QVERIFY2(lines[1].contains(" main second() status=0x00000000 ("), lines[1].constData());
    }

    // The reader is there but takes nothing: the end waits a bounded time, and
    // every line is either in the pipe, whole, or counted as not written.
    void aReaderThatStopsReadingCannotHoldUpTheEnd()
    {
        const QString path = profile->filePath(QStringLiteral("stalled.pipe"));
        pipeReader reader(path);
        QVERIFY(reader.isOpen());
        kx4700fp_traceWriter writer;
        // A writer is used directly because stop() gives just true or false, while close() tells a
        // timeout from a write error and counts the lost lines.
        QVERIFY(writer.open(QFile::encodeName(path), nullptr));
        // Far more than a pipe holds.
        const int posted = 5000;
        // Each body has 94 to 97 characters, so 5000 of them come to over 470,000 bytes, against
        // the 65,536 a Linux pipe holds by default.
        for (int i = 0; i < posted; ++i)
            writer.post(entryWithBody(lineBody(i)));
        // close() runs on a thread of its own so that this one can time it.
        auto closing = std::async(std::launch::async, [&writer] { return writer.close(); });
        QVERIFY2(closing.wait_for(std::chrono::seconds(30)) == std::future_status::ready, "close() hangs");
        const kx4700fp_traceWriter::summary summary = closing.get();
        // A reader that takes nothing counts as a timeout, not as a failed write.
        QVERIFY(summary.timedOut);
        QVERIFY(!summary.failed);
        QVERIFY(summary.linesNotWritten > 0);
        // Counts newlines, so a line cut off in the middle would not count as delivered. If 600
        // lines were in the pipe, 4400 would have to be reported as not written.
        const int linesInPipe = int(reader.readAvailable().count('\n'));
        QCOMPARE(linesInPipe + int(summary.linesNotWritten), posted);

        // Through the trace the same end is a failure.
        pipeReader secondReader(profile->filePath(QStringLiteral("stalled-again.pipe")));
        QVERIFY(kx4700fp_trace::start(profile->filePath(QStringLiteral("stalled-again.pipe")), nullptr));
        for (int i = 0; i < posted; ++i)
            kx4700fp_trace::post(entryWithBody(lineBody(i)));
        QVERIFY(!kx4700fp_trace::stop());
    }

    // A full disk: every write fails, the first failure is reported once with
    // the system's own text for it, and every line is counted as lost.
    void writeFailuresAreReportedOnceWithTheirReason()
    {
        kx4700fp_traceWriter writer;
        QStringList reported;
        // The callback may run on a thread other than the test's, so the list is locked on both
        // sides.
        std::mutex reportedMutex;
        QVERIFY(writer.open(QByteArrayLiteral("/dev/full"), nullptr, [&](const QString &reason) {
            std::lock_guard<std::mutex> lock(reportedMutex);
            reported << reason;
        }));
        const int posted = 300;
        for (int i = 0; i < posted; ++i) {
            writer.post(entryWithBody(lineBody(i)));
            // Spreads the lines over at least 300 ms, which gives the writer time for many
            // separate attempts. Had they gone out in one write, a single report would prove
            // little.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const kx4700fp_traceWriter::summary summary = writer.close();
        QVERIFY(summary.failed);
        QCOMPARE(summary.failure, systemText(ENOSPC));
        QCOMPARE(int(summary.linesNotWritten), posted);
        std::lock_guard<std::mutex> lock(reportedMutex);
        QCOMPARE(reported, QStringList{systemText(ENOSPC)});
    }

    // A reader that goes away ends the trace with "Broken pipe", not the program.
    void aReaderThatClosesCostsTheTraceNotTheProgram()
    {
        const QString path = profile->filePath(QStringLiteral("closed.pipe"));
        pipeReader reader(path);
        QVERIFY(reader.isOpen());
        kx4700fp_traceWriter writer;
        QVERIFY(writer.open(QFile::encodeName(path), nullptr));
        // Closed after the writer has opened the pipe: the open succeeds and the first write is
        // what finds no reader.
        reader.closeEnd();
        // Writing to such a pipe also raises SIGPIPE, which ends a process by default, so getting
        // past close() is part of the test.
        writer.post(entryWithBody(lineBody(1)));
        const kx4700fp_traceWriter::summary summary = writer.close();
        QVERIFY(summary.failed);
        QCOMPARE(summary.failure, systemText(EPIPE));
        QCOMPARE(int(summary.linesNotWritten), 1);
    }

    // Interrupt callbacks and discovery workers keep calling while the program
    // starts and ends its trace. Run under ThreadSanitizer in CI.
    void postingWhileTheTraceStartsAndStops()
    {
        std::atomic<bool> running{true};
        std::vector<std::thread> callers;
        for (int i = 0; i < 4; ++i) {
            callers.emplace_back([&running] {
                while (running.load()) {
                    kx4700fp_deviceCall(
                        "workerCall(value)", [](int) { return VI_SUCCESS; }, 7);
                    // A call that began while the trace was on posts its line whenever it
                    // ends, also while the trace stops or starts again.
                    kx4700fp_traceEntry late;
                    late.started = std::chrono::system_clock::now();
                    late.body = kx4700fp_trace::threadName() + " workerCall(value=7) status=0x00000000";
                    kx4700fp_trace::post(std::move(late));
                }
            });
        }
        QStringList paths;
        // The callers keep running across 30 starts and stops, and each round has a file of its
        // own, so a late line may land in the next trace but must be whole there.
        for (int round = 0; round < 30; ++round) {
            paths << profile->filePath(QStringLiteral("round%1.trace").arg(round));
            QVERIFY(kx4700fp_trace::start(paths.constLast(), nullptr));
            kx4700fp_deviceCall("mainCall()", [] { return VI_SUCCESS; });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            QVERIFY(kx4700fp_trace::stop());
        }
        // The callers hold a reference to running, so they are joined here, before the files are
        // examined.
        running = false;
        for (std::thread &caller : callers)
            caller.join();

        // "main" may appear only with mainCall() and a thread number only with workerCall(). A
        // line torn or mixed with another one fails, and so does a fold, as these calls do not ask
        // for folding.
        const QRegularExpression whole(QStringLiteral("^\\S+ \\S+ (main mainCall\\(\\)|\\d+ workerCall\\(value=7\\)) "
                                                      "status=0x00000000 \\(\\d+\\.\\d+ [mu]s\\)$"));
        int workerLines = 0;
        for (const QString &path : paths) {
            const QStringList lines = traceLines(path);
            QVERIFY(!linesOf(lines, QStringLiteral("mainCall")).isEmpty());
            for (const QString &line : lines) {
                QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
                workerLines += line.contains(QStringLiteral("workerCall")) ? 1 : 0;
            }
        }
        // Which round catches a worker's line depends on scheduling, so one in all the files
        // together is enough, whereas mainCall() must be in each.
        QVERIFY(workerLines > 0);
    }

    // Lines go out in the order the calls ended, stamped with their start: a
    // long call of another thread comes after a short one it overlapped.
    void linesAreInTheOrderTheCallsEnded()
    {
        const QString path = profile->filePath(QStringLiteral("order.trace"));
        QVERIFY(kx4700fp_trace::start(path, nullptr));
        // The two promises fix the order without sleeping: started tells that slowCall() is
        // running, and release lets it end.
        std::promise<void> release;
        std::promise<void> started;
        std::thread slow([&] {
            kx4700fp_deviceCall("slowCall()", [&] {
                started.set_value();
                release.get_future().wait();
                return VI_SUCCESS;
            });
        });
        started.get_future().wait();
        kx4700fp_deviceCall("quickCall()", [] { return VI_SUCCESS; });
        // quickCall() has returned by now, so its end lies before the end of slowCall() in every
        // run.
        release.set_value();
        slow.join();
        QVERIFY(kx4700fp_trace::stop());
        const QStringList lines = traceLines(path);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral(" main quickCall()")), qPrintable(lines[0]));
        // Date and time fill the first 26 characters at fixed width, so comparing them as text
        // below compares the times; equal stamps are allowed.
        QVERIFY2(lines[1].contains(QStringLiteral(" slowCall()")), qPrintable(lines[1]));
        // The stamps sort the other way: the slow call started first.
        QVERIFY(lines[1].left(26) <= lines[0].left(26));
    }

private:
    // Takes the group number from the traced installHandler line, so the callback is checked
    // against the group the handler was really installed for. Without such a line the result is 0.
    static int irqGroupOf(const QStringList &lines)
    {
        const QString install = linesOf(lines, QStringLiteral("installHandler")).value(0);
        return QRegularExpression(QStringLiteral("group=(\\d+)")).match(install).captured(1).toInt();
    }

    // Made anew by init() for each test, so no test finds the files of another.
    std::unique_ptr<kxtest_ScratchProfile> profile;
};

QTEST_MAIN(tst_trace)
#include "tst_trace.moc"
