/*
 * Drives the function-card tab kx4700fp_fcAccess through its widgets, as a user would, and checks
 * what follows: the texts shown, the calls the simulator journals, and the files and settings
 * written. init() loads one simulator description before each test; the test then builds its tab
 * with openTab() on a simulated session or with offlineTab() on a hand-made capability word, and
 * works on the controls gathered in Tab. Dialogs are modal, so their answers have to be queued in
 * a kxtest_ModalAnswerer before the click or trigger that opens them. cleanup() fails a test that
 * met an unexpected dialog or left an answer unused, then closes the session. The scratch folder
 * and the settings kept in it are shared by the whole run, so what one test leaves there is seen
 * by the next.
 */
#include "fcaccess/kx4700fp_fcAccess.h"
#include "fcaccess/kx4700fp_fifoRecentFiles.h"
#include "fcaccess/kx4700fp_fifoSampleRate.h"
#include "kx4750.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"
#include "plot/kx4700fp_plotWindow.h"
#include "widgets/kx4700fp_digitCtrl.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QValidator>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These strings have to match the descriptors in the description below: openTab() opens a session
// on them, and calls such as kxsim::fifoContents() look the module up by the same text.
const char *const fullResource = "VXI0::16::INSTR";
const char *const faultyResource = "VXI0::24::INSTR";
// Its capability word is 0x0001: a reset, but neither a register mode nor a FIFO mode.
const char *const resetOnlyResource = "VXI0::32::INSTR";
// Counted from one: slot 3 is the third entry of cardIds, 0x4753, and a reset of it is sent as bit
// 2 of a mask.
const int cardSlot = 3;

// Two modules with every access mode and the reset (0x1F7D); the second
// fails its reads with a time-out.
const char *const description = R"({
  "resources": [
    {"descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 0, "logicalAddress": 16,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, "0x4753", 0, 0, 0, 0, 0],
                "fcCapabilities": "0x1F7D"}},
    {"descriptor": "VXI0::24::INSTR", "interface": "VXI", "slot": 0, "logicalAddress": 24,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, "0x4753", 0, 0, 0, 0, 0],
                "fcCapabilities": "0x1F7D",
                "faults": {"readRegister16": -1073807339, "readFifo16": -1073807339}}},
    {"descriptor": "VXI0::32::INSTR", "interface": "VXI", "slot": 0, "logicalAddress": 32,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, "0x4753", 0, 0, 0, 0, 0],
                "fcCapabilities": "0x0001"}}
  ]
})";

// Copies the arguments into a QList, so that one QCOMPARE checks their number, order and values
// together. They are signed: a 64-bit value with its top bit set appears as a negative number with
// the same bits.
QList<qint64> argsOf(const kxsim::JournalEntry &entry)
{
    return QList<qint64>(entry.args.begin(), entry.args.end());
}

// What the journal keeps of a block: its size and checksum.
QPair<quint64, quint64> blockOf(const kxsim::JournalEntry &entry)
{
    return {entry.blockSize, entry.blockChecksum};
}

// The same pair, computed from the elements a test expects. widthBits has to be the width of the
// operation it is compared with, because it is handed to the checksum.
QPair<quint64, quint64> blockOf(const QList<quint64> &elements, int widthBits)
{
    const std::vector<uint64_t> block(elements.begin(), elements.end());
    return {quint64(elements.size()), kxsim::blockChecksum(block, widthBits)};
}

// Picks an item with the arrow keys, as a user does on a closed combo box, so
// that activated(int) is emitted.
bool pickItem(QComboBox *box, const QString &text)
{
    const int target = box->findText(text);
    // Without this return a missing text, target -1, would keep the Key_Up loop below going for
    // ever, as the key stops at index 0.
    if (target < 0)
        return false;
    // No key press can choose the item that is already current, so the signal is emitted by hand
    // and the slots connected to it run in this case too.
    if (box->currentIndex() == target)
        emit box->activated(target);
    // Each key press activates one item, so the tab also passes through the modes in between: on
    // the way from Single Width (index 0) to Quadro Width (index 3), Double Width and Double
    // Height are activated first.
    while (box->currentIndex() < target)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > target)
        QTest::keyClick(box, Qt::Key_Up);
    return box->currentIndex() == target;
}

