/*
 * Closes and restarts the main window against the simulator and checks what comes back: its place,
 * the places and open state of its panels, and the current tab of each module. start() builds a
 * window on the shared model, closeWithYes() ends it through its own Close button, and a later
 * start() has to find the state in the settings file. Every test uses that same file, so init()
 * removes it and resets the simulator first. Two tests work without a main window: one feeds
 * rectangles to the panel placement, the other moves keys between settings files.
 */
#include "interrupts/kx4700fp_irqControl.h"
#include "triggers/kx4700fp_trgControl.h"
#include "mainwindow/kx4700fp_panelPlacement.h"
#include "mainwindow/kx4700fp_windowState.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "core/kx4700fp_userSettings.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QApplication>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

QString settingsFile()
{
    return kxtest::userConfigFolder() + QStringLiteral("/Orvane/kx4750fp.ini");
}

// Two modules: one with cards in slots 1 to 4, one with a card in slot 3 only.
const char *const twoModules = R"({
  "resources": [
    {"descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 2, "logicalAddress": 16,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", "0x4752", "0x4753", "0x4754", 0, 0, 0, 0]}},
    {"descriptor": "VXI0::24::INSTR", "interface": "VXI", "slot": 3, "logicalAddress": 24,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": [0, 0, "0x4753", 0, 0, 0, 0, 0]}}
  ]
})";

// Any overlap counts, even a single pixel. The frame is used, so a visible title bar is enough,
// and the available area leaves out task bars and docks.
bool onSomeScreen(const QWidget *window)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(window->frameGeometry()))
            return true;
    }
    return false;
}

} // namespace

class tst_windowstate : public QObject
{
    Q_OBJECT

private:
    // Without a descriptor the window starts in demo mode. It is given the address of the
    // fixture's model, so a window must not outlive the fixture; the tests keep theirs in local
    // pointers.
    std::unique_ptr<kx4750fp_App> start(const QString &descriptor = QString())
    {
        kx4700fp_connectRequest request;
        request.demo = descriptor.isEmpty();
        request.descriptor = descriptor;
        auto window = std::make_unique<kx4750fp_App>(&model, request);
        window->show();
        return window;
    }

    // The answer is queued before the click, because a modal question raised by the click has to
    // find it waiting. A failing QVERIFY leaves only this helper: the test is marked as failed,
    // but its following lines still run.
    void closeWithYes(kx4750fp_App &window)
    {
        answerer.answer(QStringLiteral("Yes"));
        QVERIFY(kxtest_ModalAnswerer::clickButton(&window, QStringLiteral("Close")));
        QVERIFY(!window.isVisible());
    }

