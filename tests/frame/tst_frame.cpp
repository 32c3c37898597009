/*
 * Builds the main window of an instrument panel afresh in each test that needs it and checks its
 * layout, texts, style, dialogs and acquisition buttons from outside. Clicks and calls such as
 * userBreak() go in; signals counted by QSignalSpy and the state of the widgets come out. Widgets
 * without an accessor are looked up by object name, so renaming one breaks these tests. Two things
 * outlive a single test: the model number, set once before the first frame, and the application
 * style, which building a frame may change.
 */
#include "frame/kx4700fp_app.h"
#include "widgets/kx4700fp_elidedLabel.h"
#include "core/kx4700fp_messages.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QtTest>

#include <cmath>

namespace {

// Ends the whole run when the name is unknown, so callers can use the result without a null check.
QPushButton *button(const kx4700fp_app &frame, const char *name)
{
    auto *found = frame.findChild<QPushButton *>(QLatin1String(name));
    if (!found)
        qFatal("frame has no button %s", name);
    return found;
}

// Qt 6 returns the pixmap by value. In Qt 5 the plain call returns a pointer, and the tag selects
// the overload that returns a value.
QSize pixmapSize(const QLabel *label)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return label->pixmap().size();
#else
    return label->pixmap(Qt::ReturnByValue).size();
#endif
}

// Where the rule puts a widget of this size: halfway, truncated towards zero.
QPoint centredPosition(const QSize &size)
{
    // On an area 800 wide, a widget of 301 goes to 249.5, cut to 249. One of 4001 goes to -1600.5,
    // which becomes -1600, where rounding down would give -1601.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return QPoint(static_cast<int>(std::trunc((available.width() - size.width()) / 2.0)),
                  static_cast<int>(std::trunc((available.height() - size.height()) / 2.0)));
}

} // namespace

class tst_frame : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before all other tests, and runs a function ending in _data before
    // its namesake to supply the rows.
    void initTestCase();
    void buildsTheStripAndColumn();
    void spacingsFollowTheFontHeight();
    void usesPlastiqueOrFusion();
    void userStyleWins_data();
    void userStyleWins();
    void helpTexts_data();
    void helpTexts();
    void contentLayoutGoesToContentArea();
    void closeAsks_data();
    void closeAsks();
    void locationText();
    void copiedSelectionOfACutLocationIsWhole();
    void lxiLogoStaysOnceShown();
    void demoModeDrivesTheLed();
    void toggleButtonsShowTheirState();
    void singleShotStartAndBreak();
    void continuousStartAndUserBreak();
    void releasingAStartButtonDisablesBoth();
    void userBreakWithNothingRunning();
    void resetAndHelpButtons();
    void centreOnScreen_data();
    void centreOnScreen();
    void centresOnceLaidOut();
};

void tst_frame::initTestCase()
{
    kxtest::initResources();
    // closeAsks() expects this number in the title of the exit question.
    modelNumberString = QStringLiteral("4750");
}