// Types into a digit control; the text is committed when the focus leaves it.
void typeInto(kx4700fp_digitCtrl *control, const QString &text)
{
    // The keys go to the line edit inside the control. A check that fails in this helper is
    // recorded but returns from the helper alone; the calling test goes on.
    auto *edit = control->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Needs an active window, which openTab() waits for; a tab that was never shown cannot take
    // the focus.
    control->setFocus();
    QVERIFY(edit->hasFocus());
    // Makes the keys replace the text already shown; without the selection they would be added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Sends real mouse events instead of calling QPushButton::click(), so a button whose focus policy
// allows it takes the focus. That is what commits a text left in a digit control by typeInto(). A
// disabled button ignores the events.
void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the next file dialog with that file; a dialog that refused it is closed.
void chooseFile(kxtest_ModalAnswerer &answerer, const QString &path)
{
    // This queues the action and returns, so it has to come before the trigger that opens the
    // dialog. path is captured by copy because the action runs after this function has returned.
    answerer.act([path](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        dialog->selectFile(path);
        // QFileDialog makes accept() protected while QDialog has it public; through the base class
        // the virtual call still reaches the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
        // A file dialog that refuses the name stays open after accept(), and the modal loop that
        // waits for it would never end.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Sends a drag of these files onto the widget and drops it there; whether the
// widget took the drag.
bool dropFiles(QWidget *target, const QStringList &paths)
{
    // Both events below keep a pointer to this object, not a copy, so it has to live until the
    // drop has been handled.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    // File managers offer the paths as text too, which text fields take.
    mime.setText(paths.join(QLatin1Char('\n')));
    // The centre is given in the target's own coordinates, which is what a drag event sent
    // straight to a widget has to carry.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A widget that refuses the enter event gets no drop from the toolkit, so none is sent here
    // either and the refusal is the answer.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Works out what a view of that width shows of a buffer nobody has changed. Its indexes fill 16
// bits each, so count times the words per element must not go beyond 0x10000.
QList<quint64> firstElements(int count, int widthBits)
{
    // The new buffer's 16-bit view holds its index; wider views read pairs or quads of it.
    QList<quint64> elements;
    // Number of 16-bit words in one element: 1, 2 or 4.
    const int parts = widthBits / 16;
    for (int i = 0; i < count; ++i) {
        quint64 element = 0;
        // Goes from the highest word down, so that the word with the lowest index ends in the low
        // bits. For 32 bits and i = 1 the words are 3 and 2: first 0x3, then 0x3 shifted left by
        // 16 with 2 added, which gives 0x30002.
        for (int part = parts - 1; part >= 0; --part)
            element = (element << 16) | quint64(i * parts + part);
        elements << element;
    }
    return elements;
}

// Asks the validator directly, without typing. text is a copy because validate() wants a string it
// may change. A text that is merely a possible beginning (Intermediate) counts as refused, and so
// does a control without a validator.
bool patternAccepts(kx4700fp_digitCtrl *control, QString text)
{
    const QValidator *validator = control->findChild<QLineEdit *>()->validator();
    int position = 0;
    return validator && validator->validate(text, position) == QValidator::Acceptable;
}

// A function-card tab and the controls the tests work with.
struct Tab {
    // Owns the tab. The plain pointers below name children of this widget: they stay good when a
    // Tab is moved and dangle once it is destroyed. A Tab local to a test goes before cleanup()
    // closes the session it works on.
    std::unique_ptr<kx4700fp_fcAccess> widget;
    QComboBox *swMode = nullptr;
    kx4700fp_digitCtrl *address = nullptr;
    kx4700fp_digitCtrl *value = nullptr;
    QPushButton *read = nullptr;
    QPushButton *write = nullptr;
    // Null where the card offers no reset. complete() therefore leaves it out, and a test that
    // needs the button checks it separately.
    QPushButton *reset = nullptr;
    QComboBox *blkMode = nullptr;
    QComboBox *port = nullptr;
    QSpinBox *count = nullptr;
    QSpinBox *idx = nullptr;
    kx4700fp_digitCtrl *element = nullptr;
    QPushButton *readBlock = nullptr;
    QPushButton *writeBlock = nullptr;

    bool complete() const
    {
        // A combo box without entries counts as present: a card without modes still has a complete
        // tab.
        return widget && swMode && address && value && read && write && blkMode && port && count && idx && element &&
               readBlock && writeBlock;
    }
};

// Builds a tab and looks its controls up by object name and type. A control that was renamed or
// has another type leaves a null pointer, which complete() then reports.
Tab buildTab(const kx4700fp_mbConnection &connection, int slot, ViUInt16 cardId)
{
    Tab tab;
    tab.widget = std::make_unique<kx4700fp_fcAccess>(connection, slot, cardId, nullptr);
    QWidget *w = tab.widget.get();
    tab.swMode = w->findChild<QComboBox *>(QStringLiteral("swMode"));
    tab.address = w->findChild<kx4700fp_digitCtrl *>(QStringLiteral("address"));
    tab.value = w->findChild<kx4700fp_digitCtrl *>(QStringLiteral("value"));
    tab.read = w->findChild<QPushButton *>(QStringLiteral("read"));
    tab.write = w->findChild<QPushButton *>(QStringLiteral("write"));
    tab.reset = w->findChild<QPushButton *>(QStringLiteral("reset"));
    tab.blkMode = w->findChild<QComboBox *>(QStringLiteral("blkMode"));
    tab.port = w->findChild<QComboBox *>(QStringLiteral("port"));
    tab.count = w->findChild<QSpinBox *>(QStringLiteral("count"));
    tab.idx = w->findChild<QSpinBox *>(QStringLiteral("idx"));
    tab.element = w->findChild<kx4700fp_digitCtrl *>(QStringLiteral("element"));
    tab.readBlock = w->findChild<QPushButton *>(QStringLiteral("readBlock"));
    tab.writeBlock = w->findChild<QPushButton *>(QStringLiteral("writeBlock"));
    return tab;
}

// An entry of the FIFO group's "Data" menu, by its text.
QAction *dataAction(const Tab &tab, const QString &text)
{
    // Returns null when the button, its menu or the entry is missing. Tests also use that to show
    // that an entry is not offered.
    auto *button = tab.widget->findChild<QToolButton *>(QStringLiteral("data"));
    if (!button || !button->menu())
        return nullptr;
    // The menu is not opened here, so its signal is emitted by hand: entries that are built or
    // refreshed on it are up to date before the search. Callers therefore ask for the action anew
    // each time instead of keeping it.
    emit button->menu()->aboutToShow();
    for (QAction *action : button->menu()->actions()) {
        // Compared without the mnemonic's ampersand. The first match wins, and the search goes one
        // submenu deep.
        if (kxtest::withoutMnemonic(action->text()) == text)
            return action;
        if (action->menu()) {
            for (QAction *inner : action->menu()->actions()) {
                if (kxtest::withoutMnemonic(inner->text()) == text)
                    return inner;
            }
        }
    }
    return nullptr;
}

// Files under names in the file system's bytes, which a QString may not carry.
void writeRawFile(const QByteArray &name, const QByteArray &bytes)
{
    QFile file;
    // Opened by descriptor because QFile takes its name as a QString, and a lone byte such as \xe9
    // would not survive the way through one. An existing file is emptied first.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // AutoCloseHandle passes the descriptor to the QFile, which closes it when it goes out of
    // scope.
    QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    // The bytes may still sit in QFile's buffer here; its destructor flushes and closes, so the
    // file is complete once this helper has returned.
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with non-empty content fails in either case.
QByteArray readRawFile(const QByteArray &name)
{
    QFile file;
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QByteArray();
    return file.readAll();
}

// For names that a QString can hold; encodeName() turns them into the bytes the file system uses.
void writeFile(const QString &path, const QByteArray &bytes)
{
    writeRawFile(QFile::encodeName(path), bytes);
}

QByteArray readFile(const QString &path)
{
    return readRawFile(QFile::encodeName(path));
}

// Row, column, row span and column span of a widget in a grid.
QList<int> cellOf(QGridLayout *grid, QWidget *widget)
{
    const int index = grid->indexOf(widget);
    // An empty list differs from any cell of four numbers, so the comparison in the test fails
    // instead of reading a position that does not exist.
    if (index < 0)
        return {};
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return {row, column, rowSpan, columnSpan};
}

QString labelAt(QGridLayout *grid, int row, int column)
{
    // An empty cell, or one that holds something other than a label, gives an empty string.
    QLayoutItem *item = grid->itemAtPosition(row, column);
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? kxtest::withoutMnemonic(label->text()) : QString();
}

} // namespace

// One object serves all the tests and their data rows, so a member keeps its value from one to the
// next unless init(), cleanup() or a helper sets it again. QTest runs the slots in the order they
// are declared.
class tst_fcaccess : public QObject
{
    Q_OBJECT

private:
    // A tab on slot 3 of a simulated module, shown and active so that typing
    // and focus changes work as for a user.
    bool openTab(Tab &tab, const char *resource, int demoMode = 0);
    // A tab on a hand-made card block with that capability word and no operations.
    Tab offlineTab(ViInt32 capabilities);

    // What "Write Block" sends now: the journal's size and checksum of the block.
    QPair<quint64, quint64> writtenBlock(Tab &tab, const char *operation);

    // VI_NULL while no session is open. There is room for one: a test that opens a second tab has
    // to call cleanup() in between.
    ViSession m_session = VI_NULL;
    // Holds the test files and, under "config", the settings. Its path is plain text, while some
    // tests put names in it that are not UTF-8.
    QTemporaryDir m_files;
    // cleanup() checks this one. Tests that create an answerer of their own check that one
    // themselves.
    kxtest_ModalAnswerer m_answerer;
    // Members rather than locals of offlineTab(), because the tab is handed the handle's address
    // and the handle points to the block: both have to outlive the Tab returned. A further call
    // overwrites them, also for a tab built earlier.
    mbFcBlock_t m_offlineBlock = {};
    mbHandle_t m_offlineHandle = {};

private slots:
    // QTest calls this once before the first test and cleanupTestCase() once after the last;
    // init() and cleanup() run around each test and around each row of its data.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // A slot named after a test with _data at its end fills that test's table; the test then runs
    // once for each row.
    void capabilitiesChooseModesAndReset_data();
    void capabilitiesChooseModesAndReset();
    void textsNameTheCardAndSlot();
    void helpTexts_data();
    void helpTexts();
    void modeListsSayTheirWidths();
    void gridPlacesTheGroups();
    void resetAndReadAddressTheSlot();
    void registerRoundTrip_data();
    void registerRoundTrip();
    void readInEveryBaseWritesBackWhatWasRead_data();
    void readInEveryBaseWritesBackWhatWasRead();
    void highAddressIsZeroExtended_data();
    void highAddressIsZeroExtended();
    void noModeDisablesTransfers_data();
    void noModeDisablesTransfers();
    void noModeCallsNothing();
    void wideModeWidensValueControl();
    void failedReadStillShowsResult();
    void initialBufferViews();
    void countLimitsIndex();
    void editedElementIsWritten_data();
    void editedElementIsWritten();
    void blockRoundTrip_data();
    void blockRoundTrip();
    void modeSwitchKeepsBuffer();
    void wideFirstModeKeepsBuffer();
    void failedBlockReadRedisplays();
    void shortBlockReadRedisplays();
    void demoModeCallsNothing();
    void absentHandleCallsNothing();
    void loadFromTheDataMenu_data();
    void loadFromTheDataMenu();
    void refusedFileLeavesTheBuffer();
    void saveWritesTheViewInItsBase();
    void fillFromTheDataMenu_data();
    void fillFromTheDataMenu();
    void droppedFileIsLoaded();
    void recentFilesLoadAgain_data();
    void recentFilesLoadAgain();
    void plotGetsTheBufferAfterReadBlock();
    void plotEntrySaysWhyItIsMissing();
    void windowKeepsItsSize();
    void saveOffersTheBase();
    void sampleRateIsKeptPerSlot();
    void pipesAreNeitherOfferedNorWaitedFor();
    void convertedNpyIsSaidSo();
    void droppedNameKeepsItsBytes();
    void saveReplacesTheEntryChosen_data();
    void saveReplacesTheEntryChosen();
    void namesReadAlikeAreRefused();
    void unlistedFilesAreOffered_data();
    void unlistedFilesAreOffered();
    void plotKeepsItsZoomAcrossReadBlocks();
};

// Gives up with false at the first step that fails, and the caller's QVERIFY ends the test. A
// session opened before that stays in m_session, where cleanup() finds it.
bool tst_fcaccess::openTab(Tab &tab, const char *resource, int demoMode)
{
    if (kx4750_init(resource, VI_TRUE, VI_FALSE, &m_session) != VI_SUCCESS)
        return false;
    kx4700fp_mbConnection connection;
    connection.session = m_session;
    connection.demoMode = demoMode;
    // The handle comes from the session's user data. A null one is refused here because a tab
    // would still be built from it, with empty mode lists, as absentHandleCallsNothing() shows.
    if (viGetAttribute(m_session, VI_ATTR_USER_DATA, &connection.handle) != VI_SUCCESS || !connection.handle)
        return false;
    // Drops what opening the session has journalled, so that tests count the tab's calls from
    // zero. Calls made while the tab is being built come later and do count.
    kxsim::clearJournal();
    tab = buildTab(connection, cardSlot, 0x4753);
    tab.widget->show();
    // Waiting for the window to become active is what lets typeInto() give a control the focus.
    return tab.complete() && QTest::qWaitForWindowActive(tab.widget.get());
}

// For tests of what a tab shows and offers. The tab has no session and is never made visible here,
// so the tests using it read and set its controls instead of typing into them.
Tab tst_fcaccess::offlineTab(ViInt32 capabilities)
{
    // Both structures are cleared first, so that nothing set for an earlier data row carries over.
    m_offlineBlock = mbFcBlock_t{};
    m_offlineBlock.version = 1;
    m_offlineBlock.capabilities = capabilities;
    m_offlineHandle = mbHandle_t{};
    m_offlineHandle.fc = &m_offlineBlock;
    kx4700fp_mbConnection connection;
    // The block has no operations to call, and in demo mode the buttons do not call any, which
    // demoModeCallsNothing() checks.
    connection.demoMode = 1;
    connection.handle = &m_offlineHandle;
    return buildTab(connection, cardSlot, 0x4753);
}

void tst_fcaccess::initTestCase()
{
    kxtest::catchExit();
    QVERIFY(m_files.isValid());
    // The recent buffer files are the user's own settings: kept in a scratch folder here.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_files.filePath(QStringLiteral("config")));
}

void tst_fcaccess::init()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(description, "fcaccess", &error), error.c_str());
    // Tests of failed calls compare exitCalls() with 0, so each test starts its own count.
    kxtest::resetExitCalls();
}

void tst_fcaccess::cleanup()
{
    // value(0) yields a default entry when the list is empty, so the message can also be formed
    // when there was no unexpected dialog.
    QVERIFY2(m_answerer.unexpected().isEmpty(), qPrintable(m_answerer.unexpected().value(0).title));
    // An answer left over means that a dialog the test had prepared for never opened.
    QCOMPARE(m_answerer.pendingAnswers(), 0);
    // The answerer is shared, and tests compare seen().size() with exact numbers.
    m_answerer.clear();
    // Tests on an offline tab open no session. Resetting the member afterwards keeps the next
    // cleanup() from closing the same session twice, which matters because recentFilesLoadAgain()
    // calls this function in its middle as well.
    if (m_session != VI_NULL)
        kx4750_close(m_session);
    m_session = VI_NULL;
}

void tst_fcaccess::cleanupTestCase()
{
    kxsim::reset();
}

void tst_fcaccess::capabilitiesChooseModesAndReset_data()
{
    QTest::addColumn<int>("capabilities");
    QTest::addColumn<QStringList>("registerModes");
    QTest::addColumn<QStringList>("fifoModes");
    QTest::addColumn<bool>("hasReset");

    // The rows show how the word is laid out: bit 0 is the reset, bits 2 to 6 are the five
    // register modes in this order, and bits 8 to 12 the five FIFO modes. 0x105 has bits 0, 2 and
    // 8: a reset and Single Width in both groups.
    const QStringList all{"Single Width", "Double Width", "Double Height", "Quadro Width", "Quadro Height"};
    QTest::newRow("demo 0x105") << 0x105 << QStringList{"Single Width"} << QStringList{"Single Width"} << true;
    QTest::newRow("every mode, no reset") << 0x1F7C << all << all << false;
    QTest::newRow("registers only") << 0x7D << all << QStringList{} << true;
    QTest::newRow("fifo only") << 0x1F00 << QStringList{} << all << false;
    // 0xA28 has bits 3, 5, 9 and 11, the second and the fourth mode of each group.
    QTest::newRow("widths 32 and 64") << 0xA28 << QStringList{"Double Width", "Quadro Width"}
                                      << QStringList{"Double Width", "Quadro Width"} << false;
    // 0x1450 has bits 4, 6, 10 and 12, the third and the fifth mode of each group.
    QTest::newRow("heights") << 0x1450 << QStringList{"Double Height", "Quadro Height"}
                             << QStringList{"Double Height", "Quadro Height"} << false;
}

void tst_fcaccess::capabilitiesChooseModesAndReset()
{
    QFETCH(int, capabilities);
    QFETCH(QStringList, registerModes);
    QFETCH(QStringList, fifoModes);
    QFETCH(bool, hasReset);

    const Tab tab = offlineTab(capabilities);
    // Holds for rows without modes too, as the lists are then empty but present.
    QVERIFY(tab.complete());
    QCOMPARE(kxtest::itemTexts(tab.swMode), registerModes);
    QCOMPARE(kxtest::itemTexts(tab.blkMode), fifoModes);
    // Without the capability the button is left out altogether, not merely disabled.
    QCOMPARE(tab.reset != nullptr, hasReset);
    const QStringList modeTexts{"Single Width", "Double Width", "Double Height", "Quadro Width", "Quadro Height"};
    // An item's data is its place among all five modes, not its place in the list offered. For
    // 0xA28 the item Quadro Width stands at index 1 but has to carry 3; taking the index for the
    // mode would pick Double Width.
    for (int i = 0; i < tab.swMode->count(); ++i)
        QCOMPARE(tab.swMode->itemData(i).toInt(), modeTexts.indexOf(tab.swMode->itemText(i)));
    for (int i = 0; i < tab.blkMode->count(); ++i)
        QCOMPARE(tab.blkMode->itemData(i).toInt(), modeTexts.indexOf(tab.blkMode->itemText(i)));
}

void tst_fcaccess::textsNameTheCardAndSlot()
{
    const Tab tab = offlineTab(0x1F7D);
    QVERIFY(tab.complete() && tab.reset);
    auto *idLabel = tab.widget->findChild<QLabel *>(QStringLiteral("cardId"));
    QVERIFY(idLabel);
    QCOMPARE(idLabel->text(), QStringLiteral("Function Card ID: 0x4753"));
    QCOMPARE(tab.widget->toolTip(), QStringLiteral("This Tab allows to access the registers of Function Card 3"));
    // The same text serves both kinds of help on the tab itself; on the block buttons What's This
    // goes on after the tool tip's text, hence startsWith() below.
    QCOMPARE(tab.widget->whatsThis(), tab.widget->toolTip());
    QCOMPARE(kxtest::withoutMnemonic(tab.reset->text()), QStringLiteral("Reset Function Card"));
    QCOMPARE(tab.reset->toolTip(), QStringLiteral("Reset particular function card to the default state"));
    QCOMPARE(tab.readBlock->toolTip(), QStringLiteral("Starts the Block Read from the FIFO\nof Function Card 3"));
    QVERIFY(tab.writeBlock->whatsThis().startsWith(QStringLiteral("Starts the Block Write to the FIFO\nof Function Card 3\n")));
    // With StrongFocus a click takes the focus from the value field, which commits the text typed
    // there before the transfer uses it.
    QCOMPARE(tab.read->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(tab.write->focusPolicy(), Qt::StrongFocus);
    // The hexadecimal digits are in lower case; blockRoundTrip() picks "0xa000" by exactly this
    // text.
    QCOMPARE(kxtest::itemTexts(tab.port),
             (QStringList{"0x1000", "0x2000", "0x4000", "0x6000", "0x8000", "0xa000", "0xc000"}));
    QCOMPARE(tab.count->minimum(), 1);
    QCOMPARE(tab.count->maximum(), 0x10000);
    QCOMPARE(tab.count->value(), 0x1000);
    // The highest index is one less than the count: 0x1000 elements give 0xFFF.
    QCOMPARE(tab.idx->maximum(), 0xFFF);
    QCOMPARE(tab.value->text(), QStringLiteral("0"));
}

void tst_fcaccess::helpTexts_data()
{
    // control is the object name under which helpTexts() looks the widget up.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("address") << "address"
                             << "Specifies the address of Function Card register to access\n"
                                "Value should be in hexadecimal format";
    QTest::newRow("value") << "value"
                           << "Specifies the value to be written to\nOr displays the value retrieved from the\n"
                              "selected Function Card register\nThe value displayed and should be written\n"
                              "in hexadecimal format";
    QTest::newRow("read") << "read"
                          << "Reads the value from the\nselected Function Card register";
    QTest::newRow("write") << "write"
                           << "Writes specified Value to the\nselected Function Card register";
    QTest::newRow("port") << "port"
                          << "Specifies the address of the FC FIFO port";
    QTest::newRow("count") << "count"
                           << "Specifies the number of elements to be transferred\n"
                              "to / from Function Card FIFO\nMaximum size limited by 0x10000 elements\n"
                              "Limits: 1 to 65536";
    QTest::newRow("idx") << "idx"
                         << "Selects the index of value from the FIFO buffer\nto be displayed";
    QTest::newRow("element") << "element"
                             << "Displays one element from FIFO buffer\nselected by 'Idx' control";
}

void tst_fcaccess::helpTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    const Tab tab = offlineTab(0x105);
    auto *widget = tab.widget->findChild<QWidget *>(control);
    // A wrong object name in the table stops here, before the pointer is used.
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), text);
    // What's This goes on with the device call and the range.
    QVERIFY2(widget->whatsThis().startsWith(text), qPrintable(widget->whatsThis()));
}

// The mode lists say each mode's width, in each entry's tool tip and in their own help.
void tst_fcaccess::modeListsSayTheirWidths()
{
    // 0x1FFD includes bits 5 and 11, so both lists offer Quadro Width.
    const Tab tab = offlineTab(0x1FFD);
    for (const char *name : {"swMode", "blkMode"}) {
        auto *modes = tab.widget->findChild<QComboBox *>(QLatin1String(name));
        QVERIFY(modes);
        const int quadro = modes->findText(QStringLiteral("Quadro Width"));
        QVERIFY2(quadro >= 0, name);
        QCOMPARE(modes->itemData(quadro, Qt::ToolTipRole).toString(), QStringLiteral("Quadro Width: 64-bit"));
        // The newline in front asks that the mode begins a line of its own in the list's help.
        QVERIFY2(modes->toolTip().contains(QStringLiteral("\nQuadro Width: 64-bit")), qPrintable(modes->toolTip()));
        // Unlike the controls in helpTexts(), these lists have no longer text for What's This:
        // both have to be equal.
        QCOMPARE(modes->whatsThis(), modes->toolTip());
    }
}

void tst_fcaccess::gridPlacesTheGroups()
{
    const Tab tab = offlineTab(0x105);
    QVERIFY(tab.complete() && tab.reset);
    auto *grid = qobject_cast<QGridLayout *>(tab.widget->layout());
    QVERIFY(grid);
    // Lists from cellOf() read row, column, row span, column span: the label stands in row 0 and
    // spans both columns.
    QCOMPARE(cellOf(grid, tab.widget->findChild<QLabel *>(QStringLiteral("cardId"))), (QList<int>{0, 0, 1, 2}));
    // The groups are reached as the parents of controls in them, so this also requires the
    // controls to be direct children of their group box.
    QWidget *registerGroup = tab.swMode->parentWidget();
    QWidget *fifoGroup = tab.blkMode->parentWidget();
    QCOMPARE(qobject_cast<QGroupBox *>(registerGroup)->title(), QStringLiteral("Register Access"));
    QCOMPARE(qobject_cast<QGroupBox *>(fifoGroup)->title(), QStringLiteral("FIFO Block Access"));
    QCOMPARE(cellOf(grid, registerGroup), (QList<int>{1, 0, 1, 1}));
    QCOMPARE(cellOf(grid, tab.reset->parentWidget()), (QList<int>{2, 0, 1, 1}));
    // Starts beside the register group and spans two rows, down to the one that holds the reset.
    QCOMPARE(cellOf(grid, fifoGroup), (QList<int>{1, 1, 2, 1}));

    auto *registers = qobject_cast<QGridLayout *>(registerGroup->layout());
    QVERIFY(registers);
    QCOMPARE(labelAt(registers, 0, 0), QStringLiteral("Access Mode"));
    QCOMPARE(labelAt(registers, 1, 0), QStringLiteral("Register Address"));
    QCOMPARE(labelAt(registers, 2, 0), QStringLiteral("Register Value"));
    QCOMPARE(cellOf(registers, tab.swMode), (QList<int>{0, 1, 1, 1}));
    QCOMPARE(cellOf(registers, tab.address), (QList<int>{1, 1, 1, 1}));
    QCOMPARE(cellOf(registers, tab.value), (QList<int>{2, 1, 1, 1}));
    QCOMPARE(cellOf(registers, tab.read), (QList<int>{3, 0, 1, 1}));
    QCOMPARE(cellOf(registers, tab.write), (QList<int>{3, 1, 1, 1}));

    auto *fifo = qobject_cast<QGridLayout *>(fifoGroup->layout());
    QVERIFY(fifo);
    QCOMPARE(labelAt(fifo, 0, 0), QStringLiteral("Access Mode"));
    QCOMPARE(labelAt(fifo, 1, 0), QStringLiteral("Fifo Port Address"));
    QCOMPARE(labelAt(fifo, 2, 0), QStringLiteral("Words to transfer"));
    QCOMPARE(cellOf(fifo, tab.blkMode), (QList<int>{0, 1, 1, 1}));
    QCOMPARE(cellOf(fifo, tab.port), (QList<int>{1, 1, 1, 1}));
    QCOMPARE(cellOf(fifo, tab.count), (QList<int>{2, 1, 1, 1}));
    QCOMPARE(cellOf(fifo, tab.readBlock), (QList<int>{3, 0, 1, 1}));
    QCOMPARE(cellOf(fifo, tab.writeBlock), (QList<int>{3, 1, 1, 1}));
    // The line separates the transfer controls from the display of one element.
    auto *line = qobject_cast<QFrame *>(fifo->itemAtPosition(4, 0)->widget());
    QVERIFY(line);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->frameShadow(), QFrame::Sunken);
    // Row 5 holds a nested layout, not a widget. cellOf() would not find the widgets inside it, so
    // its items are checked by their order: label, index, label, element.
    QLayout *elementRow = fifo->itemAtPosition(5, 0)->layout();
    QVERIFY(elementRow);
    QCOMPARE(elementRow->count(), 4);
    QCOMPARE(kxtest::withoutMnemonic(qobject_cast<QLabel *>(elementRow->itemAt(0)->widget())->text()),
             QStringLiteral("Idx"));
    QCOMPARE(elementRow->itemAt(1)->widget(), tab.idx);
    QCOMPARE(kxtest::withoutMnemonic(qobject_cast<QLabel *>(elementRow->itemAt(2)->widget())->text()),
             QStringLiteral("Value"));
    QCOMPARE(elementRow->itemAt(3)->widget(), tab.element);
}

