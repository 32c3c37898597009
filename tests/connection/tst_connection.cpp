/*
 * Runs the module selection dialog against a simulated instrument bus and checks which windows
 * come up, which descriptor ends up chosen and what gets opened. A test describes the bus to kxsim
 * as JSON, queues its answers in a kxtest_ModalAnswerer, and then calls connectModule(), or calls
 * findModules() directly to look at the tree alone. The answers have to be queued first because
 * connectModule() shows its modal windows itself and returns when the exchange is over. Results
 * are read from the windows seen, the dialog's public fields and the simulator's journal.
 * Simulator and scratch profile are renewed around each test, and a test that connects must close
 * its session before cleanup() counts the open ones.
 */
#include "kx4700.h"
#include "connection/kx4700fp_mbSelect.h"
#include "core/kx4700fp_messages.h"
#include "kx4750.h"
#include "kx4750_mb.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The one number la serves as both slot and logical address, so vxi("VXI0::18::INSTR", 18) yields
// a row labelled "Slot 18". The module argument is pasted in as raw JSON and must be a complete
// object; the default describes a module of the model under test. Nothing is escaped, so a quote
// inside the descriptor would break the JSON.
QByteArray vxi(const QByteArray &descriptor, int la, const QByteArray &module = "{\"modelCode\": 4750}")
{
    return "{\"descriptor\": \"" + descriptor + "\", \"interface\": \"VXI\", \"slot\": " + QByteArray::number(la) +
           ", \"logicalAddress\": " + QByteArray::number(la) + ", \"module\": " + module + "}";
}

// Takes objects already joined by commas. An empty argument gives {"resources": []}, which is how
// the tests describe a bus with nothing on it.
QByteArray resourcesJson(const QByteArray &resources)
{
    return "{\"resources\": [" + resources + "]}";
}

// These strings are compared whole with what the windows show, so a change of wording in the
// dialog has to be made here too. The title belongs to the question boxes and to the selection
// dialog alike.
const char questionTitle[] = "Zentrio 4750 SFP: Select Module";
const char questionText[] = "How to connect to Zentrio 4750 Module?";
const char notFoundText[] = "No Zentrio 4750 Module found on your system.";

// Module rows of the selection tree, by descriptor.
QTreeWidgetItem *moduleRow(QTreeWidget *tree, const QString &descriptor)
{
    // The iterator visits interface rows as well as module rows, at any depth, and matches on the
    // descriptor stored under the status tip role of column 0. The result is null if no row
    // carries it, so a caller that dereferences it at once relies on the row being there.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::StatusTipRole).toString() == descriptor)
            return *it;
    return nullptr;
}

// Gives one string per window, in the order shown: its text, or its title if it has no text, which
// is how the selection dialog appears as questionTitle. Progress dialogs are dropped so that the
// expected lists hold the questions alone. Checks on seen().size() do count them.
QStringList titlesAndTexts(const QList<kxtest_ModalAnswerer::Seen> &seen)
{
    QStringList list;
    for (const auto &window : seen)
        if (window.className != QLatin1String("QProgressDialog"))
            list << (window.text.isEmpty() ? window.title : window.text);
    return list;
}

// The event goes straight to the window, not to whichever child has the focus, and sendEvent()
// returns after it has been handled. A caller can therefore test at once whether the window is
// still visible.
void pressKey(QWidget *window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
}

// Notes which cursor is shown while the driver opens the module.
class cursorWatchingModel : public kx4750_mb
{
public:
    // The cursor is read before the base class is called, so the shape noted is the one the caller
    // had set for the opening. overrideCursor() returns null when no override is active, and that
    // is noted as the ordinary arrow.
    ViStatus initInstrument(ViConstRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session) override
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        shapeWhileOpening = cursor ? cursor->shape() : Qt::ArrowCursor;
        return kx4750_mb::initInstrument(resourceName, idQuery, reset, session);
    }
    // Starts as the arrow, so if initInstrument() is never reached the value reads the same as no
    // busy cursor, and a test expecting the wait cursor fails in both cases.
    Qt::CursorShape shapeWhileOpening = Qt::ArrowCursor;
};

} // namespace

// Qt Test calls the private slots as tests in the order declared, with init() and cleanup() around
// each one and around each data row. A slot ending in _data supplies the rows for the test of the
// same name.
class tst_connection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selectionDialogAppearance();
    void questionBoxAppearance();
    void oneMatchConnectsWithoutTheDialog();
    void severalMatchesShowTheDialog();
    void cancellingTheSelectionGivesUp();
    void otherModelIsListedButNotSelectable();
    void interfaceRowsAndHint();
    void failedInterfaceKeepsItsRow();
    void oneRowPerInterface_data();
    void oneRowPerInterface();
    void everyRowIsShownExpanded();
    void secondSearchRebuildsTheTree();
    void oddResourcesStillBuildATree();
    void notFoundTryAgainReturnsToTheQuestion();
    void notFoundOffersDemoMode();
    void followUpQuestionsIgnoreEscapeAndClose();
    void questionCancelledGivesUp_data();
    void questionCancelledGivesUp();
    void demoModeOpensNoSession();
    void initWarningCountsAsFailure();
    void initErrorAsksToTryAgain();
    void enteredAddressConnectsAndIsRemembered();
    void emptyDescriptorWarnsAndRefills();
    void cancellingTheAddressGivesUp();
    void refusedSearchShowsItsReason();
    void failedResourcesAreListedUnderTheQuestion_data();
    void failedResourcesAreListedUnderTheQuestion();
    void firstChoosableRowIsSelectedAndKeysSkipTheRest();
    void unrememberedDescriptorStillConnects();
    void busyCursorWhileTheModuleOpens();

