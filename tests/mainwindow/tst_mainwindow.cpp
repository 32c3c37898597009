/*
 * Drives the front panel's main window against a simulated driver and checks what it shows and
 * what it sends. A test hands startWith a JSON module description, or an empty one for demo mode,
 * and gets back a finished window, because the start dialog runs and is answered while the window
 * is being constructed. Checks then read the window's widgets or the simulator's journal of driver
 * calls. Simulator, answerer and exit counter are shared, so init clears them before a test and
 * cleanup fails one that met an unplanned box or left an answer unused.
 */
#include "widgets/kx4700fp_digitCtrl.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "widgets/kx4700fp_led.h"
#include "core/kx4700fp_messages.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_programRun.h"
#include "kxtest_support.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QtTest>

#include <memory>

namespace {

// The %1 stands just before the closing brace of the module object, so text put there must bring
// its own leading comma, as the fault entries do. The nonzero card ids are at indexes 1 and 3, and
// the tests count on those positions, on slot 3 and on the three vref values.
const char vxiModule[] = R"({"resources": [{
    "descriptor": "VXI0::8::INSTR", "interface": "VXI", "slot": 3, "logicalAddress": 8,
    "module": {"modelCode": 4750, "slotCount": 8, "cardIds": [0, "0x4751", 0, "0x4753", 0, 0, 0, 0],
               "fcCapabilities": "0x1FFD", "broadcastMask": "0xA", "vref": [0, 4.5, -0.045],
               "irqFlags": 7, "irqLine": 1,
               "triggerGroups": [{"group": 0, "flags": "0xF", "lineCount": 8, "mask": "0x31"},
                                 {"group": 4, "flags": "0xF", "lineCount": 8, "mask": "0x09"},
                                 {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x31"}]%1}}]})";

QString vxiDescription(const QString &moduleExtra = QString())
{
    // The JSON has no other percent sign, so arg() can replace nothing but the marker. Callers
    // that build the extra text with arg() have already filled in its own %1 by the time it
    // arrives here.
    return QString::fromLatin1(vxiModule).arg(moduleExtra);
}

// The single card sits at index 0 of two slots, so tab 0 is the one expected in front.
// Capabilities 0x105 leave bit 0x80 clear, which is why no broadcast group is expected for this
// module.
const char lxiModule[] = R"({"resources": [{
    "descriptor": "TCPIP0::192.168.10.21::INSTR", "interface": "TCPIP", "address": "192.168.10.21",
    "hostName": "lxi-4750.lab", "deviceName": "inst0",
    "module": {"modelCode": 4750, "slotCount": 2, "cardIds": ["0x4751", 0], "fcCapabilities": "0x105",
               "vref": [0]}}]})";

// With publishHandle false the connection is made but yields no handle to describe the module,
// which sends the window to the model's demo description.
const char noHandleModule[] = R"({"resources": [{
    "descriptor": "VXI0::9::INSTR", "interface": "VXI", "slot": 6, "logicalAddress": 9,
    "module": {"modelCode": 4750, "slotCount": 2, "cardIds": ["0x4751", 0], "publishHandle": false}}]})";

// This and busLogoImage convert to the same format because QImage equality also compares formats:
// equal pixels stored differently would count as different.
QImage logoImage(const QString &resource)
{
    return QPixmap(resource).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage busLogoImage(const kx4700fp_app &frame)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPixmap pixmap = frame.busLogoLabel()->pixmap();
#else
    // In Qt 5 the call without an argument returns a pointer; the tag selects the overload that
    // returns the pixmap by value, as Qt 6 does.
    const QPixmap pixmap = frame.busLogoLabel()->pixmap(Qt::ReturnByValue);
#endif
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// A 4750 whose built-in description the test writes; demo mode shows it.
class handMadeModel : public kx4750_mb
{
public:
    // Wires the blocks together through pointers to this object's own members, so a copy would
    // still point into the original. Tests change the members after construction and before
    // startWith, and the window sees the changes through the same pointers.
    handMadeModel()
    {
        handle.common = &common;
        common.deviceInfo = &info;
        handle.fc = &fc;
        handle.vref = &vref;
        vref.valueCount = &valueCount;
        vref.values = values;
        info.slotCount = 2;
        fc.capabilities = 0x105;
    }
    // The handle stays owned by this object, which therefore has to outlive a window built on it.
    mbHandle_t *demoHandle() override { return &handle; }

    mbHandle_t handle = {};
    mbCommon_t common = {};
    mbDeviceInfo_t info = {};
    mbFcBlock_t fc = {};
    mbVrefBlock_t vref = {};
    ViInt32 valueCount = 0;
    // Larger than the 32 values the list accepts, so a test can report a count of 40 and still
    // have real data behind each entry.
    double values[40] = {};
};

// Keeps one entry per layout position, so an index in the result equals the index in the layout.
// Nested layouts are returned as objects and not flattened; callers cast them back with
// qobject_cast to look inside.
QList<QObject *> itemsOf(QLayout *layout)
{
    QList<QObject *> items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            items << item->widget();
        else if (item->layout())
            items << item->layout();
        else
            items << nullptr; // stretch
    }
    return items;
}

} // namespace

