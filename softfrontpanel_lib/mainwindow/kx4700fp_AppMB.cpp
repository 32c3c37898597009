#include "mainwindow/kx4700fp_AppMB.h"

#include "about/kx4700fp_About.h"
#include "core/kx4700fp_busyCursor.h"
#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_deviceFeedback.h"
#include "widgets/kx4700fp_deviceList.h"
#include "widgets/kx4700fp_digitCtrl.h"
#include "widgets/kx4700fp_elidedLabel.h"
#include "fcaccess/kx4700fp_fcAccess.h"
#include "core/kx4700fp_genMB.h"
#include "core/kx4700fp_helpText.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "core/kx4700fp_logCategories.h"
#include "connection/kx4700fp_mbSelect.h"
#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_sessionRecorder.h"
#include "recording/kx4700fp_recordToggle.h"
#include "frame/kx4700fp_statusLine.h"
#include "triggers/kx4700fp_trgControl.h"
#include "mainwindow/kx4700fp_panelPlacement.h"
#include "mainwindow/kx4700fp_windowState.h"
#include "widgets/kx4700fp_mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const char mainWindowName[] = "mainWindow";
const char triggersPanelName[] = "triggersPanel";
const char interruptsPanelName[] = "interruptsPanel";

// The fixed address an LXI model shows in demo mode.
const char demoLxiAddress[] = "192.168.1.47";

bool isLxiModel(int modelNumber)
{
    return modelNumber >= 5100 && modelNumber <= 5999;
}

kx4700fp_digitCtrl *createBroadcastControl()
{
    auto *control = kx4700fp_digitCtrl::createHex16();
    control->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return control;
}

} // namespace

kx4700fp_AppMB::kx4700fp_AppMB(kx4700fp_genMB *model, const kx4700fp_connectRequest &request) : m_model(model)
{
    m_connection.model = model;
    modelNumberString = QStringLiteral("%1").arg(model->modelNumber, 4);

    auto *mainColumn = new QVBoxLayout;
    // The frame's body row already keeps the content off the window's edges.
    mainColumn->setContentsMargins(0, 0, 0, 0);
    // Asked once, while the window is built; gone when the constructor returns.
    auto selection = std::make_unique<kx4700fp_mbSelect>(model);
    selection->setWindowIcon(windowIcon());
    centreOnScreen(selection.get());
    setContentLayout(mainColumn);
    mainColumn->setSizeConstraint(QLayout::SetMinimumSize);

    if (selection->connectModule(request) == 0) {
        selection.reset();
        m_connection.demoMode = 1;
        kx4700fp_exit(0);
        return;
    }

    m_connection.demoMode = selection->demoMode;
    m_connection.session = selection->session;
    const QString descriptor = selection->descriptor;
    m_descriptor = descriptor;

    ViInt16 slot = 0;
    ViUInt16 interfaceType = 0;
    if (m_connection.demoMode == 0) {
        openSession(descriptor);
        readSessionIdentity(&slot, &interfaceType);
        readDriverHandle();
    } else {
        slot = 5;
        interfaceType = isLxiModel(model->modelNumber) ? VI_INTF_TCPIP : VI_INTF_VXI;
        m_connection.handle = model->demoHandle();
    }
    // After the handle is read: without one the window runs on the demo description.
    setDemoMode(m_connection.demoMode != 0);

    showIdentity(slot, interfaceType);
    if (m_sessionOpen)
        offerDescriptorCopy(descriptor);
    if (m_connection.demoMode == 0) {
        reportActionsOnStatusLine();
        offerRecording(descriptor);
    }
    // A module without a published description is connected, though shown as in demo mode.
    if (m_connection.demoMode != 0 && !m_sessionOpen)
        showDemoNotice();
    createAboutDialog();
    createCardTabs(mainColumn);

    m_trgPanel = new kx4700fp_trgControl(m_connection, this);
    m_irqPanel = new kx4700fp_irqControl(m_connection, this);
    rememberPanelPlace(m_trgPanel, QLatin1String(triggersPanelName));
    rememberPanelPlace(m_irqPanel, QLatin1String(interruptsPanelName));

    auto *lowerRow = new QHBoxLayout;
    mainColumn->addLayout(lowerRow);
    auto *controlBox = new QVBoxLayout;
    lowerRow->addLayout(controlBox);
    QHBoxLayout *vrefRow = createVrefRow();
    QHBoxLayout *buttonsRow = createButtonsRow();
    fillReferenceValues();

    const mbFcBlock_t *fc = m_connection.handle ? m_connection.handle->fc : nullptr;
    if (fc && (fc->capabilities & KX4700_FC_CAP_BROADCAST)) {
        controlBox->addLayout(vrefRow);
        controlBox->addLayout(buttonsRow);
        lowerRow->addWidget(createBroadcastGroup());
    } else {
        lowerRow->addStretch();
        lowerRow->addLayout(vrefRow);
        lowerRow->addStretch();
        lowerRow->addLayout(buttonsRow);
        lowerRow->addStretch();
    }

    // The first focus would otherwise fall on "Reset Device", where a Space resets the motherboard.
    m_tabs->setFocus();
    if (m_connection.demoMode == 0)
        statusLabel()->showMessage(connectedText());
    kx4700fp_mnemonics::assignInWindow(this);
}