private:
    // These helpers stand outside the slots section, since Qt Test would otherwise try to run an
    // argumentless one as a test.
    void load(const QByteArray &json);
    void closeSession(kx4700fp_mbSelect &select);

    // Replaced before each test, so an address remembered in one test is not offered in the next.
    std::unique_ptr<kxtest_ScratchProfile> profile;
    // Shared by the tests that need no model of their own. Dialogs are given its address, and
    // being a member it outlives the ones created on a test's stack.
    kx4750_mb model;
};

// Runs once, before the first test, so what it sets up holds for the whole run. State that a test
// may change belongs in init().
void tst_connection::initTestCase()
{
    kxtest::initResources();
    kxtest::catchExit();
    modelNumberString = QStringLiteral("4750");
}

void tst_connection::init()
{
    profile = std::make_unique<kxtest_ScratchProfile>();
    kxsim::reset();
    kxtest::resetExitCalls();
}

// Also runs after a test that failed, so a session left open by an early return shows up here as a
// second failure. The count is checked for every test, which is why the tests that expect a
// refused connection need no session check of their own.
void tst_connection::cleanup()
{
    QCOMPARE(kxsim::openSessionCount(), 0);
    QCOMPARE(kxtest::exitCalls(), 0);
    profile.reset();
}

// A description the simulator refuses is reported with the simulator's own error text. QVERIFY2
// returns from this helper alone, so the failure is recorded but the calling test goes on to its
// next statement.
void tst_connection::load(const QByteArray &json)
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(json.toStdString(), "<test>", &error), error.c_str());
}

// A successful connectModule() leaves the session open in the dialog's session field for its
// caller. Tests that reach a real connection end with this call, or cleanup() would count one open
// session.
void tst_connection::closeSession(kx4700fp_mbSelect &select)
{
    QVERIFY(select.session != VI_NULL);
    QCOMPARE(kx4750_close(select.session), VI_SUCCESS);
}

// Looks at a dialog that has been constructed but has not searched yet: no descriptor, no demo
// mode and no session.
void tst_connection::selectionDialogAppearance()
{
    kx4700fp_mbSelect select(&model);
    QCOMPARE(select.windowTitle(), QString::fromLatin1(questionTitle));
    QVERIFY(!select.parent());
    QVERIFY(!select.windowIcon().isNull());
    QVERIFY(select.descriptor.isEmpty());
    QCOMPARE(select.demoMode, 0);
    QCOMPARE(select.session, ViSession(0));
    auto *tree = select.findChild<QTreeWidget *>();
    QCOMPARE(tree->columnCount(), 3);
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("System"));
    QCOMPARE(tree->headerItem()->text(1), QStringLiteral("Log Addr"));
    QCOMPARE(tree->headerItem()->text(2), QStringLiteral("Module"));
    // The width follows the font instead of being a fixed pixel count: a font height of 16 gives a
    // minimum of 24 * 16 = 384.
    QCOMPARE(tree->minimumWidth(), 24 * select.fontMetrics().height());
    QCOMPARE(kxtest_ModalAnswerer::buttonTexts(&select), (QStringList{"OK", "Cancel"}));
}

void tst_connection::questionBoxAppearance()
{
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    QIcon icon;
    // The icon is copied inside the action because the box can be reached there, while it is still
    // open. By the time connectModule() returns, Cancel has dismissed it.
    answerer.act([&icon](QWidget *window) {
        icon = window->windowIcon();
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("Cancel"));
    });
    QCOMPARE(select.connectModule(), 0);
    const auto seen = answerer.seen();
    // A single window in total: Cancel on the first question ends the attempt without a further
    // question.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString::fromLatin1(questionTitle));
    QCOMPARE(seen[0].text, QString::fromLatin1(questionText));
    QCOMPARE(seen[0].buttons, (QStringList{"Auto Find", "Run In Demo Mode", "Enter Address", "Cancel"}));
    QCOMPARE(seen[0].defaultButton, QStringLiteral("Auto Find"));
    QVERIFY(!icon.isNull());
}

void tst_connection::oneMatchConnectsWithoutTheDialog()
{
    // Two modules are found but one has another model code, so the number of matches is 1. It is
    // the matches, not the rows, that decide whether the selection dialog is needed.
    load(resourcesJson(vxi("VXI0::16::INSTR", 16) + "," + vxi("VXI0::17::INSTR", 17, "{\"modelCode\": 4752}")));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    QCOMPARE(select.connectModule(), 1);
    QCOMPARE(titlesAndTexts(answerer.seen()), QStringList{questionText});
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
    QCOMPARE(select.demoMode, 0);
    // One journal entry for "init" shows that the matching module was opened once and that the
    // search did not initialize the other one.
    const auto inits = kxsim::journalOf("init");
    QCOMPARE(int(inits.size()), 1);
    QCOMPARE(QString::fromStdString(inits[0].resource), QStringLiteral("VXI0::16::INSTR"));
    closeSession(select);
}