void tst_fcaccess::resetAndReadAddressTheSlot()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(tab.reset);

    click(tab.reset);
    const auto resets = kxsim::journalOf("resetCards");
    QCOMPARE(int(resets.size()), 1);
    // The reset passes the card as a mask: slot 3 is bit 3 - 1 = 2, so 0x4. The register read
    // further down passes the slot number itself.
    QCOMPARE(argsOf(resets[0]), (QList<qint64>{0x4, 2}));
    // The journal shows what was asked for; this count shows that the reset arrived at the
    // intended slot.
    QCOMPARE(kxsim::cardResets(fullResource, cardSlot), 1);

    click(tab.read);
    const auto reads = kxsim::journalOf("readRegister16");
    QCOMPARE(int(reads.size()), 1);
    // The address field starts at 0, and nothing has been typed into it.
    QCOMPARE(argsOf(reads[0]), (QList<qint64>{cardSlot, 0}));
}

void tst_fcaccess::registerRoundTrip_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("readOperation");
    QTest::addColumn<QString>("writeOperation");
    QTest::addColumn<int>("width");
    // 0 for the Width form and 1 for the Height form of the same size; it becomes the operation's
    // first argument.
    QTest::addColumn<int>("variant"); // -1: the 16-bit operations take none
    // Also compared with the text shown after the read, so it has to be written as the control
    // shows it: upper case and without leading zeros, as in 7654321.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint64>("passed");

    QTest::newRow("Single Width") << "Single Width"
                                  << "readRegister16"
                                  << "writeRegister16" << 16 << -1 << "FFFF" << quint64(0xFFFF);
    QTest::newRow("Double Width") << "Double Width"
                                  << "readRegister32"
                                  << "writeRegister32" << 32 << 0 << "89ABCDEF" << quint64(0x89ABCDEF);
    QTest::newRow("Double Height") << "Double Height"
                                   << "readRegister32"
                                   << "writeRegister32" << 32 << 1 << "7654321" << quint64(0x7654321);
    QTest::newRow("Quadro Width") << "Quadro Width"
                                  << "readRegister64"
                                  << "writeRegister64" << 64 << 0 << "FEDCBA9876543210" << quint64(0xFEDCBA9876543210);
    QTest::newRow("Quadro Height") << "Quadro Height"
                                   << "readRegister64"
                                   << "writeRegister64" << 64 << 1 << "123456789ABCDEF0" << quint64(0x123456789ABCDEF0);
}

