/*
 * Builds the interrupts dialog and links its controls to the interrupt block of the motherboard
 * handle. An install passes the driver the callback and the address of a fixed record; the
 * callback then fills the shared log on the driver's thread. The dialog is not told of an
 * interrupt directly: a timer on the GUI thread compares the shared count with the one shown and
 * redraws the log from a snapshot when they differ. The interrupt block and its function pointers
 * may be null, so each device call checks them first.
 */
#include "interrupts/kx4700fp_irqControl.h"

#include "widgets/kx4700fp_deviceList.h"
#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_helpText.h"
#include "core/kx4700fp_messages.h"
#include "triggers/kx4700fp_trgGroups.h"
#include "frame/kx4700fp_panelStatusLine.h"
#include "frame/kx4700fp_helpWindow.h"
#include "widgets/kx4700fp_mnemonics.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int refreshPeriodMs = 100;
constexpr int vxiIrqLineCount = 7;

QPushButton *createButton(const QString &text, const QString &whatsThis)
{
    auto *button = new QPushButton(text);
    kx4700fp_setHelpText(button, whatsThis);
    return button;
}

// A field's name, whose mnemonic takes the focus to the field.
QLabel *createFieldLabel(const QString &text, QWidget *field)
{
    auto *label = new QLabel(text);
    label->setBuddy(field);
    return label;
}

} // namespace

kx4700fp_irqControl::kx4700fp_irqControl(const kx4700fp_mbConnection &connection, QWidget *parent)
    : QDialog(parent), m_session(connection.session), m_demoMode(connection.demoMode), m_handle(connection.handle)
{
    setWindowTitle(QStringLiteral("Interrupts Panel"));
    setProperty(kx4700fp_helpWindow::sectionProperty, QStringLiteral("6. Interrupts"));

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto *handlerBox = new QGroupBox(QStringLiteral("Interrupt Handlers"));
    handlerBox->setLayout(createHandlerBox());
    layout->addWidget(handlerBox);
    layout->addStretch();
    layout->addLayout(createBottomRow());

    fillGroupList(m_groupList, trgGroups(), trgGroupRole::Interrupt);
    // activated fires only on a user's choice, so the lines of the first group are filled in by
    // hand here, once the group list has its items.
    irqGroupChanged(0);
    kx4700fp_mnemonics::assignInWindow(this);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &kx4700fp_irqControl::timerCallback);
    m_timer->start(refreshPeriodMs);
}

QLayout *kx4700fp_irqControl::createHandlerBox()
{
    m_groupList = new QComboBox;
    m_groupList->setObjectName(QStringLiteral("irqGroupList"));
    m_groupList->setWhatsThis(tr("Trigger groups whose lines can raise interrupts"));
    m_lineList = new QComboBox;
    m_lineList->setObjectName(QStringLiteral("irqLineList"));
    m_lineList->setWhatsThis(tr("Line of the group to install or uninstall a handler for"));
    auto *install = createButton(QStringLiteral("&Install Handler"),
                                 tr("Installs a handler for the chosen line\n"
                                    "Device call: installHandler of the interrupt block, with Group and Line"));
    auto *uninstall = createButton(QStringLiteral("&Uninstall Handler"),
                                   tr("Removes the handler of the chosen line\n"
                                      "Device call: uninstallHandler of the interrupt block, with Group and Line"));
    auto *clear = createButton(QStringLiteral("Clea&r Log"), tr("Empties the interrupt log"));

    auto *grid = new QGridLayout;
    grid->addWidget(createFieldLabel(QStringLiteral("&Group"), m_groupList), 0, 0, Qt::AlignRight);
    grid->addWidget(m_groupList, 0, 1);
    grid->addWidget(createFieldLabel(QStringLiteral("&Line"), m_lineList), 1, 0, Qt::AlignRight);
    grid->addWidget(m_lineList, 1, 1);
    grid->addWidget(install, 2, 0, 1, 2);
    grid->addWidget(uninstall, 3, 0, 1, 2);
    grid->addWidget(clear, 4, 0, 1, 2);

    m_logView = new QPlainTextEdit;
    m_logView->setObjectName(QStringLiteral("irqLogView"));
    m_logView->setReadOnly(true);
    m_logView->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_logView->setWhatsThis(tr("The newest 1024 interrupts, oldest first"));
    // One interrupt a line: a line that wrapped would read as two interrupts.
    m_logView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The frame and the document margin lie on both sides of the text, hence the factor 2: a frame
    // of 1 and a margin of 4 add 10 pixels. The scroll bar's width is added below, as a full log
    // needs it.
    const int margins = 2 * (m_logView->frameWidth() + int(m_logView->document()->documentMargin()));
    m_logView->setMinimumWidth(widestLogLine() + margins + m_logView->verticalScrollBar()->sizeHint().width());

    auto *row = new QHBoxLayout;
    row->addLayout(grid);
    row->addWidget(m_logView, 100);

    connect(m_groupList, qOverload<int>(&QComboBox::activated), this, &kx4700fp_irqControl::irqGroupChanged);
    connect(install, &QPushButton::clicked, this, &kx4700fp_irqControl::irqInstall);
    connect(uninstall, &QPushButton::clicked, this, &kx4700fp_irqControl::irqUninstall);
    connect(clear, &QPushButton::clicked, this, &kx4700fp_irqControl::clearLog);
    return row;
}