void tst_frame::buildsTheStripAndColumn()
{
    kx4700fp_app frame;
    QVERIFY(frame.isWindow());
    QVERIFY(frame.parent() == nullptr);
    QVERIFY(!frame.windowIcon().isNull());
    // value(0) gives an invalid size for an empty list, so an icon without sizes fails the
    // comparison and does not crash.
    QCOMPARE(frame.windowIcon().availableSizes().value(0), QSize(16, 16));

    auto *makerLogo = frame.findChild<QLabel *>(QStringLiteral("makerLogo"));
    QVERIFY(makerLogo);
    QCOMPARE(pixmapSize(makerLogo), QSize(86, 84));
    QCOMPARE(pixmapSize(frame.busLogoLabel()), QSize(146, 84));

    QLabel *title = frame.titleLabel();
    QVERIFY(title->text().isEmpty());
    // Compared as a whole string, so even a changed space in the style sheet fails here.
    QCOMPARE(title->styleSheet(),
             QStringLiteral("QLabel { background-color: #1a2c5e; color: #ffffff; font: bold 20px}"));
    QCOMPARE(title->alignment(), Qt::AlignCenter);
    QCOMPARE(title->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(title->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    frame.setTitleText(
        QStringLiteral("<html>Zentrio 4750<br><font size='2'>Low Performance Motherboard</font></html>"));
    // With AutoText the label itself recognises the markup, so both plain and HTML titles can be
    // set.
    QCOMPARE(title->textFormat(), Qt::AutoText);
    QVERIFY(title->text().startsWith(QStringLiteral("<html>Zentrio 4750")));

    // Strip order: maker logo, title, bus logo.
    auto *strip = qobject_cast<QBoxLayout *>(frame.layout()->itemAt(0)->layout());
    QVERIFY(strip);
    // The position in the layout fixes the order from left to right; no geometry is needed, as the
    // frame has not been shown yet.
    QCOMPARE(strip->itemAt(0)->widget(), makerLogo);
    QCOMPARE(strip->itemAt(1)->widget(), title);
    QCOMPARE(strip->itemAt(2)->widget(), frame.busLogoLabel());

    // 0 is the value the lamp also has in demo mode, see demoModeDrivesTheLed().
    QCOMPARE(frame.ledValue(), 0);
    // Before the frame is shown isVisible() is false for every child. isHidden() tells whether
    // this label itself is hidden.
    QVERIFY(frame.locationLabel()->isHidden());
    QVERIFY(frame.locationLabel()->text().isEmpty());
    QVERIFY(frame.aboutDialog == nullptr);
    // Button texts are compared without their mnemonic, so the shortcut letter can change freely.
    QCOMPARE(kxtest::withoutMnemonic(frame.aboutButton->text()), QStringLiteral("About"));
    QCOMPARE(kxtest::withoutMnemonic(frame.resetButton()->text()), QStringLiteral("Reset Device"));
    QCOMPARE(kxtest::withoutMnemonic(button(frame, "closeButton")->text()), QStringLiteral("Close"));
    QVERIFY(button(frame, "helpButton")->text().isEmpty());
    QCOMPARE(button(frame, "helpButton")->iconSize(), QSize(20, 17));

    for (const char *name : {"autoscaleButton", "identifyButton", "singleShotButton", "continuousButton"})
        QVERIFY2(button(frame, name)->isHidden(), name);
    // Autoscale starts on and Identify starts off; the text on each button repeats its checked
    // state.
    QVERIFY(button(frame, "autoscaleButton")->isChecked());
    QCOMPARE(button(frame, "autoscaleButton")->text(), QStringLiteral("ON"));
    QVERIFY(!button(frame, "identifyButton")->isChecked());
    QCOMPARE(button(frame, "identifyButton")->text(), QStringLiteral("OFF"));
    // The captions beside the two toggle buttons are found by their text, and must be hidden along
    // with the buttons or they would stand alone.
    for (QLabel *label : frame.findChildren<QLabel *>())
        if (label->text() == QLatin1String("Autoscale") || label->text() == QLatin1String("Identify"))
            QVERIFY(label->isHidden());

    // Visibility and geometry mean something only once the window is exposed and its layout has
    // run, so those checks come last.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.resetButton()->isVisible());
    QVERIFY(frame.aboutButton->isVisible());
    // Showing a parent does not show a child that was hidden explicitly.
    QVERIFY(!button(frame, "singleShotButton")->isVisible());
    // The content area sits left of the control column, below the strip.
    QVERIFY(frame.contentArea->geometry().right() < frame.resetButton()->mapTo(&frame, QPoint(0, 0)).x());
    // QRect::bottom() is the last row inside the rectangle, so a content area directly below the
    // title already passes with a top one larger.
    QVERIFY(frame.contentArea->geometry().top() >= title->geometry().bottom());
}

void tst_frame::spacingsFollowTheFontHeight()
{
    kx4700fp_app frame;
    // All spacings derive from this by integer division: for a height of 17, h / 4 is 4 and h / 2
    // is 8.
    const int h = frame.fontMetrics().height();
    QLayout *mainColumn = frame.layout();
    QCOMPARE(mainColumn->spacing(), h / 4);
    QCOMPARE(mainColumn->contentsMargins(), QMargins(0, 0, 0, 0));
    // Keeps the window from being made smaller than the minimum its contents need.
    QCOMPARE(mainColumn->sizeConstraint(), QLayout::SetMinimumSize);
    QCOMPARE(mainColumn->itemAt(0)->layout()->spacing(), 0);

    // Item 0 of the main column is the strip, item 1 this row with the content area on the left
    // and the controls on the right.
    QLayout *bodyRow = mainColumn->itemAt(1)->layout();
    QCOMPARE(bodyRow->spacing(), h);
    // QMargins takes left, top, right, bottom: space is kept at the left and below, none towards
    // the strip.
    QCOMPARE(bodyRow->contentsMargins(), QMargins(h / 2, 0, 0, h / 2));
    QCOMPARE(bodyRow->itemAt(0)->widget(), frame.contentArea);

    QLayout *controlColumn = bodyRow->itemAt(1)->layout();
    QCOMPARE(controlColumn->spacing(), h / 2);
    // The right edge gets its margin here because the row has none there. Below the controls both
    // bottom margins add up, 8 + 8 = 16 for a height of 17.
    QCOMPARE(controlColumn->contentsMargins(), QMargins(0, 0, h / 2, h / 2));

    auto *ledBox = qobject_cast<QGroupBox *>(controlColumn->itemAt(0)->widget());
    QVERIFY(ledBox);
    QVERIFY(ledBox->title().isEmpty());
    QCOMPARE(ledBox->layout()->spacing(), h);
    // The lamp comes first in the box and the location label second.
    QCOMPARE(ledBox->layout()->itemAt(1)->widget(), frame.locationLabel());
}

void tst_frame::usesPlastiqueOrFusion()
{
    // Building a frame sets the style of the whole application, which is what the test then looks
    // at.
    kx4700fp_app frame;
    // The style name is compared without regard to case, here and below, so its spelling in the
    // plugin does not matter.
    const bool havePlastique = QStyleFactory::keys().contains(QStringLiteral("Plastique"), Qt::CaseInsensitive);
    QCOMPARE(QApplication::style()->objectName().toLower(),
             havePlastique ? QStringLiteral("plastique") : QStringLiteral("fusion"));
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // The Qt 5 build installs the style plugins, so the family's look is there.
    QVERIFY(havePlastique);
#endif
}

void tst_frame::userStyleWins_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("override");
    // True when the style the user asked for must survive the building of a frame.
    QTest::addColumn<bool>("kept");
    QTest::newRow("-style NAME") << QStringList{"-style", "windows"} << QByteArray() << true;
    QTest::newRow("-style=NAME") << QStringList{"-style=windows"} << QByteArray() << true;
    QTest::newRow("--style NAME") << QStringList{"--style", "windows"} << QByteArray() << true;
    QTest::newRow("QT_STYLE_OVERRIDE") << QStringList{} << QByteArray("windows") << true;
    // The option is the last argument, so no name follows and it does not count as a request.
    QTest::newRow("-style without a name") << QStringList{"-style"} << QByteArray() << false;
    // Starts with the same letters as -style; a mere prefix match would take it for a style
    // request.
    QTest::newRow("-stylesheet is no style") << QStringList{"-stylesheet", "a.qss"} << QByteArray() << false;
    QTest::newRow("nothing asked") << QStringList{"x"} << QByteArray() << false;
}

// The application object has already applied what the user asked for; the
// frame keeps it, and otherwise picks the family's look.
void tst_frame::userStyleWins()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, override);
    QFETCH(bool, kept);
    // Owns the bytes that argv points to, so it must live as long as argv. The program name comes
    // first, as in a real argument list.
    QList<QByteArray> storage{"tst_frame"};
    for (const QString &argument : arguments)
        storage << argument.toLocal8Bit();
    QVector<const char *> argv;
    for (const QByteArray &argument : storage)
        argv << argument.constData();
    // The function looks at arguments only. In the QT_STYLE_OVERRIDE row kept is true, but no
    // argument asks for a style, so false is expected.
    QCOMPARE(kx4700fp_app::noteStyleRequest(argv.size(), argv.constData()), kept && override.isEmpty());
    if (!override.isEmpty())
        qputenv("QT_STYLE_OVERRIDE", override);
    // Stands in for the application object having applied the user's style. It is done in every
    // row: where nothing was asked for, the frame has to replace it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("windows")));
    {
        kx4700fp_app frame;
        // The variable and the noted request are cleared before the comparison, since a failed one
        // returns at once and would leave them set for later tests.
        qunsetenv("QT_STYLE_OVERRIDE");
        // An empty argument list makes the class forget the request noted above; the second frame
        // below depends on it.
        kx4700fp_app::noteStyleRequest(0, nullptr);
        QCOMPARE(QApplication::style()->objectName().toLower() == QLatin1String("windows"), kept);
    }
    // With no request left, a new frame must replace "windows" in every row. This also puts the
    // usual look back for the tests that follow.
    kx4700fp_app familyLook;
    QVERIFY(QApplication::style()->objectName().toLower() != QLatin1String("windows"));
}

