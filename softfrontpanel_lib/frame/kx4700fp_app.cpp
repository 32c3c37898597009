/*
 * Builds the window frame and turns its buttons into signals. The constructor creates the widgets
 * first and lays them out afterwards; a flag set near its end sends later layouts into the content
 * area instead of onto the frame. Toggling a button changes how it looks and then emits a signal,
 * so starting, stopping and resetting are left to whatever is connected. Releasing a start button
 * disables both start buttons until enableStart is called. Style arguments must be noted before
 * the frame is constructed, because the constructor is what applies the style.
 */
#include "frame/kx4700fp_app.h"

#include "widgets/kx4700fp_elidedLabel.h"
#include "core/kx4700fp_helpText.h"
#include "frame/kx4700fp_helpWindow.h"
#include "frame/kx4700fp_icons.h"
#include "widgets/kx4700fp_led.h"
#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_picture.h"
#include "core/kx4700fp_statusMessage.h"
#include "frame/kx4700fp_statusLine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {

// Used when the button is created and again when a run stops, so the button gets its opening help
// text back.
const char *const continuousWhatsThis = "<html>Starts the repetitive data acquisition (or continuous data acquisition, "
                                        "when file storage option is turned on)</html>";

// Set from the entry point's arguments: the application object takes "-style"
// out of them, and applies the style itself.
bool styleRequestedByUser = false;

// Plastique is the family's look; where its plugin is missing (Qt 6) Fusion is the
// closest built-in style. A style the user asks for wins.
void applyApplicationStyle()
{
    // Setting a style here would override the one Qt has already taken from the arguments or the
    // environment.
    if (styleRequestedByUser || !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE"))
        return;
    const QString current = QApplication::style()->objectName();
    // Tried in order of preference. Without Plastique, create returns null and the second pass
    // either finds Fusion already running and leaves it, or creates it. A second frame therefore
    // does not replace the style set by the first.
    for (const char *name : {"Plastique", "Fusion"}) {
        if (current.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return;
        if (QStyle *style = QStyleFactory::create(QLatin1String(name))) {
            // QApplication takes ownership of the style, so it is not deleted here.
            QApplication::setStyle(style);
            return;
        }
    }
}

// The button starts unchecked and without a parent; it gets one when its layout is attached to the
// frame.
QPushButton *checkableButton(const QString &text, const QString &help, const char *objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(true);
    kx4700fp_setHelpText(button, help);
    return button;
}

QLabel *pixmapLabel(const QString &resource, const char *objectName)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(objectName));
    label->setPixmap(kx4700fp_picture(resource, kx4700fp_screenPixelRatio()));
    return label;
}

} // namespace

kx4700fp_app::kx4700fp_app() : QWidget(nullptr)
{
    // Comes first so that the widgets below are created under the final style.
    applyApplicationStyle();

    // The font height is the unit for all the spacing, so the layout grows with the font. With h =
    // 16 the main column's spacing is 4, the gap in the body row 16 and its outer margins 8.
    const int h = fontMetrics().height();
    auto *mainColumn = new QVBoxLayout;
    // A quarter line between strip, body and status line: a whole one made the
    // window too tall for a small bench screen.
    mainColumn->setSpacing(h / 4);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    auto *bodyRow = new QHBoxLayout;
    bodyRow->setSpacing(h);
    bodyRow->setContentsMargins(h / 2, 0, 0, h / 2);
    // m_frameBuilt is still false, so this installs the column on the frame itself and not on
    // contentArea, which does not exist yet.
    setContentLayout(mainColumn);

    setWindowIcon(kx4700fp_icons::crispIcon(kx4700fp_icons::windowIcon()));
    // The layout code below takes its widgets from the members filled here, so this has to run
    // before it.
    buildControls();
    addShortcuts();

    mainColumn->addLayout(buildTitleStrip());
    mainColumn->addLayout(bodyRow);
    // Still empty at this point; the panel fills it later through setContentLayout.
    bodyRow->addWidget(contentArea);
    bodyRow->addLayout(buildControlColumn(h));
    m_statusRow = new QHBoxLayout;
    m_statusRow->setContentsMargins(0, 0, h / 2, 0);
    // The stretch of 1 gives the text all the spare width and pushes widgets from
    // addStatusLineWidget, which have stretch 0, to the right end.
    m_statusRow->addWidget(m_statusLabel, 1);
    mainColumn->addLayout(m_statusRow);

    // From here on setContentLayout targets contentArea. Set any earlier, the frame's own column
    // would go there too.
    m_frameBuilt = true;
    // The window can be enlarged but not made smaller than its contents need.
    mainColumn->setSizeConstraint(QLayout::SetMinimumSize);
    // The guide section for F1. Child windows that name no section of their own fall back to this
    // one, since sectionOf climbs through their parents.
    setProperty(kx4700fp_helpWindow::sectionProperty, QStringLiteral("2. Registers"));
}