kx4700fp_AppMB::~kx4700fp_AppMB()
{
    // A recording ends with its window: the session it recorded closes now.
    if (m_recordToggle && m_recordToggle->isChecked())
        kx4700fp_sessionRecorder::stop();
    if (m_listening)
        kx4700fp_deviceFeedback::stopListening();
    if (m_sessionOpen)
        m_model->closeInstrument(m_connection.session);
}

// After the frame has centred the window: a remembered place wins.
void kx4700fp_AppMB::showEvent(QShowEvent *event)
{
    kx4700fp_app::showEvent(event);
    if (!m_stateRestored && !event->spontaneous()) {
        m_stateRestored = true;
        restoreWindowState();
    }
}

void kx4700fp_AppMB::closeEvent(QCloseEvent *event)
{
    kx4700fp_app::closeEvent(event);
    if (!event->isAccepted())
        return;
    saveWindowState();
    finishRecording();
}

bool kx4700fp_AppMB::recordTo(const QString &file)
{
    if (!m_recordToggle)
        return false;
    m_recordToggle->recordTo(file);
    return true;
}

bool kx4700fp_AppMB::finishRecording()
{
    return !m_recordToggle || m_recordToggle->finish();
}

QList<QPair<QDialog *, QString>> kx4700fp_AppMB::namedPanels() const
{
    return {{m_trgPanel, QLatin1String(triggersPanelName)}, {m_irqPanel, QLatin1String(interruptsPanelName)}};
}

// Another module's remembered tab may name a slot this one leaves empty: the
// window then stays on the last occupied slot it opened on.
void kx4700fp_AppMB::restoreWindowState()
{
    kx4700fp_windowState state;
    state.restoreGeometry(this, QLatin1String(mainWindowName));
    const int tab = state.currentTab(m_descriptor);
    if (tab >= 0 && tab < m_tabs->count() && tabHoldsCard(tab))
        m_tabs->setCurrentIndex(tab);
    for (const auto &[panel, name] : namedPanels()) {
        const bool placed = state.restoreGeometry(panel, name);
        // After the window itself is on show, so the panel comes up above it.
        if (state.wasOpen(name))
            QTimer::singleShot(0, panel, [this, panel = panel, placed] { showPanel(panel, placed); });
    }
}

void kx4700fp_AppMB::saveWindowState()
{
    kx4700fp_windowState state;
    state.saveGeometry(this, QLatin1String(mainWindowName));
    state.setCurrentTab(m_descriptor, m_tabs->currentIndex());
    for (const auto &[panel, name] : namedPanels()) {
        state.setOpen(name, panel->isVisible());
        if (panel->isVisible())
            state.saveGeometry(panel, name);
    }
    state.sync();
}