class tst_mainwindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<kx4750fp_App> startWith(const QString &description, const QString &firstAnswer,
                                            kx4700fp_genMB *withModel = nullptr)
    {
        std::string error;
        // QVERIFY leaves a function with a plain return, which does not fit one that returns a
        // window. A refused description therefore aborts the whole run, with the parser's message.
        if (!description.isEmpty() && !kxsim::loadDescriptionText(description.toStdString(), "test", &error))
            qFatal("description refused: %s", error.c_str());
        // Must come before the constructor: the start dialog is modal, so an answer queued
        // afterwards would be too late to close it.
        answerer.answer(firstAnswer);
        // Null selects the shared model. The caller keeps ownership in both cases, so a model
        // local to a test is declared ahead of the window and is destroyed after it.
        auto window = std::make_unique<kx4750fp_App>(withModel ? withModel : &model);
        // Drops the driver calls made while connecting, so that counts taken by a test cover just
        // what the test itself triggers.
        kxsim::clearJournal();
        return window;
    }

    kx4750_mb model;
    kxtest_ModalAnswerer answerer;

private slots:
    void initTestCase()
    {
        // The logo checks load bitmaps from ":/" paths, so the resources are set up before the
        // first test runs.
        kxtest::initResources();
        kxtest::catchExit();
    }

    void init()
    {
        // startWith loads nothing for an empty description, so a module left over from the
        // previous test has to be removed here.
        kxsim::reset();
        answerer.clear();
        kxtest::resetExitCalls();
    }

    void cleanup()
    {
        // value(0) yields a default entry for an empty list, where at(0) would assert. That
        // matters because the message argument can be evaluated even when the check passes.
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        QCOMPARE(answerer.pendingAnswers(), 0);
    }

    void demoModeShowsTheBuiltInDescription()
    {
        auto window = startWith(QString(), QStringLiteral("Run In Demo Mode"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Zentrio 4750 Soft Front Panel"));
        QCOMPARE(window->locationLabel()->text(), QStringLiteral("Slot 5"));
        QCOMPARE(busLogoImage(*window), logoImage(QStringLiteral(":/vxi-logo.bmp")));
        QCOMPARE(window->ledValue(), 0);
        QCOMPARE(window->tabWidget()->count(), 8);
        QCOMPARE(window->tabWidget()->currentIndex(), 7);
        QCOMPARE(window->tabWidget()->tabText(0), QStringLiteral("FC 1"));
        QCOMPARE(window->titleLabel()->text(),
                 QStringLiteral("<html>Zentrio 4750<br><font size='2'>Low Performance Motherboard</font></html>"));
        QCOMPARE(window->locationLabel()->whatsThis(),
                 QStringLiteral("Shows which VXI module is connected to the Soft Front Panel"));
        QVERIFY(window->vrefList()->whatsThis().startsWith(
            QStringLiteral("Sets the output of on-board Voltage Reference module\n"
                           "to the selected value (expressed in Volts)\nDevice call: setReference")));

        // Without broadcast the lower row spreads out the Vref row and the buttons row.
        QLayout *mainColumn = window->contentArea->layout();
        QCOMPARE(itemsOf(mainColumn).value(0), window->tabWidget());
        QLayout *lowerRow = mainColumn->itemAt(1)->layout();
        const QList<QObject *> lower = itemsOf(lowerRow);
        // The six positions are an empty control box, a stretch, the Vref row, a stretch, the
        // buttons row and a final stretch. With a broadcast group the same row has two items
        // instead, see broadcastGroupFollowsTheControlBox.
        QCOMPARE(lower.size(), 6);
        QCOMPARE(lowerRow->itemAt(0)->layout()->count(), 0);
        QVERIFY(!lower[1] && !lower[3] && !lower[5]);
        QVERIFY(lower[2] && itemsOf(qobject_cast<QLayout *>(lower[2])).contains(window->vrefList()));
        QCOMPARE(qobject_cast<QBoxLayout *>(lower[2])->stretch(1), 200);
        auto *buttons = qobject_cast<QLayout *>(lower[4]);
        QVERIFY(buttons);
        QCOMPARE(kxtest::withoutMnemonic(qobject_cast<QPushButton *>(buttons->itemAt(0)->widget())->text()),
                 QStringLiteral("Triggers..."));
        QCOMPARE(kxtest::withoutMnemonic(qobject_cast<QPushButton *>(buttons->itemAt(1)->widget())->text()),
                 QStringLiteral("Interrupts..."));

        // Magnitudes below 1 V are written in millivolts with five decimals, others in volts with
        // seven: 0.45 gives "450.00000 mV" and 4.5 gives "4.5000000 V". Zero counts as below 1 V,
        // and the sign does not affect the choice.
        const QStringList expected = {"0.00000 mV",  "4.5000000 V",  "450.00000 mV",  "45.00000 mV", "4.50000 mV",
                                      "-4.50000 mV", "-45.00000 mV", "-450.00000 mV", "-4.5000000 V"};
        QStringList texts;
        for (int i = 0; i < window->vrefList()->count(); ++i)
            texts << window->vrefList()->itemText(i);
        QCOMPARE(texts, expected);
        QVERIFY(window->vrefList()->isEnabled());
        QVERIFY(!window->broadcastGroup());

        // Both actions would reach the driver on a real connection. In demo mode they must leave
        // the journal empty and open no session.
        emit window->vrefList()->activated(1);
        QMetaObject::invokeMethod(window.get(), "resetPressed");
        QVERIFY(kxsim::journal().empty());
        QCOMPARE(kxsim::openSessionCount(), 0);
    }

    void panelButtonsShowThePanels()
    {
        auto window = startWith(QString(), QStringLiteral("Run In Demo Mode"));
        QVERIFY(!window->triggersPanel()->isVisible());
        window->show();
        // findChildren searches the whole widget tree, card tabs included, so the buttons are
        // picked by their text with the mnemonic marker removed.
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            const QString text = kxtest::withoutMnemonic(button->text());
            if (text == QStringLiteral("Triggers...") || text == QStringLiteral("Interrupts..."))
                button->click();
        }
        QVERIFY(window->triggersPanel()->isVisible());
        QVERIFY(window->interruptsPanel()->isVisible());
    }

    // Stepping through the reference values by keyboard sets none of them on the
    // way: the key opens the list, and only Enter in it sends the one chosen.
    void keysOnTheClosedReferenceListOnlyOpenIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen");
        // The key that opens the list also moves the highlight inside it, starting from index 0;
        // the fixture has three values, so End and Page Down both land on index 2.
        QTest::newRow("Down") << int(Qt::Key_Down) << 1;
        QTest::newRow("End") << int(Qt::Key_End) << 2;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 2;
        // The search matches the start of the item text: "4.5000000 V" at index 1 begins with 4,
        // while "-45.00000 mV" at index 2 begins with its minus sign.
        QTest::newRow("a digit searches") << int(Qt::Key_4) << 1;
    }

    void keysOnTheClosedReferenceListOnlyOpenIt()
    {
        QFETCH(int, key);
        QFETCH(int, chosen);
        auto window = startWith(vxiDescription(), QStringLiteral("Auto Find"));
        window->show();
        QComboBox *list = window->vrefList();
        list->setFocus();
        // Cleared again after show and setFocus, so that whatever the journal holds below comes
        // from the keys.
        kxsim::clearJournal();
        QTest::keyClick(list, Qt::Key(key), Qt::NoModifier);
        QVERIFY(kxsim::journalOf("setReference").empty());
        QCOMPARE(list->currentIndex(), 0);
        // The popup may need the event loop to appear, so the check is retried. Return then goes
        // to the list's view, since the closed combo box no longer handles the keys.
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->view()->isVisible());
        const auto references = kxsim::journalOf("setReference");
        QCOMPARE(int(references.size()), 1);
        // The value sent is compared with the item's data and not its text, which is rounded and
        // may be scaled to millivolts.
        QCOMPARE(references[0].reals.at(0), list->itemData(chosen).toDouble());
        QCOMPARE(list->currentIndex(), chosen);
    }

    void connectedModuleShowsItsCardsAndReachesTheDriver()
    {
        auto window = startWith(vxiDescription(), QStringLiteral("Auto Find"));
        QCOMPARE(window->connection().demoMode, 0);
        QCOMPARE(window->ledValue(), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("Zentrio 4750 Soft Front Panel"));
        QCOMPARE(window->locationLabel()->text(), QStringLiteral("Slot 3"));
        QCOMPARE(window->tabWidget()->count(), 8);
        QCOMPARE(window->tabWidget()->currentIndex(), 3); // slot 4, the last occupied one

        QCOMPARE(window->vrefList()->count(), 3);
        QCOMPARE(window->vrefList()->itemText(2), QStringLiteral("-45.00000 mV"));
        // Changing the index from code does not emit activated, the signal of a user's choice, so
        // the test emits it. The journal then shows the call was made, and referenceVoltage that
        // it changed this very module.
        emit window->vrefList()->activated(2);
        const auto references = kxsim::journalOf("setReference");
        QCOMPARE(int(references.size()), 1);
        QCOMPARE(references[0].reals.at(0), -0.045);
        QCOMPARE(kxsim::referenceVoltage("VXI0::8::INSTR"), -0.045);

        QMetaObject::invokeMethod(window.get(), "resetPressed");
        QCOMPARE(kxsim::motherboardResets("VXI0::8::INSTR"), 1);

        QVERIFY(window->broadcastGroup());
        // 0xA comes straight from broadcastMask in the fixture; it has bits 1 and 3 set, the same
        // indexes as the two cards.
        QCOMPARE(window->broadcastMaskControl()->intValue.toInt64(), qint64(0xA));
        window->broadcastAddressControl()->setValue(qint64(0x20));
        window->broadcastValueControl()->setValue(qint64(-2));
        window->broadcastGroup()->findChild<QPushButton *>()->click();
        window->broadcastAddressControl()->setValue(qint64(0x8000)); // an address, zero-extended
        window->broadcastGroup()->findChild<QPushButton *>()->click();
        const auto writes = kxsim::journalOf("broadcastWrite");
        QCOMPARE(int(writes.size()), 2);
        // The arguments are mask, address and value. The value -2 goes out as its 16-bit pattern
        // 0xFFFE, and since the value control is left alone between the clicks, the second write
        // carries it again. Sign extension of 0x8000 would give a negative number here.
        QCOMPARE(writes[0].args, (std::vector<long long>{0xA, 0x20, 0xFFFE}));
        QCOMPARE(writes[1].args, (std::vector<long long>{0xA, 0x8000, 0xFFFE}));
    }

    void resetShowsTheFirstReferenceValue_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("shown");
        QTest::newRow("reset done") << QString() << 0;
        // A failed reset has to leave the list at index 2, because the module still puts out
        // -0.045 V; showing the first value would contradict the hardware.
        QTest::newRow("reset failed")
            << QStringLiteral(R"(, "faults": {"resetMotherboard": %1})").arg(KX4700_ERROR_NOT_SUPPORTED) << 2;
    }

    void resetShowsTheFirstReferenceValue()
    {
        QFETCH(QString, fault);
        QFETCH(int, shown);
        auto window = startWith(vxiDescription(fault), QStringLiteral("Auto Find"));
        // Moves the display only; the activated signal on the next line is what sends the value to
        // the driver.
        window->vrefList()->setCurrentIndex(2);
        emit window->vrefList()->activated(2);
        // Queued just for the failing row, whose error box would otherwise go unanswered. In the
        // successful row an unused answer would make cleanup fail.
        if (!fault.isEmpty())
            answerer.answer(QStringLiteral("No"));
        // The window lives in the calling thread, so the slot runs directly and has finished,
        // error box included, before the next check.
        QMetaObject::invokeMethod(window.get(), "resetPressed");
        QCOMPARE(window->vrefList()->currentIndex(), shown);
        QCOMPARE(kxsim::referenceVoltage("VXI0::8::INSTR"), fault.isEmpty() ? 0.0 : -0.045);
    }

    // A stray Space right after connecting must not reset the motherboard.
    void firstFocusIsOnTheCardTabs()
    {
        auto window = startWith(vxiDescription(), QStringLiteral("Auto Find"));
        window->show();
        window->activateWindow();
        // focusWidget() is null until one of the application's windows is active, so activation
        // has to be awaited first.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY2(window->tabWidget()->isAncestorOf(focused), focused->metaObject()->className());
        // Space clicks a focused push button. Sending it to the widget that really has the focus
        // shows that the reset button is not the one in line.
        QTest::keyClick(focused, Qt::Key_Space);
        QCOMPARE(kxsim::motherboardResets("VXI0::8::INSTR"), 0);
    }

    void closingTheWindowClosesTheSession()
    {
        auto window = startWith(vxiDescription(), QStringLiteral("Auto Find"));
        QVERIFY(kxsim::openSessionCount() > 0);
        // Destroying the window is what ends the session; the journal was cleared after
        // connecting, so the one "close" counted below belongs to this step.
        window.reset();
        QCOMPARE(kxsim::openSessionCount(), 0);
        QCOMPARE(int(kxsim::journalOf("close").size()), 1);
    }

    // A VISA that cannot tell the slot answers VI_UNKNOWN_SLOT (-1).
    void unknownSlotShowsQuestionMark()
    {
        // The pattern includes the closing quote of the key, so "slotCount" is left as it is.
        auto window = startWith(vxiDescription().replace(QStringLiteral("\"slot\": 3"), QStringLiteral("\"slot\": -1")),
                                QStringLiteral("Auto Find"));
        QCOMPARE(window->locationLabel()->text(), QStringLiteral("Slot ?"));
    }

    void lxiModuleShowsItsNetworkIdentity()
    {
        auto window = startWith(QString::fromLatin1(lxiModule), QStringLiteral("Auto Find"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Zentrio 4750 Soft Front Panel: lxi-4750.lab"));
        QCOMPARE(window->locationLabel()->text(), QStringLiteral("lxi-4750.lab"));
        QCOMPARE(busLogoImage(*window), logoImage(QStringLiteral(":/lxi-logo.bmp")));
        QCOMPARE(window->tabWidget()->count(), 2);
        QCOMPARE(window->tabWidget()->currentIndex(), 0);
        QVERIFY(!window->broadcastGroup());
    }

    void driverWithoutHandleShowsTheDemoDescriptionWithTheRealIdentity()
    {
        auto window = startWith(QString::fromLatin1(noHandleModule), QStringLiteral("Auto Find"));
        QCOMPARE(window->locationLabel()->text(), QStringLiteral("Slot 6"));
        QCOMPARE(window->ledValue(), 0); // green is kept for a real connection
        // Compares pointers: the window must use the very handle of the model and not a lookalike.
        // The slot shown above still comes from the module found.
        QCOMPARE(window->connection().handle, model.demoHandle());
        QVERIFY(window->connection().demoMode != 0);
        QCOMPARE(window->tabWidget()->count(), 8);
        QCOMPARE(window->vrefList()->count(), 9);
        // Because demoMode is set, the reset must not reach the module even though a session to it
        // is open.
        QMetaObject::invokeMethod(window.get(), "resetPressed");
        QCOMPARE(kxsim::motherboardResets("VXI0::9::INSTR"), 0);
        // Shown like demo mode, but the session is real and is not left open.
        window.reset();
        QCOMPARE(kxsim::openSessionCount(), 0);
    }

    void failingDeviceWideOperationShowsTheErrorBox()
    {
        const QString fault = QStringLiteral(R"(, "faults": {"resetMotherboard": %1})").arg(KX4700_ERROR_NOT_SUPPORTED);
        auto window = startWith(vxiDescription(fault), QStringLiteral("Auto Find"));
        // The box comes while the busy cursor is still set.
        Qt::CursorShape cursorDuringBox = Qt::ArrowCursor;
        // The handler runs while resetPressed is still waiting for the box, the one moment at
        // which the cursor can be sampled. The arrow set as the starting value makes the
        // comparison fail if no override cursor is found.
        answerer.act([&cursorDuringBox](QWidget *box) {
            if (QApplication::overrideCursor())
                cursorDuringBox = QApplication::overrideCursor()->shape();
            kxtest_ModalAnswerer::clickButton(box, QStringLiteral("No"));
        });
        QMetaObject::invokeMethod(window.get(), "resetPressed");
        QCOMPARE(cursorDuringBox, Qt::WaitCursor);
        // The same answerer also dealt with the start dialog, so the error box is the last entry
        // and not the first.
        const auto box = answerer.seen().last();
        QCOMPARE(box.title, QStringLiteral("Zentrio 4750 SFP Error message"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Function Call failed due to [")), qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("]\nDo you want to exit?")));
        QCOMPARE(kxtest::exitCalls(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void referenceListHoldsAtMost32Values_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("none") << 0 << 0 << QString();
        QTest::newRow("negative") << -3 << 0 << QString();
        QTest::newRow("one") << 1 << 1 << "0.00000 mV";
        QTest::newRow("two") << 2 << 2 << "250.00000 mV";
        QTest::newRow("more than 32") << 40 << 32 << "7.7500000 V";
    }

    void referenceListHoldsAtMost32Values()
    {
        QFETCH(int, count);
        QFETCH(int, listed);
        QFETCH(QString, lastText);
        handMadeModel handMade;
        handMade.valueCount = count;
        for (int i = 0; i < 40; ++i)
            handMade.values[i] = 0.25 * i;
        // Only the row with 40 values gets here, with 40 - 32 = 8 left out. The expectation must
        // be set before the window is built, and the test fails if the warning does not come.
        if (count > listed && listed > 0)
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("The driver reports %1 reference values; only the first 32 "
                                                           "are listed, %2 are left out")
                                                .arg(count)
                                                .arg(count - listed)));
        auto window = startWith(QString(), QStringLiteral("Run In Demo Mode"), &handMade);
        QCOMPARE(window->vrefCount(), listed);
        QCOMPARE(window->vrefList()->count(), listed);
        QCOMPARE(window->vrefList()->isEnabled(), listed != 0);
        if (listed > 0) {
            QCOMPARE(window->vrefList()->itemText(listed - 1), lastText);
            // Values rise by 0.25, so a full list ends at 0.25 * 31 = 7.75, which proves that the
            // first 32 were kept and not the last.
            QCOMPARE(window->vrefList()->itemData(listed - 1).toDouble(), 0.25 * (listed - 1));
        }
    }

    void lxiModelInDemoModeShowsTheFixedAddress()
    {
        handMadeModel lxiModel;
        // The model number alone switches the window to its LXI appearance; the rest of the
        // description is the same as in the other handmade tests.
        lxiModel.modelNumber = 5120;
        auto window = startWith(QString(), QStringLiteral("Run In Demo Mode"), &lxiModel);
        QCOMPARE(window->windowTitle(), QStringLiteral("Zentrio 5120 Soft Front Panel: 192.168.1.47"));
        QCOMPARE(window->locationLabel()->text(), QStringLiteral("192.168.1.47"));
        QCOMPARE(window->locationLabel()->whatsThis(),
                 QStringLiteral("Shows which LXI module is connected to the Soft Front Panel"));
        QCOMPARE(busLogoImage(*window), logoImage(QStringLiteral(":/lxi-logo.bmp")));
    }

    void broadcastGroupFollowsTheControlBox()
    {
        handMadeModel handMade;
        // 0x185 is the default 0x105 plus bit 0x80, the bit that brings up the broadcast group.
        handMade.fc.capabilities = 0x185;
        handMade.info.broadcastMask = 0x8001;
        auto window = startWith(QString(), QStringLiteral("Run In Demo Mode"), &handMade);
        QGroupBox *group = window->broadcastGroup();
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Function Card Broadcast"));

        kx4700fp_digitCtrl *controls[] = {window->broadcastMaskControl(), window->broadcastAddressControl(),
                                          window->broadcastValueControl()};
        const QList<QObject *> row = itemsOf(group->layout());
        QCOMPARE(row.size(), 7);
        const QStringList labels{"FC Mask", "Address", "Value"};
        // Labels and controls alternate, so pair i occupies positions 2i and 2i + 1. The third
        // pair takes 4 and 5, which leaves 6 for the button.
        for (int i = 0; i < 3; ++i) {
            auto *label = qobject_cast<QLabel *>(row[2 * i]);
            QVERIFY(label);
            QCOMPARE(kxtest::withoutMnemonic(label->text()), labels[i]);
            QCOMPARE(row[2 * i + 1], controls[i]);
            QCOMPARE(controls[i]->bitWidth(), 16);
            QVERIFY(controls[i]->isSigned());
            QCOMPARE(controls[i]->minimumValue().toInt64(), qint64(-32768));
            QCOMPARE(controls[i]->maximumValue().toInt64(), qint64(0x7FFF));
            QCOMPARE(controls[i]->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(controls[i]->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        }
        auto *write = qobject_cast<QPushButton *>(row[6]);
        QVERIFY(write);
        QCOMPARE(kxtest::withoutMnemonic(write->text()), QStringLiteral("Write"));
        // The controls are signed, yet 0x8001 must appear as its hexadecimal bit pattern and not
        // as -32767.
        QCOMPARE(controls[0]->text(), QStringLiteral("8001"));
        QCOMPARE(controls[1]->text(), QStringLiteral("0"));

        // The control box holds the Vref row over the buttons row; the group follows it.
        QLayout *lowerRow = window->contentArea->layout()->itemAt(1)->layout();
        QCOMPARE(lowerRow->count(), 2);
        QCOMPARE(lowerRow->itemAt(1)->widget(), group);
        QLayout *controlBox = lowerRow->itemAt(0)->layout();
        QCOMPARE(controlBox->count(), 2);
        QVERIFY(itemsOf(controlBox->itemAt(0)->layout()).contains(window->vrefList()));
        QCOMPARE(kxtest::withoutMnemonic(
                     qobject_cast<QPushButton *>(controlBox->itemAt(1)->layout()->itemAt(0)->widget())->text()),
                 QStringLiteral("Triggers..."));
    }

    void broadcastWithoutDeviceInformationStartsAtZero()
    {
        handMadeModel handMade;
        handMade.fc.capabilities = 0x80;
        // The slot count and the broadcast mask both live in this block, so without it there are
        // no tabs and the mask falls back to zero.
        handMade.common.deviceInfo = nullptr;
        auto window = startWith(QString(), QStringLiteral("Run In Demo Mode"), &handMade);
        QCOMPARE(window->tabWidget()->count(), 0);
        QVERIFY(window->broadcastGroup());
        QCOMPARE(window->broadcastMaskControl()->text(), QStringLiteral("0"));
    }

    void unsetModelNumberIsReportedOnARealConnection()
    {
        kx4750_mb unset;
        unset.modelNumber = 0;
        // Capturing has to begin before the window is built, because the message is printed during
        // construction.
        kxtest::StdoutCapture capture;
        auto window = startWith(vxiDescription(), QStringLiteral("Auto Find"), &unset);
        QCOMPARE(window->connection().demoMode, 0);
        QCOMPARE(capture.text().count(
                     QStringLiteral("setModel in use!!!! this shall never happen. cleanup this code in the future.\n")),
                 1);
    }

    void givingUpEndsTheProgramWithStatusZero()
    {
        // Cancelling really ends the process, so this runs the program as a separate one. The exit
        // status and code mean something only once it has finished, hence the order of the checks.
        const kxtest::ProgramRun run = kxtest::runProgram(QStringList(), QStringLiteral("Cancel"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source and
// not in a header.
QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
