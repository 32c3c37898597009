/*
 * Drives the main window against a simulated motherboard and checks the sentences its status line
 * shows for device actions. start() loads a description into the simulator, opens a connected
 * window and picks the card tab whose fields the tests fill in and click. Sentences about device
 * calls arrive through the event loop, so the tests poll or process events for them; demo and copy
 * messages are read at once. init() and cleanup() surround each test, resetting the simulator
 * before it and checking for unexpected or unanswered message boxes after it. A table of calls
 * tests describe() without a window.
 */
#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_deviceFeedback.h"
#include "widgets/kx4700fp_digitCtrl.h"
#include "frame/kx4700fp_panelStatusLine.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "widgets/kx4700fp_newlineEdit.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QMenu>
#include <QClipboard>
#include <QAction>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// %1 sits inside the module object, right after the triggerGroups array, so text put there must
// start with a comma, as the "faults" members passed to start() do. The only nonzero entry of
// cardIds is the third, which is why the tests speak of card 3; index 1 of vref is the 4.5 V they
// select.
const char module[] = R"({"resources": [{
    "descriptor": "VXI0::8::INSTR", "interface": "VXI", "slot": 3, "logicalAddress": 8,
    "module": {"modelCode": 4750, "slotCount": 4, "cardIds": [0, 0, "0x4753", 0],
               "fcCapabilities": "0x1FFD", "vref": [0, 4.5, -0.045], "irqFlags": 7, "irqLine": 1,
               "triggerGroups": [{"group": 0, "flags": "0xF", "lineCount": 8, "mask": "0x31"}]%1}}]})";

// The words of one call, without a window: the cases the device actions do not reach.
struct described {
    const char *signature;
    ViStatus status;
    // The list does not own its elements, so a described is meant to be used up in the call that
    // creates it; a copy kept longer would refer to an array that is gone.
    std::initializer_list<kx4700fp_feedbackValue> arguments;
};

} // namespace

class tst_statusline : public QObject
{
    Q_OBJECT

private:
    // The description has to be loaded before the window is built, because the window connects to
    // that descriptor while it is being constructed. A refused description ends the whole run
    // through qFatal. The window gets a pointer to model, a member that outlives the windows local
    // to the tests.
    std::unique_ptr<kx4750fp_App> start(const QString &extra = QString())
    {
        std::string error;
        if (!kxsim::loadDescriptionText(QString::fromLatin1(module).arg(extra).toStdString(), "test", &error))
            qFatal("description refused: %s", error.c_str());
        kx4700fp_connectRequest request;
        request.descriptor = QStringLiteral("VXI0::8::INSTR");
        auto window = std::make_unique<kx4750fp_App>(&model, request);
        window->show();
        // Card 3's tab is the one shown (the last slot with a card).
        card = window->tabWidget()->currentWidget();
        return window;
    }

    // Searches the tab that the latest start() stored in card, so it may be used only while that
    // window lives. An unknown name gives a null pointer, which the callers do not check.
    template <typename T> T *in(const char *name) const { return card->findChild<T *>(QLatin1String(name)); }

    // Types the fields of card 3's register group as a user would.
    void setRegisterFields(const QString &address, const QString &value)
    {
        for (const auto &[name, text] : {std::pair{"address", address}, std::pair{"value", value}}) {
            QLineEdit *edit = in<kx4700fp_digitCtrl>(name)->lineEditWidget();
            edit->setText(text);
            // setText() does not emit returnPressed, so the Enter key is imitated by hand for each
            // field.
            emit edit->returnPressed();
        }
    }

