#include "interrupts/kx4700fp_irqControl.h"
#include "triggers/kx4700fp_trgControl.h"
#include "mainwindow/kx4700fp_windowState.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

QString settingsFile()
{
    return kxtest::userConfigFolder() + QStringLiteral("/Orvane/kx4750fp.ini");
}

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
    std::unique_ptr<kx4750fp_App> start()
    {
        kx4700fp_connectRequest request;
        request.demo = true;
        auto window = std::make_unique<kx4750fp_App>(&model, request);
        window->show();
        return window;
    }

    void closeWithYes(kx4750fp_App &window)
    {
        answerer.answer(QStringLiteral("Yes"));
        QVERIFY(kxtest_ModalAnswerer::clickButton(&window, QStringLiteral("Close")));
        QVERIFY(!window.isVisible());
    }

    kx4750_mb model;
    kxtest_ModalAnswerer answerer;

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
    }

    void init()
    {
        QFile::remove(settingsFile());
        answerer.clear();
    }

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
            QCOMPARE(stored.value(QStringLiteral("mainWindow/currentTab")).toInt(), 2);
            QVERIFY(!QFile::exists(profile.descriptorFile()));

            auto second = start();
            QCOMPARE(second->geometry(), mainPlace);
            QCOMPARE(second->tabWidget()->currentIndex(), 2);
            QVERIFY(second->triggersPanel()->isVisible());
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
            QSettings stored(settingsFile(), QSettings::IniFormat);
            stored.setValue(QStringLiteral("mainWindow/currentTab"), 40);
        }
        auto window = start();
        QVERIFY(window->tabWidget()->currentIndex() < window->tabWidget()->count());
    }
};

QTEST_MAIN(tst_windowstate)
#include "tst_windowstate.moc"
