#include "kx4700fp_digitCtrl.h"
#include "kx4700fp_irqControl.h"
#include "kx4700fp_trgControl.h"
#include "kx4700fp_led.h"
#include "kx4700fp_messages.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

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
    return QString::fromLatin1(vxiModule).arg(moduleExtra);
}

const char lxiModule[] = R"({"resources": [{
    "descriptor": "TCPIP0::192.168.10.21::INSTR", "interface": "TCPIP", "address": "192.168.10.21",
    "hostName": "lxi-4750.lab", "deviceName": "inst0",
    "module": {"modelCode": 4750, "slotCount": 2, "cardIds": ["0x4751", 0], "fcCapabilities": "0x105",
               "vref": [0]}}]})";

const char noHandleModule[] = R"({"resources": [{
    "descriptor": "VXI0::9::INSTR", "interface": "VXI", "slot": 6, "logicalAddress": 9,
    "module": {"modelCode": 4750, "slotCount": 2, "cardIds": ["0x4751", 0], "publishHandle": false}}]})";

QImage logoImage(const QString &resource)
{
    return QPixmap(resource).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage busLogoImage(const kx4700fp_app &frame)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPixmap pixmap = frame.busLogoLabel()->pixmap();
#else
    const QPixmap pixmap = frame.busLogoLabel()->pixmap(Qt::ReturnByValue);
#endif
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_mainwindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<kx4750fp_App> startWith(const QString &description, const QString &firstAnswer)
    {
        std::string error;
        if (!description.isEmpty() && !kxsim::loadDescriptionText(description.toStdString(), "test", &error))
            qFatal("description refused: %s", error.c_str());
        answerer.answer(firstAnswer);
        auto window = std::make_unique<kx4750fp_App>(&model);
        kxsim::clearJournal();
        return window;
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
        kxsim::reset();
        answerer.clear();
        kxtest::resetExitCalls();
    }

    void cleanup()
    {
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

        const QStringList expected = {"0.00000 mV",  "4.5000000 V", "450.00000 mV",  "45.00000 mV", "4.50000 mV",
                                      "-4.50000 mV", "-45.00000 mV", "-450.00000 mV", "-4.5000000 V"};
        QStringList texts;
        for (int i = 0; i < window->vrefList()->count(); ++i)
            texts << window->vrefList()->itemText(i);
        QCOMPARE(texts, expected);
        QVERIFY(window->vrefList()->isEnabled());
        QVERIFY(!window->broadcastGroup());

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
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Triggers...") || button->text() == QStringLiteral("Interrupts..."))
                button->click();
        }
        QVERIFY(window->triggersPanel()->isVisible());
        QVERIFY(window->interruptsPanel()->isVisible());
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
        emit window->vrefList()->activated(2);
        const auto references = kxsim::journalOf("setReference");
        QCOMPARE(int(references.size()), 1);
        QCOMPARE(references[0].reals.at(0), -0.045);
        QCOMPARE(kxsim::referenceVoltage("VXI0::8::INSTR"), -0.045);

        QMetaObject::invokeMethod(window.get(), "resetPressed");
        QCOMPARE(kxsim::motherboardResets("VXI0::8::INSTR"), 1);

        QVERIFY(window->broadcastGroup());
        QCOMPARE(window->broadcastMaskControl()->intValue.toInt64(), qint64(0xA));
        window->broadcastAddressControl()->setValue(qint64(0x20));
        window->broadcastValueControl()->setValue(qint64(-2));
        window->broadcastGroup()->findChild<QPushButton *>()->click();
        const auto writes = kxsim::journalOf("broadcastWrite");
        QCOMPARE(int(writes.size()), 1);
        QCOMPARE(writes[0].args, (std::vector<long long>{0xA, 0x20, 0xFFFE}));
    }

    void closingTheWindowClosesTheSession()
    {
        auto window = startWith(vxiDescription(), QStringLiteral("Auto Find"));
        QVERIFY(kxsim::openSessionCount() > 0);
        window.reset();
        QCOMPARE(kxsim::openSessionCount(), 0);
        QCOMPARE(int(kxsim::journalOf("close").size()), 1);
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
        QCOMPARE(window->ledValue(), 1);
        QCOMPARE(window->connection().handle, model.demoHandle());
        QVERIFY(window->connection().demoMode != 0);
        QCOMPARE(window->tabWidget()->count(), 8);
        QCOMPARE(window->vrefList()->count(), 9);
        QMetaObject::invokeMethod(window.get(), "resetPressed");
        QCOMPARE(kxsim::motherboardResets("VXI0::9::INSTR"), 0);
    }

    void failingDeviceWideOperationShowsTheErrorBox()
    {
        const QString fault = QStringLiteral(R"(, "faults": {"resetMotherboard": %1})").arg(KX4700_ERROR_NOT_SUPPORTED);
        auto window = startWith(vxiDescription(fault), QStringLiteral("Auto Find"));
        answerer.answer(QStringLiteral("No"));
        QMetaObject::invokeMethod(window.get(), "resetPressed");
        const auto box = answerer.seen().last();
        QCOMPARE(box.title, QStringLiteral("Zentrio 4750 SFP Error message"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Function Call failed due to [")), qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("]\nDo you want to exit?")));
        QCOMPARE(kxtest::exitCalls(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void givingUpEndsTheProgramWithStatusZero()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KXTEST_AUTOANSWER_LIBRARY));
        environment.insert(QStringLiteral("KXTEST_AUTO_ANSWER"), QStringLiteral("Cancel"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KXTEST_PROGRAM), QStringList());
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
