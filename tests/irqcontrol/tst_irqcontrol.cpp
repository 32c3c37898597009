/*
 * Drives the interrupt panel against a simulated module and checks what reaches the driver and
 * what the user sees. A test builds a JSON description, opens a session on it, puts the panel on
 * top, and then clicks buttons or raises interrupts. Interrupts are counted and logged as they
 * arrive, but the view only changes when the panel ticks, so tests first call waitForInterrupts()
 * and then tick(). The log, its two counters and the handler records are globals shared with the
 * panel, so the log is reset around every test.
 */
#include "interrupts/kx4700fp_irqControl.h"
#include "interrupts/kx4700fp_irqLog.h"
#include "kx4750_mb.h"
#include "kxsim.h"
#include "kxtest_irqPanel.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

namespace {

// Must equal the descriptor inside the JSON of description(), since sessions and direct simulation
// calls look the module up by it.
const QString descriptor = QStringLiteral("VXI0::16::INSTR");

// FC_A, VXI_TTL and VXI_ECL can raise interrupts; VXI_TTL has more lines than
// the handler table covers.
QString description(int irqFlags = 7, int irqLine = 3, const QString &faults = QString())
{
    // Group 0 appears in the panel as FC_A, 4 as VXI_TTL and 5 as VXI_ECL, while group 9 is not
    // offered there. The faults text is pasted in as raw JSON members, so it must bring its own
    // quotes. It is filled in last so that a percent sign in it is not taken for a placeholder.
    return QStringLiteral(R"({"resources": [{
        "descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 3, "logicalAddress": 16,
        "module": {
            "modelCode": 4750, "slotCount": 8, "irqFlags": %1, "irqLine": %2,
            "triggerGroups": [
                {"group": 0, "flags": "0xF", "lineCount": 8, "mask": "0x31"},
                {"group": 4, "flags": "0xF", "lineCount": 20, "mask": "0x09"},
                {"group": 5, "flags": "0x9", "lineCount": 2, "mask": "0x09"},
                {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x31"}
            ],
            "faults": {%3}
        }
    }]})")
        .arg(irqFlags)
        .arg(irqLine)
        .arg(faults);
}

// Group and line are the numbers used in the description, with lines counted from 0. FC lines are
// displayed from 1, so raise(0, 2) appears as "FC 3", while TTL and ECL lines keep their number.
bool raise(int group, int line)
{
    return kxsim::raiseInterrupt(descriptor.toStdString(), group, line);
}

// Entries add up during a test, so a later check counts the earlier calls too, as vxiLineSelect
// does with 1, 2 and 3.
std::vector<kxsim::JournalEntry> calls(const char *operation)
{
    return kxsim::journalOf(operation);
}

} // namespace

class tst_irqcontrol : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before everything else, and init() and cleanup() around each test
    // and each data row.
    void initTestCase();
    void init();
    void cleanup();

    void interruptFromRoutedLineIsLogged();
    void keepsNewest1024InOrder();
    void viewEndsAtTheNewestLine();
    void clearLogEmptiesViewAtOnce();
    void interruptsBetweenTicksGiveOneRebuild();
    void quietTickLeavesViewAlone();
    void uninstallStopsTheLog();
    void logLinesFitTheDefaultWidth();
    void groupChoiceRebuildsLineList();
    void refilledLineListShowsItsLongestEntry();
    void lineOutsideRecordTableIsRefused();
    void failedInstallIsReported();
    void vxiLineList_data();
    void vxiLineList();
    void vxiLineSelect();
    void refusedVxiLineReturnsToLineInUse();
    void demoModeCallsNothing();
    void demoDescriptionLists();
};

void tst_irqcontrol::initTestCase()
{
    kxtest::catchExit();
}

void tst_irqcontrol::init()
{
    kxsim::reset();
    kxtest::resetIrqLog();
}

void tst_irqcontrol::cleanup()
{
    // The wait comes first: an interrupt still on its way could otherwise write into the log after
    // the reset and show up in the next test.
    kxsim::waitForInterrupts();
    kxtest::resetIrqLog();
}