void tst_fcaccess::registerRoundTrip()
{
    QFETCH(QString, mode);
    QFETCH(QString, readOperation);
    QFETCH(QString, writeOperation);
    QFETCH(int, width);
    QFETCH(int, variant);
    QFETCH(QString, typed);
    QFETCH(quint64, passed);

    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(pickItem(tab.swMode, mode));
    typeInto(tab.address, QStringLiteral("1A"));
    typeInto(tab.value, typed);
    click(tab.write);

    // The cast keeps the bits: 0xFEDCBA9876543210 becomes a negative number, in the form the
    // journal lists it.
    QList<qint64> expected{cardSlot, 0x1A, qint64(passed)};
    if (variant >= 0)
        expected.prepend(variant);
    const auto writes = kxsim::journalOf(writeOperation.toStdString());
    QCOMPARE(int(writes.size()), 1);
    QCOMPARE(argsOf(writes[0]), expected);
    // Looks past the journal at what the simulated card holds. The 16-bit row has variant -1,
    // which qMax() turns into 0 for this query.
    uint64_t stored = 0;
    QVERIFY(kxsim::registerValue(fullResource, cardSlot, width, qMax(variant, 0), 0x1A, &stored));
    QCOMPARE(quint64(stored), passed);
    if (variant >= 0) {
        // The two forms of one size are separate: 1 - variant names the other one, and it must not
        // have received the value.
        uint64_t other = 0;
        const bool present = kxsim::registerValue(fullResource, cardSlot, width, 1 - variant, 0x1A, &other);
        QVERIFY(!present || other != passed);
    }

    // Clears the field, so that the text checked after the read cannot be the one typed before.
    tab.value->setValue(qint64(0));
    QCOMPARE(tab.value->text(), QStringLiteral("0"));
    click(tab.read);
    // A read takes the same arguments as the write, without the value at the end.
    expected.removeLast();
    const auto reads = kxsim::journalOf(readOperation.toStdString());
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(argsOf(reads[0]), expected);
    QCOMPARE(tab.value->text(), typed);
    // A value with its top bit set may be held sign-extended, such as FFFF as -1, so the bits
    // above the width are masked off: -1 & 0xFFFF is 0xFFFF. 64 bits get a mask of their own
    // because shifting a 64-bit number by 64 is undefined.
    QCOMPARE(quint64(tab.value->intValue.toInt64()) & (width == 64 ? ~0ull : (1ull << width) - 1), passed);
}

void tst_fcaccess::readInEveryBaseWritesBackWhatWasRead_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("typed"); // in hexadecimal, written first
    // A BaseRow of the digit control, stored as int because setBase() is called with one here.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    using Row = kx4700fp_digitCtrl::BaseRow;
    const QString ones64(64, QLatin1Char('1'));
    // Decimal is signed at the register's width: FFFF reads -1, 8000 reads -32768 and 7FFF stays
    // 32767.
    QTest::newRow("16 FFFF decimal") << "Single Width" << 16 << "FFFF" << int(Row::RowDecimal) << "-1";
    QTest::newRow("16 8000 decimal") << "Single Width" << 16 << "8000" << int(Row::RowDecimal) << "-32768";
    QTest::newRow("16 FFFF hexadecimal") << "Single Width" << 16 << "FFFF" << int(Row::RowHexadecimal) << "ffff";
    QTest::newRow("16 FFFF hexadecimal upper")
        << "Single Width" << 16 << "FFFF" << int(Row::RowHexadecimalUpper) << "FFFF";
    // Six octal digits hold 16 bits: a leading 1 for the top bit, then five sevens of three bits
    // each.
    QTest::newRow("16 FFFF octal") << "Single Width" << 16 << "FFFF" << int(Row::RowOctal) << "177777";
    QTest::newRow("16 FFFF binary") << "Single Width" << 16 << "FFFF" << int(Row::RowBinary) << ones64;
    QTest::newRow("16 7FFF decimal") << "Single Width" << 16 << "7FFF" << int(Row::RowDecimal) << "32767";
    QTest::newRow("32 FFFFFFFF decimal") << "Double Width" << 32 << "FFFFFFFF" << int(Row::RowDecimal) << "-1";
    QTest::newRow("32 80000000 decimal") << "Double Height" << 32 << "80000000" << int(Row::RowDecimal)
                                         << "-2147483648";
    // 32 bits as ten sevens with a leading 3 for the two bits left over.
    QTest::newRow("32 FFFFFFFF octal") << "Double Width" << 32 << "FFFFFFFF" << int(Row::RowOctal) << "37777777777";
    QTest::newRow("64 all ones decimal") << "Quadro Width" << 64 << "FFFFFFFFFFFFFFFF" << int(Row::RowDecimal) << "-1";
    // The lowest value a signed 64-bit number can hold; it has no positive counterpart, so a
    // conversion that negates it would overflow.
    QTest::newRow("64 bit 63 decimal") << "Quadro Height" << 64 << "8000000000000000" << int(Row::RowDecimal)
                                       << "-9223372036854775808";
    QTest::newRow("64 all ones octal") << "Quadro Width" << 64 << "FFFFFFFFFFFFFFFF" << int(Row::RowOctal)
                                       << "1777777777777777777777";
}

// A register read in any base shows the value the register holds, and Write
// then sends back exactly that value.
void tst_fcaccess::readInEveryBaseWritesBackWhatWasRead()
{
    QFETCH(QString, mode);
    QFETCH(int, width);
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(QString, shown);

    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(pickItem(tab.swMode, mode));
    typeInto(tab.address, QStringLiteral("2C"));
    typeInto(tab.value, typed);
    click(tab.write);
    // The operation's name ends in the width, so 32 gives writeRegister32 for both the Width and
    // the Height form.
    const QString writeOperation = QStringLiteral("writeRegister%1").arg(width);
    const auto first = kxsim::journalOf(writeOperation.toStdString());
    QCOMPARE(int(first.size()), 1);
    // The value is the last argument with and without a variant in front, which is why back()
    // serves all widths.
    const qint64 held = first[0].args.back();

    // Changed after the first write, since the value typed above is hexadecimal.
    tab.value->setBase(row);
    tab.value->setValue(qint64(0));
    click(tab.read);
    QCOMPARE(tab.value->text(), shown);
    // Leaves the second write as the one entry to look at.
    kxsim::clearJournal();
    click(tab.write);
    const auto second = kxsim::journalOf(writeOperation.toStdString());
    QCOMPARE(int(second.size()), 1);
    // FFFF shown as -1 has to go back as the 0xFFFF first sent, not as a number widened by its
    // sign.
    QCOMPARE(second[0].args.back(), held);
}

void tst_fcaccess::highAddressIsZeroExtended_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("address");
    // With the top bit of 16 set, an address treated as signed would arrive as -32768 instead of
    // 32768. 7FFF is the highest address for which both readings agree.
    QTest::newRow("8000") << "8000" << qint64(0x8000);
    QTest::newRow("FFFF") << "FFFF" << qint64(0xFFFF);
    QTest::newRow("7FFF") << "7FFF" << qint64(0x7FFF);
}

void tst_fcaccess::highAddressIsZeroExtended()
{
    QFETCH(QString, typed);
    QFETCH(qint64, address);
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    typeInto(tab.address, typed);
    click(tab.read);
    click(tab.write);
    const auto reads = kxsim::journalOf("readRegister16");
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(argsOf(reads[0]), (QList<qint64>{cardSlot, address}));
    const auto writes = kxsim::journalOf("writeRegister16");
    QCOMPARE(int(writes.size()), 1);
    // Compares slot and address and leaves out the value, which is whatever the preceding read has
    // put into the field.
    QCOMPARE(argsOf(writes[0]).mid(0, 2), (QList<qint64>{cardSlot, address}));
}

void tst_fcaccess::noModeDisablesTransfers_data()
{
    QTest::addColumn<int>("capabilities");
    QTest::addColumn<bool>("registers");
    QTest::addColumn<bool>("blocks");
    // Reads and writes are enabled together in each group: registers by any of bits 2 to 6, blocks
    // by any of bits 8 to 12. The reset bit enables neither.
    QTest::newRow("every mode") << 0x1F7D << true << true;
    QTest::newRow("registers only") << 0x7D << true << false;
    QTest::newRow("fifo only") << 0x1F00 << false << true;
    QTest::newRow("reset only") << 0x1 << false << false;
}

void tst_fcaccess::noModeDisablesTransfers()
{
    QFETCH(int, capabilities);
    QFETCH(bool, registers);
    QFETCH(bool, blocks);
    const Tab tab = offlineTab(capabilities);
    QVERIFY(tab.complete());
    QCOMPARE(tab.read->isEnabled(), registers);
    QCOMPARE(tab.write->isEnabled(), registers);
    QCOMPARE(tab.readBlock->isEnabled(), blocks);
    QCOMPARE(tab.writeBlock->isEnabled(), blocks);
}

// Even when reached without its button, a transfer with no mode offered calls
// no operation of an unoffered width.
void tst_fcaccess::noModeCallsNothing()
{
    Tab tab;
    QVERIFY(openTab(tab, resetOnlyResource));
    kxtest_ModalAnswerer answerer;
    // The buttons are disabled on this card, so the slots are called by name. invokeMethod()
    // returns false for a name that does not exist, so a renamed slot fails the test instead of
    // passing unnoticed.
    for (const char *slot : {"fcRead", "fcWrite", "fcReadBlock", "fcWriteBlock"})
        QVERIFY(QMetaObject::invokeMethod(tab.widget.get(), slot));
    // Looks at the whole journal, not at one operation, so a call of any width would be found.
    QCOMPARE(int(kxsim::journal().size()), 0);
    QVERIFY(answerer.seen().isEmpty());
}

void tst_fcaccess::wideModeWidensValueControl()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    // In Single Width the field takes four hexadecimal digits at most.
    QVERIFY(!patternAccepts(tab.value, QStringLiteral("12345")));

    QVERIFY(pickItem(tab.swMode, QStringLiteral("Double Width")));
    QVERIFY(patternAccepts(tab.value, QStringLiteral("12345678")));
    QVERIFY(!patternAccepts(tab.value, QStringLiteral("123456789")));
    // A positive number beyond the 32-bit signed range: it has to show as its eight digits,
    // neither clamped nor widened by its sign.
    tab.value->setValue(qint64(0x80000000));
    QCOMPARE(tab.value->text(), QStringLiteral("80000000"));
    // The address stays at four digits whichever mode is chosen; the mode's width concerns the
    // value.
    QVERIFY(!patternAccepts(tab.address, QStringLiteral("12345")));

    QVERIFY(pickItem(tab.swMode, QStringLiteral("Quadro Height")));
    QVERIFY(patternAccepts(tab.value, QStringLiteral("1234567890ABCDEF")));

    // Going back has to narrow the field again, not keep the widest setting seen.
    QVERIFY(pickItem(tab.swMode, QStringLiteral("Single Width")));
    QVERIFY(!patternAccepts(tab.value, QStringLiteral("12345")));
}

void tst_fcaccess::failedReadStillShowsResult()
{
    Tab tab;
    QVERIFY(openTab(tab, faultyResource));
    // A value other than 0, so that the 0 expected after the failed read is known to come from
    // that read.
    tab.value->setValue(qint64(0x1234));
    QCOMPARE(tab.value->text(), QStringLiteral("1234"));

    kxtest_ModalAnswerer answerer;
    // Queued before the click, because the click does not return until the error box has been
    // closed.
    answerer.answer(QStringLiteral("No"));
    click(tab.read);

    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen()[0].title.endsWith(QStringLiteral(" SFP Error message")));
    QVERIFY(answerer.seen()[0].text.startsWith(QStringLiteral("Function Call failed due to [")));
    // cleanup() looks at m_answerer, so this local answerer is checked here.
    QVERIFY(answerer.unexpected().isEmpty());
    // Answering No has to leave the program running.
    QCOMPARE(kxtest::exitCalls(), 0);
    const auto reads = kxsim::journalOf("readRegister16");
    // One entry also means that the failed read was not tried again.
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(reads[0].status, VI_ERROR_TMO);
    // The result holder starts at zero and the failed call left it there.
    QCOMPARE(tab.value->text(), QStringLiteral("0"));
}