void tst_connection::severalMatchesShowTheDialog()
{
    // Three matches on two interfaces. The last one sits on VXI1, so it is also last in tree
    // order, which the check on the descriptor before the choice depends on.
    load(resourcesJson(vxi("VXI0::16::INSTR", 16) + "," + vxi("VXI0::17::INSTR", 17) + "," + vxi("VXI1::5::INSTR", 5)));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    QString descriptorBeforeChoice;
    // The second window has to be the very object the test created, since connectModule() runs the
    // dialog it belongs to. The descriptor is saved before the current row is changed, so that the
    // search's own preset can be told apart from the user's choice.
    answerer.act([&select, &descriptorBeforeChoice](QWidget *window) {
        QCOMPARE(window, static_cast<QWidget *>(&select));
        descriptorBeforeChoice = select.descriptor;
        auto *tree = window->findChild<QTreeWidget *>();
        tree->setCurrentItem(moduleRow(tree, QStringLiteral("VXI0::16::INSTR")));
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK"));
    });
    QCOMPARE(select.connectModule(), 1);
    // Without a choice the last matching row in tree order is the descriptor.
    QCOMPARE(descriptorBeforeChoice, QStringLiteral("VXI1::5::INSTR"));
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
    QCOMPARE(titlesAndTexts(answerer.seen()), (QStringList{questionText, questionTitle}));
    QCOMPARE(QString::fromStdString(kxsim::journalOf("init").at(0).resource), QStringLiteral("VXI0::16::INSTR"));
    closeSession(select);
}

// With two matches nothing may be opened until a row has been accepted. The empty journal shows
// that cancelling leaves both modules uninitialized.
void tst_connection::cancellingTheSelectionGivesUp()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16) + "," + vxi("VXI0::17::INSTR", 17)));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    answerer.answer(QStringLiteral("Cancel"));
    QCOMPARE(select.connectModule(), 0);
    QCOMPARE(titlesAndTexts(answerer.seen()), (QStringList{questionText, questionTitle}));
    QVERIFY(kxsim::journalOf("init").empty());
}

void tst_connection::otherModelIsListedButNotSelectable()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16) + "," + vxi("VXI0::17::INSTR", 17) + "," +
                       vxi("VXI0::18::INSTR", 18, "{\"modelCode\": 4752}")));
    kx4700fp_mbSelect select(&model);
    // Three rows are listed, but the return value counts the two that match the model.
    QCOMPARE(select.findModules(), 2);
    auto *tree = select.findChild<QTreeWidget *>();
    QTreeWidgetItem *other = moduleRow(tree, QStringLiteral("VXI0::18::INSTR"));
    QVERIFY(other);
    QCOMPARE(other->text(0), QStringLiteral("Slot 18"));
    QCOMPARE(other->text(2), QStringLiteral("4752 MB"));
    // The row stays enabled, so it is not greyed out, and merely loses the selectable flag. That
    // flag is what separates a module of another model from one that can be chosen.
    QVERIFY(other->flags() & Qt::ItemIsEnabled);
    QVERIFY(!(other->flags() & Qt::ItemIsSelectable));
    QVERIFY(moduleRow(tree, QStringLiteral("VXI0::16::INSTR"))->flags() & Qt::ItemIsSelectable);

    // A marker value: if the double-click wrote anything to the field, the comparison below would
    // notice. The dialog is shown first because Rejected is also the result of a QDialog that has
    // not finished, so visibility is what proves that it stayed open.
    select.descriptor = QStringLiteral("unchanged");
    select.show();
    select.dblClick(other);
    QCOMPARE(select.descriptor, QStringLiteral("unchanged"));
    QVERIFY(select.isVisible());
    QCOMPARE(select.result(), int(QDialog::Rejected));

    // Double-clicking a module of this model accepts it.
    select.dblClick(moduleRow(tree, QStringLiteral("VXI0::17::INSTR")));
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::17::INSTR"));
    QCOMPARE(select.result(), int(QDialog::Accepted));
}

void tst_connection::interfaceRowsAndHint()
{
    // The network resource is given last but its row is expected first, so the interface rows are
    // ordered by name and not by the order of finding.
    load(resourcesJson(vxi("VXI0::16::INSTR", 16) + "," + vxi("VXI1::2::INSTR", 2) + "," +
                       "{\"descriptor\": \"TCPIP0::10.0.0.5::INSTR\", \"interface\": \"TCPIP\", \"address\": "
                       "\"10.0.0.5\", \"deviceName\": \"inst0\", \"module\": {\"modelCode\": 4750}}"));
    kx4700fp_mbSelect select(&model);
    QCOMPARE(select.findModules(), 3);
    auto *tree = select.findChild<QTreeWidget *>();
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("TCPIP0"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("VXI0"));
    QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("VXI1"));
    // A network row uses the columns differently from a VXI row: the address takes the place of
    // the slot, the device name that of the logical address, and the module text ends in LXI
    // instead of MB.
    QTreeWidgetItem *network = tree->topLevelItem(0)->child(0);
    QCOMPARE(network->text(0), QStringLiteral("10.0.0.5"));
    QCOMPARE(network->text(1), QStringLiteral("inst0"));
    QCOMPARE(network->text(2), QStringLiteral("4750 LXI"));
    for (int n = 0; n < tree->topLevelItemCount(); ++n) {
        QTreeWidgetItem *row = tree->topLevelItem(n);
        QVERIFY(row->isExpanded());
        // Compared as a whole, so any additional flag, selectable above all, fails the test.
        QCOMPARE(row->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
    }

    select.show();
    // An item can be made current without being selectable. OK therefore meets a current row that
    // is an interface and not a module, and has to refuse it.
    tree->setCurrentItem(tree->topLevelItem(1));
    const char hint[] = "Select one available motherboard and then click \"OK\" \nor click \"Cancel\" to quit";
    // The expectation must be registered before the click that causes the message, and the test
    // fails if the message never comes. The debug text has a space before its line break, while
    // the label checked further down has none.
    QTest::ignoreMessage(QtDebugMsg, hint);
    select.descriptor = QStringLiteral("unchanged");
    QVERIFY(kxtest_ModalAnswerer::clickButton(&select, QStringLiteral("OK")));
    QVERIFY(select.isVisible());
    QCOMPARE(select.descriptor, QStringLiteral("unchanged"));

    // No current row at all: the same hint.
    tree->setCurrentItem(nullptr);
    QTest::ignoreMessage(QtDebugMsg, hint);
    select.okPressed();
    QVERIFY(select.isVisible());
    // Said inside the dialog too, until another row is chosen.
    auto *hintLabel = select.findChild<QLabel *>(QStringLiteral("hint"));
    QVERIFY(hintLabel->isVisible());
    QCOMPARE(hintLabel->text(),
             QStringLiteral("Select one available motherboard and then click \"OK\"\nor click \"Cancel\" to quit"));
    // Moving to another row is enough to hide the hint; OK need not be pressed again.
    tree->setCurrentItem(network);
    QVERIFY(!hintLabel->isVisible());
}