void tst_irqcontrol::interruptFromRoutedLineIsLogged()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    // Declared after the session so that it is destroyed first, while the handle it works on still
    // exists. The other tests keep the same order.
    kxtest::IrqPanel panel(sim);
    QCOMPARE(panel.dialog()->windowTitle(), QStringLiteral("Interrupts Panel"));

    QVERIFY(panel.select(QStringLiteral("FC_A"), 2));
    panel.click(QStringLiteral("Install Handler"));
    const auto installs = calls("installHandler");
    QCOMPARE(installs.size(), size_t(1));
    QCOMPARE(installs[0].args, (std::vector<long long>{sim.session, 0, 2}));
    QVERIFY(kxsim::handlerInstalled(descriptor.toStdString(), 0, 2));

    mbTrgBlock_t *trg = sim.handle->trg;
    QCOMPARE(trg->connectLines(sim.handle->common, 0, 2, 9, 0, 1), VI_SUCCESS);
    // The log shows whole seconds, so the printed time can lie up to a second before the real one.
    // The margin on both sides absorbs that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(trg->driveLine(sim.handle->common, 0, 2, KX4700_TRG_PULSE, 0, 0), VI_SUCCESS);
    kxsim::waitForInterrupts();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    panel.tick();
    const QStringList lines = panel.logLines();
    QCOMPARE(lines.size(), 1);
    // The date contains spaces itself, so the greedy first group takes everything up to the fixed
    // text at the end.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(.+) Group FC_A Line FC 3$")).match(lines[0]);
    QVERIFY2(match.hasMatch(), qPrintable(lines[0]));
    const QDateTime shown = QDateTime::fromString(match.captured(1), Qt::TextDate);
    QVERIFY2(shown.isValid(), qPrintable(match.captured(1)));
    QVERIFY(shown >= before && shown <= after);
}

void tst_irqcontrol::keepsNewest1024InOrder()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    // Each line needs its own handler, as an install covers just the selected group and line.
    for (int line = 0; line < 8; ++line) {
        QVERIFY(panel.select(QStringLiteral("FC_A"), line));
        panel.click(QStringLiteral("Install Handler"));
    }
    // Interrupt i arrives on line i % 8, so every shown line tells which one it is.
    const int total = 1030;
    for (int i = 0; i < total; ++i)
        QVERIFY(raise(0, i % 8));
    kxsim::waitForInterrupts();
    panel.tick();

    const QStringList lines = panel.logLines();
    QCOMPARE(lines.size(), kx4700fp_irqLog::irqLogSize);
    // With 1030 interrupts and room for 1024 this is 6: interrupts 0 to 5 have been overwritten.
    const int firstKept = total - kx4700fp_irqLog::irqLogSize;
    for (int shown = 0; shown < lines.size(); ++shown) {
        const QString expected = QStringLiteral(" Group FC_A Line FC %1").arg((firstKept + shown) % 8 + 1);
        QVERIFY2(lines[shown].endsWith(expected), qPrintable(QStringLiteral("%1: %2").arg(shown).arg(lines[shown])));
    }
    // Both counters hold the number of arrivals, not the number of entries kept, so they go on
    // past the size of the log.
    QCOMPARE(irqEventCount.load(), total);
    QCOMPARE(irqShownCount, total);
    QCOMPARE(irqLog.entry(0).record.line, quint16((total - 1) % 8));
}

void tst_irqcontrol::viewEndsAtTheNewestLine()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    // The scroll range depends on the size of the visible area, so the panel has to be on screen
    // before it is checked.
    panel.dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.dialog()));
    QVERIFY(panel.select(QStringLiteral("FC_A"), 0));
    panel.click(QStringLiteral("Install Handler"));
    // Many more lines than the view can show at once, or there would be nothing to scroll.
    for (int i = 0; i < 200; ++i)
        QVERIFY(raise(0, 0));
    kxsim::waitForInterrupts();
    panel.tick();

    QScrollBar *scroll = panel.logView()->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QCOMPARE(scroll->value(), scroll->maximum());
    // Scrolled back to read older lines, the next redraw shows the newest again.
    scroll->setValue(0);
    QVERIFY(raise(0, 0));
    kxsim::waitForInterrupts();
    panel.tick();
    QCOMPARE(scroll->value(), scroll->maximum());
    // So does a view redrawn while the panel was hidden.
    panel.dialog()->hide();
    scroll->setValue(0);
    for (int i = 0; i < 100; ++i)
        QVERIFY(raise(0, 0));
    kxsim::waitForInterrupts();
    panel.tick();
    panel.dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.dialog()));
    // The bar counts lines. The 201 lines from before, less the few that are visible, cannot
    // exceed 198, so a larger maximum proves that the 100 lines added while hidden are in the
    // range.
    QVERIFY(scroll->maximum() > 198);
    QCOMPARE(scroll->value(), scroll->maximum());
}