void tst_frame::helpTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("whatsThis");
    // True where the same text must appear as a tool tip too; the other widgets must have none.
    QTest::addColumn<bool>("alsoToolTip");
    QTest::newRow("autoscale") << "autoscaleButton"
                               << "Enables/disables plot autorescale feature" << true;
    QTest::newRow("identify") << "identifyButton"
                              << "Enables/disables visual identification mechanism" << true;
    QTest::newRow("single-shot") << "singleShotButton"
                                 << "Starts the single-shot data acquisition" << true;
    QTest::newRow("continuous") << "continuousButton"
                                << "<html>Starts the repetitive data acquisition (or continuous data acquisition, "
                                   "when file storage option is turned on)</html>"
                                << true;
    QTest::newRow("reset") << "resetButton"
                           << "Reset the device to the default state" << true;
    QTest::newRow("help") << "helpButton"
                          << "Show on-line help for Instrument Soft Front Panel components" << false;
    QTest::newRow("about") << "aboutButton"
                           << "Displays \"About\" panel" << false;
    QTest::newRow("close") << "closeButton"
                           << "Close main panel and terminates program" << false;
    QTest::newRow("lamp") << "activeLed"
                          << "Green light means that the Soft Front Panel works\nin Real (not Demo) mode." << false;
}