// A panel closed before the window keeps the place it was closed at.
void kx4700fp_AppMB::rememberPanelPlace(QDialog *panel, const QString &name)
{
    connect(panel, &QDialog::finished, this, [panel, name] {
        kx4700fp_windowState state;
        state.saveGeometry(panel, name);
    });
}

// The flow hands over either an open session or only the descriptor.
void kx4700fp_AppMB::openSession(const QString &descriptor)
{
    if (m_connection.session == 0) {
        const QByteArray resource = descriptor.toLatin1();
        ViStatus status = VI_SUCCESS;
        {
            const kx4700fp_busyCursor busy;
            status = m_model->initInstrument(resource.constData(), VI_FALSE, VI_TRUE, &m_connection.session);
        }
        reportDriverStatus(status);
    }
    m_sessionOpen = m_connection.session != 0;
}

// Without a published handle the window shows the demo description, but keeps
// the real session's identity.
void kx4700fp_AppMB::readDriverHandle()
{
    mbHandle_t *handle = nullptr;
    kx4700fp_deviceCall("viGetAttribute(vi:x, attribute:attr, >attrState:x)", viGetAttribute, m_connection.session,
                        VI_ATTR_USER_DATA, &handle);
    if (handle) {
        if (m_model->modelNumber == 0)
            kx4700fp_print("setModel in use!!!! this shall never happen. cleanup this code in the future.\n");
        m_connection.handle = handle;
        return;
    }
    m_connection.handle = m_model->demoHandle();
    m_connection.demoMode = 1;
}

void kx4700fp_AppMB::readSessionIdentity(ViInt16 *slot, ViUInt16 *interfaceType)
{
    kx4700fp_getAttribute(m_connection.session, VI_ATTR_SLOT, slot);
    kx4700fp_getAttribute(m_connection.session, VI_ATTR_INTF_TYPE, interfaceType);
}

void kx4700fp_AppMB::showIdentity(ViInt16 slot, ViUInt16 interfaceType)
{
    const QString product = QStringLiteral("Zentrio ") + modelNumberString;
    if (interfaceType == VI_INTF_TCPIP) {
        const QString address = m_sessionOpen ? sessionHostName() : QString::fromLatin1(demoLxiAddress);
        setWindowTitle(product + QStringLiteral(" Soft Front Panel: ") + address);
        setLocationText(address, QStringLiteral("Shows which LXI module is connected to the Soft Front Panel"));
    } else {
        setWindowTitle(product + QStringLiteral(" Soft Front Panel"));
        // A VISA that cannot tell the slot answers VI_UNKNOWN_SLOT (-1).
        setLocationText(
            QStringLiteral("Slot %1").arg(slot == VI_UNKNOWN_SLOT ? QStringLiteral("?") : QString::number(slot)),
            QStringLiteral("Shows which VXI module is connected to the Soft Front Panel"));
    }
    setTitleText(QStringLiteral("<html>") + product + QStringLiteral("<br><font size='2'>") +
                 m_model->modelDescription() + QStringLiteral("</font></html>"));
    showLxiLogo(interfaceType == VI_INTF_TCPIP);
}

// Demo mode keeps the title, the location and their texts as a module would
// show them; the location's tool tip and a status line say that none is connected.
void kx4700fp_AppMB::showDemoNotice()
{
    const QString notice = tr("Demo mode: no module is connected");
    locationLabel()->setToolTip(notice);
    setStatusText(notice);
    statusLabel()->setWhatsThis(notice);
}

// Queued even from the window's own thread: the words arrive after the call's
// report, and a call made on a worker thread is shown on this one.
void kx4700fp_AppMB::reportActionsOnStatusLine()
{
    keepStatusLineShown();
    kx4700fp_deviceFeedback::listen();
    m_listening = true;
    connect(kx4700fp_deviceFeedback::instance(), &kx4700fp_deviceFeedback::actionRecorded, statusLabel(),
            &kx4700fp_statusLine::showAction, Qt::QueuedConnection);
}

