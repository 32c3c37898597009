#include "kx4700fp_led.h"
#include "kx4700fp_trgControl.h"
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

// The model's built-in demo description, as far as the panel reads it.
struct DemoDescription {
    std::array<mbTrgGroupInfo_t, KX4700_TRG_GROUP_COUNT> groups{};
    mbTrgBlock_t trg{};
    mbHandle_t handle{};

    DemoDescription()
    {
        groups[0] = {0xF, 8, 0x31};
        groups[2] = {0x2, 8, 0x08};
        groups[3] = {0x1, 17, 0x19};
        groups[4] = {0xF, 8, 0x09};
        groups[5] = {0x9, 2, 0x09};
        groups[9] = {0x2, 1, 0x31};
        trg.version = 1;
        trg.groupMask = 0x23D;
        trg.groups = groups.data();
        handle.trg = &trg;
    }

    kx4700fp_mbConnection connection()
    {
        kx4700fp_mbConnection result;
        result.demoMode = 1;
        result.handle = &handle;
        return result;
    }
};

QStringList texts(const QComboBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemText(i);
    return result;
}

QComboBox *list(QWidget *panel, const char *name)
{
    auto *result = panel->findChild<QComboBox *>(QLatin1String(name));
    Q_ASSERT(result);
    return result;
}

QPushButton *button(QWidget *panel, const QString &text)
{
    for (auto *candidate : panel->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    qFatal("no button %s", qPrintable(text));
    return nullptr;
}

kx4700fp_led *led(QWidget *panel, const QString &name)
{
    auto *result = panel->findChild<kx4700fp_led *>(name);
    Q_ASSERT(result);
    return result;
}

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
    list->setCurrentIndex(index);
    emit list->activated(index);
}

QTimer *monitorTimer(QWidget *panel)
{
    auto *timer = panel->findChild<QTimer *>();
    Q_ASSERT(timer);
    return timer;
}

// The tests drive the monitor tick themselves instead of waiting for it.
void tick(QObject *panel)
{
    QVERIFY(QMetaObject::invokeMethod(panel, "timerCallback"));
}

QString visibleCaptions(QWidget *panel, const char *side)
{
    QStringList shown;
    for (int line = 0; line < kx4700fp_trgControl::monitoredLines; ++line) {
        const bool ledShown = !lineLed(panel, side, line)->isHidden();
        if (ledShown != !caption(panel, side, line)->isHidden())
            return QStringLiteral("LED and caption %1 differ").arg(line);
        if (ledShown)
            shown << caption(panel, side, line)->text();
    }
    return shown.join(QLatin1Char(','));
}

} // namespace

class tst_trgcontrol : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutAndLamps();
    void demoDescriptionLists();
    void changingSourceResetsDestination();
    void monitorRowsFollowTheGroup();
    void closeHidesAndTheTimerRuns();
    void demoMonitorBlinksOnly();
    void missingTriggerBlockGivesEmptyPanel();
};

void tst_trgcontrol::initTestCase()
{
    kxtest::catchExit();
}

void tst_trgcontrol::layoutAndLamps()
{
    DemoDescription demo;
    kx4700fp_trgControl panel(demo.connection(), nullptr);
    QCOMPARE(panel.windowTitle(), QStringLiteral("Triggers Panel"));
    QCOMPARE(panel.layout()->sizeConstraint(), QLayout::SetMinimumSize);

    QStringList titles;
    for (auto *box : panel.findChildren<QGroupBox *>())
        titles << box->title();
    titles.sort();
    QStringList expected{"Configure Trigger Lines", "Source",          "Destination",         "Control Trigger Lines",
                         "Monitor Trigger Lines",   "Trigger Sources", "Trigger Destinations"};
    expected.sort();
    QCOMPARE(titles, expected);

    const auto lamps = panel.findChildren<kx4700fp_led *>();
    QCOMPARE(lamps.size(), 33);
    for (auto *lamp : lamps) {
        QCOMPARE(lamp->label(), QString());
        QCOMPARE(lamp->onColor(), QColor(Qt::blue));
        QCOMPARE(lamp->offColor(), lamp->palette().color(QPalette::Window));
        QCOMPARE(lamp->value(), 0);
    }
    QVERIFY(button(&panel, "Monitor")->isCheckable());
    QVERIFY(!button(&panel, "Monitor")->isChecked());
    for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
        QVERIFY(!button(&panel, QLatin1String(text))->isCheckable());
}

void tst_trgcontrol::demoDescriptionLists()
{
    DemoDescription demo;
    kx4700fp_trgControl panel(demo.connection(), nullptr);
    QCOMPARE(texts(list(&panel, "srcGroupList")), (QStringList{"FC_A", "CCLK", "VXI_TTL", "VXI_ECL"}));
    QCOMPARE(texts(list(&panel, "trgGroupList")), (QStringList{"FC_A", "VXI_TTL"}));
    QCOMPARE(texts(list(&panel, "monGroupList")), (QStringList{"FC_A", "VXI_TTL", "VXI_ECL"}));
    QCOMPARE(texts(list(&panel, "destGroupList")), (QStringList{"FC_A", "VXI_TTL", "IRQ"}));
    const QStringList fcLines{"FC 1", "FC 2", "FC 3", "FC 4", "FC 5", "FC 6", "FC 7", "FC 8"};
    QCOMPARE(texts(list(&panel, "srcLineList")), fcLines);
    QCOMPARE(texts(list(&panel, "destLineList")), fcLines);
    QCOMPARE(texts(list(&panel, "trgLineList")), fcLines);

    choose(list(&panel, "trgGroupList"), 1);
    QCOMPARE(list(&panel, "trgLineList")->itemText(3), QStringLiteral("TTL 3"));
    QCOMPARE(list(&panel, "trgLineList")->count(), 8);
}