void tst_frame::helpTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, whatsThis);
    QFETCH(bool, alsoToolTip);
    kx4700fp_app frame;
    // Looked up as a plain QWidget, because the rows name buttons as well as the lamp.
    auto *widget = frame.findChild<QWidget *>(name);
    QVERIFY(widget);
    // A control that reaches the device goes on with its call.
    QVERIFY2(widget->whatsThis() == whatsThis || widget->whatsThis().startsWith(whatsThis + QStringLiteral("\nDevice call: ")),
             qPrintable(widget->whatsThis()));
    // The tool tip must equal the short text exactly, even where the help text goes on with a
    // device call.
    QCOMPARE(widget->toolTip(), alsoToolTip ? whatsThis : QString());
}

void tst_frame::contentLayoutGoesToContentArea()
{
    kx4700fp_app frame;
    QLayout *frameLayout = frame.layout();
    auto *content = new QVBoxLayout;
    auto *placeholder = new QLabel(QStringLiteral("content"));
    content->addWidget(placeholder);
    // The content area takes over the layout and becomes parent of the widgets in it, so the frame
    // deletes them and the test need not. The frame's own layout has to stay in place.
    frame.setContentLayout(content);
    QCOMPARE(frame.layout(), frameLayout);
    QCOMPARE(frame.contentArea->layout(), content);
    QCOMPARE(placeholder->parentWidget(), frame.contentArea);
}

void tst_frame::closeAsks_data()
{
    // Selects the way in: a click on the Close button, or a close event sent straight to the
    // window.
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Close button, Yes") << true << "Yes" << true;
    QTest::newRow("Close button, No") << true << "No" << false;
    QTest::newRow("close event, Yes") << false << "Yes" << true;
    QTest::newRow("close event, No") << false << "No" << false;
}