void tst_connection::failedInterfaceKeepsItsRow()
{
    // The first GPIB resource opens but has no module, and the second is busy. Both belong to
    // GPIB0, so the tree keeps one row for that interface, without children.
    load(resourcesJson("{\"descriptor\": \"GPIB0::3::INSTR\", \"interface\": \"GPIB\"},"
                       "{\"descriptor\": \"GPIB0::4::INSTR\", \"interface\": \"GPIB\", \"busy\": true}," +
                       vxi("VXI0::16::INSTR", 16)));
    kx4700fp_mbSelect select(&model);
    // Has to exist before the search starts, because the message is printed while findModules()
    // runs.
    kxtest::StdoutCapture capture;
    QCOMPARE(select.findModules(), 1);
    QVERIFY(capture.text().contains(QStringLiteral("viOpen() for GPIB0::4::INSTR failed with VI_ERROR_RSRC_BUSY!")));
    auto *tree = select.findChild<QTreeWidget *>();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("GPIB0"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    QCOMPARE(tree->topLevelItem(1)->childCount(), 1);
    // The search itself fills in the descriptor when there is a match, without any row being
    // clicked.
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
}

void tst_connection::oneRowPerInterface_data()
{
    QTest::addColumn<QStringList>("found"); // in find order
    QTest::addColumn<QStringList>("interfaces");
    // The rows let an interface come back after a different one has been found. Code that compared
    // a resource only with the one before it would create GPIB0 twice here. The names also share
    // the beginning "GPIB", so a comparison by prefix would merge two interfaces that must stay
    // apart.
    QTest::newRow("GPIB-VXI between GPIB") << QStringList{"GPIB0::3::INSTR", "GPIB-VXI0::5::INSTR", "GPIB0::4::INSTR"}
                                           << QStringList{"GPIB0", "GPIB-VXI0"};
    QTest::newRow("GPIB between GPIB-VXI")
        << QStringList{"GPIB-VXI0::5::INSTR", "GPIB0::3::INSTR", "GPIB-VXI0::6::INSTR"}
        << QStringList{"GPIB-VXI0", "GPIB0"};
    QTest::newRow("with VXI") << QStringList{"GPIB0::3::INSTR", "VXI0::16::INSTR", "GPIB-VXI0::5::INSTR",
                                             "GPIB0::4::INSTR"}
                              << QStringList{"GPIB0", "GPIB-VXI0", "VXI0"};
}

void tst_connection::oneRowPerInterface()
{
    QFETCH(QStringList, found);
    QFETCH(QStringList, interfaces);
    QByteArray resources;
    int la = 1;
    for (const QString &descriptor : found) {
        // Takes the part before the first colon and drops its last character:
        // "GPIB-VXI0::5::INSTR" gives "GPIB-VXI0" and then "GPIB-VXI". This works for board
        // numbers of one digit, which is what the data rows use.
        const QByteArray interface = descriptor.section(QLatin1Char(':'), 0, 0).chopped(1).toLatin1();
        resources += (resources.isEmpty() ? "" : ",") + QByteArray("{\"descriptor\": \"") + descriptor.toLatin1() +
                     "\", \"interface\": \"" + interface + "\", \"slot\": " + QByteArray::number(la) +
                     ", \"logicalAddress\": " + QByteArray::number(la) + ", \"module\": {\"modelCode\": 4750}}";
        ++la;
    }
    load(resourcesJson(resources));
    kx4700fp_mbSelect select(&model);
    select.findModules();
    auto *tree = select.findChild<QTreeWidget *>();
    QStringList shown;
    for (int n = 0; n < tree->topLevelItemCount(); ++n)
        shown << tree->topLevelItem(n)->text(0);
    // Both lists are sorted, so the order of the rows does not matter here, while a duplicated
    // interface still shows as an extra entry.
    shown.sort();
    interfaces.sort();
    QCOMPARE(shown, interfaces);
    // Every module row sits under its own interface.
    for (const QString &descriptor : found) {
        if (QTreeWidgetItem *row = moduleRow(tree, descriptor))
            QCOMPARE(row->parent()->text(0), descriptor.section(QLatin1Char(':'), 0, 0));
    }
}

// What the view lays out, not only what the items claim: an interface row expanded
// while it had no children yet can still be drawn collapsed.
void tst_connection::everyRowIsShownExpanded()
{
    // Four interfaces: ASRL1 without a module, VXI0 with two, TCPIP0 and VXI1 with one each. That
    // makes four modules.
    load(resourcesJson("{\"descriptor\": \"ASRL1::INSTR\", \"interface\": \"ASRL\"}," + vxi("VXI0::16::INSTR", 16) +
                       "," + vxi("VXI0::17::INSTR", 17) + "," +
                       "{\"descriptor\": \"TCPIP0::10.0.0.5::INSTR\", \"interface\": \"TCPIP\", \"address\": "
                       "\"10.0.0.5\", \"module\": {\"modelCode\": 4750}}," +
                       vxi("VXI1::2::INSTR", 2)));
    kx4700fp_mbSelect select(&model);
    auto *tree = select.findChild<QTreeWidget *>();
    // itemBelow() follows the rows as the view shows them and steps over the children of a
    // collapsed row. If VXI0 were drawn collapsed, the count would be 6 instead of 8.
    const auto shownRows = [tree] {
        int shown = 0;
        for (QTreeWidgetItem *row = tree->topLevelItem(0); row; row = tree->itemBelow(row))
            ++shown;
        return shown;
    };
    // Four interface rows plus four module rows.
    const int allRows = 4 + 4;
    // The second pass searches again with the same dialog, so rows that are rebuilt in a tree
    // already shown once must come out expanded as well.
    for (int search = 0; search < 2; ++search) {
        QCOMPARE(select.findModules(), 4);
        select.show();
        QCOMPARE(shownRows(), allRows);
        select.hide();
    }
}

void tst_connection::secondSearchRebuildsTheTree()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16) + "," + vxi("VXI0::17::INSTR", 17)));
    kx4700fp_mbSelect select(&model);
    QCOMPARE(select.findModules(), 2);
    // The new description reverses the order and makes the module at 17 fail when it is attached.
    // The count drops from 2 to 1, and the old row for 17 must disappear instead of surviving from
    // the first search.
    load(resourcesJson(vxi("VXI0::17::INSTR", 17, "{\"faults\": {\"attach\": \"-0x40003FF0\"}}") + "," +
                       vxi("VXI0::16::INSTR", 16)));
    QCOMPARE(select.findModules(), 1);
    auto *tree = select.findChild<QTreeWidget *>();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QVERIFY(!moduleRow(tree, QStringLiteral("VXI0::17::INSTR")));
}