// A recorded program opens the module as this window did: the same descriptor, the model's driver.
void kx4700fp_AppMB::offerRecording(const QString &descriptor)
{
    kx4700fp_programSource source;
    source.descriptor = descriptor.toLatin1();
    source.driver = QByteArrayLiteral("kx") + QByteArray::number(m_model->modelNumber);
    source.recordedBy = QStringLiteral("Zentrio %1 soft front panel").arg(m_model->modelNumber);
    m_recordToggle = new kx4700fp_recordToggle(source, this);
    addStatusLineWidget(m_recordToggle);
}

// A support ticket needs the exact resource string, which the location does not show.
void kx4700fp_AppMB::offerDescriptorCopy(const QString &descriptor)
{
    auto *copy = new QAction(tr("Copy Descriptor"), locationLabel());
    copy->setObjectName(QStringLiteral("copyDescriptor"));
    connect(copy, &QAction::triggered, this, [descriptor] { QApplication::clipboard()->setText(descriptor); });
    locationLabel()->addContextAction(copy);
}

QString kx4700fp_AppMB::sessionHostName() const
{
    char host[1024] = {};
    kx4700fp_getTextAttribute(m_connection.session, VI_ATTR_TCPIP_HOSTNAME, host);
    return QString::fromLatin1(host, static_cast<int>(qstrnlen(host, sizeof host - 1)));
}

void kx4700fp_AppMB::createAboutDialog()
{
    char commonRevision[KX4700_REVISION_LEN] = {};
    kx4700fp_tracedCall("kx4700_revision_query(>revision:256)", kx4700_revision_query, commonRevision);
    commonRevision[sizeof commonRevision - 1] = '\0';

    auto *about = new kx4700fp_About(m_model->sfpVersion(), m_model->driverRevision(),
                                     QStringLiteral("%1").arg(m_model->modelNumber, 4), m_model->copyrightText(), this,
                                     QString::fromLatin1(commonRevision));
    aboutDialog = about;
    about->setWindowIcon(windowIcon());
    connect(aboutButton, &QPushButton::clicked, about, &QWidget::show);
}

void kx4700fp_AppMB::createCardTabs(QVBoxLayout *mainColumn)
{
    m_tabs = new QTabWidget;
    mainColumn->addWidget(m_tabs);
    const mbDeviceInfo_t *info = nullptr;
    if (m_connection.handle && m_connection.handle->common)
        info = m_connection.handle->common->deviceInfo;
    if (!info)
        return;
    // The device information holds eight card IDs: a larger count cannot be shown.
    const int slotCount = std::clamp(info->slotCount, 0, KX4700_MAX_SLOTS);
    for (int i = 0; i < slotCount; ++i) {
        const ViUInt16 cardId = info->cardIds[i];
        auto *tab = new kx4700fp_fcAccess(m_connection, i + 1, cardId, m_tabs);
        const int index = m_tabs->addTab(tab, tr("FC %1").arg(i + 1));
        if (tabHoldsCard(index))
            m_tabs->setCurrentIndex(index);
    }
}

// "Connected to VXI0::8::INSTR: 4750, 8 slots, cards in 2, 4".
QString kx4700fp_AppMB::connectedText() const
{
    QStringList cards;
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        if (tabHoldsCard(tab))
            cards << QString::number(tab + 1);
    }
    const QString cardText =
        cards.isEmpty() ? tr("no cards") : tr("cards in %1").arg(cards.join(QStringLiteral(", ")));
    const QString slotText = m_tabs->count() == 1 ? tr("1 slot") : tr("%1 slots").arg(m_tabs->count());
    return tr("Connected to %1: %2, %3, %4").arg(m_descriptor, modelNumberString.trimmed(), slotText, cardText);
}

bool kx4700fp_AppMB::tabHoldsCard(int index) const
{
    if (m_connection.demoMode != 0)
        return true;
    const mbDeviceInfo_t *info = m_connection.handle->common->deviceInfo;
    return index >= 0 && index < KX4700_MAX_SLOTS && info->cardIds[index] != 0;
}