void tst_irqcontrol::clearLogEmptiesViewAtOnce()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    QVERIFY(panel.select(QStringLiteral("VXI_ECL"), 1));
    panel.click(QStringLiteral("Install Handler"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(raise(5, 1));
    kxsim::waitForInterrupts();
    panel.tick();
    QCOMPARE(panel.logLines().size(), 5);

    panel.click(QStringLiteral("Clear Log"));
    // Checked without a tick in between: the button itself has to empty the view.
    QVERIFY(panel.logView()->toPlainText().isEmpty());
    // Both counters go back together. If just one did, they would differ and no longer agree that
    // there is nothing new to draw.
    QCOMPARE(irqEventCount.load(), 0);
    QCOMPARE(irqShownCount, 0);
    panel.tick();
    QVERIFY(panel.logView()->toPlainText().isEmpty());

    // Clearing the log leaves the handler installed, so the next interrupt is logged again, as the
    // only line.
    QVERIFY(raise(5, 1));
    kxsim::waitForInterrupts();
    panel.tick();
    const QStringList lines = panel.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith(QStringLiteral(" Group VXI_ECL Line ECL 1")));
}

void tst_irqcontrol::interruptsBetweenTicksGiveOneRebuild()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    QVERIFY(panel.select(QStringLiteral("FC_A"), 0));
    panel.click(QStringLiteral("Install Handler"));
    QVERIFY(panel.select(QStringLiteral("VXI_TTL"), 7));
    panel.click(QStringLiteral("Install Handler"));

    // Attached after the installs and before the first interrupt, so it counts the redraws caused
    // by the two arrivals.
    QSignalSpy redraws(panel.logView(), &QPlainTextEdit::textChanged);
    QVERIFY(raise(0, 0));
    QVERIFY(raise(4, 7));
    kxsim::waitForInterrupts();
    // The panel's own timer, not a forced tick: both arrivals must land in one redraw.
    QTRY_COMPARE_WITH_TIMEOUT(panel.logLines().size(), 2, 2000);
    const int afterFirstRedraw = redraws.count();
    QCOMPARE(afterFirstRedraw, 1);
    const QStringList lines = panel.logLines();
    QVERIFY(lines[0].endsWith(QStringLiteral(" Group FC_A Line FC 1")));
    QVERIFY(lines[1].endsWith(QStringLiteral(" Group VXI_TTL Line TTL 7")));
    // Gives the panel's timer more time with nothing new to show. Any further redraw would raise
    // the count.
    QTest::qWait(250);
    QCOMPARE(redraws.count(), afterFirstRedraw);
}

void tst_irqcontrol::quietTickLeavesViewAlone()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    QVERIFY(panel.select(QStringLiteral("FC_A"), 4));
    panel.click(QStringLiteral("Install Handler"));
    QVERIFY(raise(0, 4));
    QVERIFY(raise(0, 4));
    kxsim::waitForInterrupts();
    panel.tick();

    QPlainTextEdit *view = panel.logView();
    QTextCursor cursor = view->textCursor();
    // Selects the characters from 3 up to 12. Replacing the text would lose this selection, so it
    // shows whether the view was left alone.
    cursor.setPosition(3);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    const QString selected = view->textCursor().selectedText();
    // Created after the first tick, whose redraw is expected and must not be counted.
    QSignalSpy redraws(view, &QPlainTextEdit::textChanged);
    panel.tick();
    panel.tick();
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(view->textCursor().selectedText(), selected);
    QCOMPARE(view->textCursor().selectionStart(), 3);
}

