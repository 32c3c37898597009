/*
 * Runs a dialog that routes, drives and watches trigger lines through the function pointers of the
 * handle's trigger block. The constructor builds three boxes, fills their group lists from the
 * block's group table and starts the monitor timer. Choosing a group refills the lists that depend
 * on it, and the buttons turn the chosen entries back into group and line numbers for a device
 * call. Update and the timer share readLineStates, with m_reading keeping one read from starting
 * inside another. Without a handle or block the lists stay empty and no call is made.
 */
#include "triggers/kx4700fp_trgControl.h"

#include "core/kx4700fp_deviceCall.h"
#include "widgets/kx4700fp_led.h"
#include "triggers/kx4700fp_trgGroups.h"
#include "frame/kx4700fp_panelStatusLine.h"
#include "core/kx4700fp_helpText.h"
#include "frame/kx4700fp_helpWindow.h"
#include "widgets/kx4700fp_mnemonics.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A list's name; its mnemonic takes the focus to the list. The same name in
// several boxes shares one letter, and the key then moves between them.
QLabel *createFieldLabel(const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

kx4700fp_led *createLed(QWidget *parent)
{
    auto *led = new kx4700fp_led(QString(), Qt::blue, Qt::magenta, parent);
    // A monitor tick may change all 33 lamps: they are painted together after it.
    led->setDeferredPainting(true);
    return led;
}

} // namespace

// Order matters here: the boxes create the lists, the group lists are filled next, and only then
// can the dependent line lists and lamp captions be worked out from the first entry of each.
kx4700fp_trgControl::kx4700fp_trgControl(const kx4700fp_mbConnection &connection, QWidget *parent)
    : QDialog(parent), m_demoMode(connection.demoMode), m_handle(connection.handle)
{
    setWindowTitle(tr("Triggers Panel"));
    setProperty(kx4700fp_helpWindow::sectionProperty, QStringLiteral("5. Triggers"));

    auto *layout = new QVBoxLayout(this);
    // Keeps the window at least as large as its contents need, so it widens when a refilled list
    // raises its minimum width.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(createConfigureBox());
    layout->addWidget(createControlBox());
    layout->addWidget(createMonitorBox());
    layout->addStretch();

    auto *closeButton = new QPushButton(tr("Cl&ose"), this);
    closeButton->setWhatsThis(tr("Closes Triggers Panel"));
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter could
    // choose Close and hide the panel.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottomRow = new QHBoxLayout;
    m_statusLine = new kx4700fp_panelStatusLine(this);
    bottomRow->addWidget(m_statusLine, 1);
    bottomRow->addWidget(closeButton);
    layout->addLayout(bottomRow);

    fillGroupList(m_srcGroupList, groups(), trgGroupRole::Source);
    fillGroupList(m_trgGroupList, groups(), trgGroupRole::Control);
    fillGroupList(m_monGroupList, groups(), trgGroupRole::Monitor);
    // The lists are connected to activated, which reports only a user's choice. Filling them from
    // code therefore triggers nothing, and the first entry of each has to be applied by hand.
    srcGroupChanged(0);
    trgGroupChanged(0);
    monGroupChanged(0);
    // Comes after all labels and buttons are in the window, as it is given the window as a whole.
    kx4700fp_mnemonics::assignInWindow(this);

    m_monitorTimer = new QTimer(this);
    connect(m_monitorTimer, &QTimer::timeout, this, &kx4700fp_trgControl::timerCallback);
    m_monitorTimer->start(timerPeriodMs);
}

QComboBox *kx4700fp_trgControl::createList(const QString &name, const QString &help)
{
    auto *list = new QComboBox(this);
    list->setObjectName(name);
    kx4700fp_setHelpText(list, help);
    return list;
}