// A panel comes up in front of the main window and takes the keyboard, also when
// it is open already behind it. Where it has no place of its own yet it goes beside
// the main window, or, where the screen has no room there, below its title so the
// status line stays in sight.
void kx4700fp_AppMB::showPanel(QDialog *panel, bool placed)
{
    if (!panel->isVisible() && !placed && !m_placedPanels.contains(panel)) {
        m_placedPanels.insert(panel);
        panel->adjustSize();
        const int statusTop = statusLabel()->mapToGlobal(QPoint(0, 0)).y();
        // A panel never shown has no frame yet: it will get one like the main window's.
        const QSize decoration = frameGeometry().size() - geometry().size();
        panel->move(kx4700fp_panelPlacement::besideWindow(frameGeometry(), panel->size() + decoration,
                                                         availableScreenRect(), statusTop));
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
}

QRect kx4700fp_AppMB::availableScreenRect() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QHBoxLayout *kx4700fp_AppMB::createButtonsRow()
{
    auto *row = new QHBoxLayout;
    auto *triggers = new QPushButton(QStringLiteral("&Triggers..."));
    auto *interrupts = new QPushButton(QStringLiteral("&Interrupts..."));
    kx4700fp_setHelpText(triggers, tr("Opens the Triggers Panel, or brings it to the front"),
                         tr("No device call of its own: the panel routes, drives and monitors trigger lines."));
    kx4700fp_setHelpText(interrupts, tr("Opens the Interrupts Panel, or brings it to the front"),
                         tr("No device call of its own: the panel installs interrupt handlers and logs interrupts."));
    row->addWidget(triggers);
    row->addWidget(interrupts);
    connect(triggers, &QPushButton::clicked, this, [this] { showPanel(m_trgPanel); });
    connect(interrupts, &QPushButton::clicked, this, [this] { showPanel(m_irqPanel); });
    return row;
}

QHBoxLayout *kx4700fp_AppMB::createVrefRow()
{
    auto *row = new QHBoxLayout;
    m_vrefLabel = new QLabel(QStringLiteral("V&oltage Ref:"));
    m_vrefList = new kx4700fp_deviceList;
    m_vrefLabel->setBuddy(m_vrefList);
    kx4700fp_setHelpText(
        m_vrefList,
        QStringLiteral("Sets the output of on-board Voltage Reference module\nto the selected value (expressed in Volts)"),
        tr("Device call: setReference of the reference block, with the value chosen.\n"
           "Range: the values the motherboard offers. A key on the closed list only opens it."));
    row->addWidget(m_vrefLabel);
    row->addWidget(m_vrefList, 200);
    return row;
}

void kx4700fp_AppMB::fillReferenceValues()
{
    m_vrefCount = 0;
    const mbVrefBlock_t *vref = m_connection.handle ? m_connection.handle->vref : nullptr;
    if (vref && vref->valueCount) {
        // The window holds at most 32 values; a negative count means none.
        m_vrefCount = std::clamp(*vref->valueCount, 0, maxReferenceValues);
        if (!vref->values)
            m_vrefCount = 0;
        else if (*vref->valueCount > maxReferenceValues)
            qCWarning(kx4700fpMainWindowLog,
                      "The driver reports %d reference values; only the first %d are listed, %d are left out",
                      *vref->valueCount, maxReferenceValues, *vref->valueCount - maxReferenceValues);
        std::copy(vref->values, vref->values + m_vrefCount, m_vrefValues);
    }
    m_vrefList->setEnabled(m_vrefCount != 0);
    for (int i = 0; i < m_vrefCount; ++i)
        m_vrefList->addItem(kx4700fp_deviceFeedback::referenceText(m_vrefValues[i]), m_vrefValues[i]);
    connect(m_vrefList, qOverload<int>(&QComboBox::activated), this, &kx4700fp_AppMB::setVref);
    connect(this, &kx4700fp_app::resetPressed, this, &kx4700fp_AppMB::resetDevice);
}

QGroupBox *kx4700fp_AppMB::createBroadcastGroup()
{
    m_broadcastGroup = new QGroupBox(QStringLiteral("Function Card Broadcast"));
    // Each name over its field: in one line the group alone was wider than a small screen.
    auto *grid = new QGridLayout(m_broadcastGroup);
    m_bcastMask = createBroadcastControl();
    m_bcastAddress = createBroadcastControl();
    m_bcastValue = createBroadcastControl();
    const mbCommon_t *common = m_connection.handle->common;
    if (common && common->deviceInfo)
        m_bcastMask->setValue(qint64(common->deviceInfo->broadcastMask));
    auto *write = new QPushButton(QStringLiteral("&Write"));
    kx4700fp_setHelpText(write, tr("Writes Value to register Address of every card in FC Mask"),
                         tr("Device call: broadcastWrite of the card block, with FC Mask, Address and Value.\n"
                            "Range: 16 bits each; bit 0 of the mask is slot 1, the address is zero-extended."));
    const QString noCall = tr("No device call of its own: Write sends it.");
    kx4700fp_setHelpText(m_bcastMask, tr("The cards that take the broadcast: bit 0 is slot 1"),
                         tr("Range: 0 to FFFF, hexadecimal. ") + noCall);
    kx4700fp_setHelpText(m_bcastAddress, tr("The register each card's value goes to"),
                         tr("Range: 0 to FFFF, an unsigned 16-bit address. ") + noCall);
    kx4700fp_setHelpText(m_bcastValue, tr("The 16-bit value every card in FC Mask takes"),
                         tr("Range: 16 bits, hexadecimal. ") + noCall);
    const char *const names[] = {"&FC Mask", "Addr&ess", "&Value"};
    kx4700fp_digitCtrl *const fields[] = {m_bcastMask, m_bcastAddress, m_bcastValue};
    for (int column = 0; column < 3; ++column) {
        auto *name = new QLabel(QLatin1String(names[column]));
        name->setBuddy(fields[column]);
        grid->addWidget(name, 0, column);
        grid->addWidget(fields[column], 1, column);
    }
    grid->addWidget(write, 1, 3);
    connect(write, &QPushButton::clicked, this, &kx4700fp_AppMB::bcast);
    return m_broadcastGroup;
}

void kx4700fp_AppMB::setVref(int idx)
{
    const mbHandle_t *handle = m_connection.handle;
    if (m_connection.demoMode != 0) {
        statusLabel()->showMessage(tr("Demo mode: the reference was not set"));
        statusLabel()->show();
        return;
    }
    if (!handle || !handle->vref || !handle->vref->setReference)
        return;
    if (idx < 0 || idx >= m_vrefCount)
        return;
    kx4700fp_deviceCall("setReference(common, volts)", handle->vref->setReference, handle->common, m_vrefValues[idx]);
}

void kx4700fp_AppMB::resetDevice()
{
    const kx4700fp_busyCursor busy;
    const mbHandle_t *handle = m_connection.handle;
    if (m_connection.demoMode != 0) {
        statusLabel()->showMessage(tr("Demo mode: nothing was reset"));
        statusLabel()->show();
    } else if (handle && handle->sys && handle->sys->resetMotherboard) {
        // A reset motherboard is back at its first reference value: show that one.
        if (kx4700fp_deviceCall("resetMotherboard(common)", handle->sys->resetMotherboard, handle->common) ==
                VI_SUCCESS &&
            m_vrefCount > 0)
            m_vrefList->setCurrentIndex(0);
    }
}

// The broadcast controls exist only when the description supports broadcast,
// which no demo description does, so there is no demo check here.
void kx4700fp_AppMB::bcast()
{
    const mbHandle_t *handle = m_connection.handle;
    if (!handle || !handle->fc || !handle->fc->broadcastWrite)
        return;
    const auto value = static_cast<ViUInt16>(m_bcastValue->intValue.toInt64());
    // An unsigned 16-bit address: 8000 is 0x8000, not 0xFFFF8000.
    const auto address = static_cast<ViUInt32>(static_cast<ViUInt16>(m_bcastAddress->intValue.toInt64()));
    const auto mask = static_cast<ViUInt32>(m_bcastMask->intValue.toInt64());
    kx4700fp_deviceCall("broadcastWrite(common, cardMask:x, address:x, value:x)", handle->fc->broadcastWrite,
                        handle->common, mask, address, value);
}