// One interrupt, one line: at the panel's default size no line wraps or hides its end.
void tst_irqcontrol::logLinesFitTheDefaultWidth()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    QVERIFY(panel.select(QStringLiteral("FC_A"), 7));
    panel.click(QStringLiteral("Install Handler"));
    QVERIFY(raise(0, 7));
    kxsim::waitForInterrupts();
    panel.tick();
    QCOMPARE(panel.logLines().size(), 1);

    panel.dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.dialog()));
    QPlainTextEdit *view = panel.logView();
    QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
    // A maximum of 0 means that no text reaches beyond the right edge. The font measurement below
    // confirms it independently of the scroll bar.
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QVERIFY(view->viewport()->width() >= view->fontMetrics().horizontalAdvance(panel.logLines().first()));
}

void tst_irqcontrol::uninstallStopsTheLog()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    QVERIFY(panel.select(QStringLiteral("FC_A"), 6));
    panel.click(QStringLiteral("Install Handler"));
    QVERIFY(raise(0, 6));
    kxsim::waitForInterrupts();
    panel.tick();
    QCOMPARE(panel.logLines().size(), 1);

    panel.click(QStringLiteral("Uninstall Handler"));
    const auto uninstalls = calls("uninstallHandler");
    QCOMPARE(uninstalls.size(), size_t(1));
    // The uninstall call is recorded with group and line, without the session that the install
    // call carries first.
    QCOMPARE(uninstalls[0].args, (std::vector<long long>{0, 6}));
    QVERIFY(!kxsim::handlerInstalled(descriptor.toStdString(), 0, 6));

    // The return value is left unchecked on purpose of the test's point: what matters is that
    // neither the view nor the counter changes.
    raise(0, 6);
    kxsim::waitForInterrupts();
    panel.tick();
    QCOMPARE(panel.logLines().size(), 1);
    // Shows that the interrupt was not even recorded, which the unchanged view alone would not
    // prove.
    QCOMPARE(irqEventCount.load(), 1);
}

void tst_irqcontrol::groupChoiceRebuildsLineList()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    QComboBox *groups = panel.groupList();
    QCOMPARE(groups->count(), 3);
    QCOMPARE(groups->itemText(0), QStringLiteral("FC_A"));
    QCOMPARE(groups->itemText(1), QStringLiteral("VXI_TTL"));
    QCOMPARE(groups->itemText(2), QStringLiteral("VXI_ECL"));
    // The line list is already filled for the first group before anything is selected.
    QCOMPARE(panel.lineList()->count(), 8);
    QCOMPARE(panel.lineList()->itemText(0), QStringLiteral("FC 1"));

    QVERIFY(panel.select(QStringLiteral("VXI_TTL"), 0));
    QComboBox *lines = panel.lineList();
    // All 20 lines are offered, including those the handler table has no room for. They are turned
    // down when installing, see lineOutsideRecordTableIsRefused.
    QCOMPARE(lines->count(), 20);
    QCOMPARE(lines->itemText(0), QStringLiteral("TTL 0"));
    QCOMPARE(lines->itemText(19), QStringLiteral("TTL 19"));
    QCOMPARE(lines->itemData(19).toInt(), 19);
}

void tst_irqcontrol::refilledLineListShowsItsLongestEntry()
{
    QString json = description();
    // Replaces the entry of group 9 to add a group 13 with long line names. The searched text must
    // match description() character for character, otherwise nothing is replaced and the selection
    // below fails.
    json.replace(QStringLiteral(R"({"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x31"})"),
                 QStringLiteral(R"({"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x2031"},
                    {"group": 13, "flags": "0x1", "lineCount": 12, "mask": "0"})"));
    kxtest::SimSession sim(json, descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    panel.dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.dialog()));
    // Shown with FC 1 ... FC 8; "-unknown- 11" is much wider.
    QVERIFY(panel.select(QStringLiteral("-to old SFP-"), 11));
    // A combo box by default settles its width when first shown, so one refilled later can be too
    // narrow. A fresh box with the same entries gives the width that is really needed.
    QComboBox probe;
    for (int i = 0; i < panel.lineList()->count(); ++i)
        probe.addItem(panel.lineList()->itemText(i));
    // Retried because a new layout may only take effect once events have been processed.
    QTRY_VERIFY(panel.lineList()->width() >= probe.sizeHint().width());
}