void tst_frame::closeAsks()
{
    QFETCH(bool, byButton);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    kx4700fp_app frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    kxtest_ModalAnswerer answerer;
    // Has to be set up before the click or event, because the question is modal and neither call
    // returns until it has been answered.
    answerer.answer(answer);
    if (byButton) {
        button(frame, "closeButton")->click();
        QCOMPARE(frame.isVisible(), !closed);
    } else {
        // What the window manager sends when the user closes the window.
        QCloseEvent event;
        QApplication::sendEvent(&frame, &event);
        // Sending the event does not hide the window, as QWidget::close() would, so this way is
        // judged by whether the event was accepted.
        QCOMPARE(event.isAccepted(), closed);
    }
    // Exactly one question may appear: a Close button that asked and then ran into the asking
    // close event would give two.
    QCOMPARE(answerer.seen().size(), 1);
    const auto box = answerer.seen().first();
    QCOMPARE(box.title, QStringLiteral("Zentrio 4750 SFP"));
    QCOMPARE(box.text, QStringLiteral("Do you really want to exit?"));
    QCOMPARE(box.buttons.size(), 2);
    QVERIFY(box.buttons.contains(QStringLiteral("Yes")));
    QVERIFY(box.buttons.contains(QStringLiteral("No")));
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_frame::locationText()
{
    kx4700fp_app frame;
    QLabel *location = frame.locationLabel();
    // A text makes the label visible; the second argument becomes its help.
    frame.setLocationText(QStringLiteral("Slot 3"), QStringLiteral("Shows which VXI module is connected"));
    QVERIFY(!location->isHidden());
    QCOMPARE(location->text(), QStringLiteral("Slot 3"));
    QCOMPARE(location->whatsThis(), QStringLiteral("Shows which VXI module is connected"));

    // An empty text hides the label, but an empty help text means "leave it": the earlier help
    // stays, also when the label comes back below.
    frame.setLocationText(QString(), QString());
    QVERIFY(location->isHidden());
    QVERIFY(location->text().isEmpty());
    QCOMPARE(location->whatsThis(), QStringLiteral("Shows which VXI module is connected"));

    frame.setLocationText(QStringLiteral("10.1.2.3"), QString());
    QVERIFY(!location->isHidden());
    QCOMPARE(location->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(location->whatsThis(), QStringLiteral("Shows which VXI module is connected"));

    // A help text that is not empty replaces the old one even if the location is the same.
    frame.setLocationText(QStringLiteral("10.1.2.3"), QStringLiteral("Shows which LXI module is connected"));
    QCOMPARE(location->whatsThis(), QStringLiteral("Shows which LXI module is connected"));
}

// A support ticket needs the host name itself, not what fits with its "…".
void tst_frame::copiedSelectionOfACutLocationIsWhole()
{
    kx4700fp_app frame;
    const QString host = QStringLiteral("bench-07-lxi-4750-motherboards.lab.local");
    frame.setLocationText(host, QString());
    // The label has its real width only once the frame is shown, and the cut depends on that
    // width.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    kx4700fp_elidedLabel *location = frame.locationLabel();
    // Makes sure the name really was cut; otherwise copying it whole would prove nothing.
    QVERIFY(location->isElided());
    // Emptied first so that text left from before cannot pass for the copied name.
    QApplication::clipboard()->clear();
    // The double click selects; the point lies near the left edge, where the text starts.
    QTest::mouseDClick(location, Qt::LeftButton, Qt::NoModifier, QPoint(5, location->height() / 2));
    QVERIFY(location->hasSelectedText());
    QTest::keyClick(location, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), host);
}

void tst_frame::lxiLogoStaysOnceShown()
{
    kx4700fp_app frame;
    // On a new frame false changes nothing: the bus logo stays 146 wide.
    frame.showLxiLogo(false);
    QCOMPARE(pixmapSize(frame.busLogoLabel()), QSize(146, 84));
    frame.showLxiLogo(true);
    QCOMPARE(pixmapSize(frame.busLogoLabel()), QSize(121, 84));
    // The switch goes one way: once the 121 wide LXI logo is shown, false does not bring the other
    // back.
    frame.showLxiLogo(false);
    QCOMPARE(pixmapSize(frame.busLogoLabel()), QSize(121, 84));
}

void tst_frame::demoModeDrivesTheLed()
{
    kx4700fp_app frame;
    // Real mode comes first because a new frame already reads 0, so starting with demo mode would
    // show no change.
    frame.setDemoMode(false);
    QCOMPARE(frame.ledValue(), 1);
    frame.setDemoMode(true);
    QCOMPARE(frame.ledValue(), 0);
    frame.setDemoMode(false);
    QCOMPARE(frame.ledValue(), 1);
}

void tst_frame::toggleButtonsShowTheirState()
{
    kx4700fp_app frame;
    // The spies are attached after the frame is built, so they count just the toggles made below.
    QSignalSpy autoscale(&frame, &kx4700fp_app::autoscaleToggled);
    QSignalSpy ident(&frame, &kx4700fp_app::identToggled);
    QPushButton *autoscaleButton = button(frame, "autoscaleButton");
    QPushButton *identButton = button(frame, "identifyButton");

    // Autoscale starts checked, so its first click switches it off and reports false; Identify
    // starts the other way round.
    autoscaleButton->click();
    QCOMPARE(autoscaleButton->text(), QStringLiteral("OFF"));
    identButton->click();
    QCOMPARE(identButton->text(), QStringLiteral("ON"));
    identButton->click();
    QCOMPARE(identButton->text(), QStringLiteral("OFF"));

    QCOMPARE(autoscale.size(), 1);
    // The first index picks the emission, the second its argument.
    QCOMPARE(autoscale.at(0).at(0).toBool(), false);
    QCOMPARE(ident.size(), 2);
    QCOMPARE(ident.at(0).at(0).toBool(), true);
    QCOMPARE(ident.at(1).at(0).toBool(), false);
}

void tst_frame::singleShotStartAndBreak()
{
    kx4700fp_app frame;
    QPushButton *single = button(frame, "singleShotButton");
    QPushButton *continuous = button(frame, "continuousButton");
    QSignalSpy started(&frame, &kx4700fp_app::startSingle);
    QSignalSpy broken(&frame, &kx4700fp_app::breakSingle);
    // The cache key changes with the icon's contents, so comparing keys shows that another icon
    // was set without looking at pixels.
    const qint64 startIcon = single->icon().cacheKey();

    // click() works on this hidden button because it only needs it to be enabled.
    single->click();
    QVERIFY(single->isChecked());
    QCOMPARE(started.size(), 1);
    // The button that started the acquisition stays enabled, as it now serves to break it; the
    // other one is locked out.
    QVERIFY(single->isEnabled());
    QVERIFY(!continuous->isEnabled());
    QCOMPARE(single->whatsThis(), QStringLiteral("Breaks the Single-Shot Data Acquisition"));
    QCOMPARE(single->toolTip(), QStringLiteral("Breaks the Single-Shot Data Acquisition"));
    QVERIFY(single->icon().cacheKey() != startIcon);

    // Releases the checked button and enables both at once, unlike a release by the user, see
    // releasingAStartButtonDisablesBoth().
    frame.userBreak();
    QVERIFY(!single->isChecked());
    QCOMPARE(broken.size(), 1);
    // Still 1: releasing the button must not report another start.
    QCOMPARE(started.size(), 1);
    QVERIFY(single->isEnabled());
    QVERIFY(continuous->isEnabled());
    // The capitals differ from the text a new frame has, which helpTexts_data() lists, so the two
    // strings cannot be swapped.
    QCOMPARE(single->whatsThis(), QStringLiteral("Starts the Single-Shot Data Acquisition"));
    QCOMPARE(single->toolTip(), QStringLiteral("Starts the Single-Shot Data Acquisition"));
}

void tst_frame::continuousStartAndUserBreak()
{
    kx4700fp_app frame;
    QPushButton *single = button(frame, "singleShotButton");
    QPushButton *continuous = button(frame, "continuousButton");
    // Kept from the new frame because, unlike the single-shot button, this one must get exactly
    // its first text back.
    const QString initialHelp = continuous->whatsThis();
    QSignalSpy started(&frame, &kx4700fp_app::startCont);
    QSignalSpy stopped(&frame, &kx4700fp_app::stopCont);
    QSignalSpy broken(&frame, &kx4700fp_app::breakSingle);

    continuous->click();
    QCOMPARE(started.size(), 1);
    QVERIFY(!single->isEnabled());
    QCOMPARE(continuous->whatsThis(), QStringLiteral("Stops the Data Acquisition process"));
    QCOMPARE(continuous->toolTip(), QStringLiteral("Stops the Data Acquisition process"));

    frame.userBreak();
    QVERIFY(!continuous->isChecked());
    // The break is reported by the signal of the mode that was running: stopCont here, and
    // breakSingle not at all.
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(broken.size(), 0);
    QVERIFY(single->isEnabled());
    QVERIFY(continuous->isEnabled());
    QCOMPARE(continuous->whatsThis(), initialHelp);
    QCOMPARE(continuous->toolTip(), initialHelp);
}

void tst_frame::releasingAStartButtonDisablesBoth()
{
    kx4700fp_app frame;
    QPushButton *single = button(frame, "singleShotButton");
    QPushButton *continuous = button(frame, "continuousButton");
    QSignalSpy broken(&frame, &kx4700fp_app::breakSingle);
    QSignalSpy stopped(&frame, &kx4700fp_app::stopCont);

    // Released by the user, the buttons wait until the acquisition has ended.
    single->click();
    // The second click releases the button, which reports the break and locks both buttons.
    single->click();
    QCOMPARE(broken.size(), 1);
    QVERIFY(!single->isEnabled());
    QVERIFY(!continuous->isEnabled());
    // Called by hand here to play the end of the acquisition; until then no new start is possible.
    frame.enableStart();
    QVERIFY(single->isEnabled());
    QVERIFY(continuous->isEnabled());

    // Works only if enableStart() has fully undone the single-shot round, so the second half also
    // checks the first.
    continuous->click();
    continuous->click();
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!single->isEnabled());
    QVERIFY(!continuous->isEnabled());
    frame.enableStart();
    QVERIFY(single->isEnabled());
    QVERIFY(continuous->isEnabled());
}