void tst_trgcontrol::changingSourceResetsDestination()
{
    DemoDescription demo;
    kx4700fp_trgControl panel(demo.connection(), nullptr);
    QComboBox *destGroups = list(&panel, "destGroupList");
    choose(destGroups, 2);
    QCOMPARE(texts(list(&panel, "destLineList")), QStringList{"IRQ 0"});

    choose(list(&panel, "srcGroupList"), 1);
    QCOMPARE(texts(list(&panel, "srcLineList")), (QStringList{"10 MHz", "16 MHz", "40 MHz"}));
    QCOMPARE(texts(destGroups), (QStringList{"FC_CLK", "VXI_TTL"}));
    QCOMPARE(destGroups->currentIndex(), 0);
    QCOMPARE(list(&panel, "destLineList")->itemText(0), QStringLiteral("FC 1"));

    choose(destGroups, 1);
    QCOMPARE(list(&panel, "destLineList")->itemText(7), QStringLiteral("TTL 7"));
    choose(list(&panel, "srcGroupList"), 3);
    QCOMPARE(texts(destGroups), (QStringList{"FC_A", "IRQ"}));
    QCOMPARE(list(&panel, "destLineList")->count(), 8);
}

void tst_trgcontrol::monitorRowsFollowTheGroup()
{
    DemoDescription demo;
    kx4700fp_trgControl panel(demo.connection(), nullptr);
    const QString fcCaptions = QStringLiteral("FC 1,FC 2,FC 3,FC 4,FC 5,FC 6,FC 7,FC 8");
    QCOMPARE(visibleCaptions(&panel, "src"), fcCaptions);
    QCOMPARE(visibleCaptions(&panel, "dest"), fcCaptions);

    choose(list(&panel, "monGroupList"), 2);
    QCOMPARE(visibleCaptions(&panel, "src"), QStringLiteral("ECL 0,ECL 1"));
    QCOMPARE(visibleCaptions(&panel, "dest"), QStringLiteral("ECL 0,ECL 1"));

    choose(list(&panel, "monGroupList"), 0);
    QCOMPARE(visibleCaptions(&panel, "src"), fcCaptions);
}

void tst_trgcontrol::closeHidesAndTheTimerRuns()
{
    DemoDescription demo;
    auto parent = std::make_unique<QWidget>();
    auto *panel = new kx4700fp_trgControl(demo.connection(), parent.get());
    QCOMPARE(panel->parentWidget(), parent.get());
    QTimer *timer = monitorTimer(panel);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);

    panel->show();
    QPushButton *close = button(panel, "Close");
    QCOMPARE(close->whatsThis(), QStringLiteral("Closes Triggers Panel"));
    QVERIFY(!close->autoDefault());
    choose(list(panel, "monGroupList"), 1);
    close->click();
    QVERIFY(panel->isHidden());
    QVERIFY(timer->isActive());

    panel->show();
    QCOMPARE(list(panel, "monGroupList")->currentIndex(), 1);
}

void tst_trgcontrol::demoMonitorBlinksOnly()
{
    DemoDescription demo;
    kxtest_ModalAnswerer answerer;
    kx4700fp_trgControl panel(demo.connection(), nullptr);
    monitorTimer(&panel)->stop();
    kx4700fp_led *lamp = led(&panel, "monitorLed");

    tick(&panel);
    QCOMPARE(lamp->value(), 0);
    button(&panel, "Monitor")->click();
    QList<int> blinks;
    for (int i = 0; i < 4; ++i) {
        tick(&panel);
        blinks << lamp->value();
    }
    QCOMPARE(blinks, (QList<int>{1, 0, 1, 0}));
    tick(&panel);
    button(&panel, "Monitor")->click();
    tick(&panel);
    QCOMPARE(lamp->value(), 0);

    for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
        button(&panel, QLatin1String(text))->click();
    for (auto *lamp : panel.findChildren<kx4700fp_led *>())
        QCOMPARE(lamp->value(), 0);
    QVERIFY(answerer.seen().isEmpty());
}

void tst_trgcontrol::missingTriggerBlockGivesEmptyPanel()
{
    kxtest_ModalAnswerer answerer;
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
        QCOMPARE(led(&panel, "monitorLed")->value(), 1);
        for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
            button(&panel, QLatin1String(text))->click();
    }
    QVERIFY(answerer.seen().isEmpty());
}

QTEST_MAIN(tst_trgcontrol)
#include "tst_trgcontrol.moc"