    // Takes the first button whose text matches once its mnemonic is removed, whether or not the
    // window is shown; null if there is none.
    static QPushButton *buttonIn(QWidget *window, const QString &text)
    {
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (kxtest::withoutMnemonic(button->text()) == text)
                return button;
        }
        return nullptr;
    }

    kx4750_mb model;
    kxtest_ModalAnswerer answerer;
    QWidget *card = nullptr;

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
    }

    void init()
    {
        kxsim::reset();
        answerer.clear();
    }

    void cleanup()
    {
        // value(0) gives a default entry for an empty list, so building the message does no harm
        // when the check passes. The second check fails a test that prepared an answer no box
        // asked for.
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        QCOMPARE(answerer.pendingAnswers(), 0);
    }

    void eachActionSaysItsOutcome()
    {
        auto window = start();
        kx4700fp_statusLine *line = window->statusLabel();
        QVERIFY(line->isVisible());
        // Connecting is an action too.
        QVERIFY2(line->text().startsWith(QLatin1String("Connected to ")), qPrintable(line->text()));

        setRegisterFields(QStringLiteral("10"), QStringLiteral("BEEF"));
        in<QPushButton>("write")->click();
        // Queued: the words arrive through the event loop, not from inside the slot.
        QVERIFY(line->text().startsWith(QLatin1String("Connected to ")));
        QTRY_COMPARE(line->text(), QStringLiteral("Wrote 0xBEEF to register 0x10 of card 3"));

        // Overwrites the value field with 0, so that the 0xBEEF in the next sentence can only come
        // from the register and not from what was typed before.
        setRegisterFields(QStringLiteral("10"), QStringLiteral("0"));
        in<QPushButton>("read")->click();
        QTRY_COMPARE(line->text(), QStringLiteral("Read 0xBEEF from register 0x10 of card 3"));

        in<QComboBox>("port")->setCurrentText(QStringLiteral("0xa000"));
        in<QSpinBox>("count")->setValue(4096);
        in<QPushButton>("writeBlock")->click();
        QTRY_COMPARE(line->text(), QStringLiteral("Wrote 4096 elements to FIFO port 0xA000 of card 3"));
        in<QPushButton>("readBlock")->click();
        QTRY_COMPARE(line->text(), QStringLiteral("Read 4096 elements from FIFO port 0xA000 of card 3"));

        QComboBox *vref = window->vrefList();
        // setCurrentIndex() does not emit activated, which a user's choice would, so the signal is
        // sent by hand.
        vref->setCurrentIndex(1);
        emit vref->activated(1);
        QTRY_COMPARE(line->text(), QStringLiteral("Reference set to 4.5000000 V"));

        window->resetButton()->click();
        QTRY_COMPARE(line->text(), QStringLiteral("Motherboard reset"));

        buttonIn(window->triggersPanel(), QStringLiteral("Assert"))->click();
        QTRY_COMPARE(line->text(), QStringLiteral("Asserted FC_A line FC 1"));

        // The last five, oldest first, each with its time.
        const QStringList history = line->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(history.size(), kx4700fp_statusLine::remembered);
        const QRegularExpression timed(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  "));
        for (const QString &entry : history)
            QVERIFY2(timed.match(entry).hasMatch(), qPrintable(entry));
        // Eight actions have been reported by now, from connecting to the assert. With five
        // remembered, the first three (connect, register write, register read) have dropped out
        // and the block write is the oldest left.
        QVERIFY(history.first().endsWith(QLatin1String("Wrote 4096 elements to FIFO port 0xA000 of card 3")));
        QVERIFY(history.last().endsWith(QLatin1String("Asserted FC_A line FC 1")));

        // One reading on request is an action; the monitor's repeated ones are not.
        buttonIn(window->triggersPanel(), QStringLiteral("Update"))->click();
        // FC 1 is the group's line with index 0, so after the assert above the sources show bit 0,
        // which is 0x1.
        const QString updated = QStringLiteral("Read the line states of FC_A: sources 0x1, destinations 0x0");
        QTRY_COMPARE(line->text(), updated);
        // Created only after the Update sentence has arrived, so that report is not counted. The
        // wait below runs the event loop, which gives the monitor time to read and any queued
        // report time to be delivered before the count is checked.
        QSignalSpy said(kx4700fp_deviceFeedback::instance(), &kx4700fp_deviceFeedback::actionReported);
        buttonIn(window->triggersPanel(), QStringLiteral("Monitor"))->click();
        QTest::qWait(350);
        buttonIn(window->triggersPanel(), QStringLiteral("Monitor"))->click();
        QCOMPARE(said.count(), 0);
        QCOMPARE(line->text(), updated);
    }

    void failureStillAsksAndTheLineSaysWhatFailed()
    {
        auto window = start(QStringLiteral(R"(, "faults": {"writeRegister16": "VI_ERROR_TMO"})"));
        setRegisterFields(QStringLiteral("10"), QStringLiteral("BEEF"));
        QString lineDuringQuestion;
        // Runs while the question is open. The failure sentence is still queued at that point, so
        // events are processed before the line is read; otherwise it would show the older text.
        // The click on "write" returns only after the box is closed, which is why the checks after
        // it need no wait and the captured locals are still alive.
        answerer.act([&](QWidget *box) {
            QCoreApplication::processEvents();
            lineDuringQuestion = window->statusLabel()->text();
            kxtest_ModalAnswerer::clickButton(box, QStringLiteral("No"));
        });
        in<QPushButton>("write")->click();
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.seen().first().title.endsWith(QLatin1String("SFP Error message")));
        QCOMPARE(lineDuringQuestion, QStringLiteral("Writing 0xBEEF to register 0x10 of card 3 failed"));
    }

    // A failing monitor read stops the monitor with a question; the line says why it stopped.
    void failingMonitorReadSaysWhatFailed()
    {
        auto window = start(QStringLiteral(R"(, "faults": {"readLineStates": "VI_ERROR_TMO"})"));
        // The answer has to be ready before the monitor starts, because the box opens while
        // QTRY_COMPARE runs the event loop.
        answerer.answer(QStringLiteral("No"));
        QPushButton *monitor = buttonIn(window->triggersPanel(), QStringLiteral("Monitor"));
        monitor->click();
        QTRY_COMPARE(answerer.seen().size(), 1);
        QTRY_COMPARE(window->statusLabel()->text(), QStringLiteral("Reading the line states of FC_A failed"));
        QVERIFY(!monitor->isChecked());
    }

    // A call from a worker thread reaches the line on the window's thread.
    void workerThreadCallReachesTheLine()
    {
        auto window = start();
        mbHandle_t *handle = window->connection().handle;
        QVERIFY(handle && handle->sys && handle->sys->resetMotherboard);
        std::thread worker([handle] {
            kx4700fp_deviceCall("resetMotherboard(common)", handle->sys->resetMotherboard, handle->common);
        });
        // Clears the connect message. Even if the worker has already finished its call, the line
        // stays empty until this thread returns to its event loop, which the check after join()
        // proves. Joining comes before that check, since a failing QVERIFY would destroy a
        // joinable std::thread and terminate the program.
        window->statusLabel()->showMessage(QString());
        worker.join();
        QVERIFY(window->statusLabel()->text().isEmpty());
        QTRY_COMPARE(window->statusLabel()->text(), QStringLiteral("Motherboard reset"));
    }

    // Connecting names the module; a panel shows its own last message; a value's
    // Copy says what it copied.
    void panelsAndFieldsSayWhatTheyDid()
    {
        auto window = start();
        QCOMPARE(window->statusLabel()->text(), QStringLiteral("Connected to VXI0::8::INSTR: 4750, 4 slots, cards in 3"));

        QWidget *panel = window->triggersPanel();
        panel->show();
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QTRY_VERIFY(panel->isActiveWindow());
        buttonIn(panel, QStringLiteral("Pulse"))->click();
        QTRY_COMPARE(window->statusLabel()->text(), QStringLiteral("Pulsed FC_A line FC 1"));
        QTRY_COMPARE(window->triggersPanel()->statusLine()->fullText(), QStringLiteral("Pulsed FC_A line FC 1"));
        panel->hide();

        auto *value = in<kx4700fp_digitCtrl>("value");
        value->setBitWidth(32);
        // At a width of 32 bits the negative number is offered as unsigned: 4294967296 - 889262065
        // = 3405705231. If no menu entry has that text nothing is triggered, and the clipboard
        // check fails.
        value->setValue(qint64(-889262065));
        std::unique_ptr<QMenu> menu(value->createContextMenu());
        for (QAction *action : menu->actions()) {
            if (kxtest::withoutMnemonic(action->text()) == QLatin1String("Copy 3405705231"))
                action->trigger();
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3405705231"));
        QCOMPARE(window->statusLabel()->text(), QStringLiteral("Copied 3405705231"));
    }

    // In demo mode a device button says that nothing reached a device.
    void demoButtonsSayNothingWasDone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("said");
        QTest::newRow("Read") << "read" << "Demo mode: nothing was read";
        QTest::newRow("Write Block") << "writeBlock" << "Demo mode: nothing was written";
        QTest::newRow("Reset Device") << "resetButton" << "Demo mode: nothing was reset";
    }

    void demoButtonsSayNothingWasDone()
    {
        QFETCH(QString, button);
        QFETCH(QString, said);
        kx4700fp_connectRequest request;
        request.demo = true;
        kx4750fp_App demo(&model, request);
        demo.show();
        // Emptied after the window is up, so that the journal covers the click alone; an empty
        // journal then shows that the button made no call to the simulator.
        kxsim::clearJournal();
        demo.findChild<QPushButton *>(button)->click();
        QCOMPARE(demo.statusLabel()->text(), said);
        QVERIFY(kxsim::journal().empty());
    }

    void demoModeSaysNothingAndCallsWithoutWordsAreSilent()
    {
        kx4700fp_connectRequest request;
        request.demo = true;
        kx4750fp_App demo(&model, request);
        // A demo window alone does not turn listening on. It starts with the connected window and
        // ends when that one is destroyed, although the demo window still exists then.
        QVERIFY(!kx4700fp_deviceFeedback::listening());
        auto window = start();
        QVERIFY(kx4700fp_deviceFeedback::listening());
        QSignalSpy said(kx4700fp_deviceFeedback::instance(), &kx4700fp_deviceFeedback::actionReported);
        ViInt16 slot = 0;
        kx4700fp_deviceCall("viGetAttribute(vi:x, attribute:attr, >attrState)", viGetAttribute,
                            window->connection().session, ViAttr(VI_ATTR_SLOT), &slot);
        // The 3 is the module's own slot from the description, not the card number, and proves
        // that the call really went through although nothing is reported.
        QCOMPARE(slot, ViInt16(3));
        QCoreApplication::processEvents();
        QCOMPARE(said.count(), 0);
        window.reset();
        QVERIFY(!kx4700fp_deviceFeedback::listening());
    }

    void wordsForTheRest_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("expected");
        // Wraps an argument by its static type, hence the explicit Vi casts in the rows.
        // v(nullptr) fills the place of the common handle.
        const auto v = [](auto argument) { return kx4700fp_feedbackValue::of(argument); };
        const auto words = [](const described &call) {
            return kx4700fp_deviceFeedback::describe(call.signature, call.status, call.arguments);
        };
        const char broadcast[] = "broadcastWrite(common, cardMask:x, address:x, value:x)";
        QTest::newRow("broadcast to three cards")
            << words({broadcast, VI_SUCCESS, {v(nullptr), v(ViUInt32(0xB)), v(ViUInt32(0x20)), v(ViUInt16(7))}})
            << "Wrote 0x7 to register 0x20 of cards 1, 2 and 4";
        QTest::newRow("card reset") << words({"resetCards(common, slotMask:x, resetKind)",
                                              VI_SUCCESS,
                                              {v(nullptr), v(ViUInt16(0x80)), v(ViInt32(2))}})
                                    << "Reset card 8";
        // VISA warnings are positive and errors negative, so a status other than VI_SUCCESS is not
        // enough to call an action failed.
        QTest::newRow("a warning is no failure")
            << words({"resetMotherboard(common)", VI_WARN_NSUP_ATTR_STATE, {v(nullptr)}})
            << "Motherboard reset, with a warning";
        QTest::newRow("small reference in millivolts")
            << words({"setReference(common, volts)", VI_SUCCESS, {v(nullptr), v(-0.045)}})
            << "Reference set to -45.00000 mV";
        QTest::newRow("no VXI interrupt line")
            << words({"selectIrqLine(common, line)", VI_ERROR_TMO, {v(nullptr), v(ViInt32(0))}})
            << "Setting the VXI interrupt line to NONE failed";
        // FC lines are named from 1 and TTL and IRQ lines from 0: index 5 of group 0 is FC 6,
        // while index 3 of group 4 stays TTL 3. The last argument chooses the verb, 0 for
        // disconnect and 1 for connect.
        QTest::newRow("disconnect") << words({"connectLines(common, srcGroup, srcLine, destGroup, destLine, connect)",
                                              VI_SUCCESS,
                                              {v(nullptr), v(ViUInt16(0)), v(ViUInt16(5)), v(ViUInt16(4)),
                                               v(ViUInt16(3)), v(ViUInt16(0))}})
                                    << "Disconnected FC_A line FC 6 from VXI_TTL line TTL 3";
        QTest::newRow("connect, as the panel names them")
            << words({"connectLines(common, srcGroup, srcLine, destGroup, destLine, connect)",
                      VI_SUCCESS,
                      {v(nullptr), v(ViUInt16(0)), v(ViUInt16(2)), v(ViUInt16(9)), v(ViUInt16(0)), v(ViUInt16(1))}})
            << "Connected FC_A line FC 3 to IRQ line IRQ 0";
        QTest::newRow("pulse") << words({"driveLine(common, group, line, mode)",
                                         VI_SUCCESS,
                                         {v(nullptr), v(ViInt32(4)), v(ViInt32(1)), v(ViInt32(KX4700_TRG_PULSE))}})
                               << "Pulsed VXI_TTL line TTL 1";
        // The output pointer is null, so there is no value to show and the sentence has a question
        // mark in its place. Unlike a mask, slot 2 names card 2 directly.
        QTest::newRow("64-bit register read") << words({"readRegister64(common, variant, slot, address:x, >value:x)",
                                                        VI_SUCCESS,
                                                        {v(nullptr), v(ViInt32(1)), v(ViUInt16(2)), v(ViUInt32(0x8000)),
                                                         v(static_cast<const ViUInt64 *>(nullptr))}})
                                              << "Read ? from register 0x8000 of card 2";
        QTest::newRow("call without words") << words({"viClose(vi:x)", VI_SUCCESS, {v(ViUInt32(5))}}) << "";
    }

    void wordsForTheRest()
    {
        QFETCH(QString, words);
        QFETCH(QString, expected);
        QCOMPARE(words, expected);
    }
};

QTEST_MAIN(tst_statusline)
#include "tst_statusline.moc"