void tst_connection::oddResourcesStillBuildATree()
{
    // The fixed parts are "TCPIP0::" with 8 characters and "::inst0::INSTR" with 14, together 22.
    // The 233 letters between them bring the descriptor to 255.
    const QByteArray longName = "TCPIP0::" + QByteArray(255 - 22, 'h') + "::inst0::INSTR"; // 255 characters, expanded
    load(
        resourcesJson("{\"descriptor\": \"" + longName + "\", \"interface\": \"TCPIP\", \"address\": \"" +
                      QByteArray(300, '9') + "\", \"module\": {\"modelCode\": 4750}}," +
                      "{\"descriptor\": \"0odd::INSTR\", \"interface\": \"ASRL\", \"module\": {}}," +
                      "{\"descriptor\": \"noColonINSTR\", \"interface\": \"USB\", \"module\": {\"modelCode\": 4750}}," +
                      vxi("vxi0::3::INSTR", 3)));
    kx4700fp_mbSelect select(&model);
    // All four count as matches, including the one whose module object is empty and gives no model
    // code.
    QCOMPARE(select.findModules(), 4);
    auto *tree = select.findChild<QTreeWidget *>();
    QStringList groups;
    for (int n = 0; n < tree->topLevelItemCount(); ++n)
        groups << tree->topLevelItem(n)->text(0);
    // The order goes by character code: digits, then capitals, then small letters. A descriptor
    // without a colon has no interface part to cut off, so the whole of it names the group.
    QCOMPARE(groups, (QStringList{"0odd", "TCPIP0", "VXI0", "noColonINSTR"})); // "vxi0::3" is listed expanded
    // This resource was described without a slot number, and the row says so with a question mark.
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Slot ?"));
    // The stored descriptor must come back at full length, because it is what a later choice hands
    // on for opening.
    QCOMPARE(tree->topLevelItem(1)->child(0)->data(0, Qt::StatusTipRole).toString(), QString::fromLatin1(longName));
}