void tst_irqcontrol::lineOutsideRecordTableIsRefused()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    // A copy of the whole global table, compared byte by byte later: a refused install must not
    // leave even a partial record.
    const irqHandlerTable_t recordsBefore = irqHandlerRecords;

    kxtest_ModalAnswerer answerer;
    // The answer has to be set up before the click, because the message box is modal and the click
    // would not return until it is closed.
    answerer.answer(QStringLiteral("OK"));
    QVERIFY(panel.select(QStringLiteral("VXI_TTL"), 16));
    panel.click(QStringLiteral("Install Handler"));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen()[0].title.endsWith(QStringLiteral(" SFP Warning message")));
    QVERIFY2(answerer.seen()[0].text.contains(QStringLiteral("Group VXI_TTL Line TTL 16")),
             qPrintable(answerer.seen()[0].text));
    QVERIFY(calls("installHandler").empty());
    QVERIFY(std::memcmp(&recordsBefore, &irqHandlerRecords, sizeof recordsBefore) == 0);

    // The last line the table covers still installs.
    QVERIFY(panel.select(QStringLiteral("VXI_TTL"), 15));
    panel.click(QStringLiteral("Install Handler"));
    QCOMPARE(calls("installHandler").size(), size_t(1));
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_irqcontrol::failedInstallIsReported()
{
    // The fault makes the simulated installHandler return this error status, which the panel has
    // to report.
    kxtest::SimSession sim(description(7, 3, QStringLiteral(R"("installHandler": "-0x40003FF0")")), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("No"));
    QVERIFY(panel.select(QStringLiteral("FC_A"), 1));
    panel.click(QStringLiteral("Install Handler"));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen()[0].text.startsWith(QStringLiteral("Function Call failed due to [")));
    // Answering "No" must let the program go on, so no exit may have been requested.
    QCOMPARE(kxtest::exitCalls(), 0);
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_irqcontrol::vxiLineList_data()
{
    QTest::addColumn<int>("irqFlags");
    QTest::addColumn<int>("irqLine");
    QTest::addColumn<bool>("present");
    // Bit 0 of irqFlags decides whether the line list exists: it is set in 7 and 1 and clear in 6.
    QTest::newRow("offered, IRQ 3") << 7 << 3 << true;
    QTest::newRow("offered, none") << 1 << 0 << true;
    QTest::newRow("bit 0 clear") << 6 << 2 << false;
}