void tst_frame::userBreakWithNothingRunning()
{
    kx4700fp_app frame;
    QSignalSpy broken(&frame, &kx4700fp_app::breakSingle);
    QSignalSpy stopped(&frame, &kx4700fp_app::stopCont);
    // With neither button checked there is nothing to stop: no signal may go out and both buttons
    // stay usable.
    frame.userBreak();
    QCOMPARE(broken.size(), 0);
    QCOMPARE(stopped.size(), 0);
    QVERIFY(button(frame, "singleShotButton")->isEnabled());
    QVERIFY(button(frame, "continuousButton")->isEnabled());
}

void tst_frame::resetAndHelpButtons()
{
    kx4700fp_app frame;
    QSignalSpy reset(&frame, &kx4700fp_app::resetPressed);
    frame.resetButton()->click();
    QCOMPARE(reset.size(), 1);

    button(frame, "helpButton")->click();
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // The mode holds for the whole application and would swallow the next click, so it must be
    // left before other tests run.
    QWhatsThis::leaveWhatsThisMode();
}

void tst_frame::centreOnScreen_data()
{
    QTest::addColumn<QSize>("size");
    // Whatever the width of the screen, either 300 or 301 leaves an odd remainder, so one of the
    // first two rows meets the half pixel.
    QTest::newRow("even") << QSize(300, 200);
    QTest::newRow("odd") << QSize(301, 201);
    // On a smaller screen this gives negative positions, where cutting towards zero differs from
    // rounding down.
    QTest::newRow("larger than the screen") << QSize(4001, 3001);
}