void tst_connection::notFoundTryAgainReturnsToTheQuestion()
{
    // The bus is not empty, but its one module has another model code, which leads to the same
    // "not found" question as an empty bus.
    load(resourcesJson(vxi("VXI0::18::INSTR", 18, "{\"modelCode\": 4752}")));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    answerer.answer(QStringLiteral("Try Again"));
    answerer.answer(QStringLiteral("Cancel"));
    QCOMPARE(select.connectModule(), 0);

    const auto seen = answerer.seen();
    QCOMPARE(titlesAndTexts(seen), (QStringList{questionText, notFoundText, questionText}));
    // Counted from the end, because a progress dialog may stand between the first question and
    // this one. The last window is the question asked again, so the one before it is the "not
    // found" box.
    const auto &notFound = seen[seen.size() - 2];
    QCOMPARE(notFound.title, QString::fromLatin1(questionTitle));
    QCOMPARE(notFound.buttons, (QStringList{"Try Again", "Run In Demo Mode", "Cancel"}));
    QCOMPARE(notFound.defaultButton, QStringLiteral("Try Again"));
    QCOMPARE(seen.last().defaultButton, QStringLiteral("Auto Find"));
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_connection::notFoundOffersDemoMode()
{
    load(resourcesJson(QByteArray()));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    answerer.answer(QStringLiteral("Run In Demo Mode"));
    QCOMPARE(select.connectModule(), 1);
    QCOMPARE(select.demoMode, 1);
    // Demo mode fills in a fixed descriptor even though the search found nothing.
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::1::INSTR"));
    // Nothing found: no progress dialog was ever shown.
    QCOMPARE(titlesAndTexts(answerer.seen()), (QStringList{questionText, notFoundText}));
    QCOMPARE(answerer.seen().size(), 2);
}

// Neither Escape nor the window's close button answers the follow-up questions.
void tst_connection::followUpQuestionsIgnoreEscapeAndClose()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16, "{\"modelCode\": 4750, \"faults\": {\"init\": \"-0x40003FF0\"}}")));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    int stillOpen = 0;
    // The check for visibility comes after both attempts, and Cancel is clicked last so that
    // connectModule() can return. The counter is not reset between the two halves of the test,
    // hence 1 after the first and 2 after the second.
    const auto tryEscapeThenCancel = [&stillOpen](QWidget *window) {
        pressKey(window, Qt::Key_Escape);
        window->close();
        if (window->isVisible())
            ++stillOpen;
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("Cancel"));
    };
    // OK accepts the offered address unchanged. Opening it fails, which brings up the first of the
    // two follow-up questions.
    answerer.answer(QStringLiteral("Enter Address"));
    answerer.answer(QStringLiteral("OK"));
    answerer.act(tryEscapeThenCancel);
    QCOMPARE(select.connectModule(), 0);
    QCOMPARE(stillOpen, 1);
    QVERIFY(answerer.seen().last().text.startsWith(QStringLiteral("Selected Zentrio 4750 Module is unavailable.")));

    // An empty bus brings up the other follow-up question, "not found", for the same treatment.
    load(resourcesJson(QByteArray()));
    answerer.clear();
    answerer.answer(QStringLiteral("Auto Find"));
    answerer.act(tryEscapeThenCancel);
    QCOMPARE(select.connectModule(), 0);
    QCOMPARE(stillOpen, 2);
    QCOMPARE(answerer.seen().last().text, QString::fromLatin1(notFoundText));
}

void tst_connection::questionCancelledGivesUp_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close button") << 2;
}

// The opening question treats Escape and the close button like Cancel, unlike the follow-up
// questions, which ignore both.
void tst_connection::questionCancelledGivesUp()
{
    QFETCH(int, how);
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.act([how](QWidget *window) {
        if (how == 0)
            kxtest_ModalAnswerer::clickButton(window, QStringLiteral("Cancel"));
        else if (how == 1)
            pressKey(window, Qt::Key_Escape);
        else
            window->close();
    });
    QCOMPARE(select.connectModule(), 0);
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(kxsim::journalOf("init").empty());
}

void tst_connection::demoModeOpensNoSession()
{
    // No description is loaded, since demo mode is chosen from the first question and needs no
    // search. That is also why exactly one window is seen.
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Run In Demo Mode"));
    QCOMPARE(select.connectModule(), 1);
    QCOMPARE(select.demoMode, 1);
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::1::INSTR"));
    QCOMPARE(kxsim::openSessionCount(), 0);
    QVERIFY(kxsim::journalOf("init").empty());
    QCOMPARE(answerer.seen().size(), 1);
}

void tst_connection::initWarningCountsAsFailure()
{
    // In VISA a positive status is a warning and not an error, and the call may still have
    // produced a session. The dialog is expected to accept plain success only, so this module is
    // reported as unavailable.
    load(resourcesJson(vxi("VXI0::16::INSTR", 16, "{\"modelCode\": 4750, \"faults\": {\"init\": \"0x3FFC0101\"}}")));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    answerer.answer(QStringLiteral("Try Again"));
    answerer.answer(QStringLiteral("Cancel"));
    QCOMPARE(select.connectModule(), 0);

    const auto seen = answerer.seen();
    // The status text is fetched through driverStatusText() instead of being written out. The
    // check that it is not empty keeps the comparison from passing on a message that gives no
    // reason.
    const QString expected = QStringLiteral("Selected Zentrio 4750 Module is unavailable.\nError: %1")
                                 .arg(driverStatusText(VI_WARN_NSUP_ID_QUERY));
    QCOMPARE(titlesAndTexts(seen), (QStringList{questionText, expected, questionText}));
    QVERIFY(!driverStatusText(VI_WARN_NSUP_ID_QUERY).isEmpty());
    const auto &unavailable = seen[seen.size() - 2];
    QCOMPARE(unavailable.title, QString::fromLatin1(questionTitle));
    QCOMPARE(unavailable.buttons, (QStringList{"Try Again", "Cancel"}));
    QCOMPARE(unavailable.defaultButton, QStringLiteral("Try Again"));
    QCOMPARE(seen.last().defaultButton, QStringLiteral("Auto Find"));
    // "Try Again" went back to the question, not straight to another open.
    QCOMPARE(int(kxsim::journalOf("init").size()), 1);
    // The field must be back to null, so that a caller cannot go on with the session of a failed
    // attempt.
    QCOMPARE(select.session, ViSession(VI_NULL));
    // cleanup() checks that the warned session was closed.
}