void tst_fcaccess::initialBufferViews()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    tab.idx->setValue(5);
    QCOMPARE(tab.element->text(), QStringLiteral("5"));

    // The count comes first: at 0x1000 the index ends at 0xFFF, and 0x8000 would be cut down to
    // that.
    tab.count->setValue(0x10000);
    tab.idx->setValue(0x8000);
    QCOMPARE(tab.element->text(), QStringLiteral("8000"));
    // The same element is shown as 8000 and held as a signed 16-bit number, 0x8000 - 0x10000 =
    // -32768.
    QCOMPARE(tab.element->intValue.toInt64(), qint64(-32768));

    // The buffer stays as it is while the view changes: element 0 now joins words 0 and 1, with
    // word 1 in the high half, which gives 10000; element 1 joins words 2 and 3.
    QVERIFY(pickItem(tab.blkMode, QStringLiteral("Double Width")));
    tab.idx->setValue(0);
    QCOMPARE(tab.element->text(), QStringLiteral("10000"));
    tab.idx->setValue(1);
    QCOMPARE(tab.element->text(), QStringLiteral("30002"));

    QVERIFY(pickItem(tab.blkMode, QStringLiteral("Quadro Height")));
    // The index is still 1, which now means words 4 to 7, the highest first: 0007 0006 0005 0004.
    QCOMPARE(tab.element->text(), QStringLiteral("7000600050004"));
    // Beyond the pattern the buffer is zero.
    tab.idx->setValue(0x4000);
    // 0x10000 words of pattern make 0x4000 elements of 64 bits, indexes 0 to 0x3FFF, so 0x4000 is
    // the first one past them.
    QCOMPARE(tab.element->text(), QStringLiteral("0"));
}

void tst_fcaccess::countLimitsIndex()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    tab.idx->setValue(0xFFF);
    tab.count->setValue(1);
    // The index runs from 0 to count - 1, so a count of 1 leaves only 0. The spin box pulls its
    // value from 0xFFF down to it, and the element shown has to follow.
    QCOMPARE(tab.idx->maximum(), 0);
    QCOMPARE(tab.idx->value(), 0);
    QCOMPARE(tab.element->text(), QStringLiteral("0"));

    tab.count->setValue(0x10000);
    QCOMPARE(tab.idx->maximum(), 0xFFFF);
    tab.idx->setValue(0xFFFF);
    QCOMPARE(tab.idx->value(), 0xFFFF);
    QCOMPARE(tab.element->text(), QStringLiteral("FFFF"));
}

void tst_fcaccess::editedElementIsWritten_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint64>("stored");
    QTest::newRow("FFFF") << "FFFF" << quint64(0xFFFF);
    // A value whose top bit is set must reach the card as 0x8000, without the sign that the
    // control holds it with.
    QTest::newRow("8000, held as -32768") << "8000" << quint64(0x8000);
}

void tst_fcaccess::editedElementIsWritten()
{
    QFETCH(QString, typed);
    QFETCH(quint64, stored);

    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    tab.idx->setValue(3);
    typeInto(tab.element, typed);
    // Makes the edited element the last of the block. The text typed is still uncommitted here;
    // the click on the next line commits it before the block is sent.
    tab.count->setValue(4);
    click(tab.writeBlock);

    const auto writes = kxsim::journalOf("writeFifo16");
    QCOMPARE(int(writes.size()), 1);
    QCOMPARE(argsOf(writes[0]), (QList<qint64>{cardSlot, 0x1000, 4}));
    // Elements 0 to 2 are the untouched pattern, so the edit must have changed its own element and
    // no other.
    const QList<quint64> sent{0, 1, 2, stored};
    QCOMPARE(blockOf(writes[0]), blockOf(sent, 16));
    const auto queued = kxsim::fifoContents(fullResource, cardSlot, 0x1000);
    QCOMPARE(QList<quint64>(queued.begin(), queued.end()), sent);

    // Going to another index and back fills the field from the buffer again, so the text checked
    // is not merely the one typed.
    tab.idx->setValue(2);
    tab.idx->setValue(3);
    QCOMPARE(tab.element->text(), typed);
}

void tst_fcaccess::blockRoundTrip_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("readOperation");
    QTest::addColumn<QString>("writeOperation");
    QTest::addColumn<int>("variant");            // -1: the 16-bit operations take none
    QTest::addColumn<QList<quint64>>("initial"); // the first two elements of the view after construction
    QTest::addColumn<QList<quint64>>("incoming");
    QTest::addColumn<QString>("shown"); // element 1 after reading

    QTest::newRow("Single Width") << "Single Width"
                                  << "readFifo16"
                                  << "writeFifo16" << -1 << QList<quint64>{0, 1} << QList<quint64>{0x1234, 0xBEEF}
                                  << "BEEF";
    QTest::newRow("Double Width") << "Double Width"
                                  << "readFifo32"
                                  << "writeFifo32" << 0 << QList<quint64>{0x10000, 0x30002}
                                  << QList<quint64>{0x11112222, 0x89ABCDEF} << "89ABCDEF";
    QTest::newRow("Double Height") << "Double Height"
                                   << "readFifo32"
                                   << "writeFifo32" << 1 << QList<quint64>{0x10000, 0x30002}
                                   << QList<quint64>{7, 0xFFFFFFFF} << "FFFFFFFF";
    QTest::newRow("Quadro Width") << "Quadro Width"
                                  << "readFifo64"
                                  << "writeFifo64" << 0 << QList<quint64>{0x3000200010000, 0x7000600050004}
                                  << QList<quint64>{1, 0xFEDCBA9876543210} << "FEDCBA9876543210";
    QTest::newRow("Quadro Height") << "Quadro Height"
                                   << "readFifo64"
                                   << "writeFifo64" << 1 << QList<quint64>{0x3000200010000, 0x7000600050004}
                                   << QList<quint64>{2, 0x8000000000000000} << "8000000000000000";
}

void tst_fcaccess::blockRoundTrip()
{
    QFETCH(QString, mode);
    QFETCH(QString, readOperation);
    QFETCH(QString, writeOperation);
    QFETCH(int, variant);
    QFETCH(QList<quint64>, initial);
    QFETCH(QList<quint64>, incoming);
    QFETCH(QString, shown);

    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(pickItem(tab.blkMode, mode));
    // Not the first entry of the list, so a tab that ignored the port chosen would be found out.
    QVERIFY(pickItem(tab.port, QStringLiteral("0xa000")));
    tab.count->setValue(2);
    // The last two characters of the name are the width: readFifo32 gives 32.
    const int width = readOperation.right(2).toInt();
    QList<qint64> expected{cardSlot, 0xA000, 2};
    if (variant >= 0)
        expected.prepend(variant);

    // Written before anything is read, so the block sent is the pattern the buffer starts with.
    click(tab.writeBlock);
    auto writes = kxsim::journalOf(writeOperation.toStdString());
    QCOMPARE(int(writes.size()), 1);
    QCOMPARE(argsOf(writes[0]), expected);
    QCOMPARE(blockOf(writes[0]), blockOf(initial, width));

    // Replaces what the write has just put into the port; reading that back would not tell a
    // working read from none at all.
    kxsim::setFifoContents(fullResource, cardSlot, 0xA000, std::vector<uint64_t>(incoming.begin(), incoming.end()));
    // Element 1 is the last of the two, so the text shown proves that the block arrived to its
    // end.
    tab.idx->setValue(1);
    click(tab.readBlock);
    const auto reads = kxsim::journalOf(readOperation.toStdString());
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(argsOf(reads[0]), expected);
    QCOMPARE(reads[0].status, VI_SUCCESS);
    QCOMPARE(tab.element->text(), shown);

    // What was read is what the next block write sends.
    click(tab.writeBlock);
    writes = kxsim::journalOf(writeOperation.toStdString());
    // The journal has not been cleared in between, so the second write is entry 1.
    QCOMPARE(int(writes.size()), 2);
    QCOMPARE(blockOf(writes[1]), blockOf(incoming, width));
}

void tst_fcaccess::modeSwitchKeepsBuffer()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(pickItem(tab.blkMode, QStringLiteral("Quadro Width")));
    QCOMPARE(tab.element->text(), QStringLiteral("3000200010000"));
    // Narrowing the element control must not store its clamped value.
    QVERIFY(pickItem(tab.blkMode, QStringLiteral("Single Width")));
    QCOMPARE(tab.element->text(), QStringLiteral("0"));
    // Showing words 0 and 1 together again gives 10000 only if word 0 is still 0 and word 1 still
    // 1. A value stored on the way through the narrower modes would show here.
    QVERIFY(pickItem(tab.blkMode, QStringLiteral("Double Width")));
    QCOMPARE(tab.element->text(), QStringLiteral("10000"));
}

void tst_fcaccess::wideFirstModeKeepsBuffer()
{
    // The first offered modes are 32 bits wide: the controls start that wide,
    // so neither a register value nor a buffer element is clamped to 16 bits.
    const Tab tab = offlineTab(0xA28);
    QVERIFY(tab.complete());
    QVERIFY(patternAccepts(tab.value, QStringLiteral("12345678")));
    QCOMPARE(tab.element->text(), QStringLiteral("10000"));
    // Leaving index 0 and coming back shows that element 0 was not stored in a changed form while
    // the index moved.
    tab.idx->setValue(1);
    QCOMPARE(tab.element->text(), QStringLiteral("30002"));
    tab.idx->setValue(0);
    QCOMPARE(tab.element->text(), QStringLiteral("10000"));
}

void tst_fcaccess::failedBlockReadRedisplays()
{
    Tab tab;
    QVERIFY(openTab(tab, faultyResource));
    // A non-zero element, so that a buffer cleared by the failed read would show as 0.
    tab.idx->setValue(2);
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("No"));
    click(tab.readBlock);

    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen()[0].text.startsWith(QStringLiteral("Function Call failed due to [")));
    QCOMPARE(kxtest::exitCalls(), 0);
    const auto reads = kxsim::journalOf("readFifo16");
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(reads[0].status, VI_ERROR_TMO);
    // The buffer keeps its elements when a block read fails, unlike the register value, which
    // failedReadStillShowsResult() expects to become 0.
    QCOMPARE(tab.element->text(), QStringLiteral("2"));
}

void tst_fcaccess::shortBlockReadRedisplays()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    tab.idx->setValue(2);
    QCOMPARE(tab.element->text(), QStringLiteral("2"));
    // One element is waiting while four will be asked for.
    kxsim::setFifoContents(fullResource, cardSlot, 0x1000, {0xAAAA});

    kxtest_ModalAnswerer answerer;
    // A short read raises a warning, which is answered with OK, not an error that asks Yes or No.
    answerer.answer(QStringLiteral("OK"));
    tab.count->setValue(4);
    click(tab.readBlock);

    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen()[0].title.endsWith(QStringLiteral(" SFP Warning message")));
    QVERIFY(answerer.seen()[0].text.startsWith(QStringLiteral("Warning [")));
    const auto reads = kxsim::journalOf("readFifo16");
    QCOMPARE(int(reads.size()), 1);
    QCOMPARE(reads[0].status, KX4700_WARN_FIFO_SHORT);
    // The short read filled zeros after its one element.
    QCOMPARE(tab.element->text(), QStringLiteral("0"));
    // The element that did arrive is kept, even though the call returned a warning.
    tab.idx->setValue(0);
    QCOMPARE(tab.element->text(), QStringLiteral("AAAA"));
}