    // One model serves all windows, including two that exist at the same time.
    kx4750_mb model;
    kxtest_ModalAnswerer answerer;

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
    }

    // The result of the removal is ignored, since a missing file is the normal case for the first
    // test.
    void init()
    {
        kxsim::reset();
        QFile::remove(settingsFile());
        answerer.clear();
    }

    // Runs after every test, failed ones included. A message box nobody expected fails the test,
    // and so does a queued answer that was not used, which means an expected question did not
    // appear. value(0) gives an empty entry when the list is empty, so the message can be built
    // either way.
    void cleanup()
    {
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        QCOMPARE(answerer.pendingAnswers(), 0);
    }

    void placesPanelsAndTabComeBackOnTheNextStart()
    {
        const kxtest_ScratchProfile profile;
        QRect mainPlace;
        QRect triggersPlace;
        {
            auto window = start();
            // The size is changed as well as the position, so a second window of default size
            // cannot pass by chance.
            window->setGeometry(QRect(QPoint(40, 30), window->size() + QSize(30, 20)));
            mainPlace = window->geometry();
            window->triggersPanel()->show();
            window->triggersPanel()->move(200, 150);
            triggersPlace = window->triggersPanel()->geometry();
            // Opened and closed again: not open next time, but where it was left.
            window->interruptsPanel()->show();
            window->interruptsPanel()->move(120, 90);
            const QRect interruptsPlace = window->interruptsPanel()->geometry();
            window->interruptsPanel()->reject();
            window->tabWidget()->setCurrentIndex(2);
            closeWithYes(*window);

            // The toolkit's own reader finds what was kept, in the user's own file.
            QSettings stored(settingsFile(), QSettings::IniFormat);
            QCOMPARE(stored.value(QStringLiteral("triggersPanel/open")).toBool(), true);
            QCOMPARE(stored.value(QStringLiteral("interruptsPanel/open")).toBool(), false);
            // The key contains the descriptor, here that of the module the demo start uses.
            QCOMPARE(stored.value(QStringLiteral("moduleTabs/VXI0::1::INSTR")).toInt(), 2);
            QVERIFY(!QFile::exists(profile.descriptorFile()));

            // The first window is hidden but still exists here, as its pointer lives to the end of
            // the block.
            auto second = start();
            QCOMPARE(second->geometry(), mainPlace);
            QCOMPARE(second->tabWidget()->currentIndex(), 2);
            // The panel may appear only once the event loop runs, so this waits for it where a
            // plain QVERIFY would look too early.
            QTRY_VERIFY(second->triggersPanel()->isVisible());
            QCOMPARE(second->triggersPanel()->geometry(), triggersPlace);
            QVERIFY(!second->interruptsPanel()->isVisible());
            second->interruptsPanel()->show();
            QCOMPARE(second->interruptsPanel()->geometry(), interruptsPlace);
        }
    }

    void withoutStoredStateTheWindowIsCentred()
    {
        auto window = start();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window->x(), (available.width() - window->width()) / 2);
        QVERIFY(!window->triggersPanel()->isVisible());
    }

    // Left on a screen that is gone: the next start shows it on one that is there.
    void windowOfAGoneScreenComesBack()
    {
        {
            auto window = start();
            window->move(6000, 4000);
            closeWithYes(*window);
        }
        auto window = start();
        QVERIFY(onSomeScreen(window.get()));

        // A plain widget that is not shown is enough here: 200 wide at x = -5000, it ends at
        // -4801, left of the screens. The second half checks the opposite case, that a widget
        // already on a screen is not moved.
        QWidget lost;
        lost.resize(200, 100);
        lost.move(-5000, 3000);
        kx4700fp_windowState::keepOnScreen(&lost);
        QVERIFY(onSomeScreen(&lost));
        const QPoint kept(10, 10);
        lost.move(kept);
        kx4700fp_windowState::keepOnScreen(&lost);
        QCOMPARE(lost.pos(), kept);
    }

    // A stored tab the module no longer has is left alone.
    void tabBeyondTheCardsIsIgnored()
    {
        {
            // The inner block matters: QSettings writes its changes at the latest when it is
            // destroyed, so the file is complete before start() reads it.
            QSettings stored(settingsFile(), QSettings::IniFormat);
            stored.setValue(QStringLiteral("moduleTabs/VXI0::1::INSTR"), 40);
        }
        auto window = start();
        QVERIFY(window->tabWidget()->currentIndex() < window->tabWidget()->count());
    }

    // Each module opens on its own last tab, and only on a slot that holds a card:
    // the other module's slot 4 is empty there, so its last occupied slot (3) is shown.
    void tabIsRememberedPerModule()
    {
        // Tabs count from 0 and slots from 1: index 3 is slot 4 and index 2 is slot 3. Index 6
        // below is the empty slot 7, so the next start of that module has to show index 2 again,
        // while the other module still opens on 3.
        std::string error;
        QVERIFY2(kxsim::loadDescriptionText(twoModules, "two modules", &error), error.c_str());
        const QString fourCards = QStringLiteral("VXI0::16::INSTR");
        const QString oneCard = QStringLiteral("VXI0::24::INSTR");
        {
            auto window = start(fourCards);
            window->tabWidget()->setCurrentIndex(3);
            closeWithYes(*window);
        }
        {
            auto window = start(oneCard);
            QCOMPARE(window->tabWidget()->currentIndex(), 2);
            window->tabWidget()->setCurrentIndex(6);
            closeWithYes(*window);
        }
        auto again = start(oneCard);
        QCOMPARE(again->tabWidget()->currentIndex(), 2);
        auto first = start(fourCards);
        QCOMPARE(first->tabWidget()->currentIndex(), 3);
        kxsim::reset();
    }

    // A panel open at the last close comes back in front of the window and takes the
    // keyboard; its button brings it to the front again when the window was activated since.
    void restoredPanelIsInFrontAndRaisedByItsButton()
    {
        {
            auto window = start();
            window->triggersPanel()->show();
            closeWithYes(*window);
        }
        auto window = start();
        // Activation is granted by the window system after a delay, hence the waiting comparisons.
        // The cast gives both sides the same type, which QCOMPARE needs.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window->triggersPanel()));
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window.get()));
        QTest::keyClick(window.get(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window->triggersPanel()));
    }

    // Beside the window where the screen has room (right, else left); otherwise over
    // it, ending above its status line, and never above the screen.
    void panelPlacement_data()
    {
        // The window's right edge plus one is x = 700 in the first row. In the second, 24 pixels
        // are left on the right, so the panel ends where the window begins: 300 - 200 = 100.
        // Without room the offset is 48 each way: 150 + 48 = 198 and 100 + 48 = 148.
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QPoint>("placed");
        const QSize small(200, 300);
        QTest::newRow("room on the right") << QRect(0, 100, 700, 500) << small << QPoint(700, 100);
        QTest::newRow("room on the left only") << QRect(300, 100, 700, 500) << small << QPoint(100, 100);
        QTest::newRow("no room: offset, above the status line")
            << QRect(150, 100, 720, 500) << QSize(550, 300) << QPoint(198, 148);
        // The status line starts at 579, and 148 + 520 would pass it, so the top moves up to 579 -
        // 520 = 59. The next row would give 579 - 700 = -121 and is held at 0.
        QTest::newRow("tall: ends above the status line") << QRect(150, 100, 720, 500) << QSize(550, 520)
                                                          << QPoint(198, 59);
        QTest::newRow("taller than the room: at the screen's top")
            << QRect(150, 100, 720, 500) << QSize(550, 700) << QPoint(198, 0);
    }

    void panelPlacement()
    {
        QFETCH(QRect, window);
        QFETCH(QSize, panel);
        QFETCH(QPoint, placed);
        const QRect screen(0, 0, 1024, 768);
        // QRect::bottom() is the last row inside, 100 + 500 - 1 = 599 in the rows that overlap,
        // which gives 579.
        const int statusTop = window.bottom() - 20;
        QCOMPARE(kx4700fp_panelPlacement::besideWindow(window, panel, screen, statusTop), placed);
        if (!window.intersects(QRect(placed, panel)))
            return;
        // A panel held at the top of the screen is exempt, because it may be taller than the space
        // above the status line.
        if (placed.y() > screen.top())
            QVERIFY(placed.y() + panel.height() <= statusTop);
    }

    // Opened the first time, a panel stands beside the window where the screen has room.
    void firstOpenedPanelStandsBesideTheWindow()
    {
        auto window = start();
        window->move(0, 0);
        // The frame's size is known only once the window system has shown the window, and the
        // comparisons below use it.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier);
        QWidget *panel = window->interruptsPanel();
        QTRY_VERIFY(panel->isVisible());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        if (window->frameGeometry().right() + panel->frameGeometry().width() > available.right())
            QSKIP("the screen has no room beside the window");
        // QRect::right() is the last column inside, so one more is the first free column.
        QCOMPARE(panel->frameGeometry().left(), window->frameGeometry().right() + 1);
    }

    // Keys of the two files earlier versions wrote are moved into the one file,
    // as the toolkit's own reader sees them; the old files are left as they were.
    void oldSettingsFilesAreMigratedOnce()
    {
        const QString recentFilesFile = kxtest::userConfigFolder() + QStringLiteral("/kx4750fp/kx4750fp.ini");
        {
            // The geometry key goes into both files with different values, to show that the value
            // already in the current file wins over the older one.
            QSettings old(settingsFile(), QSettings::IniFormat);
            old.setValue(QStringLiteral("mainWindow/geometry"), QByteArray("kept"));
            QSettings recent(recentFilesFile, QSettings::IniFormat);
            recent.setValue(QStringLiteral("FifoBuffer/recentFiles"), QStringList{QStringLiteral("/tmp/a.csv")});
            recent.setValue(QStringLiteral("mainWindow/geometry"), QByteArray("older"));
        }
        QFile recent(recentFilesFile);
        QVERIFY(recent.open(QIODevice::ReadOnly));
        const QByteArray recentBefore = recent.readAll();
        recent.close();

        // The first identity names the target file itself, so migrating has to cope with its own
        // file in the list.
        const QList<kx4700fp_userSettings::identity> oldOnes{{QStringLiteral("Orvane"), QStringLiteral("kx4750fp")},
                                                            {QStringLiteral("kx4750fp"), QStringLiteral("kx4750fp")}};
        QCOMPARE(kx4700fp_userSettings::filePath(), settingsFile());
        QCOMPARE(kx4700fp_userSettings::migrate(oldOnes), 1);
        {
            QSettings stored(settingsFile(), QSettings::IniFormat);
            QCOMPARE(stored.value(QStringLiteral("FifoBuffer/recentFiles")).toStringList(),
                     QStringList{QStringLiteral("/tmp/a.csv")});
            QCOMPARE(stored.value(QStringLiteral("mainWindow/geometry")).toByteArray(), QByteArray("kept"));
            // Removed after the first start: it does not come back.
            stored.remove(QStringLiteral("FifoBuffer/recentFiles"));
        }
        // The key was removed above but is still in the old file. A second run that copied every
        // missing key would bring it back, so this has to return 0.
        QCOMPARE(kx4700fp_userSettings::migrate(oldOnes), 0);
        QVERIFY(!QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("FifoBuffer/recentFiles")));
        QVERIFY(recent.open(QIODevice::ReadOnly));
        QCOMPARE(recent.readAll(), recentBefore);
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(tst_windowstate)
#include "tst_windowstate.moc"