bool kx4700fp_app::noteStyleRequest(int argc, const char *const *argv)
{
    // Cleared on each call, so only the latest arguments count.
    styleRequestedByUser = false;
    for (int i = 1; i < argc && argv[i]; ++i) {
        QByteArray argument(argv[i]);
        // Qt accepts one or two dashes, so both spellings are reduced to one.
        if (argument.startsWith("--"))
            argument.remove(0, 1);
        // A bare "-style" counts only with a value after it. For "sfp --style Fusion" argc is 3
        // and the match is at i = 1, so 2 < 3 holds and the result is true; for "sfp -style" 2 < 2
        // fails and the result stays false.
        if ((argument == "-style" && i + 1 < argc) || argument.startsWith("-style="))
            styleRequestedByUser = true;
    }
    return styleRequestedByUser;
}

// Centred once, when first shown: only then has the panel filled the content
// area and the layout given the window its size.
void kx4700fp_app::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and must not move a window the user has placed.
    if (!m_centred && !event->spontaneous()) {
        m_centred = true;
        centreOnScreen(this);
    }
    QWidget::showEvent(event);
}

bool kx4700fp_app::event(QEvent *event)
{
    if (event->type() == kx4700fp_statusMessage::eventType()) {
        // The cast relies on the type check above: only kx4700fp_statusMessage may be posted under
        // this event type.
        m_statusLabel->showMessage(static_cast<kx4700fp_statusMessage *>(event)->text());
        // The line starts hidden, so a first message would otherwise not be seen.
        m_statusLabel->show();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void kx4700fp_app::buildControls()
{
    m_makerLogoLabel = pixmapLabel(QStringLiteral(":/orvane-logo.bmp"), "makerLogo");
    m_busLogoLabel = pixmapLabel(QStringLiteral(":/vxi-logo.bmp"), "busLogo");
    m_titleLabel = new QLabel;
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel { background-color: #1a2c5e; color: #ffffff; font: bold 20px}"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Expanding makes the title take the width the two logos leave over.
    m_titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    contentArea = new QWidget;
    contentArea->setObjectName(QStringLiteral("contentArea"));

    m_led = new kx4700fp_led(QStringLiteral("Active"), Qt::green, Qt::magenta);
    m_led->setObjectName(QStringLiteral("activeLed"));
    m_led->setWhatsThis(QStringLiteral("Green light means that the Soft Front Panel works\nin Real (not Demo) mode."));
    m_locationLabel = new kx4700fp_elidedLabel;
    m_locationLabel->setObjectName(QStringLiteral("locationLabel"));
    m_locationLabel->hide();
    m_statusLabel = new kx4700fp_statusLine;
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setContentsMargins(fontMetrics().height() / 2, 0, 0, fontMetrics().height() / 4);
    m_statusLabel->hide();

    m_autoscaleLabel = new QLabel(QStringLiteral("Autoscale"));
    m_autoscaleButton = checkableButton(QStringLiteral("ON"),
                                        QStringLiteral("Enables/disables plot autorescale feature"), "autoscaleButton");
    // Checked before the signals are connected below, so construction emits no autoscaleToggled;
    // the "ON" text is given by hand to match.
    m_autoscaleButton->setChecked(true);
    m_identLabel = new QLabel(QStringLiteral("Identify"));
    m_identButton = checkableButton(
        QStringLiteral("OFF"), QStringLiteral("Enables/disables visual identification mechanism"), "identifyButton");
    m_singleShotButton =
        checkableButton(QString(), QStringLiteral("Starts the single-shot data acquisition"), "singleShotButton");
    m_singleShotButton->setIcon(kx4700fp_icons::crispIcon(kx4700fp_icons::startIcon()));
    m_continuousButton = checkableButton(QString(), QLatin1String(continuousWhatsThis), "continuousButton");
    m_continuousButton->setIcon(kx4700fp_icons::crispIcon(kx4700fp_icons::contStartIcon()));
    // The controls stay hidden unless a subclass asks for them. An explicit hide also survives the
    // showing of the frame, which would otherwise reveal them.
    setAcquisitionControlsVisible(false);

    m_resetButton = new QPushButton(QStringLiteral("Re&set Device"));
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    kx4700fp_setHelpText(m_resetButton, QStringLiteral("Reset the device to the default state"),
                         tr("Device call: the instrument driver's reset of the module (on a motherboard,\n"
                            "resetMotherboard of the system block)."));

    const QPixmap help = kx4700fp_icons::helpIcon();
    m_helpButton = new QPushButton(kx4700fp_icons::crispIcon(help), QString());
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    // Uses the picture's own size so that the button does not scale it to the style's default icon
    // size.
    m_helpButton->setIconSize(help.size());
    m_helpButton->setWhatsThis(QStringLiteral("Show on-line help for Instrument Soft Front Panel components"));
    aboutButton = new QPushButton(QStringLiteral("&About"));
    aboutButton->setObjectName(QStringLiteral("aboutButton"));
    aboutButton->setWhatsThis(QStringLiteral("Displays \"About\" panel"));
    m_closeButton = new QPushButton(QStringLiteral("&Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setWhatsThis(QStringLiteral("Close main panel and terminates program"));

    // The slots hang on toggled and not on clicked, because clicked is not emitted when code
    // changes the state, as userBreak does with toggle.
    connect(m_autoscaleButton, &QPushButton::toggled, this, &kx4700fp_app::autoscaleToggledSlot);
    connect(m_identButton, &QPushButton::toggled, this, &kx4700fp_app::identToggledSlot);
    connect(m_singleShotButton, &QPushButton::toggled, this, &kx4700fp_app::startToggledSlot);
    connect(m_continuousButton, &QPushButton::toggled, this, &kx4700fp_app::startContToggledSlot);
    // Signal to signal: the frame passes the press on and does not touch the device itself.
    connect(m_resetButton, &QPushButton::clicked, this, &kx4700fp_app::resetPressed);
    connect(m_helpButton, &QPushButton::clicked, this, &kx4700fp_app::enterWIT);
    // Goes through close, so closeEvent can still refuse.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Application-wide, so that help works in the panels as well; Ctrl+Q asks the
// close question as the Close button does.
void kx4700fp_app::addShortcuts()
{
    const QList<QPair<const char *, void (kx4700fp_app::*)()>> helpKeys{{"F1", &kx4700fp_app::showUserGuide},
                                                                         {"Shift+F1", &kx4700fp_app::enterWIT}};
    for (const auto &[keys, slot] : helpKeys) {
        auto *help = new QShortcut(QKeySequence(QLatin1String(keys)), this);
        help->setContext(Qt::ApplicationShortcut);
        connect(help, &QShortcut::activated, this, slot);
        // Two frames at once (a test's) make the key ambiguous; help is the same from either.
        connect(help, &QShortcut::activatedAmbiguously, this, slot);
    }
    auto *quit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
}

QLayout *kx4700fp_app::buildTitleStrip()
{
    auto *titleStrip = new QHBoxLayout;
    titleStrip->setSpacing(0);
    titleStrip->addWidget(m_makerLogoLabel);
    titleStrip->addWidget(m_titleLabel);
    titleStrip->addWidget(m_busLogoLabel);
    return titleStrip;
}

// The stretches share spare height between the groups of controls. Hidden widgets take up no room,
// so a panel without acquisition controls keeps only the lamp box and the lower buttons. The
// returned layout has no parent until the constructor adds it to the body row.
QVBoxLayout *kx4700fp_app::buildControlColumn(int h)
{
    auto *ledColumn = new QVBoxLayout;
    ledColumn->setSpacing(h);
    ledColumn->addWidget(m_led);
    ledColumn->addWidget(m_locationLabel);
    auto *ledBox = new QGroupBox;
    ledBox->setLayout(ledColumn);

    auto *controlColumn = new QVBoxLayout;
    controlColumn->setSpacing(h / 2);
    controlColumn->setContentsMargins(0, 0, h / 2, h / 2);
    controlColumn->addWidget(ledBox);
    controlColumn->addStretch();
    controlColumn->addWidget(m_autoscaleLabel);
    controlColumn->addWidget(m_autoscaleButton);
    controlColumn->addStretch();
    controlColumn->addWidget(m_identLabel);
    controlColumn->addWidget(m_identButton);
    controlColumn->addStretch();
    controlColumn->addWidget(m_singleShotButton);
    controlColumn->addWidget(m_continuousButton);
    controlColumn->addStretch();
    controlColumn->addWidget(m_resetButton);
    controlColumn->addStretch();
    controlColumn->addWidget(m_helpButton);
    controlColumn->addWidget(aboutButton);
    controlColumn->addWidget(m_closeButton);
    return controlColumn;
}

// The receiving widget takes ownership of the layout. Qt refuses a second layout on a widget that
// already has one, so a panel should call this once.
void kx4700fp_app::setContentLayout(QLayout *layout)
{
    if (m_frameBuilt)
        contentArea->setLayout(layout);
    else
        setLayout(layout);
}

void kx4700fp_app::addStatusLineWidget(QWidget *widget)
{
    m_statusRow->addWidget(widget, 0, Qt::AlignRight | Qt::AlignVCenter);
}

void kx4700fp_app::keepStatusLineShown()
{
    m_statusLabel->show();
}

void kx4700fp_app::setTitleText(const QString &text)
{
    m_titleLabel->setText(text);
}

void kx4700fp_app::setLocationText(const QString &text, const QString &whatsThis)
{
    m_locationLabel->setFullText(text);
    m_locationLabel->setVisible(!text.isEmpty());
    if (!whatsThis.isEmpty())
        m_locationLabel->setWhatsThis(whatsThis);
}

// Sets the text directly, whereas a kx4700fp_statusMessage reaches the same label through event
// and showMessage.
void kx4700fp_app::setStatusText(const QString &text)
{
    m_statusLabel->setFullText(text);
    m_statusLabel->setVisible(!text.isEmpty());
}

void kx4700fp_app::showLxiLogo(bool show)
{
    if (show)
        m_busLogoLabel->setPixmap(kx4700fp_picture(QStringLiteral(":/lxi-logo.bmp"), kx4700fp_screenPixelRatio()));
}

void kx4700fp_app::setDemoMode(bool demo)
{
    m_led->setValue(demo ? 0 : 1);
}

void kx4700fp_app::centreOnScreen(QWidget *widget)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    widget->move((available.width() - widget->width()) / 2, (available.height() - widget->height()) / 2);
}

// Reads back what setDemoMode wrote: 1 for a real connection, 0 for demo mode.
int kx4700fp_app::ledValue() const
{
    return m_led->value();
}

void kx4700fp_app::setAcquisitionControlsVisible(bool visible)
{
    // The casts give the list a single element type, which the loop over a braced list requires.
    for (QWidget *widget : {static_cast<QWidget *>(m_autoscaleLabel), static_cast<QWidget *>(m_autoscaleButton),
                            static_cast<QWidget *>(m_identLabel), static_cast<QWidget *>(m_identButton),
                            static_cast<QWidget *>(m_singleShotButton), static_cast<QWidget *>(m_continuousButton)})
        widget->setVisible(visible);
}

void kx4700fp_app::enterWIT()
{
    QWhatsThis::enterWhatsThisMode();
}

// At the section of the window in front; without an installed guide, What's This still helps.
void kx4700fp_app::showUserGuide()
{
    // No window is active when another application has the focus; the frame's own section is used
    // then.
    QWidget *front = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    const QString section = kx4700fp_helpWindow::sectionOf(front);
    // Created once and kept. As a child of the frame it is deleted with it, and with the guide
    // itself in front sectionOf climbs from it to the frame's section.
    if (!m_helpWindow)
        m_helpWindow = new kx4700fp_helpWindow(this);
    if (!m_helpWindow->showSection(section))
        enterWIT();
}

// Releasing a checked button runs its toggled slot, which restores the icon, emits breakSingle or
// stopCont and disables both start buttons. The closing enableStart is needed to undo that
// disabling; it also runs when nothing was checked.
void kx4700fp_app::userBreak()
{
    if (m_continuousButton->isChecked())
        m_continuousButton->toggle();
    if (m_singleShotButton->isChecked())
        m_singleShotButton->toggle();
    enableStart();
}

// Changes only whether the buttons can be pressed, not whether they are checked. Called in the
// middle of a run, it would let the user start the other kind of acquisition as well.
void kx4700fp_app::enableStart()
{
    m_continuousButton->setEnabled(true);
    m_singleShotButton->setEnabled(true);
}

void kx4700fp_app::autoscaleToggledSlot(bool status)
{
    m_autoscaleButton->setText(status ? QStringLiteral("ON") : QStringLiteral("OFF"));
    emit autoscaleToggled(status);
}

void kx4700fp_app::identToggledSlot(bool status)
{
    m_identButton->setText(status ? QStringLiteral("ON") : QStringLiteral("OFF"));
    emit identToggled(status);
}

void kx4700fp_app::startToggledSlot(bool status)
{
    if (status) {
        m_singleShotButton->setIcon(kx4700fp_icons::crispIcon(kx4700fp_icons::stopIcon()));
        kx4700fp_setHelpText(m_singleShotButton, QStringLiteral("Breaks the Single-Shot Data Acquisition"));
        // Only the other button is blocked; this one stays enabled because it now serves as the
        // stop button.
        m_continuousButton->setEnabled(false);
        emit startSingle();
    } else {
        m_singleShotButton->setIcon(kx4700fp_icons::crispIcon(kx4700fp_icons::startIcon()));
        kx4700fp_setHelpText(m_singleShotButton, QStringLiteral("Starts the Single-Shot Data Acquisition"));
        // Both stay disabled until enableStart, so no new run can begin while the old one is still
        // ending.
        m_continuousButton->setEnabled(false);
        m_singleShotButton->setEnabled(false);
        // Emitted last: a directly connected receiver may call enableStart at once, and disabling
        // the buttons after that would leave them locked.
        emit breakSingle();
    }
}

// Mirrors startToggledSlot with the roles of the buttons swapped, including the emit at the end of
// each branch.
void kx4700fp_app::startContToggledSlot(bool status)
{
    if (status) {
        m_continuousButton->setIcon(kx4700fp_icons::crispIcon(kx4700fp_icons::stopIcon()));
        kx4700fp_setHelpText(m_continuousButton, QStringLiteral("Stops the Data Acquisition process"));
        m_singleShotButton->setEnabled(false);
        emit startCont();
    } else {
        m_continuousButton->setIcon(kx4700fp_icons::crispIcon(kx4700fp_icons::contStartIcon()));
        kx4700fp_setHelpText(m_continuousButton, QLatin1String(continuousWhatsThis));
        m_continuousButton->setEnabled(false);
        m_singleShotButton->setEnabled(false);
        emit stopCont();
    }
}

void kx4700fp_app::closeEvent(QCloseEvent *event)
{
    // The box blocks here until it is answered. Its parent is the active window, so it appears
    // over an open dialog too; Escape counts as No.
    const auto answer = QMessageBox::question(
        QApplication::activeWindow(), QStringLiteral("Zentrio ") + modelNumberString + QStringLiteral(" SFP"),
        QStringLiteral("Do you really want to exit?"), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        event->accept();
    else
        event->ignore();
}