void tst_fcaccess::demoModeCallsNothing()
{
    Tab tab;
    // Demo mode on a working session: a call made by mistake would succeed and show in the
    // journal.
    QVERIFY(openTab(tab, fullResource, 1));
    QVERIFY(tab.reset);
    typeInto(tab.value, QStringLiteral("FFFF"));
    // Were a button connected, a failing call would raise a box: reject it, never hang.
    kxtest_ModalAnswerer answerer;
    for (QPushButton *button : {tab.read, tab.write, tab.reset, tab.readBlock, tab.writeBlock})
        click(button);
    QCOMPARE(int(kxsim::journal().size()), 0);
    QVERIFY(answerer.seen().isEmpty());
    // Read from the simulated card itself, as a second proof beside the empty journal.
    QCOMPARE(kxsim::cardResets(fullResource, cardSlot), 0);

    // The buffer controls still work without the device.
    tab.idx->setValue(3);
    typeInto(tab.element, QStringLiteral("ABC"));
    // No button is clicked here, so moving the focus is what commits the typed text before the
    // index changes.
    tab.idx->setFocus();
    // Away and back again, so that ABC is shown from the buffer and not left over in the field.
    tab.idx->setValue(4);
    tab.idx->setValue(3);
    QCOMPARE(tab.element->text(), QStringLiteral("ABC"));
}

void tst_fcaccess::absentHandleCallsNothing()
{
    // A connection with its default members has no handle, so there is no capability word to read
    // modes from.
    const Tab tab = buildTab(kx4700fp_mbConnection{}, cardSlot, 0);
    QVERIFY(tab.complete());
    QCOMPARE(tab.swMode->count(), 0);
    QCOMPARE(tab.blkMode->count(), 0);
    QVERIFY(!tab.reset);
    kxsim::clearJournal();
    // button->click() rather than the helper, because this tab is not shown. It does nothing on a
    // disabled button.
    for (QPushButton *button : {tab.read, tab.write, tab.readBlock, tab.writeBlock})
        button->click();
    QCOMPARE(int(kxsim::journal().size()), 0);
    QCOMPARE(tab.element->text(), QStringLiteral("0"));
}

// Clears the journal first and takes the last entry of that operation, so earlier writes do not
// matter. The click also commits a text still being typed and sends the block to the simulated
// card. If the operation was not called, for instance because it names another width, the result
// is a pair of zeros.
QPair<quint64, quint64> tst_fcaccess::writtenBlock(Tab &tab, const char *operation)
{
    kxsim::clearJournal();
    click(tab.writeBlock);
    const auto writes = kxsim::journalOf(operation);
    return writes.empty() ? QPair<quint64, quint64>() : blockOf(writes.back());
}

void tst_fcaccess::loadFromTheDataMenu_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<quint64>>("elements");
    QTest::addColumn<QString>("shownAtIndex2");
    // The heading line and the index column are not elements. The column mixes decimal,
    // hexadecimal and negative numbers: -2 in 16 bits is 0xFFFE.
    QTest::newRow("csv, Single Width") << "Single Width"
                                       << "in.csv" << QByteArray("index,value\n0,7\n1,0xFFFF\n2,-2\n")
                                       << QList<quint64>{7, 0xFFFF, 0xFFFE} << "FFFE";
    // The line starting with # is skipped, and 4294967295 is the highest value that fits in 32
    // bits.
    QTest::newRow("text, Double Width") << "Double Width"
                                        << "in.txt" << QByteArray("# samples\n0x89ABCDEF\n1\n4294967295\n")
                                        << QList<quint64>{0x89ABCDEF, 1, 0xFFFFFFFF} << "FFFFFFFF";
    // The size 24 is given because the bytes contain zeros, at which a plain string would end.
    // Eight bytes make one element, lowest byte first, so 10 32 54 up to fe is 0xFEDCBA9876543210.
    QTest::newRow("binary, Quadro Width") << "Quadro Width"
                                          << "in.bin"
                                          << QByteArray("\x10\x32\x54\x76\x98\xba\xdc\xfe"
                                                        "\x01\0\0\0\0\0\0\0"
                                                        "\xff\xff\xff\xff\xff\xff\xff\xff",
                                                        24)
                                          << QList<quint64>{0xFEDCBA9876543210, 1, ~quint64(0)} << "FFFFFFFFFFFFFFFF";
}

void tst_fcaccess::loadFromTheDataMenu()
{
    QFETCH(QString, mode);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QList<quint64>, elements);
    QFETCH(QString, shownAtIndex2);

    const QString path = m_files.filePath(fileName);
    writeFile(path, content);
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(pickItem(tab.blkMode, mode));
    // Set before loading: three elements allow the indexes 0 to 2, so it remains valid and the
    // field has to change to the loaded element by itself.
    tab.idx->setValue(2);
    QAction *load = dataAction(tab, QStringLiteral("Load..."));
    QVERIFY(load);
    chooseFile(m_answerer, path);
    load->trigger();

    // The count follows the file, and with it the highest index.
    QCOMPARE(tab.count->value(), int(elements.size()));
    QCOMPARE(tab.idx->maximum(), int(elements.size()) - 1);
    QCOMPARE(tab.element->text(), shownAtIndex2);
    // The width of the element field tells which operation the block goes out with, so the three
    // rows share this check.
    const QString operation = QStringLiteral("writeFifo%1").arg(tab.element->bitWidth());
    QCOMPARE(writtenBlock(tab, qPrintable(operation)), blockOf(elements, tab.element->bitWidth()));
    // The file used last stands first. Names are kept as the file system's bytes, hence the
    // encodeName().
    QCOMPARE(kx4700fp_fifoRecentFiles::files().value(0), QFile::encodeName(path));
}

void tst_fcaccess::refusedFileLeavesTheBuffer()
{
    const QString path = m_files.filePath(QStringLiteral("bad.txt"));
    // The first two lines would fit; the third is above 65535, the highest value 16 bits can hold.
    writeFile(path, "9\n8\n70000\n");
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    tab.count->setValue(4);
    tab.idx->setValue(3);
    chooseFile(m_answerer, path);
    // A second answer, for the message that follows the file dialog.
    m_answerer.answer(QStringLiteral("OK"));
    dataAction(tab, QStringLiteral("Load..."))->trigger();

    QCOMPARE(int(m_answerer.seen().size()), 2);
    QCOMPARE(m_answerer.seen().last().text, QStringLiteral("bad.txt, line 3: 70000 does not fit in 16 bits"));
    // Nothing of the refused file may remain, not even the two values read before the bad line:
    // count, index and elements are as they were.
    QCOMPARE(tab.count->value(), 4);
    QCOMPARE(tab.idx->value(), 3);
    QCOMPARE(tab.element->text(), QStringLiteral("3"));
    QCOMPARE(writtenBlock(tab, "writeFifo16"), blockOf(firstElements(4, 16), 16));
    // A file that was refused is not remembered as a recent one.
    QVERIFY(!kx4700fp_fifoRecentFiles::files().contains(QFile::encodeName(path)));
}

// The view's width decides the elements; the element control's base the numbers' style.
void tst_fcaccess::saveWritesTheViewInItsBase()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(pickItem(tab.blkMode, QStringLiteral("Double Width")));
    tab.count->setValue(4);

    const QString binary = m_files.filePath(QStringLiteral("out.bin"));
    chooseFile(m_answerer, binary);
    dataAction(tab, QStringLiteral("Save..."))->trigger();
    // Four 32-bit little-endian elements are the new buffer's first eight 16-bit ones.
    QByteArray expected;
    // Writes each index as its low byte and a zero: 00 00 01 00 02 00 up to 07 00, 16 bytes in
    // all.
    for (char i = 0; i < 8; ++i)
        expected.append(i).append('\0');
    QCOMPARE(readFile(binary), expected);

    // The numbers below are 0x10000, 0x30002, 0x50004 and 0x70006, the pattern read in pairs.
    tab.element->setBase(kx4700fp_digitCtrl::RowDecimal);
    const QString text = m_files.filePath(QStringLiteral("out.txt"));
    chooseFile(m_answerer, text);
    dataAction(tab, QStringLiteral("Save..."))->trigger();
    QCOMPARE(readFile(text), QByteArray("# 4 elements of 32 bits\n65536\n196610\n327684\n458758\n"));
    // Saving counts as using a file as well, and the later one stands first.
    QCOMPARE(kx4700fp_fifoRecentFiles::files().mid(0, 2),
             (QList<QByteArray>{QFile::encodeName(text), QFile::encodeName(binary)}));
}

void tst_fcaccess::fillFromTheDataMenu_data()
{
    QTest::addColumn<int>("baseRow");
    QTest::addColumn<QList<quint64>>("sent");
    // A falling ramp stops at the view's minimum: 0 unsigned, far below in the signed view.
    QTest::newRow("hexadecimal view, unsigned")
        << int(kx4700fp_digitCtrl::RowHexadecimalUpper) << QList<quint64>{2, 1, 0, 0};
    // The fourth value is 2 - 3 = -1, which a signed view can hold; in 16 bits it is sent as
    // 0xFFFF. The unsigned row has stopped at 0 by then.
    QTest::newRow("decimal view, signed") << int(kx4700fp_digitCtrl::RowDecimal) << QList<quint64>{2, 1, 0, 0xFFFF};
}

void tst_fcaccess::fillFromTheDataMenu()
{
    QFETCH(int, baseRow);
    QFETCH(QList<quint64>, sent);
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    tab.count->setValue(4);
    tab.idx->setValue(3);
    // Decides whether the fill works with signed or unsigned limits, so it has to be set before
    // the dialog opens.
    tab.element->setBase(baseRow);
    m_answerer.act([](QWidget *window) {
        auto *pattern = window->findChild<QComboBox *>(QStringLiteral("pattern"));
        auto *start = window->findChild<QLineEdit *>(QStringLiteral("start"));
        auto *step = window->findChild<QLineEdit *>(QStringLiteral("step"));
        QPushButton *ok = window->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(pattern && start && step && ok);
        pattern->setCurrentIndex(pattern->findText(QStringLiteral("Ramp")));
        // A ramp uses a start and a step but no random seed, so that field has to be disabled.
        QVERIFY(start->isEnabled() && !window->findChild<QLineEdit *>(QStringLiteral("seed"))->isEnabled());
        // Not a number: OK stays disabled until the text can be read, in decimal or with 0x in
        // front.
        start->setText(QStringLiteral("2x"));
        QVERIFY(!ok->isEnabled());
        start->setText(QStringLiteral("0x2"));
        QVERIFY(ok->isEnabled());
        step->setText(QStringLiteral("-1"));
        // Runs while trigger() below is still waiting for the dialog; accepting is what lets it
        // return.
        qobject_cast<QDialog *>(window)->accept();
    });
    dataAction(tab, QStringLiteral("Fill..."))->trigger();
    QCOMPARE(writtenBlock(tab, "writeFifo16"), blockOf(sent, 16));
    // The mask makes both rows comparable: the signed view holds -1, and -1 & 0xFFFF is 0xFFFF.
    QCOMPARE(tab.element->intValue.toInt64() & 0xFFFF, qint64(sent.last()));
    // Only the first count elements are filled.
    tab.count->setValue(5);
    tab.idx->setValue(4);
    // Element 4 lies just past the four filled and still has its first value, its own index.
    QCOMPARE(tab.element->intValue.toInt64(), qint64(4));
}