QLayout *kx4700fp_irqControl::createBottomRow()
{
    auto *row = new QHBoxLayout;
    const mbIrqBlock_t *irq = irqBlock();
    if (irq && (irq->flags & KX4700_IRQ_CAP_VXI_LINE)) {
        m_vxiLineList = new kx4700fp_deviceList;
        m_vxiLineList->setObjectName(QStringLiteral("irqVxiLineList"));
        m_vxiLineList->setWhatsThis(tr("VXI interrupt line the motherboard uses\n"
                                       "Device call: selectIrqLine of the interrupt block, with the line chosen\n"
                                       "Range: NONE, IRQ 1 to IRQ 7. A key on the closed list only opens it."));
        // NONE goes in first so that an item's index is its line number: IRQ 3 sits at index 3.
        // irqLineSelect passes the index to the driver and showVxiLine uses the line as an index,
        // so an item put in between would break both.
        m_vxiLineList->addItem(QStringLiteral("NONE"));
        for (int line = 1; line <= vxiIrqLineCount; ++line)
            m_vxiLineList->addItem(tr("IRQ %1").arg(line));
        if (irq->currentLine)
            showVxiLine(*irq->currentLine);
        connect(m_vxiLineList, qOverload<int>(&QComboBox::activated), this, &kx4700fp_irqControl::irqLineSelect);
        row->addWidget(createFieldLabel(QStringLiteral("&VXI IRQ Line"), m_vxiLineList));
        row->addWidget(m_vxiLineList);
    }
    m_statusLine = new kx4700fp_panelStatusLine(this);
    row->addWidget(m_statusLine, 1);
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setWhatsThis(QStringLiteral("Closes Interrupts Panel"));
    close->setAutoDefault(false);
    // accept() hides the dialog without deleting it and emits finished, on which the main window
    // saves the panel's place.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    return row;
}

const mbTrgGroupInfo_t *kx4700fp_irqControl::trgGroups() const
{
    return m_handle && m_handle->trg ? m_handle->trg->groups : nullptr;
}

mbIrqBlock_t *kx4700fp_irqControl::irqBlock() const
{
    return m_handle ? m_handle->irq : nullptr;
}

// setCurrentIndex does not emit activated, so showing a line makes no device call. A line outside
// 0 to 7 leaves the list as it is. The list must exist: callers make sure of that.
void kx4700fp_irqControl::showVxiLine(int line)
{
    if (line >= 0 && line <= vxiIrqLineCount)
        m_vxiLineList->setCurrentIndex(line);
}

void kx4700fp_irqControl::irqGroupChanged(int idx)
{
    fillLineList(m_lineList, trgGroups(), trgItemNumber(m_groupList, idx));
}

void kx4700fp_irqControl::irqInstall()
{
    const int group = trgCurrentNumber(m_groupList);
    const int line = trgCurrentNumber(m_lineList);
    if (group < 0 || line < 0 || m_demoMode)
        return;
    if (group >= irqRecordGroups || line >= irqRecordLines) {
        showWarningMessage(tr("No interrupt handler can be installed for Group %1 Line %2: "
                              "handlers exist for the first %3 lines of a group only.")
                               .arg(QLatin1String(trgGroupNames[group]), trgLineLabel(group, line, this))
                               .arg(irqRecordLines));
        return;
    }
    mbIrqBlock_t *irq = irqBlock();
    if (!irq || !irq->installHandler)
        return;
    // The record's address goes along as userData, and the callback learns from it which line
    // fired. The table does not belong to the dialog, so a handler still installed when the dialog
    // goes keeps a valid record.
    kx4700fp_deviceCall("installHandler(common, vi:x, group, line, handler, userData)", irq->installHandler,
                        m_handle->common, m_session, static_cast<ViUInt16>(group), static_cast<ViUInt16>(line),
                        irqHandlerCallback, static_cast<void *>(&irqHandlerRecords[group][line]));
}