void tst_irqcontrol::vxiLineList()
{
    QFETCH(int, irqFlags);
    QFETCH(int, irqLine);
    QFETCH(bool, present);
    kxtest::SimSession sim(description(irqFlags, irqLine), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    // Opening the session may have left entries, so the journal is emptied to hold just the calls
    // made while the panel is built.
    kxsim::clearJournal();
    kxtest::IrqPanel panel(sim);

    bool labelFound = false;
    for (QLabel *label : panel.dialog()->findChildren<QLabel *>())
        labelFound = labelFound || kxtest::withoutMnemonic(label->text()) == QStringLiteral("VXI IRQ Line");
    QCOMPARE(labelFound, present);
    QComboBox *list = panel.vxiLineList();
    QCOMPARE(list != nullptr, present);
    // Showing the current line must not set it again.
    QVERIFY(calls("selectIrqLine").empty());
    // Without the list the pointer is null, so the checks below must not be reached.
    if (!present)
        return;
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    QCOMPARE(texts, (QStringList{"NONE", "IRQ 1", "IRQ 2", "IRQ 3", "IRQ 4", "IRQ 5", "IRQ 6", "IRQ 7"}));
    // "NONE" takes index 0, which makes the index equal to the line number.
    QCOMPARE(list->currentIndex(), irqLine);
}

void tst_irqcontrol::vxiLineSelect()
{
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    QComboBox *list = panel.vxiLineList();
    QVERIFY(list);
    // Setting the index from code does not emit activated(), which stands for a choice by the
    // user, so the signal is sent by hand.
    list->setCurrentIndex(5);
    emit list->activated(5);
    const auto selects = calls("selectIrqLine");
    QCOMPARE(selects.size(), size_t(1));
    QCOMPARE(selects[0].args, (std::vector<long long>{5}));
    QCOMPARE(kxsim::vxiIrqLine(descriptor.toStdString()), 5);

    list->setCurrentIndex(0);
    emit list->activated(0);
    QCOMPARE(kxsim::vxiIrqLine(descriptor.toStdString()), 0);

    // A key on the closed list only opens it; the line is set by the choice made in it.
    QTest::keyClick(list, Qt::Key_Down);
    // Still the two calls from above: pressing the key has set nothing yet.
    QCOMPARE(calls("selectIrqLine").size(), size_t(2));
    QTRY_VERIFY(list->view()->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCOMPARE(calls("selectIrqLine").size(), size_t(3));
    // The list stood at "NONE", index 0, and the choice ends one entry further on, at "IRQ 1".
    QCOMPARE(kxsim::vxiIrqLine(descriptor.toStdString()), 1);
}

void tst_irqcontrol::refusedVxiLineReturnsToLineInUse()
{
    kxtest::SimSession sim(description(7, 2, QStringLiteral(R"("selectIrqLine": "-0x40003FF0")")), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    kxtest::IrqPanel panel(sim);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("No"));
    QComboBox *list = panel.vxiLineList();
    list->setCurrentIndex(6);
    emit list->activated(6);
    QCOMPARE(answerer.seen().size(), 1);
    // The list must not stay on the refused entry 6, or it would show a line that the module does
    // not use.
    QCOMPARE(list->currentIndex(), 2);
    QCOMPARE(kxsim::vxiIrqLine(descriptor.toStdString()), 2);
}

void tst_irqcontrol::demoModeCallsNothing()
{
    // The driver's operations are all there: only the demo flag keeps them uncalled.
    kxtest::SimSession sim(description(), descriptor);
    QVERIFY2(sim.ok(), qPrintable(sim.error()));
    // Drops whatever opening the session recorded, so that an empty journal at the end speaks for
    // the panel alone.
    kxsim::clearJournal();
    kxtest_ModalAnswerer answerer;
    {
        // The second argument switches on demo mode. The block ends the panel's life before the
        // final checks, so calls made while closing it would be noticed too.
        kxtest::IrqPanel panel(sim, 1);
        QCOMPARE(panel.groupList()->count(), 3);
        QCOMPARE(panel.lineList()->count(), 8);
        QVERIFY(panel.vxiLineList());
        QCOMPARE(panel.vxiLineList()->currentIndex(), 3);
        for (const auto &[group, line] : {std::pair<const char *, int>{"FC_A", 0}, {"VXI_TTL", 17}}) {
            QVERIFY(panel.select(QLatin1String(group), line));
            panel.click(QStringLiteral("Install Handler"));
            panel.click(QStringLiteral("Uninstall Handler"));
        }
        emit panel.vxiLineList()->activated(4);
        panel.click(QStringLiteral("Clear Log"));
        panel.tick();
    }
    QVERIFY(kxsim::journal().empty());
    QVERIFY(answerer.seen().isEmpty());
}

void tst_irqcontrol::demoDescriptionLists()
{
    // No session is opened here: the connection is put together by hand from the model's demo
    // description. The model comes first because the connection points to it and it has to outlive
    // the panel.
    kx4750_mb model;
    kx4700fp_mbConnection connection;
    connection.demoMode = 1;
    connection.model = &model;
    connection.handle = model.demoHandle();
    kxsim::clearJournal();
    kxtest::IrqPanel panel(connection);
    QStringList groups;
    for (int i = 0; i < panel.groupList()->count(); ++i)
        groups << panel.groupList()->itemText(i);
    QCOMPARE(groups, (QStringList{"FC_A", "VXI_TTL", "VXI_ECL"}));
    QCOMPARE(panel.lineList()->count(), 8);
    QCOMPARE(panel.lineList()->itemText(0), QStringLiteral("FC 1"));
    QCOMPARE(panel.lineList()->itemText(7), QStringLiteral("FC 8"));
    QVERIFY(panel.vxiLineList());
    // The demo description has its own line in use, 1, unlike the 3 that description() sets by
    // default.
    QCOMPARE(panel.vxiLineList()->currentText(), QStringLiteral("IRQ 1"));
    panel.click(QStringLiteral("Install Handler"));
    emit panel.vxiLineList()->activated(3);
    QVERIFY(kxsim::journal().empty());
}

// Creates the application object that the widgets, their timer and the modal boxes depend on.
QTEST_MAIN(tst_irqcontrol)
#include "tst_irqcontrol.moc"