// The slot is a member pointer without arguments, so the checked flag that clicked carries is
// dropped and one helper serves every plain action button.
QPushButton *kx4700fp_trgControl::createButton(const QString &text, void (kx4700fp_trgControl::*slot)(),
                                               const QString &help)
{
    auto *button = new QPushButton(text, this);
    kx4700fp_setHelpText(button, help);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

// The four lists form a chain: the source group decides the source lines and the destination
// groups that can be reached, and the destination group decides the destination lines.
QWidget *kx4700fp_trgControl::createConfigureBox()
{
    const QString noCall = tr("No device call: it fills the Line list with the group's lines.");
    m_srcGroupList = createList(QStringLiteral("srcGroupList"),
                                tr("Group of the line that drives the route\n") + noCall);
    m_srcLineList = createList(QStringLiteral("srcLineList"),
                               tr("Line that drives the route\nRange: the group's source lines"));
    m_destGroupList = createList(QStringLiteral("destGroupList"),
                                 tr("Group of the line the route drives\n") + noCall);
    m_destLineList = createList(QStringLiteral("destLineList"),
                                tr("Line the route drives\nRange: the group's destination lines"));
    connect(m_srcGroupList, qOverload<int>(&QComboBox::activated), this, &kx4700fp_trgControl::srcGroupChanged);
    connect(m_destGroupList, qOverload<int>(&QComboBox::activated), this, &kx4700fp_trgControl::destGroupChanged);

    // The lists were created as children of the dialog; adding them to this row makes the group
    // box their parent. Their window() is still the dialog, which the line labels use as
    // translation context.
    auto endpointBox = [this](const QString &title, QComboBox *groupList, QComboBox *lineList) {
        auto *box = new QGroupBox(title, this);
        auto *row = new QHBoxLayout(box);
        row->addWidget(createFieldLabel(tr("&Group"), groupList, box));
        row->addWidget(groupList, 100);
        row->addWidget(createFieldLabel(tr("&Line"), lineList, box));
        row->addWidget(lineList, 100);
        return box;
    };

    auto *box = new QGroupBox(tr("Configure Trigger Lines"), this);
    auto *column = new QVBoxLayout(box);
    auto *endpoints = new QHBoxLayout;
    endpoints->addWidget(endpointBox(tr("Source"), m_srcGroupList, m_srcLineList));
    endpoints->addWidget(endpointBox(tr("Destination"), m_destGroupList, m_destLineList));
    column->addLayout(endpoints);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(createButton(tr("&Connect"), &kx4700fp_trgControl::trgConn,
                                    tr("Routes the source line to the destination line\n"
                                       "Device call: connectLines of the trigger block, connect = 1")));
    buttons->addWidget(createButton(tr("&Disconnect"), &kx4700fp_trgControl::trgDisconn,
                                    tr("Removes the route from the source line to the destination line\n"
                                       "Device call: connectLines of the trigger block, connect = 0")));
    buttons->addStretch();
    column->addLayout(buttons);
    return box;
}

// Unlike the route lists, the two lists here depend on nothing in the other boxes, so a line can
// be driven whatever route is selected above.
QWidget *kx4700fp_trgControl::createControlBox()
{
    m_trgGroupList = createList(QStringLiteral("trgGroupList"),
                                tr("Group of the line to drive\nNo device call: it fills the Line list."));
    m_trgLineList = createList(QStringLiteral("trgLineList"),
                               tr("Line to drive\nRange: the group's lines that can be driven"));
    connect(m_trgGroupList, qOverload<int>(&QComboBox::activated), this, &kx4700fp_trgControl::trgGroupChanged);

    auto *box = new QGroupBox(tr("Control Trigger Lines"), this);
    auto *row = new QHBoxLayout(box);
    row->addWidget(createFieldLabel(tr("&Group"), m_trgGroupList, box));
    row->addWidget(m_trgGroupList, 1);
    row->addStretch();
    row->addWidget(createFieldLabel(tr("&Line"), m_trgLineList, box));
    row->addWidget(m_trgLineList, 1);
    row->addStretch();
    row->addWidget(createButton(tr("&Assert"), &kx4700fp_trgControl::trgAssert,
                                tr("Drives the line active until it is deasserted\n"
                                   "Device call: driveLine of the trigger block, mode KX4700_TRG_ASSERT")));
    row->addWidget(createButton(tr("D&eassert"), &kx4700fp_trgControl::trgDeassert,
                                tr("Releases the line\nDevice call: driveLine of the trigger block, mode "
                                   "KX4700_TRG_DEASSERT")));
    row->addWidget(createButton(tr("&Pulse"), &kx4700fp_trgControl::trgPulse,
                                tr("Drives the line active once, briefly\n"
                                   "Device call: driveLine of the trigger block, mode KX4700_TRG_PULSE")));
    row->addStretch();
    return box;
}

// Changing the group relabels the lamps and reads nothing by itself; the states come from Update
// or from the timer while Monitor is down.
QWidget *kx4700fp_trgControl::createMonitorBox()
{
    m_monGroupList = createList(QStringLiteral("monGroupList"),
                                tr("Group whose lines the lamps show\nNo device call until Update or Monitor."));
    connect(m_monGroupList, qOverload<int>(&QComboBox::activated), this, &kx4700fp_trgControl::monGroupChanged);
    m_monitorButton = new QPushButton(tr("&Monitor"), this);
    m_monitorButton->setObjectName(QStringLiteral("monitorButton"));
    m_monitorButton->setCheckable(true);
    kx4700fp_setHelpText(m_monitorButton,
                         tr("Reads the group's line states again and again while it is pressed\n"
                            "Device call: readLineStates of the trigger block, every %1 ms")
                             .arg(timerPeriodMs));
    m_monitorLed = createLed(this);
    m_monitorLed->setObjectName(QStringLiteral("monitorLed"));

    auto *box = new QGroupBox(tr("Monitor Trigger Lines"), this);
    auto *grid = new QGridLayout;
    grid->addWidget(createFieldLabel(tr("&Group"), m_monGroupList, box), 0, 0, Qt::AlignRight);
    grid->addWidget(m_monGroupList, 0, 1);
    // The spacer takes the spare height of row 1, so the group list stays at the top and the
    // buttons and lamp at the bottom.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0, 1, 2);
    grid->addWidget(createButton(tr("&Update"), &kx4700fp_trgControl::trgUpdate,
                                 tr("Reads the group's line states once\n"
                                    "Device call: readLineStates of the trigger block")),
                    2, 1);
    grid->addWidget(m_monitorButton, 3, 1);
    grid->addWidget(m_monitorLed, 4, 1, Qt::AlignCenter);

    auto *rows = new QVBoxLayout;
    rows->addWidget(createLineRow(tr("Trigger Sources"), QStringLiteral("src"), m_srcRow));
    rows->addWidget(createLineRow(tr("Trigger Destinations"), QStringLiteral("dest"), m_destRow));

    auto *row = new QHBoxLayout(box);
    row->addLayout(grid);
    row->addLayout(rows);
    return box;
}

// Creates all sixteen lamps with empty captions, whatever the group. monGroupChanged later sets
// the texts and hides the surplus, so changing the group never creates or deletes widgets and the
// arrays in row hold no null pointers afterwards.
QWidget *kx4700fp_trgControl::createLineRow(const QString &title, const QString &name, LineRow &row)
{
    auto *box = new QGroupBox(title, this);
    auto *lamps = new QHBoxLayout(box);
    lamps->addStretch();
    for (int line = 0; line < monitoredLines; ++line) {
        row.leds[line] = createLed(box);
        // The row's name and the line number give each lamp its own object name, "srcLed0" to
        // "srcLed15" and "destLed0" to "destLed15".
        row.leds[line]->setObjectName(name + QStringLiteral("Led%1").arg(line));
        row.captions[line] = new QLabel(box);
        row.captions[line]->setObjectName(name + QStringLiteral("Caption%1").arg(line));
        auto *stack = new QVBoxLayout;
        stack->addWidget(row.leds[line], 0, Qt::AlignHCenter);
        stack->addWidget(row.captions[line], 0, Qt::AlignHCenter);
        lamps->addLayout(stack);
        lamps->addStretch();
    }
    return box;
}

// Null without a handle, or when the handle has no trigger block. Callers must test the result,
// and also the single function pointer they want, before a call.
mbTrgBlock_t *kx4700fp_trgControl::operations() const
{
    return m_handle ? m_handle->trg : nullptr;
}

// A null table is a valid answer: the fill functions then leave their lists empty, which in turn
// yields -1 for each selected number.
const mbTrgGroupInfo_t *kx4700fp_trgControl::groups() const
{
    const mbTrgBlock_t *block = operations();
    return block ? block->groups : nullptr;
}

void kx4700fp_trgControl::trgConn()
{
    connectLines(1);
}

void kx4700fp_trgControl::trgDisconn()
{
    connectLines(0);
}

void kx4700fp_trgControl::trgAssert()
{
    driveLine(KX4700_TRG_ASSERT);
}

void kx4700fp_trgControl::trgDeassert()
{
    driveLine(KX4700_TRG_DEASSERT);
}

void kx4700fp_trgControl::trgPulse()
{
    driveLine(KX4700_TRG_PULSE);
}

// Makes the route for connect = 1 and removes it for 0, with the same four numbers, so Disconnect
// acts on the route the lists show now, not on the one connected last.
void kx4700fp_trgControl::connectLines(ViUInt16 connect)
{
    mbTrgBlock_t *block = operations();
    if (m_demoMode || !block || !block->connectLines)
        return;
    // The numbers come from the entries' data, not their positions, because the lists leave out
    // groups and clock lines that do not qualify. If only groups 0 and 3 are sources, the second
    // entry stands for group 3.
    const int srcGroup = trgCurrentNumber(m_srcGroupList);
    const int srcLine = trgCurrentNumber(m_srcLineList);
    const int destGroup = trgCurrentNumber(m_destGroupList);
    const int destLine = trgCurrentNumber(m_destLineList);
    // An empty list names no group or line; routing "line 0" of it would reach a line the user never chose.
    if (srcGroup < 0 || srcLine < 0 || destGroup < 0 || destLine < 0)
        return;
    kx4700fp_deviceCall("connectLines(common, srcGroup, srcLine, destGroup, destLine, connect)", block->connectLines,
                        m_handle->common, ViUInt16(srcGroup), ViUInt16(srcLine), ViUInt16(destGroup),
                        ViUInt16(destLine), connect);
}

// Assert, Deassert and Pulse differ only in mode. In demo mode, or when the block lacks this
// function, nothing is called.
void kx4700fp_trgControl::driveLine(ViInt32 mode)
{
    mbTrgBlock_t *block = operations();
    if (m_demoMode || !block || !block->driveLine)
        return;
    // The group still needs its stored number, since the control list skips groups that cannot be
    // driven.
    const int group = trgCurrentNumber(m_trgGroupList);
    // The control list holds every line of the group in order: its index is the line number.
    const int line = m_trgLineList->currentIndex();
    // An empty line list has the current index -1, which would turn into 65535 in the cast to
    // ViUInt16.
    if (group < 0 || line < 0)
        return;
    kx4700fp_deviceCall("driveLine(common, group, line, mode, arg1, arg2)", block->driveLine, m_handle->common,
                        ViUInt16(group), ViUInt16(line), mode, ViInt32(0), ViInt32(0));
}

// Refills everything that depends on the source group. When the group list is empty, the number is
// -1 and the three dependent lists are emptied as well.
void kx4700fp_trgControl::srcGroupChanged(int idx)
{
    const int group = trgItemNumber(m_srcGroupList, idx);
    fillSourceLineList(m_srcLineList, groups(), group);
    fillDestGroupList(m_destGroupList, groups(), group);
    // The destination groups were just replaced, so the old line list no longer fits; the refilled
    // group list stands at its first entry, which is index 0.
    destGroupChanged(0);
}

void kx4700fp_trgControl::destGroupChanged(int idx)
{
    fillLineList(m_destLineList, groups(), trgItemNumber(m_destGroupList, idx));
}

void kx4700fp_trgControl::trgGroupChanged(int idx)
{
    fillLineList(m_trgLineList, groups(), trgItemNumber(m_trgGroupList, idx));
}

// Shows as many lamps per row as the group has lines, sixteen at most. A group of 8 lines shows
// lamps 0 to 7 and hides 8 to 15; an empty group list hides them all.
void kx4700fp_trgControl::monGroupChanged(int idx)
{
    const int group = trgItemNumber(m_monGroupList, idx);
    const int shown = qMin(trgLineCount(groups(), group), int(monitoredLines));
    for (int line = 0; line < monitoredLines; ++line) {
        const bool visible = line < shown;
        // Labels are made only for lines the group has; a hidden caption keeps its old text, which
        // is replaced before it is shown again.
        if (visible) {
            const QString label = trgLineLabel(group, line, this);
            m_srcRow.captions[line]->setText(label);
            m_destRow.captions[line]->setText(label);
        }
        for (LineRow *row : {&m_srcRow, &m_destRow}) {
            row->leds[line]->setVisible(visible);
            row->captions[line]->setVisible(visible);
        }
    }
}

// A single read at the user's request, so it is not marked as polled. The demo check sits here and
// in timerCallback because readLineStates has none of its own.
void kx4700fp_trgControl::trgUpdate()
{
    if (m_demoMode)
        return;
    readLineStates<false>();
}

void kx4700fp_trgControl::timerCallback()
{
    // A message box opened by a failed read runs its own event loop, in which this timer keeps
    // firing; such ticks do nothing, not even blink the lamp.
    if (m_reading)
        return;
    if (m_monitorButton->isChecked()) {
        // The lamp changes at every tick, so at 100 ms a full blink takes 200 ms. It blinks in
        // demo mode too, where no read follows.
        m_monitorLed->setValue(m_monitorLed->value() == 0 ? 1 : 0);
        if (!m_demoMode)
            readLineStates<true>();
    } else if (m_monitorLed->value() != 0) {
        // Monitoring has stopped, by the user or after a failed read. The lamp is put out once;
        // later ticks find it at 0 and leave it alone.
        m_monitorLed->setValue(0);
    }
}

// Both the Update button and the timer end up here. The polled argument only goes on to the device
// call, so the guards, the error handling and the display are the same for both.
template <bool polled> void kx4700fp_trgControl::readLineStates()
{
    mbTrgBlock_t *block = operations();
    const int group = trgCurrentNumber(m_monGroupList);
    if (m_reading || !block || !block->readLineStates || group < 0)
        return;
    // Both start at zero, so a call that fails without writing them clears the lamps instead of
    // showing random bits.
    ViUInt32 sourceStates = 0;
    ViUInt32 destStates = 0;
    // Must be set before the call and cleared only after it returns, because the report of a bad
    // status is shown within the call.
    m_reading = true;
    const ViStatus status = kx4700fp_deviceCall<polled>("readLineStates(common, group, >sourceStates:x, >destStates:x)",
                                                        block->readLineStates, m_handle->common, ViUInt16(group),
                                                        &sourceStates, &destStates);
    m_reading = false;
    // The user has seen the report; monitoring goes on only when they check "Monitor" again,
    // rather than a box every tick.
    if (status != VI_SUCCESS)
        m_monitorButton->setChecked(false);
    showStates(m_srcRow, sourceStates);
    showStates(m_destRow, destStates);
}

// Bit n of states belongs to lamp n: 0x0005 sets lamps 0 and 2 and clears the rest. Bits from 16
// up have no lamp and are ignored, and hidden lamps are set like visible ones.
void kx4700fp_trgControl::showStates(LineRow &row, ViUInt32 states)
{
    for (int line = 0; line < monitoredLines; ++line)
        row.leds[line]->setValue((states >> line) & 1u ? 1 : 0);
}