void tst_connection::initErrorAsksToTryAgain()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16)));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Enter Address"));
    answerer.act([](QWidget *window) {
        // No such resource is described, so opening it fails and the "Try Again" question follows.
        window->findChild<QComboBox *>()->setEditText(QStringLiteral("VXI7::1::INSTR"));
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK"));
    });
    answerer.answer(QStringLiteral("Try Again"));
    answerer.answer(QStringLiteral("Enter Address"));
    QString offered;
    // The address box now offers the address that failed, so it was kept in spite of the failure
    // and a typing mistake can be corrected instead of being typed again.
    answerer.act([&offered](QWidget *window) {
        offered = window->findChild<QComboBox *>()->currentText();
        window->findChild<QComboBox *>()->setEditText(QStringLiteral("VXI0::16::INSTR"));
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK"));
    });
    QCOMPARE(select.connectModule(), 1);
    QCOMPARE(offered, QStringLiteral("VXI7::1::INSTR"));
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
    QVERIFY(answerer.unexpected().isEmpty());
    closeSession(select);
}

void tst_connection::enteredAddressConnectsAndIsRemembered()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16)));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Enter Address"));
    QString offered;
    answerer.act([&offered](QWidget *window) {
        offered = window->findChild<QComboBox *>()->currentText();
        window->findChild<QComboBox *>()->setEditText(QStringLiteral("VXI0::16::INSTR"));
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK"));
    });
    QCOMPARE(select.connectModule(), 1);
    // With a fresh profile there is nothing remembered, and the box starts with this default.
    QCOMPARE(offered, QStringLiteral("VXI0::1::INSTR"));
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
    QCOMPARE(select.demoMode, 0);
    // A second QSettings object reads the file by its path, so the check covers what reached the
    // disk and not a value held by the dialog.
    QSettings file(profile->descriptorFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("4750/1.Descriptor")).toString(), QStringLiteral("VXI0::16::INSTR"));
    closeSession(select);
}

void tst_connection::emptyDescriptorWarnsAndRefills()
{
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Enter Address"));
    // An empty address is answered with a warning box, which the queued "OK" dismisses, and then
    // the address dialog opens again for the second action.
    answerer.act([](QWidget *window) {
        window->findChild<QComboBox *>()->setEditText(QString());
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK"));
    });
    answerer.answer(QStringLiteral("OK"));
    QStringList refilled;
    answerer.act([&refilled](QWidget *window) {
        auto *box = window->findChild<QComboBox *>();
        for (int i = 0; i < box->count(); ++i)
            refilled << box->itemText(i);
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("Cancel"));
    });
    QCOMPARE(select.connectModule(), 0);

    const auto seen = answerer.seen();
    // The four windows are the question, the address dialog, the warning and the address dialog
    // again, so index 2 is the warning and index 3 the reopened dialog.
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen[2].text, QStringLiteral("You have not entered Instrument Descriptor"));
    QCOMPARE(seen[2].title, QStringLiteral("Zentrio 4750 SFP Warning message"));
    QCOMPARE(seen[2].buttons, QStringList{"OK"});
    QCOMPARE(seen[3].title, QStringLiteral("Zentrio 4750 SFP: Enter Module Address"));
    // The list holds the default alone: the empty text was not added to it, and the check below
    // shows that no file was written either.
    QCOMPARE(refilled, QStringList{"VXI0::1::INSTR"});
    QVERIFY(!QFile::exists(profile->descriptorFile()));
}

// Closing the address dialog by its window button counts as cancelling. Two windows in total mean
// that the first question is not asked again.
void tst_connection::cancellingTheAddressGivesUp()
{
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Enter Address"));
    answerer.act([](QWidget *window) { window->close(); });
    QCOMPARE(select.connectModule(), 0);
    QCOMPARE(answerer.seen().size(), 2);
    QVERIFY(!QFile::exists(profile->descriptorFile()));
}

void tst_connection::refusedSearchShowsItsReason()
{
    // load() cannot be used here, since it demands success. The number 7 stands where a list is
    // required, so the simulator refuses the description, and the search that follows has to
    // report that refusal.
    QVERIFY(!kxsim::loadDescriptionText("{\"resources\": 7}"));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    answerer.answer(QStringLiteral("Cancel"));
    QCOMPARE(select.connectModule(), 0);
    QCOMPARE(answerer.seen().size(), 2);
    const QString text = answerer.seen().last().text;
    QCOMPARE(text, QString::fromLatin1(notFoundText) + QStringLiteral("\nError: ") +
                       driverStatusText(KX4700_ERROR_CONFIGURATION));
    QVERIFY2(text.contains(QStringLiteral("resources")), qPrintable(text)); // the refusal names the place
}

void tst_connection::failedResourcesAreListedUnderTheQuestion_data()
{
    QTest::addColumn<int>("busy");
    QTest::addColumn<int>("attachBusy");
    // The totals are 1, 5 and 8 resources. The names of the second and third row fit a
    // listedFailures of 5; if that constant changes, the numbers here should follow so that both
    // sides of the limit stay covered.
    QTest::newRow("one busy") << 1 << 0;
    QTest::newRow("as many as are listed") << 2 << 3;
    QTest::newRow("more than are listed") << 4 << 4;
}