void tst_fcaccess::droppedFileIsLoaded()
{
    const QString path = m_files.filePath(QStringLiteral("dropped.csv"));
    writeFile(path, "index,value\n0,0x1234\n1,0x5678\n");
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QWidget *group = tab.blkMode->parentWidget();
    // A refused drag returns from dropFiles() before any drop is sent, so nothing can be loaded.
    QVERIFY(!dropFiles(group, {m_files.filePath(QStringLiteral("notes.pdf"))}));
    // Two files at once are refused, even though either alone would be taken.
    QVERIFY(!dropFiles(group, {path, path}));
    QCOMPARE(tab.count->value(), 0x1000);

    QVERIFY(dropFiles(group, {path}));
    // The load may happen after the drop event has returned, so the count is waited for instead of
    // compared at once.
    QTRY_COMPARE(tab.count->value(), 2);
    QCOMPARE(writtenBlock(tab, "writeFifo16"), blockOf({0x1234, 0x5678}, 16));

    // Dropped on the element field (its text field takes no drops), the file is
    // loaded too, not typed in as its path.
    const QString other = m_files.filePath(QStringLiteral("dropped.txt"));
    writeFile(other, "7\n8\n9\n");
    tab.idx->setValue(1);
    QVERIFY(dropFiles(tab.element->findChild<QLineEdit *>(), {other}));
    // 3 differs from the 2 left by the first drop, so waiting for it really waits for this load.
    QTRY_COMPARE(tab.count->value(), 3);
    // Index 1 of the values 7, 8 and 9.
    QCOMPARE(tab.element->text(), QStringLiteral("8"));
}

void tst_fcaccess::recentFilesLoadAgain_data()
{
    QTest::addColumn<QByteArray>("name");
    // An & in the name is shown as it stands, not taken for the entry's mnemonic.
    QTest::newRow("text") << QByteArray("R&D again.txt");
    // A file dialog that lists it answers the name as text, the odd byte replaced: the
    // tab loads the file meant, and the recent files keep its bytes.
    QTest::newRow("no UTF-8") << QByteArray("caf\xe9.txt");
}

void tst_fcaccess::recentFilesLoadAgain()
{
    QFETCH(QByteArray, name);
    // Put together as bytes, because the second row's name cannot be written as a QString without
    // loss.
    const QByteArray fileName = QFile::encodeName(m_files.path()) + '/' + name;
    writeRawFile(fileName, "5\n6\n7\n");
    const QString shown = QFile::decodeName(fileName);
    Tab first;
    QVERIFY(openTab(first, fullResource));
    // The dialog is given the decoded name, in which an odd byte has become U+FFFD; the next
    // checks require the tab to find the real file all the same.
    chooseFile(m_answerer, shown);
    dataAction(first, QStringLiteral("Load..."))->trigger();
    QCOMPARE(first.count->value(), 3);
    QCOMPARE(kx4700fp_fifoRecentFiles::files().value(0), fileName);
    // Called by hand to check the first half, clear the answerer and close the session, since
    // openTab() would overwrite m_session. The first tab is still alive but not used again.
    cleanup();

    // Another tab, later: the file is offered again and loads the same elements.
    Tab second;
    QVERIFY(openTab(second, fullResource));
    // Recent entries are numbered from 1 with the latest first, and show the path with the
    // platform's own separators.
    QAction *recent = dataAction(second, QStringLiteral("1 ") + QDir::toNativeSeparators(shown));
    QVERIFY(recent);
    // Loads without a file dialog, so no answer is queued; a dialog would fail the test in
    // cleanup().
    recent->trigger();
    QCOMPARE(second.count->value(), 3);
    QCOMPARE(writtenBlock(second, "writeFifo16"), blockOf({5, 6, 7}, 16));

    // A file that has gone is refused and no longer offered.
    QCOMPARE(::unlink(fileName.constData()), 0);
    m_answerer.answer(QStringLiteral("OK"));
    // The entry is still offered the first time after the file has gone; the load that fails is
    // what takes it off the list.
    dataAction(second, QStringLiteral("1 ") + QDir::toNativeSeparators(shown))->trigger();
    QVERIFY(m_answerer.seen().last().text.startsWith(QFile::decodeName(name) + QStringLiteral(": ")));
    QVERIFY(!dataAction(second, QStringLiteral("1 ") + QDir::toNativeSeparators(shown)));
}

void tst_fcaccess::plotGetsTheBufferAfterReadBlock()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    // Counts each time the tab hands over values, whether or not the plot itself is built in.
    QSignalSpy handed(tab.widget.get(), &kx4700fp_fcAccess::plotValuesChanged);
    tab.count->setValue(3);
    QVERIFY(QMetaObject::invokeMethod(tab.widget.get(), "showPlot"));
    auto *plot = tab.widget->findChild<QWidget *>(QStringLiteral("plotWindow"));
    QVERIFY(plot && plot->isVisible() && plot->isWindow());
    // Opening the plot hands over the current buffer at once, before any block is read.
    QCOMPARE(int(handed.size()), 1);
    QCOMPARE(handed.last().at(0).value<QVector<double>>(), (QVector<double>{0, 1, 2}));

    kxsim::setFifoContents(fullResource, cardSlot, 0x1000, {1, 0xFFFF, 0x8000});
    click(tab.readBlock);
    QCOMPARE(int(handed.size()), 2);
    // The field starts in hexadecimal, which is unsigned: 0xFFFF is plotted as 65535.
    QCOMPARE(handed.last().at(0).value<QVector<double>>(), (QVector<double>{1, 65535, 32768}));

    // In the signed decimal base the plot shows the same elements signed.
    tab.element->setBase(kx4700fp_digitCtrl::RowDecimal);
    kxsim::setFifoContents(fullResource, cardSlot, 0x1000, {1, 0xFFFF, 0x8000});
    click(tab.readBlock);
    QCOMPARE(handed.last().at(0).value<QVector<double>>(), (QVector<double>{1, -1, -32768}));
    // What the plot draws where it is built in: the same values against their index.
    auto *window = qobject_cast<kx4700fp_plotWindow *>(plot);
    QVERIFY(window);
    // Where the plot is not built in there is no curve to compare, so the values handed over above
    // have to do.
    if (kx4700fp_plotWindow::isAvailable())
        QCOMPARE(window->curveSamples(), (QVector<QPointF>{{0, 1}, {1, -1}, {2, -32768}}));

    // A closed plot is left alone.
    plot->close();
    kxsim::setFifoContents(fullResource, cardSlot, 0x1000, {1, 0xFFFF, 0x8000});
    click(tab.readBlock);
    // Three in all: one on opening and one for each of the two reads while the plot was open.
    // Neither the change of base nor the read after closing has added any.
    QCOMPARE(int(handed.size()), 3);
}

void tst_fcaccess::plotEntrySaysWhyItIsMissing()
{
    Tab tab;
    // Demo mode is enough, because plotting the buffer needs no device.
    QVERIFY(openTab(tab, fullResource, 1));
    QAction *plot = dataAction(tab, QStringLiteral("Plot..."));
    QVERIFY(plot);
    // Where the plot is built in, the entry opens it; where not, it is disabled and its tool tip says why.
    QCOMPARE(plot->isEnabled(), kx4700fp_plotWindow::isAvailable());
    if (plot->isEnabled()) {
        plot->trigger();
        // Waited for, as the window may appear after trigger() has returned.
        QTRY_VERIFY(tab.widget->findChild<QWidget *>(QStringLiteral("plotWindow")));
    } else {
        QCOMPARE(plot->toolTip(), kx4700fp_plotWindow::unavailableReason());
        QCOMPARE(plot->statusTip(), plot->toolTip());
    }
}

// The Data button takes a row of the FIFO group; the window still keeps within
// 520 pixels' height. (Its width is the value fields' and the other groups'.)
void tst_fcaccess::windowKeepsItsSize()
{
    kxtest::initResources();
    // Declared before the window, which is given its address, so that it is destroyed after the
    // window.
    kx4750_mb model;
    kx4700fp_connectRequest request;
    request.descriptor = QString::fromLatin1(fullResource);
    // The main window gets the descriptor and connects by itself. m_session stays VI_NULL, so
    // cleanup() has nothing to close here.
    kx4750fp_App window(&model, request);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.findChild<QToolButton *>(QStringLiteral("data")));
    // Takes the larger of the least size the layout asks for and the size the window really has,
    // in each direction. Either alone could hide a layout that has grown.
    const QSize needed = window.minimumSizeHint().expandedTo(window.size());
    QVERIFY2(needed.height() <= 520, qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
}

// Decimal is the default, as numpy and spreadsheets read it; hexadecimal is one choice away.
void tst_fcaccess::saveOffersTheBase()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(pickItem(tab.blkMode, QStringLiteral("Double Width")));
    tab.count->setValue(2);
    const QString path = m_files.filePath(QStringLiteral("base.csv"));
    chooseFile(m_answerer, path);
    dataAction(tab, QStringLiteral("Save..."))->trigger();
    // The two elements are 0x10000 and 0x30002, written in decimal although the element field
    // shows hexadecimal.
    QCOMPARE(readFile(path), QByteArray("index,value\n0,65536\n1,196610\n"));

    const QString hexadecimal = m_files.filePath(QStringLiteral("base hex.csv"));
    // Replaces chooseFile() here, because the base has to be chosen in the same dialog before it
    // is accepted.
    m_answerer.act([hexadecimal](QWidget *window) {
        auto *base = window->findChild<QComboBox *>(QStringLiteral("saveBase"));
        QVERIFY(base);
        QCOMPARE(base->currentText(), QStringLiteral("Decimal"));
        base->setCurrentIndex(base->findText(QStringLiteral("Hexadecimal")));
        auto *dialog = qobject_cast<QFileDialog *>(window);
        dialog->selectFile(hexadecimal);
        static_cast<QDialog *>(dialog)->accept();
    });
    dataAction(tab, QStringLiteral("Save..."))->trigger();
    // Hexadecimal numbers are padded to the view's width, eight digits for 32 bits, and carry 0x.
    QCOMPARE(readFile(hexadecimal), QByteArray("index,value\n0,0x00010000\n1,0x00030002\n"));
}

void tst_fcaccess::sampleRateIsKeptPerSlot()
{
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    m_answerer.act([](QWidget *window) {
        auto *dialog = qobject_cast<QInputDialog *>(window);
        QVERIFY(dialog);
        // 0 stands for a rate that has not been set.
        QCOMPARE(dialog->doubleValue(), 0.0);
        dialog->setDoubleValue(48000);
        dialog->accept();
    });
    dataAction(tab, QStringLiteral("Sample Rate..."))->trigger();
    QCOMPARE(kx4700fp_fifoSampleRate::of(cardSlot), 48000.0);
    // The neighbouring slot must not be touched by the value stored for this one.
    QCOMPARE(kx4700fp_fifoSampleRate::of(cardSlot + 1), 0.0);
    QVERIFY(QMetaObject::invokeMethod(tab.widget.get(), "showPlot"));
    auto *plot = tab.widget->findChild<kx4700fp_plotWindow *>(QStringLiteral("plotWindow"));
    QVERIFY(plot);
    // A plot opened later gets the stored rate without being told again.
    QCOMPARE(plot->sampleRate(), 48000.0);
    // Set back because the stored value outlives this test, and a later one on the same slot would
    // otherwise start with 48000.
    kx4700fp_fifoSampleRate::set(cardSlot, 0);
}