void kx4700fp_irqControl::irqUninstall()
{
    const int group = trgCurrentNumber(m_groupList);
    const int line = trgCurrentNumber(m_lineList);
    if (group < 0 || line < 0 || m_demoMode)
        return;
    // Unlike irqInstall, this sets no upper limit on the line: only numbers are passed, and no
    // record is looked up.
    mbIrqBlock_t *irq = irqBlock();
    if (!irq || !irq->uninstallHandler)
        return;
    kx4700fp_deviceCall("uninstallHandler(common, group, line)", irq->uninstallHandler, m_handle->common,
                        static_cast<ViUInt16>(group), static_cast<ViUInt16>(line));
}

void kx4700fp_irqControl::irqLineSelect(int index)
{
    mbIrqBlock_t *irq = irqBlock();
    if (m_demoMode || !irq || !irq->selectIrqLine)
        return;
    // VISA status codes below 0 are errors and those above 0 are warnings, so a choice taken with
    // a warning stays on show.
    const ViStatus status = kx4700fp_deviceCall("selectIrqLine(common, line)", irq->selectIrqLine, m_handle->common,
                                                static_cast<ViInt32>(index));
    // A refused choice must not stay on show: the list returns to the line in use.
    if (status < 0 && irq->currentLine && m_vxiLineList)
        showVxiLine(*irq->currentLine);
}

void kx4700fp_irqControl::timerCallback()
{
    // Read without the lock, this only decides whether to redraw; snapshot() takes the entries and
    // their count together under the lock.
    if (irqEventCount.load(std::memory_order_relaxed) == irqShownCount)
        return;
    // The count taken with the entries, not a later one: an interrupt arriving
    // while the text is built must still make the next tick redraw.
    const int shownCount = irqLog.snapshot(m_snapshot);
    m_logView->setPlainText(logText(m_snapshot));
    // Rebuilt line by line, the view would follow its last line; a whole new text
    // starts at the top, which would hide the newest interrupts.
    QScrollBar *scroll = m_logView->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    irqShownCount = shownCount;
}

QString kx4700fp_irqControl::logLineText(const QString &time, int group, int line)
{
    return tr("%1 Group %2 Line %3 %4")
        .arg(time, QLatin1String(trgGroupNames[group]), QLatin1String(trgLinePrefixes[group]),
             QString::number(trgLineNumberBase[group] + line));
}

// The longest line any interrupt can make, so that the view's default width
// shows every line whole rather than wrapped or cut.
int kx4700fp_irqControl::widestLogLine() const
{
    const QFontMetrics metrics = m_logView->fontMetrics();
    // The time text of the widest names of day and month.
    const QString time = QDateTime(QDate(2026, 9, 30), QTime(23, 59, 59)).toString(Qt::TextDate);
    int widest = 0;
    for (int group = 0; group < irqRecordGroups; ++group)
        widest = qMax(widest, metrics.horizontalAdvance(logLineText(time, group, irqRecordLines - 1)));
    return widest;
}

QString kx4700fp_irqControl::logText(const std::vector<irqLogEntry_t> &oldestFirst)
{
    QString text;
    // Room for 48 characters a line: a full log reserves 1024 * 48 = 49152 at once. Longer text
    // only costs a further allocation.
    text.reserve(static_cast<int>(oldestFirst.size()) * 48);
    for (const irqLogEntry_t &entry : oldestFirst) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += logLine(entry);
    }
    return text;
}

// The reference points into m_lineCache and its text holds only until a later call renews the same
// slot; logText copies it at once.
const QString &kx4700fp_irqControl::logLine(const irqLogEntry_t &entry)
{
    const qint64 second = entry.arrivalMs / 1000;
    const int group = entry.record.group;
    const int line = entry.record.line;
    cachedLine_t &cached = m_lineCache[group * irqRecordLines + line];
    if (cached.second == second)
        return cached.text;
    // The date text does not depend on the line, so neighbouring entries of one second share it
    // even when their groups or lines differ.
    if (m_timeTextSecond != second) {
        m_timeTextSecond = second;
        m_timeText = entry.time().toString(Qt::TextDate);
    }
    cached.second = second;
    cached.text = logLineText(m_timeText, group, line);
    return cached.text;
}

void kx4700fp_irqControl::clearLog()
{
    irqLog.clear();
    // Set after the log is cleared: an interrupt between the two steps makes the count 1 against
    // the 0 here, and the next tick redraws.
    irqShownCount = 0;
    m_logView->clear();
}
