/*
 * Drives the triggers panel as a user would, first on the model's demo description and then on a
 * driver session with the simulated module. Widgets are found by object name or button text, and
 * results are read from the lamps, the simulator's journal of calls and its own line and route
 * states. Tests that count reads or blinks stop the panel's timer and call its tick by hand. A
 * SimSession is always declared before the panel, so the panel is gone before the session closes,
 * and a modal answerer records the boxes that appear.
 */
#include "widgets/kx4700fp_led.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750.h"
#include "kx4750_mb.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <array>
#include <memory>

namespace {

// Demo mode as the motherboard window sets it up: the model's built-in description.
kx4700fp_mbConnection demoConnection()
{
    // Static because the connection carries pointers to the model and its handle, which must
    // outlive every panel built from it.
    static kx4750_mb model;
    kx4700fp_mbConnection result;
    result.demoMode = 1;
    result.model = &model;
    result.handle = model.demoHandle();
    return result;
}

QStringList texts(const QComboBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemText(i);
    return result;
}

// Looks up by object name, so the names the panel gives its lists are part of what these tests
// rely on.
QComboBox *list(QWidget *panel, const char *name)
{
    auto *result = panel->findChild<QComboBox *>(QLatin1String(name));
    Q_ASSERT(result);
    return result;
}

QPushButton *button(QWidget *panel, const QString &text)
{
    for (auto *candidate : panel->findChildren<QPushButton *>()) {
        if (kxtest::withoutMnemonic(candidate->text()) == text)
            return candidate;
    }
    // qFatal() ends the whole test program, so callers may use the result without a check.
    qFatal("no button %s", qPrintable(text));
    return nullptr;
}

kx4700fp_led *led(QWidget *panel, const QString &name)
{
    auto *result = panel->findChild<kx4700fp_led *>(name);
    Q_ASSERT(result);
    return result;
}

// Builds the object name from side and line: "src" and 3 give "srcLed3". Lines count from 0 here,
// even where the caption beside the lamp counts from 1.
kx4700fp_led *lineLed(QWidget *panel, const char *side, int line)
{
    return led(panel, QStringLiteral("%1Led%2").arg(QLatin1String(side)).arg(line));
}

QLabel *caption(QWidget *panel, const char *side, int line)
{
    return panel->findChild<QLabel *>(QStringLiteral("%1Caption%2").arg(QLatin1String(side)).arg(line));
}

// Picks an entry as the user does, so the list's activated() connection is exercised.
void choose(QComboBox *list, int index)
{
    // setCurrentIndex() alone does not send activated(), so the panel would not refill the lists
    // that depend on this one.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

QTimer *monitorTimer(QWidget *panel)
{
    // Takes the first timer found below the panel, without a name; a second timer in the panel
    // would make this choice uncertain.
    auto *timer = panel->findChild<QTimer *>();
    Q_ASSERT(timer);
    return timer;
}

// The tests drive the monitor tick themselves instead of waiting for it.
void tick(QObject *panel)
{
    // Calls the slot by name, which fails if the panel no longer has an invokable timerCallback. A
    // failure marks the test as failed but returns from this helper only, so the caller goes on.
    QVERIFY(QMetaObject::invokeMethod(panel, "timerCallback"));
}

// Lists the captions of the lines on show, such as "ECL 0,ECL 1". It asks isHidden() and not
// isVisible(), because a widget in a panel that was never shown is not visible even when nobody
// hid it.
QString visibleCaptions(QWidget *panel, const char *side)
{
    QStringList shown;
    for (int line = 0; line < kx4700fp_trgControl::monitoredLines; ++line) {
        const bool ledShown = !lineLed(panel, side, line)->isHidden();
        // A lamp and its caption must be shown or hidden together. A mismatch comes back as text,
        // so the caller's comparison fails and names the line.
        if (ledShown != !caption(panel, side, line)->isHidden())
            return QStringLiteral("LED and caption %1 differ").arg(line);
        if (ledShown)
            shown << caption(panel, side, line)->text();
    }
    return shown.join(QLatin1Char(','));
}

// The width a list needs to show its longest entry in full.
int fittingWidth(const QComboBox *list)
{
    // A new combo box works out its size from the entries it holds now, whatever the panel's list
    // was sized for when it was first shown.
    QComboBox probe;
    probe.addItems(texts(list));
    return probe.sizeHint().width();
}

const char *const simResource = "VXI0::16::INSTR";

// The demo description's trigger groups on a simulated module, plus FC_B as a
// source that no destination accepts.
std::string simDescription(const std::string &faults = std::string())
{
    // For a destination group, bit n of the mask admits source group n: 0x31 admits 0, 4 and 5. No
    // destination has bit 1 set, which leaves group 1 without a partner. For the clock group 3 the
    // mask picks the lines instead: 0x19 offers 0, 3 and 4. The faults text goes inside the
    // braces, and an empty one leaves no fault set.
    return R"({"resources": [{"descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 0,
        "logicalAddress": 16, "module": {"modelCode": 4750, "slotCount": 8,
        "triggerGroups": [
            {"group": 0, "flags": "0xF", "lineCount": 8, "mask": "0x31"},
            {"group": 1, "flags": "0x1", "lineCount": 8, "mask": "0"},
            {"group": 2, "flags": "0x2", "lineCount": 8, "mask": "0x08"},
            {"group": 3, "flags": "0x1", "lineCount": 17, "mask": "0x19"},
            {"group": 4, "flags": "0xF", "lineCount": 8, "mask": "0x09"},
            {"group": 5, "flags": "0x9", "lineCount": 2, "mask": "0x09"},
            {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x31"}],
        "pulseMs": 5000, "faults": {)" +
           faults + "}}}]}";
}

// A driver session on the simulated module, closed again at the end of the test.
struct SimSession {
    // Starts as VI_NULL so that the destructor can tell whether there is a session to close when
    // open() gave up early.
    ViSession session = VI_NULL;
    mbHandle_t *handle = nullptr;

    bool open(const std::string &description)
    {
        std::string error;
        // The simulator has to know the module before kx4750_init() looks for it.
        if (!kxsim::loadDescriptionText(description, "trgcontrol", &error)) {
            qWarning("description refused: %s", error.c_str());
            return false;
        }
        if (kx4750_init(simResource, VI_TRUE, VI_TRUE, &session) != VI_SUCCESS)
            return false;
        // The driver keeps its handle as the session's user data; the panel gets its trigger
        // groups and functions through it.
        if (viGetAttribute(session, VI_ATTR_USER_DATA, &handle) != VI_SUCCESS || !handle)
            return false;
        // Forgets the calls made while opening, so the tests count what the panel causes.
        kxsim::clearJournal();
        return true;
    }
    ~SimSession()
    {
        // Closes the session while the simulated module still exists, then resets the simulator
        // for the next test.
        if (session != VI_NULL)
            kx4750_close(session);
        kxsim::reset();
    }
    // With demoMode 1 the result still carries the live session and handle, which shows whether
    // the panel obeys the flag.
    kx4700fp_mbConnection connection(int demoMode = 0) const
    {
        kx4700fp_mbConnection result;
        result.session = session;
        result.demoMode = demoMode;
        result.handle = handle;
        return result;
    }
};

std::vector<long long> lastArgs(const std::string &operation)
{
    const auto entries = kxsim::journalOf(operation);
    // An operation that was never called gives an empty list, so a comparison fails cleanly
    // instead of reading the last of no entries.
    return entries.empty() ? std::vector<long long>{} : entries.back().args;
}

// Packs a row of lamps into a word with one bit for each line, so lamps 2 and 5 give 0x24. Hidden
// lamps count as well, which allows comparison with the full word the driver reads.
ViUInt32 ledWord(QWidget *panel, const char *side)
{
    ViUInt32 word = 0;
    for (int line = 0; line < kx4700fp_trgControl::monitoredLines; ++line) {
        if (lineLed(panel, side, line)->value() != 0)
            word |= 1u << line;
    }
    return word;
}

void setAllLineLeds(QWidget *panel, int value)
{
    for (const char *side : {"src", "dest"}) {
        for (int line = 0; line < kx4700fp_trgControl::monitoredLines; ++line)
            lineLed(panel, side, line)->setValue(value);
    }
}

} // namespace

// Qt Test runs initTestCase() first and then the other slots in the order declared here; each
// builds its own panel, so no choice carries over.
class tst_trgcontrol : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutAndLamps();
    void demoDescriptionLists();
    void changingSourceResetsDestination();
    void monitorRowsFollowTheGroup();
    void refilledListsShowTheirLongestEntry();
    void closeHidesAndTheTimerRuns();
    void demoMonitorBlinksOnly();
    void missingTriggerBlockGivesEmptyPanel();
    void connectAndDisconnectReachTheDriver();
    void noDestinationMeansNoRoute();
    void driveModesOnTheChosenLine();
    void monitorShowsDrivenAndRoutedLines();
    void bitsAboveTheLineCountStayHidden();
    void warningReadStillUpdatesAllLeds();
    void failingMonitorShowsOneBox();
    void demoFlagKeepsTheDeviceUntouched();
};

void tst_trgcontrol::initTestCase()
{
    // Answering an error box can end the program; here that is recorded instead, and the failing
    // monitor test checks that it did not happen.
    kxtest::catchExit();
}

void tst_trgcontrol::layoutAndLamps()
{
    kx4700fp_trgControl panel(demoConnection(), nullptr);
    QCOMPARE(panel.windowTitle(), QStringLiteral("Triggers Panel"));
    QCOMPARE(panel.layout()->sizeConstraint(), QLayout::SetMinimumSize);

    QStringList titles;
    for (auto *box : panel.findChildren<QGroupBox *>())
        titles << box->title();
    // Both lists are sorted because the order in which findChildren() meets the boxes is of no
    // interest.
    titles.sort();
    QStringList expected{"Configure Trigger Lines", "Source",          "Destination",         "Control Trigger Lines",
                         "Monitor Trigger Lines",   "Trigger Sources", "Trigger Destinations"};
    expected.sort();
    QCOMPARE(titles, expected);

    const auto lamps = panel.findChildren<kx4700fp_led *>();
    // A source row and a destination row of 16 lamps each, plus the monitor lamp.
    QCOMPARE(lamps.size(), 33);
    for (auto *lamp : lamps) {
        QCOMPARE(lamp->label(), QString());
        QCOMPARE(lamp->onColor(), QColor(Qt::blue));
        // An unlit lamp has the colour of the window behind it.
        QCOMPARE(lamp->offColor(), lamp->palette().color(QPalette::Window));
        QCOMPARE(lamp->value(), 0);
    }
    // Monitor stays down while it is active, whereas the buttons below act once for each click.
    QVERIFY(button(&panel, "Monitor")->isCheckable());
    QVERIFY(!button(&panel, "Monitor")->isChecked());
    for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
        QVERIFY(!button(&panel, QLatin1String(text))->isCheckable());
}

void tst_trgcontrol::demoDescriptionLists()
{
    kx4700fp_trgControl panel(demoConnection(), nullptr);
    QCOMPARE(texts(list(&panel, "srcGroupList")), (QStringList{"FC_A", "CCLK", "VXI_TTL", "VXI_ECL"}));
    // CCLK and VXI_ECL can be sources but cannot be driven from the panel, so they are absent
    // here.
    QCOMPARE(texts(list(&panel, "trgGroupList")), (QStringList{"FC_A", "VXI_TTL"}));
    QCOMPARE(texts(list(&panel, "monGroupList")), (QStringList{"FC_A", "VXI_TTL", "VXI_ECL"}));
    QCOMPARE(texts(list(&panel, "destGroupList")), (QStringList{"FC_A", "VXI_TTL", "IRQ"}));
    const QStringList fcLines{"FC 1", "FC 2", "FC 3", "FC 4", "FC 5", "FC 6", "FC 7", "FC 8"};
    QCOMPARE(texts(list(&panel, "srcLineList")), fcLines);
    QCOMPARE(texts(list(&panel, "destLineList")), fcLines);
    QCOMPARE(texts(list(&panel, "trgLineList")), fcLines);

    choose(list(&panel, "trgGroupList"), 1);
    // TTL labels count from 0 and FC labels from 1, so the fourth entry is "TTL 3" but would be
    // "FC 4".
    QCOMPARE(list(&panel, "trgLineList")->itemText(3), QStringLiteral("TTL 3"));
    QCOMPARE(list(&panel, "trgLineList")->count(), 8);
}

void tst_trgcontrol::changingSourceResetsDestination()
{
    kx4700fp_trgControl panel(demoConnection(), nullptr);
    QComboBox *destGroups = list(&panel, "destGroupList");
    // Picks the last destination, IRQ with its single line, so that the reset caused by the next
    // source can be seen.
    choose(destGroups, 2);
    QCOMPARE(texts(list(&panel, "destLineList")), QStringList{"IRQ 0"});

    choose(list(&panel, "srcGroupList"), 1);
    QCOMPARE(texts(list(&panel, "srcLineList")), (QStringList{"10 MHz", "16 MHz", "40 MHz"}));
    // The list is rebuilt from the groups that accept the new source. Row 2 no longer exists, and
    // the choice goes back to the first row.
    QCOMPARE(texts(destGroups), (QStringList{"FC_CLK", "VXI_TTL"}));
    QCOMPARE(destGroups->currentIndex(), 0);
    QCOMPARE(list(&panel, "destLineList")->itemText(0), QStringLiteral("FC 1"));

    choose(destGroups, 1);
    QCOMPARE(list(&panel, "destLineList")->itemText(7), QStringLiteral("TTL 7"));
    // The second destination is chosen at this point. With the new source the first one, FC_A,
    // must be current again, and its eight lines must replace what was listed.
    choose(list(&panel, "srcGroupList"), 3);
    QCOMPARE(texts(destGroups), (QStringList{"FC_A", "IRQ"}));
    QCOMPARE(list(&panel, "destLineList")->count(), 8);
}

void tst_trgcontrol::monitorRowsFollowTheGroup()
{
    kx4700fp_trgControl panel(demoConnection(), nullptr);
    const QString fcCaptions = QStringLiteral("FC 1,FC 2,FC 3,FC 4,FC 5,FC 6,FC 7,FC 8");
    QCOMPARE(visibleCaptions(&panel, "src"), fcCaptions);
    QCOMPARE(visibleCaptions(&panel, "dest"), fcCaptions);

    // Going from eight lines to two hides lamps, and going back has to bring them out again.
    choose(list(&panel, "monGroupList"), 2);
    QCOMPARE(visibleCaptions(&panel, "src"), QStringLiteral("ECL 0,ECL 1"));
    QCOMPARE(visibleCaptions(&panel, "dest"), QStringLiteral("ECL 0,ECL 1"));

    choose(list(&panel, "monGroupList"), 0);
    QCOMPARE(visibleCaptions(&panel, "src"), fcCaptions);
}

void tst_trgcontrol::refilledListsShowTheirLongestEntry()
{
    kx4700fp_trgControl panel(demoConnection(), nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Shown with FC 1 ... FC 8; "IRQ 0" and the clock names are wider.
    QComboBox *destLines = list(&panel, "destLineList");
    choose(list(&panel, "destGroupList"), 2);
    // The new width comes from a layout pass in the event loop, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY2(destLines->width() >= fittingWidth(destLines), qPrintable(destLines->currentText()));
    QComboBox *srcLines = list(&panel, "srcLineList");
    choose(list(&panel, "srcGroupList"), 1);
    QTRY_VERIFY2(srcLines->width() >= fittingWidth(srcLines), qPrintable(srcLines->currentText()));
}

void tst_trgcontrol::closeHidesAndTheTimerRuns()
{
    auto parent = std::make_unique<QWidget>();
    // The parent owns the panel and deletes it at the end of the test.
    auto *panel = new kx4700fp_trgControl(demoConnection(), parent.get());
    QCOMPARE(panel->parentWidget(), parent.get());
    QTimer *timer = monitorTimer(panel);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);

    panel->show();
    QPushButton *close = button(panel, "Close");
    QCOMPARE(close->whatsThis(), QStringLiteral("Closes Triggers Panel"));
    // In a dialog, Enter can press an autoDefault button, which would close the panel while the
    // user is working in it.
    QVERIFY(!close->autoDefault());
    choose(list(panel, "monGroupList"), 1);
    close->click();
    QVERIFY(panel->isHidden());
    // Close only hides the panel: the timer keeps running, and the chosen group is still there
    // when the panel is shown again.
    QVERIFY(timer->isActive());

    panel->show();
    QCOMPARE(list(panel, "monGroupList")->currentIndex(), 1);
}

void tst_trgcontrol::demoMonitorBlinksOnly()
{
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(demoConnection(), nullptr);
    // From here the lamp changes only through the calls to tick() below.
    monitorTimer(&panel)->stop();
    kx4700fp_led *lamp = led(&panel, "monitorLed");

    // With Monitor not pressed, a tick must leave the lamp alone.
    tick(&panel);
    QCOMPARE(lamp->value(), 0);
    button(&panel, "Monitor")->click();
    QList<int> blinks;
    for (int i = 0; i < 4; ++i) {
        tick(&panel);
        blinks << lamp->value();
    }
    QCOMPARE(blinks, (QList<int>{1, 0, 1, 0}));
    // A fifth tick leaves the lamp lit, so the tick after Monitor is released has something to put
    // out.
    tick(&panel);
    button(&panel, "Monitor")->click();
    tick(&panel);
    QCOMPARE(lamp->value(), 0);

    for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
        button(&panel, QLatin1String(text))->click();
    // In demo mode no button may light a lamp, not even Assert followed by Update.
    for (auto *lamp : panel.findChildren<kx4700fp_led *>())
        QCOMPARE(lamp->value(), 0);
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::missingTriggerBlockGivesEmptyPanel()
{
    kxtest_ModalAnswerer answerer;
    // Zeroed, so its trigger block pointer is null. The first connection keeps its default handle
    // and the second points here, which gives two ways of having no trigger data.
    mbHandle_t withoutTriggers{};
    kx4700fp_mbConnection connections[2];
    connections[1].handle = &withoutTriggers;
    for (const kx4700fp_mbConnection &connection : connections) {
        kx4700fp_trgControl panel(connection, nullptr);
        monitorTimer(&panel)->stop();
        for (const char *name : {"srcGroupList", "srcLineList", "destGroupList", "destLineList", "trgGroupList",
                                 "trgLineList", "monGroupList"})
            QCOMPARE(list(&panel, name)->count(), 0);
        QCOMPARE(visibleCaptions(&panel, "src"), QString());
        button(&panel, "Monitor")->click();
        tick(&panel);
        // The blinking does not depend on there being any line to read.
        QCOMPARE(led(&panel, "monitorLed")->value(), 1);
        // With every list empty there is no group or line to act on, and the clicks must pass
        // without a box.
        for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
            button(&panel, QLatin1String(text))->click();
    }
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::connectAndDisconnectReachTheDriver()
{
    SimSession sim;
    QVERIFY(sim.open(simDescription()));
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(sim.connection(), nullptr);
    monitorTimer(&panel)->stop();

    choose(list(&panel, "srcGroupList"), 2);         // CCLK
    list(&panel, "srcLineList")->setCurrentIndex(1); // "16 MHz", clock line 3
    choose(list(&panel, "destGroupList"), 1);        // VXI_TTL
    list(&panel, "destLineList")->setCurrentIndex(5);
    button(&panel, "Connect")->click();
    QCOMPARE(lastArgs("connectLines"), (std::vector<long long>{3, 3, 4, 5, 1}));
    QVERIFY(kxsim::routeExists(simResource, 3, 3, 4, 5));

    button(&panel, "Disconnect")->click();
    QCOMPARE(lastArgs("connectLines"), (std::vector<long long>{3, 3, 4, 5, 0}));
    QVERIFY(!kxsim::routeExists(simResource, 3, 3, 4, 5));
    // Two clicks, two calls: choosing entries in the lists must not touch the driver.
    QCOMPARE(kxsim::journalOf("connectLines").size(), size_t(2));
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::noDestinationMeansNoRoute()
{
    SimSession sim;
    QVERIFY(sim.open(simDescription()));
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(sim.connection(), nullptr);
    monitorTimer(&panel)->stop();

    choose(list(&panel, "srcGroupList"), 1); // FC_B: no destination group takes it
    QCOMPARE(list(&panel, "srcGroupList")->currentText(), QStringLiteral("FC_B"));
    QCOMPARE(list(&panel, "destGroupList")->count(), 0);
    QCOMPARE(list(&panel, "destLineList")->count(), 0);
    button(&panel, "Connect")->click();
    button(&panel, "Disconnect")->click();
    // With no destination to name, the panel must make no call at all, rather than one with a
    // made-up group that the driver would have to refuse.
    QVERIFY(kxsim::journalOf("connectLines").empty());
    QVERIFY(!kxsim::routeExists(simResource, 1, 0, 0, 0));
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::driveModesOnTheChosenLine()
{
    SimSession sim;
    QVERIFY(sim.open(simDescription()));
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(sim.connection(), nullptr);
    monitorTimer(&panel)->stop();

    choose(list(&panel, "trgGroupList"), 1); // VXI_TTL
    list(&panel, "trgLineList")->setCurrentIndex(3);
    button(&panel, "Pulse")->click();
    QCOMPARE(lastArgs("driveLine"), (std::vector<long long>{4, 3, 2, 0, 0}));
    button(&panel, "Assert")->click();
    QCOMPARE(lastArgs("driveLine"), (std::vector<long long>{4, 3, 1, 0, 0}));
    button(&panel, "Deassert")->click();
    QCOMPARE(lastArgs("driveLine"), (std::vector<long long>{4, 3, 0, 0, 0}));

    choose(list(&panel, "trgGroupList"), 0); // FC_A: its labels start at 1, the line number at 0
    list(&panel, "trgLineList")->setCurrentIndex(0);
    button(&panel, "Assert")->click();
    QCOMPARE(lastArgs("driveLine"), (std::vector<long long>{0, 0, 1, 0, 0}));
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::monitorShowsDrivenAndRoutedLines()
{
    SimSession sim;
    QVERIFY(sim.open(simDescription()));
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(sim.connection(), nullptr);
    monitorTimer(&panel)->stop();

    // FC_A line 0 (FC 1) routed to VXI_TTL line 2, then driven.
    choose(list(&panel, "destGroupList"), 1);
    list(&panel, "destLineList")->setCurrentIndex(2);
    button(&panel, "Connect")->click();
    list(&panel, "trgLineList")->setCurrentIndex(0);
    button(&panel, "Assert")->click();
    // VXI_TTL line 6 pulsed (held long by the description).
    choose(list(&panel, "trgGroupList"), 1);
    list(&panel, "trgLineList")->setCurrentIndex(6);
    button(&panel, "Pulse")->click();

    choose(list(&panel, "monGroupList"), 1); // VXI_TTL
    button(&panel, "Update")->click();
    // The single argument is the number of the monitored group, so one read covers all its lines.
    QCOMPARE(lastArgs("readLineStates"), std::vector<long long>{4});
    QVERIFY(kxsim::destLineStates(simResource, 4) & (1u << 2));
    QCOMPARE(ledWord(&panel, "src"), kxsim::sourceLineStates(simResource, 4));
    QCOMPARE(ledWord(&panel, "dest"), kxsim::destLineStates(simResource, 4));
    // The description sets pulseMs to 5000, so the pulse is still on when the lines are read.
    // Either row may show it.
    QVERIFY((ledWord(&panel, "src") | ledWord(&panel, "dest")) & (1u << 6));

    // Continuous monitoring follows the lines without another click.
    choose(list(&panel, "trgGroupList"), 0);
    list(&panel, "trgLineList")->setCurrentIndex(0);
    button(&panel, "Deassert")->click();
    button(&panel, "Monitor")->click();
    tick(&panel);
    QCOMPARE(led(&panel, "monitorLed")->value(), 1);
    QVERIFY(!(ledWord(&panel, "dest") & (1u << 2)));
    QCOMPARE(ledWord(&panel, "dest"), kxsim::destLineStates(simResource, 4));
    // One read came from Update and one from the tick; checking Monitor does not read by itself.
    QCOMPARE(kxsim::journalOf("readLineStates").size(), size_t(2));
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::bitsAboveTheLineCountStayHidden()
{
    SimSession sim;
    QVERIFY(sim.open(simDescription()));
    // The panel is told FC_A has two lines while the module drives all eight.
    std::array<mbTrgGroupInfo_t, KX4700_TRG_GROUP_COUNT> groups;
    // Group table, block and handle are copied one after the other, so the line count can be
    // changed without touching the driver's own data. The copies are declared before the panel,
    // which keeps pointers to them.
    std::copy(sim.handle->trg->groups, sim.handle->trg->groups + KX4700_TRG_GROUP_COUNT, groups.begin());
    groups[0].lineCount = 2;
    mbTrgBlock_t block = *sim.handle->trg;
    block.groups = groups.data();
    mbHandle_t handle = *sim.handle;
    handle.trg = &block;
    kx4700fp_mbConnection connection = sim.connection();
    connection.handle = &handle;

    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(connection, nullptr);
    monitorTimer(&panel)->stop();
    QCOMPARE(visibleCaptions(&panel, "src"), QStringLiteral("FC 1,FC 2"));
    QCOMPARE(list(&panel, "trgLineList")->count(), 2);

    QCOMPARE(sim.handle->trg->driveLine(sim.handle->common, 0, 5, KX4700_TRG_ASSERT, 0, 0), VI_SUCCESS);
    const ViUInt32 sourceStates = kxsim::sourceLineStates(simResource, 0);
    const ViUInt32 destStates = kxsim::destLineStates(simResource, 0);
    QVERIFY((sourceStates | destStates) & (1u << 5));
    button(&panel, "Update")->click();
    // The lamps take over the whole word that was read, including bits of lines that are hidden.
    QCOMPARE(ledWord(&panel, "src"), sourceStates);
    QCOMPARE(ledWord(&panel, "dest"), destStates);
    QVERIFY(lineLed(&panel, "src", 5)->isHidden());

    // Switching the group shows more lamps but does not read again, so they still hold the states
    // of the previous group until the next read.
    choose(list(&panel, "monGroupList"), 1); // VXI_TTL, eight lines: line 5 shows what was read
    QVERIFY(!lineLed(&panel, "src", 5)->isHidden());
    QCOMPARE(ledWord(&panel, "src"), sourceStates);
    QCOMPARE(ledWord(&panel, "dest"), destStates);
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::warningReadStillUpdatesAllLeds()
{
    SimSession sim;
    // VISA statuses above zero are warnings and those below zero are errors, so this one reports a
    // read that did take place.
    QVERIFY(sim.open(simDescription(R"("readLineStates": "0x3FFC0901")")));
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(sim.connection(), nullptr);
    monitorTimer(&panel)->stop();
    // Every lamp is lit first, so one that the update passed over would stay on and be noticed.
    setAllLineLeds(&panel, 1);

    // Queued before the click, because click() does not return until the box has been answered.
    answerer.answer(QStringLiteral("OK"));
    button(&panel, "Update")->click();
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen().first().text.startsWith(QStringLiteral("Warning [")));
    // Nothing is driven, so whatever the driver left in the words, every lamp went out.
    QCOMPARE(ledWord(&panel, "src"), 0u);
    QCOMPARE(ledWord(&panel, "dest"), 0u);
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_trgcontrol::failingMonitorShowsOneBox()
{
    SimSession sim;
    // A negative status, so each read counts as failed and not merely as a warning.
    QVERIFY(sim.open(simDescription(R"("readLineStates": "-0x40003FF0")")));
    // The counter belongs to the whole process, so it is cleared before it is checked below.
    kxtest::resetExitCalls();
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(sim.connection(), nullptr);
    // The box stays open for several monitor ticks before the user answers it. Ticks come
    // from the box's own event loop; a dispatcher may deliver them while the tick that
    // opened the box is still running, which the first calls here stand for.
    answerer.act([&panel](QWidget *box) {
        // These ticks run inside the tick that opened the box. They must neither read again nor
        // open a second box.
        tick(&panel);
        tick(&panel);
        // Leaves the box open for 450 ms, about four intervals of the 100 ms timer, which this
        // test does not stop. Tying the shot to the box drops it if the box goes away earlier.
        QTimer::singleShot(450, box, [box] { kxtest_ModalAnswerer::clickButton(box, QStringLiteral("No")); });
    });
    button(&panel, "Monitor")->click();
    // Answering "No" has to release the Monitor button, which is what stops further reads.
    QTRY_COMPARE_WITH_TIMEOUT(button(&panel, "Monitor")->isChecked(), false, 3000);
    // Gives the timer about three more intervals, in which a second box would turn up if
    // monitoring went on.
    QTest::qWait(350);

    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen().first().text.startsWith(QStringLiteral("Function Call failed due to [")));
    QVERIFY(answerer.unexpected().isEmpty());
    // One read for all the ticks, before, during and after the box.
    QCOMPARE(kxsim::journalOf("readLineStates").size(), size_t(1));
    QCOMPARE(kxtest::exitCalls(), 0);
    QCOMPARE(led(&panel, "monitorLed")->value(), 0);

    // Checking "Monitor" again is the user's decision to go on.
    answerer.answer(QStringLiteral("No"));
    button(&panel, "Monitor")->click();
    // The fault is still set, so the second attempt fails as the first did and again ends with
    // Monitor released.
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen().size() == 2 && !button(&panel, "Monitor")->isChecked(), 3000);
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_trgcontrol::demoFlagKeepsTheDeviceUntouched()
{
    SimSession sim;
    QVERIFY(sim.open(simDescription()));
    kxtest_ModalAnswerer answerer;
    // Sets the demo flag on a connection whose session is live, so a call that slipped through
    // would really reach the simulator and its journal.
    kx4700fp_trgControl panel(sim.connection(1), nullptr);
    monitorTimer(&panel)->stop();
    QCOMPARE(texts(list(&panel, "srcGroupList")), (QStringList{"FC_A", "FC_B", "CCLK", "VXI_TTL", "VXI_ECL"}));

    for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
        button(&panel, QLatin1String(text))->click();
    button(&panel, "Monitor")->click();
    tick(&panel);
    tick(&panel);
    tick(&panel);
    // Three ticks take the lamp through 1, 0 and 1, so it is lit although nothing was read.
    QCOMPARE(led(&panel, "monitorLed")->value(), 1);
    // open() cleared the journal, so any entry found here would come from the panel.
    for (const char *operation : {"connectLines", "driveLine", "readLineStates"})
        QVERIFY2(kxsim::journalOf(operation).empty(), operation);
    QVERIFY(answerer.seen().isEmpty());
}

QTEST_MAIN(tst_trgcontrol)
#include "tst_trgcontrol.moc"