// A pipe put in a recent file's place is not offered; a pipe loaded all the same (dropped)
// is read without waiting for a writer: nobody writes, so it holds no values.
void tst_fcaccess::pipesAreNeitherOfferedNorWaitedFor()
{
    const QString path = m_files.filePath(QStringLiteral("later a pipe.txt"));
    writeFile(path, "1\n");
    // Added while it is still an ordinary file; the pipe then takes over the same path.
    kx4700fp_fifoRecentFiles::add(QFile::encodeName(path));
    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QVERIFY(!dataAction(tab, QStringLiteral("1 ") + QDir::toNativeSeparators(path)));
    // Looking for the entry has refreshed the menu, and by then the pipe has to be gone from the
    // stored list as well.
    QVERIFY(!kx4700fp_fifoRecentFiles::files().contains(QFile::encodeName(path)));

    m_answerer.answer(QStringLiteral("OK"));
    QVERIFY(dropFiles(tab.blkMode->parentWidget(), {path}));
    // The drop returns before the message appears. A read that waited for a writer would never get
    // here, because no one opens the other end.
    QTRY_COMPARE(m_answerer.seen().size(), 1);
    QCOMPARE(m_answerer.seen().last().text, QStringLiteral("later a pipe.txt: the file holds no values"));
    // The count is still the initial one: an empty result does not replace the buffer.
    QCOMPARE(tab.count->value(), 0x1000);
    QFile::remove(path);
}

void tst_fcaccess::convertedNpyIsSaidSo()
{
    const QString path = m_files.filePath(QStringLiteral("numpy.npy"));
    QByteArray header = "{'descr': '<i8', 'fortran_order': False, 'shape': (2,), }";
    // Pads so that the 10 bytes in front and the header together are a multiple of 64. The text
    // has 57 characters: (10 + 57) % 64 = 3, so 60 spaces and a newline follow, which makes 118,
    // and 10 + 118 = 128.
    header += QByteArray(63 - (10 + header.size()) % 64, ' ') + '\n';
    // The header's length as two bytes, the low one first. One byte is enough for 118, so the high
    // one is 0.
    const char length[2] = {char(header.size()), 0};
    // Sizes are given because the bytes contain zeros. The data are two 64-bit integers, lowest
    // byte first: 5 and -1.
    writeFile(path, QByteArray("\x93NUMPY\x01\x00", 8) + QByteArray(length, 2) + header +
                        QByteArray("\x05\0\0\0\0\0\0\0\xff\xff\xff\xff\xff\xff\xff\xff", 16));
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    // The conversion is reported in a box even though the load succeeds, so an answer is needed.
    m_answerer.answer(QStringLiteral("OK"));
    QVERIFY(dropFiles(tab.blkMode->parentWidget(), {path}));
    QTRY_COMPARE(tab.count->value(), 2);
    QTRY_COMPARE(m_answerer.seen().size(), 1);
    QCOMPARE(m_answerer.seen().last().text, QStringLiteral("numpy.npy: int64 elements converted to 16 bits"));
    // -1 keeps its low 16 bits and is sent as 0xFFFF.
    QCOMPARE(writtenBlock(tab, "writeFifo16"), blockOf({5, 0xFFFF}, 16));
}

// A dropped file's URL carries its name's bytes percent-encoded, also where they are no UTF-8.
void tst_fcaccess::droppedNameKeepsItsBytes()
{
    const QByteArray name = QFile::encodeName(m_files.path()) + "/caf\xe9.txt";
    writeRawFile(name, "4\n5\n");
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    QMimeData mime;
    // Built by hand because dropFiles() starts from a QString, which would already have lost the
    // byte. The slash is left out of the encoding so that the path keeps its parts; \xe9 becomes
    // %E9.
    mime.setUrls({QUrl::fromEncoded("file://" + name.toPercentEncoding("/"))});
    QWidget *group = tab.blkMode->parentWidget();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(group, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(group, &drop);
    // Two elements in place of the 0x1000 at the start show that the file was found under its real
    // name.
    QTRY_COMPARE(tab.count->value(), 2);
    QCOMPARE(writtenBlock(tab, "writeFifo16"), blockOf({4, 5}, 16));
    ::unlink(name.constData());
}

void tst_fcaccess::saveReplacesTheEntryChosen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("kept");
    // kept is what the file has to contain afterwards: the first two elements of the buffer, or
    // the old text.
    QTest::newRow("replaced") << "Yes" << QByteArray("index,value\n0,0\n1,1\n");
    QTest::newRow("kept") << "No" << QByteArray("old\n");
}

// The toolkit cannot see the entry, so the question before replacing it is the tab's.
void tst_fcaccess::saveReplacesTheEntryChosen()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, kept);
    const QByteArray name = QFile::encodeName(m_files.path()) + "/caf\xe9.csv";
    writeRawFile(name, "old\n");
    // The name as the dialog can give it, with U+FFFD for the odd byte. No file is called that, so
    // the toolkit sees nothing to replace.
    const QString shown = QFile::decodeName(name);
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    tab.count->setValue(2);
    chooseFile(m_answerer, shown);
    // Meant for the tab's own question, which comes after the file dialog.
    m_answerer.answer(answer);
    dataAction(tab, QStringLiteral("Save..."))->trigger();

    QCOMPARE(int(m_answerer.seen().size()), 2);
    QCOMPARE(m_answerer.seen().last().text,
             QStringLiteral("caf\uFFFD.csv already exists.\nDo you want to replace it?"));
    QCOMPARE(readRawFile(name), kept);
    // Saving must not have created a second file whose name contains the replacement character
    // itself.
    QVERIFY(!QFile::exists(shown));
    ::unlink(name.constData());
}

// Two entries read as the name the dialog answers: neither is written, nor a new file.
void tst_fcaccess::namesReadAlikeAreRefused()
{
    const QByteArray folder = QFile::encodeName(m_files.path());
    writeRawFile(folder + "/caf\xe9.csv", "first\n");
    writeRawFile(folder + "/caf\xe8.csv", "second\n");
    // \xe9 and \xe8 both decode to U+FFFD, so the other file's name would give the same text.
    const QString shown = QFile::decodeName(folder + "/caf\xe9.csv");
    // Kept for comparison, since earlier tests have left entries in the list.
    const QList<QByteArray> recentBefore = kx4700fp_fifoRecentFiles::files();
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    chooseFile(m_answerer, shown);
    m_answerer.answer(QStringLiteral("OK"));
    dataAction(tab, QStringLiteral("Save..."))->trigger();

    QCOMPARE(int(m_answerer.seen().size()), 2);
    QCOMPARE(m_answerer.seen().last().text,
             QStringLiteral("caf\uFFFD.csv: 2 files in ") + m_files.path() +
                 QStringLiteral(" have names that read as this one (their bytes are no UTF-8), so there is no "
                                "telling which one was chosen. Rename them to tell them apart."));
    QCOMPARE(readRawFile(folder + "/caf\xe9.csv"), QByteArray("first\n"));
    QCOMPARE(readRawFile(folder + "/caf\xe8.csv"), QByteArray("second\n"));
    QVERIFY(!QFile::exists(shown));
    // A save that was refused adds nothing to the recent files.
    QCOMPARE(kx4700fp_fifoRecentFiles::files(), recentBefore);
    ::unlink((folder + "/caf\xe9.csv").constData());
    ::unlink((folder + "/caf\xe8.csv").constData());
}

void tst_fcaccess::unlistedFilesAreOffered_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("load") << false;
    QTest::newRow("save") << true;
}

// Qt's own dialog leaves names that are no UTF-8 out of its list; the row below offers
// the files among them of the type chosen.
void tst_fcaccess::unlistedFilesAreOffered()
{
    QFETCH(bool, save);
    const QByteArray folder = QFile::encodeName(m_files.path()) + "/unlisted";
    // Has to succeed for both rows, which it can because the guard below removes the folder at the
    // end of each.
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const QByteArray name = folder + "/caf\xe9.csv";
    // Qt's listing cannot see them, so QTemporaryDir would leave them behind.
    const auto removeAll = qScopeGuard([folder, name] {
        ::unlink(name.constData());
        ::unlink((folder + "/notes\xe9.pdf").constData());
        ::unlink((folder + "/listed.csv").constData());
        ::rmdir((folder + "/d\xe9.csv").constData());
        ::rmdir(folder.constData());
    });
    writeRawFile(name, "index,value\n0,4\n1,5\n");
    writeRawFile(folder + "/notes\xe9.pdf", "");
    writeRawFile(folder + "/listed.csv", "");
    // Of the four entries one is to be offered: notes\xe9.pdf has another type, listed.csv is in
    // Qt's own list, and d\xe9.csv is a folder in spite of its name.
    QCOMPARE(::mkdir((folder + "/d\xe9.csv").constData(), 0755), 0);
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    // Tells the two rows apart: saving writes three elements and leaves the count, loading brings
    // it to 2.
    tab.count->setValue(3);
    const QString shownFolder = QFile::decodeName(folder);
    m_answerer.act([shownFolder](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        // The checks stand in a lambda of their own, because a check that fails returns from the
        // function it is in. This way the lines after it still run and close the dialog, which
        // would otherwise block the test.
        [&] {
            dialog->setDirectory(shownFolder);
            // Once Qt's list shows the folder (it lists only listed.csv).
            auto *model = dialog->findChild<QFileSystemModel *>();
            QVERIFY(model);
            // The model fills in the background, so its row count is waited for.
            QTRY_COMPARE(model->rowCount(model->index(shownFolder)), 1);
            auto *unlisted = dialog->findChild<QPushButton *>(QStringLiteral("unlistedFiles"));
            QVERIFY(unlisted && unlisted->isVisibleTo(dialog) && unlisted->menu());
            QCOMPARE(unlisted->text(), QStringLiteral("1 not in the list"));
            const QList<QAction *> files = unlisted->menu()->actions();
            QCOMPARE(files.size(), 1);
            QCOMPARE(files.first()->text(), QStringLiteral("caf\uFFFD.csv"));
            // Choosing the entry answers the dialog by itself; no accept() follows.
            files.first()->trigger();
        }();
        if (dialog->isVisible())
            dialog->reject();
    });
    // Saving to a file that exists asks first; loading it does not.
    if (save)
        m_answerer.answer(QStringLiteral("Yes"));
    dataAction(tab, save ? QStringLiteral("Save...") : QStringLiteral("Load..."))->trigger();

    QCOMPARE(tab.count->value(), save ? 3 : 2);
    QCOMPARE(readRawFile(name),
             save ? QByteArray("index,value\n0,0\n1,1\n2,2\n") : QByteArray("index,value\n0,4\n1,5\n"));
    // Remembered by its real bytes in both directions, not by the text shown in the menu.
    QCOMPARE(kx4700fp_fifoRecentFiles::files().value(0), name);
}

// The tab hands the plot its sample rate and range with every block: a zoom stays all the same.
void tst_fcaccess::plotKeepsItsZoomAcrossReadBlocks()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    Tab tab;
    QVERIFY(openTab(tab, fullResource));
    // A range wide enough to zoom into.
    tab.count->setValue(1000);
    QVERIFY(QMetaObject::invokeMethod(tab.widget.get(), "showPlot"));
    auto *plot = tab.widget->findChild<kx4700fp_plotWindow *>(QStringLiteral("plotWindow"));
    QVERIFY(plot && QTest::qWaitForWindowExposed(plot));
    const QRectF all = plot->shownValueRange();
    QTest::keyClick(plot, Qt::Key_Plus);
    const QRectF zoomed = plot->shownValueRange();
    // One key press has to narrow the range clearly, to less than 0.6 of its width; otherwise the
    // comparison below would pass without a zoom.
    QVERIFY(zoomed.width() < all.width() * 0.6);
    // A full block of other values, so that the plot really gets new data.
    kxsim::setFifoContents(fullResource, cardSlot, 0x1000, std::vector<uint64_t>(1000, 7));
    click(tab.readBlock);
    // The ends of the horizontal range are compared one by one; the vertical range is not part of
    // this test.
    QCOMPARE(plot->shownValueRange().left(), zoomed.left());
    QCOMPARE(plot->shownValueRange().right(), zoomed.right());
    plot->close();
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// makes for it has to be included after it.
QTEST_MAIN(tst_fcaccess)
#include "tst_fcaccess.moc"
