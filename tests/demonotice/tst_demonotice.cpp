#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

const char noHandleModule[] = R"({"resources": [{
    "descriptor": "VXI0::9::INSTR", "interface": "VXI", "slot": 6, "logicalAddress": 9,
    "module": {"modelCode": 4750, "slotCount": 2, "cardIds": ["0x4751", 0], "publishHandle": false}}]})";

const char oneModule[] = R"({"resources": [{
    "descriptor": "VXI0::9::INSTR", "interface": "VXI", "slot": 3, "logicalAddress": 9,
    "module": {"modelCode": 4750, "slotCount": 2, "cardIds": ["0x4751", 0]}}]})";

const char notice[] = "Demo mode: no module is connected";
const char vxiLocationHelp[] = "Shows which VXI module is connected to the Soft Front Panel";

} // namespace

// Demo mode keeps the title and location a module would show, and says in a
// status line (with its What's This) and the location's tool tip that none is connected.
class tst_demonotice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
    }

    void init() { kxsim::reset(); }

    void noticeShowsOnlyWithoutAModule_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("noticed");
        QTest::addColumn<QString>("location");
        // Connected, the line stays on show for the outcome of each action.
        QTest::addColumn<bool>("statusLine");
        QTest::addColumn<QString>("said");
        QTest::newRow("demo mode") << QString() << "Run In Demo Mode" << true << "Slot 5" << true
                                   << QString::fromLatin1(notice);
        QTest::newRow("connected") << QString::fromLatin1(oneModule) << "Auto Find" << false << "Slot 3" << true
                                   << "Connected to ";
        // Shown with the built-in description, but a module is connected.
        QTest::newRow("no published description")
            << QString::fromLatin1(noHandleModule) << "Auto Find" << false << "Slot 6" << false << QString();
    }

    void noticeShowsOnlyWithoutAModule()
    {
        QFETCH(QString, description);
        QFETCH(QString, answer);
        QFETCH(bool, noticed);
        std::string error;
        if (!description.isEmpty())
            QVERIFY2(kxsim::loadDescriptionText(description.toStdString(), "test", &error), error.c_str());
        kxtest_ModalAnswerer answerer;
        answerer.answer(answer);
        kx4750_mb model;
        auto window = std::make_unique<kx4750fp_App>(&model);
        QVERIFY(answerer.unexpected().isEmpty());

        QTEST(window->locationLabel()->text(), "location");
        QCOMPARE(window->windowTitle(), QStringLiteral("Zentrio 4750 Soft Front Panel"));
        QTEST(window->statusLabel()->isVisibleTo(window.get()), "statusLine");
        // Connected, the line says to what.
        QFETCH(QString, said);
        QVERIFY2(window->statusLabel()->text().startsWith(said) && said.isEmpty() == window->statusLabel()->text().isEmpty(),
                 qPrintable(window->statusLabel()->text()));
        QCOMPARE(window->locationLabel()->toolTip(), noticed ? QString::fromLatin1(notice) : QString());
        // The location's own What's This stays as it is.
        QCOMPARE(window->locationLabel()->whatsThis(), QString::fromLatin1(vxiLocationHelp));
        QCOMPARE(window->statusLabel()->whatsThis(), noticed ? QString::fromLatin1(notice) : QString());
    }
};

QTEST_MAIN(tst_demonotice)
#include "tst_demonotice.moc"