void tst_frame::centreOnScreen()
{
    QFETCH(QSize, size);
    // A plain widget will do, because the function is static and takes any widget.
    QWidget widget;
    widget.resize(size);
    kx4700fp_app::centreOnScreen(&widget);
    // Centring may move a widget but not resize it, even when it does not fit.
    QCOMPARE(widget.size(), size);
    QCOMPARE(widget.pos(), centredPosition(size));
}

// The panel fills the content area after the frame is built; the frame must
// be centred at the size it then has.
void tst_frame::centresOnceLaidOut()
{
    kx4700fp_app frame;
    auto *content = new QVBoxLayout;
    auto *panel = new QWidget;
    // A fixed size makes the frame grow well after its constructor has run.
    panel->setFixedSize(420, 260);
    content->addWidget(panel);
    frame.setContentLayout(content);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The control column stands beside the panel, so the frame must be wider than the panel alone.
    QVERIFY(frame.width() > 420);
    // Uses the size after layout; a position worked out in the constructor would be off by half of
    // what the panel added.
    QCOMPARE(frame.pos(), centredPosition(frame.size()));

    // Moved by the user, the frame stays where it was put when shown again.
    frame.move(10, 20);
    // Hiding and showing again must not centre a second time, or the user's position would be
    // lost.
    frame.hide();
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.pos(), QPoint(10, 20));
}

// Creates a full QApplication, which the widgets, styles and clipboard used here need.
QTEST_MAIN(tst_frame)
#include "tst_frame.moc"