// Found, but not one could be opened or attached: the question says why, one
// resource a line, instead of only on standard error.
void tst_connection::failedResourcesAreListedUnderTheQuestion()
{
    QFETCH(int, busy);
    QFETCH(int, attachBusy);
    QByteArrayList resources;
    QStringList expectedLines;
    // The first resources fail when opened and the rest when attached. With 2 and 3, VXI0::20 and
    // VXI0::21 are busy, and VXI0::22 to VXI0::24 refuse the attach. Both kinds are expected with
    // the same status text.
    for (int i = 0; i < busy + attachBusy; ++i) {
        const QByteArray descriptor = "VXI0::" + QByteArray::number(20 + i) + "::INSTR";
        resources << "{\"descriptor\": \"" + descriptor + "\", \"interface\": \"VXI\", " +
                         (i < busy ? "\"busy\": true" : "\"attachBusy\": true, \"module\": {}") + "}";
        expectedLines << QString::fromLatin1(descriptor) + QStringLiteral(": ") + driverStatusText(VI_ERROR_RSRC_BUSY);
    }
    load(resourcesJson(resources.join(',')));
    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    answerer.answer(QStringLiteral("Cancel"));
    QCOMPARE(select.connectModule(), 0);
    // The search's progress dialog comes between the two questions.
    const kxtest_ModalAnswerer::Seen question = answerer.seen().last();
    QCOMPARE(question.buttons, (QStringList{"Try Again", "Run In Demo Mode", "Cancel"}));
    QStringList lines = question.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeFirst(), QString::fromLatin1(notFoundText));
    // Up to listedFailures lines are shown, in find order, and the remainder is summed up in one
    // last line. With a limit of 5, eight failures give five lines and "... and 3 more". That last
    // line is taken off before the lists are compared.
    const int listed = qMin(expectedLines.size(), int(kx4700fp_mbSelect::listedFailures));
    if (expectedLines.size() > listed)
        QCOMPARE(lines.takeLast(), QStringLiteral("... and %1 more").arg(expectedLines.size() - listed));
    QCOMPARE(lines, expectedLines.mid(0, listed));
}

void tst_connection::firstChoosableRowIsSelectedAndKeysSkipTheRest()
{
    // From top to bottom the rows are VXI0, 16 (other model), 17, 18 (other model), VXI1 and 5.
    // Each choosable row has rows before it that cannot be chosen, so both the first selection and
    // the arrow keys have something to skip.
    load(resourcesJson(vxi("VXI0::16::INSTR", 16, "{\"modelCode\": 4752}") + "," + vxi("VXI0::17::INSTR", 17) + "," +
                       vxi("VXI0::18::INSTR", 18, "{\"modelCode\": 4752}") + "," + vxi("VXI1::5::INSTR", 5)));
    kx4700fp_mbSelect select(&model);
    QCOMPARE(select.findModules(), 2);
    auto *tree = select.findChild<QTreeWidget *>();
    select.show();
    // QApplication::focusWidget() is null until the window is active, so the focus checks have to
    // wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&select));
    // The keys reach the rows from the start, and Tab goes on to OK.
    QCOMPARE(QApplication::focusWidget(), tree);
    QTest::keyClick(&select, Qt::Key_Tab);
    // The ampersand is part of the button's text and marks its shortcut key. Reading the text as a
    // property avoids having to know the class of the focused widget.
    QCOMPARE(QApplication::focusWidget()->property("text").toString(), QStringLiteral("&OK"));
    tree->setFocus();
    const auto current = [tree] { return tree->currentItem()->data(0, Qt::StatusTipRole).toString(); };
    QCOMPARE(current(), QStringLiteral("VXI0::17::INSTR"));
    QVERIFY(tree->currentItem()->isSelected());

    // Down passes the other model and the second interface's row; at the end it stays.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(current(), QStringLiteral("VXI1::5::INSTR"));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(current(), QStringLiteral("VXI1::5::INSTR"));
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(current(), QStringLiteral("VXI0::17::INSTR"));
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(current(), QStringLiteral("VXI0::17::INSTR"));

    // OK at once, with the row the search chose.
    QVERIFY(kxtest_ModalAnswerer::clickButton(&select, QStringLiteral("OK")));
    QCOMPARE(select.result(), int(QDialog::Accepted));
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::17::INSTR"));
}

// A descriptor file that cannot be written costs the remembering, not the connection.
void tst_connection::unrememberedDescriptorStillConnects()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16)));
    // An ordinary file takes a name that is needed as a directory on the way to the descriptor
    // file, so writing that file fails. It must be in place before connectModule() is called.
    QFile blocker(profile->path() + QStringLiteral("/Orvane"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    kx4700fp_mbSelect select(&model);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Enter Address"));
    answerer.act([](QWidget *window) {
        window->findChild<QComboBox *>()->setEditText(QStringLiteral("VXI0::16::INSTR"));
        kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK"));
    });
    // Answers the additional box which says that the address was not remembered. It is the last
    // window seen, and the connection still succeeds after it.
    answerer.answer(QStringLiteral("OK"));
    QCOMPARE(select.connectModule(), 1);
    QCOMPARE(select.descriptor, QStringLiteral("VXI0::16::INSTR"));
    QVERIFY(answerer.unexpected().isEmpty());
    QVERIFY2(
        answerer.seen().last().text.startsWith(QStringLiteral("The Instrument Descriptor could not be remembered")),
        qPrintable(answerer.seen().last().text));
    closeSession(select);
}

void tst_connection::busyCursorWhileTheModuleOpens()
{
    load(resourcesJson(vxi("VXI0::16::INSTR", 16)));
    // Declared before the dialog that is given its address, so it is destroyed after it.
    cursorWatchingModel watching;
    kx4700fp_mbSelect select(&watching);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("Auto Find"));
    QCOMPARE(select.connectModule(), 1);
    QCOMPARE(watching.shapeWhileOpening, Qt::WaitCursor);
    // The override must be gone again afterwards; it applies to the whole application and would
    // otherwise stay on for the tests that follow.
    QVERIFY(!QGuiApplication::overrideCursor());
    closeSession(select);
}

// Creates the QApplication the widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_connection)
#include "tst_connection.moc"
