#include "fcaccess/kx4700fp_fcAccess.h"

#include "core/kx4700fp_fileDialog.h"
#include "core/kx4700fp_fileSystemName.h"
#include "core/kx4700fp_helpText.h"
#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_statusMessage.h"
#include "fcaccess/kx4700fp_fifoFillDialog.h"
#include "fcaccess/kx4700fp_fifoRecentFiles.h"
#include "fcaccess/kx4700fp_fifoSampleRate.h"
#include "plot/kx4700fp_plotWindow.h"
#include "widgets/kx4700fp_digitCtrl.h"
#include "widgets/kx4700fp_inputFeedback.h"
#include "widgets/kx4700fp_mnemonics.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <optional>

namespace {

int modeWidth(int mode)
{
    return kx4700::isAccessMode(mode) ? kx4700::accessModes[mode].widthBits : kx4700::accessModes[0].widthBits;
}

// The control holds a signed value of the width: from the width's smallest
// signed number to its largest.
void setWidth(kx4700fp_digitCtrl *control, int widthBits)
{
    const quint64 mask = kx4700::widthMask(widthBits);
    control->setRange(kx4700::signExtended(~(mask >> 1) & mask, widthBits), kx4700::signExtended(mask >> 1, widthBits),
                      qint64(1), widthBits);
}

QPushButton *createActionButton(const char *text, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromLatin1(text), parent);
    // Clicking takes the focus from a digit control, which commits its typed text first.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A field's name, whose mnemonic takes the focus to the field.
QLabel *createFieldLabel(const char *text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(field);
    return label;
}

// "Quadro Width: 64-bit": a mode's name says its width only in words.
QString modeWidthText(int mode)
{
    return QStringLiteral("%1: %2-bit")
        .arg(QLatin1String(kx4700::accessModes[mode].name))
        .arg(kx4700::accessModes[mode].widthBits);
}

// Each entry's tool tip and the list's help name the widths of the modes offered.
QComboBox *createModeBox(const QVector<int> &modes, const QString &purpose, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    QStringList widths;
    for (const int mode : modes) {
        box->addItem(QString::fromLatin1(kx4700::accessModes[mode].name), mode);
        box->setItemData(box->count() - 1, modeWidthText(mode), Qt::ToolTipRole);
        widths << modeWidthText(mode);
    }
    kx4700fp_setHelpText(box, purpose + QLatin1Char('\n') + widths.join(QLatin1Char('\n')));
    return box;
}

// The one local buffer file a drag carries, in the file system's bytes (the URL keeps
// them percent-encoded, also where they are no UTF-8), or nothing.
QByteArray droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return QByteArray();
    const QByteArray fileName = kx4700fp_fileSystemName::fromUrl(mime->urls().first());
    kx4700fp_fifoFile::Format format;
    return kx4700fp_fifoFile::formatOf(QFile::decodeName(fileName), &format) ? fileName : QByteArray();
}

} // namespace

kx4700fp_fcAccess::kx4700fp_fcAccess(const kx4700fp_mbConnection &connection, int slot, ViUInt16 cardId,
                                     QWidget *parent)
    : QWidget(parent), m_demoMode(connection.demoMode), m_card(connection.handle, slot)
{
    kx4700fp_setHelpText(this, QStringLiteral("This Tab allows to access the registers of Function Card %1").arg(slot));

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    // The tab's frame already sets the page off; a quarter line above and below
    // leaves the main window room for one more row of FIFO buttons on a small screen.
    const int h = fontMetrics().height();
    grid->setContentsMargins(h / 2, h / 4, h / 2, h / 4);
    auto *idLabel = new QLabel(QStringLiteral("Function Card ID: 0x%1").arg(cardId, 0, 16), this);
    idLabel->setObjectName(QStringLiteral("cardId"));
    // A support ticket quotes it.
    idLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(idLabel, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(createRegisterGroup(), 1, 0);
    if (m_card.canReset())
        grid->addWidget(createResetButton(), 2, 0);
    grid->addWidget(createFifoGroup(), 1, 1, 2, 1);

    connect(m_swModeBox, qOverload<int>(&QComboBox::activated), this, &kx4700fp_fcAccess::swModeChanged);
    connect(m_blkModeBox, qOverload<int>(&QComboBox::activated), this, &kx4700fp_fcAccess::blkModeChanged);
    connect(m_countBox, qOverload<int>(&QSpinBox::valueChanged), this, &kx4700fp_fcAccess::nWordChanged);
    connect(m_idxBox, qOverload<int>(&QSpinBox::valueChanged), this, &kx4700fp_fcAccess::idxChanged);
    connect(m_elementCtrl, qOverload<qint64>(&kx4700fp_digitCtrl::valueChanged), this, &kx4700fp_fcAccess::valChanged);

    // The value and element controls start with the width of the mode shown, so
    // a wide register value is not clamped on display and browsing the buffer
    // in a wide FIFO mode never stores a clamped element back.
    if (m_swModeBox->count() > 0)
        swModeChanged(m_swModeBox->currentIndex());
    if (m_blkModeBox->count() > 0)
        blkModeChanged(m_blkModeBox->currentIndex());

    // Without a mode there is no operation to call: mode 0 is not offered then.
    m_readButton->setEnabled(m_swModeBox->count() > 0);
    m_writeButton->setEnabled(m_swModeBox->count() > 0);
    m_readBlockButton->setEnabled(m_blkModeBox->count() > 0);
    m_writeBlockButton->setEnabled(m_blkModeBox->count() > 0);

    if (!m_demoMode)
        connectButtons();
    else
        connectDemoButtons();
}

QGroupBox *kx4700fp_fcAccess::createRegisterGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Register Access"), this);
    auto *grid = new QGridLayout(group);
    grid->setSizeConstraint(QLayout::SetMinimumSize);

    m_swModeBox = createModeBox(m_card.registerModes(),
                                tr("Selects the width and variant of the register Read and Write"), group);
    m_swModeBox->setObjectName(QStringLiteral("swMode"));
    grid->addWidget(createFieldLabel("Access &Mode", m_swModeBox, group), 0, 0);
    grid->addWidget(m_swModeBox, 0, 1);

    m_addressCtrl = kx4700fp_digitCtrl::createHex16(group);
    m_addressCtrl->setObjectName(QStringLiteral("address"));
    kx4700fp_setHelpText(m_addressCtrl,
                         QStringLiteral("Specifies the address of Function Card register to access\n"
                                        "Value should be in hexadecimal format"),
                         tr("Range: 0 to FFFF, an unsigned 16-bit address."));
    grid->addWidget(createFieldLabel("Re&gister Address", m_addressCtrl, group), 1, 0);
    grid->addWidget(m_addressCtrl, 1, 1);

    m_valueCtrl = kx4700fp_digitCtrl::createHex16(group);
    m_valueCtrl->setObjectName(QStringLiteral("value"));
    kx4700fp_setHelpText(m_valueCtrl, QStringLiteral("Specifies the value to be written to\n"
                                                     "Or displays the value retrieved from the\n"
                                                     "selected Function Card register\n"
                                                     "The value displayed and should be written\n"
                                                     "in hexadecimal format"),
                         tr("Range: the width of the Access Mode, 16, 32 or 64 bits."));
    grid->addWidget(createFieldLabel("Register Va&lue", m_valueCtrl, group), 2, 0);
    grid->addWidget(m_valueCtrl, 2, 1);

    m_readButton = createActionButton("&Read", group);
    m_readButton->setObjectName(QStringLiteral("read"));
    kx4700fp_setHelpText(m_readButton, QStringLiteral("Reads the value from the\nselected Function Card register"),
                         tr("Device call: readRegister16, readRegister32 or readRegister64 of the card block,\n"
                            "by the Access Mode, with this card's slot and the Register Address."));
    m_writeButton = createActionButton("&Write", group);
    m_writeButton->setObjectName(QStringLiteral("write"));
    kx4700fp_setHelpText(m_writeButton,
                         QStringLiteral("Writes specified Value to the\nselected Function Card register"),
                         tr("Device call: writeRegister16, writeRegister32 or writeRegister64 of the card block,\n"
                            "by the Access Mode, with this card's slot, the Register Address and Value."));
    grid->addWidget(m_readButton, 3, 0);
    grid->addWidget(m_writeButton, 3, 1);
    return group;
}

QWidget *kx4700fp_fcAccess::createResetButton()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_resetButton = createActionButton("Reset F&unction Card", row);
    m_resetButton->setObjectName(QStringLiteral("reset"));
    kx4700fp_setHelpText(m_resetButton, QStringLiteral("Reset particular function card to the default state"),
                         tr("Device call: resetCards of the card block, with this card's bit only."));
    layout->addStretch();
    layout->addWidget(m_resetButton);
    layout->addStretch();
    return row;
}

QGroupBox *kx4700fp_fcAccess::createFifoGroup()
{
    auto *group = new QGroupBox(QStringLiteral("FIFO Block Access"), this);
    m_fifoGroup = group;
    group->setAcceptDrops(true);
    group->installEventFilter(this);
    auto *grid = new QGridLayout(group);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    // The tallest group of the tab: a quarter line between its rows keeps the
    // window within a small screen with a row of buffer buttons more.
    grid->setVerticalSpacing(fontMetrics().height() / 4);

    m_blkModeBox = createModeBox(m_card.fifoModes(),
                                 tr("Selects the width and variant of the FIFO block transfers\n"
                                    "and of the buffer's elements"),
                                 group);
    m_blkModeBox->setObjectName(QStringLiteral("blkMode"));
    grid->addWidget(createFieldLabel("Access &Mode", m_blkModeBox, group), 0, 0);
    grid->addWidget(m_blkModeBox, 0, 1);

    m_portBox = new QComboBox(group);
    m_portBox->setObjectName(QStringLiteral("port"));
    for (const ViUInt32 port : kx4700::fifoPorts)
        m_portBox->addItem(QStringLiteral("0x%1").arg(port, 0, 16));
    kx4700fp_setHelpText(m_portBox, QStringLiteral("Specifies the address of the FC FIFO port"),
                         tr("Range: the card's seven FIFO ports, 0x1000 to 0xC000. No device call of its own."));
    grid->addWidget(createFieldLabel("Fifo &Port Address", m_portBox, group), 1, 0);
    grid->addWidget(m_portBox, 1, 1);

    m_countBox = new QSpinBox(group);
    m_countBox->setObjectName(QStringLiteral("count"));
    m_countBox->setRange(1, int(kx4700::fifoMaxCount));
    m_countBox->setValue(0x1000);
    kx4700fp_inputFeedback::watch(m_countBox);
    // The count is in elements of the chosen mode, not in 16-bit words.
    kx4700fp_setHelpText(m_countBox, QStringLiteral("Specifies the number of elements to be transferred\n"
                                                    "to / from Function Card FIFO\n"
                                                    "Maximum size limited by 0x10000 elements\n") +
                                         kx4700fp_inputFeedback::limitsOf(m_countBox));
    grid->addWidget(createFieldLabel("Words to tra&nsfer", m_countBox, group), 2, 0);
    grid->addWidget(m_countBox, 2, 1);

    m_readBlockButton = createActionButton("Read &Block", group);
    m_readBlockButton->setObjectName(QStringLiteral("readBlock"));
    kx4700fp_setHelpText(
        m_readBlockButton, QStringLiteral("Starts the Block Read from the FIFO\nof Function Card %1").arg(m_card.slot()),
        tr("Device call: readFifo16, readFifo32 or readFifo64 of the card block, by the Access Mode,\n"
           "with the FIFO Port Address and Words to transfer (1 to 65536) into the buffer."));
    m_writeBlockButton = createActionButton("Write Bloc&k", group);
    m_writeBlockButton->setObjectName(QStringLiteral("writeBlock"));
    kx4700fp_setHelpText(
        m_writeBlockButton, QStringLiteral("Starts the Block Write to the FIFO\nof Function Card %1").arg(m_card.slot()),
        tr("Device call: writeFifo16, writeFifo32 or writeFifo64 of the card block, by the Access Mode,\n"
           "with the FIFO Port Address and Words to transfer (1 to 65536) from the buffer."));
    grid->addWidget(m_readBlockButton, 3, 0);
    grid->addWidget(m_writeBlockButton, 3, 1);

    auto *line = new QFrame(group);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 4, 0, 1, 2);

    m_idxBox = new QSpinBox(group);
    m_idxBox->setObjectName(QStringLiteral("idx"));
    m_idxBox->setRange(0, m_countBox->value() - 1);
    kx4700fp_inputFeedback::watch(m_idxBox);
    kx4700fp_setHelpText(m_idxBox, QStringLiteral("Selects the index of value from the FIFO buffer\nto be displayed"),
                         tr("Range: 0 to Words to transfer - 1. No device call: it browses the buffer."));
    m_elementCtrl = kx4700fp_digitCtrl::createHex16(group);
    m_elementCtrl->setObjectName(QStringLiteral("element"));
    kx4700fp_setHelpText(m_elementCtrl,
                         QStringLiteral("Displays one element from FIFO buffer\nselected by 'Idx' control"),
                         tr("Range: the width of the FIFO's Access Mode. No device call: an edit changes the buffer."));
    auto *elementRow = new QHBoxLayout;
    elementRow->addWidget(createFieldLabel("Id&x", m_idxBox, group));
    elementRow->addWidget(m_idxBox);
    elementRow->addWidget(createFieldLabel("&Value", m_elementCtrl, group));
    elementRow->addWidget(m_elementCtrl, 1);
    grid->addLayout(elementRow, 5, 0, 1, 2);
    grid->addWidget(createDataButton(group), 6, 1);
    return group;
}

// Everything done to the buffer as a whole sits behind one button, so the tab
// keeps its size.
QToolButton *kx4700fp_fcAccess::createDataButton(QWidget *parent)
{
    // A tool button: lower than a push button, so the extra row keeps the window within its height.
    m_dataButton = new QToolButton(parent);
    m_dataButton->setText(tr("&Data"));
    m_dataButton->setPopupMode(QToolButton::InstantPopup);
    m_dataButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_dataButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As with the block buttons: a click commits an element still being typed, so Save... writes it.
    m_dataButton->setFocusPolicy(Qt::StrongFocus);
    m_dataButton->setObjectName(QStringLiteral("data"));
    kx4700fp_setHelpText(m_dataButton, tr("Loads the FIFO buffer from a file, saves it to one,\n"
                                          "fills it with a pattern or plots it"));
    auto *menu = new QMenu(m_dataButton);
    connect(menu->addAction(tr("&Load...")), &QAction::triggered, this, &kx4700fp_fcAccess::loadBlockFile);
    connect(menu->addAction(tr("&Save...")), &QAction::triggered, this, &kx4700fp_fcAccess::saveBlockFile);
    connect(menu->addAction(tr("&Fill...")), &QAction::triggered, this, &kx4700fp_fcAccess::fillBlock);
    QAction *sampleRate = menu->addAction(tr("Sample Ra&te..."));
    sampleRate->setObjectName(QStringLiteral("sampleRate"));
    connect(sampleRate, &QAction::triggered, this, &kx4700fp_fcAccess::askSampleRate);
    QAction *plot = menu->addAction(tr("&Plot..."));
    plot->setObjectName(QStringLiteral("plot"));
    if (kx4700fp_plotWindow::isAvailable()) {
        connect(plot, &QAction::triggered, this, &kx4700fp_fcAccess::showPlot);
    } else {
        // A disabled entry that says why, in its tool tip and its status and help texts.
        plot->setEnabled(false);
        plot->setToolTip(kx4700fp_plotWindow::unavailableReason());
        plot->setStatusTip(kx4700fp_plotWindow::unavailableReason());
        plot->setWhatsThis(kx4700fp_plotWindow::unavailableReason());
        menu->setToolTipsVisible(true);
    }
    menu->addSeparator();
    m_recentMenu = menu->addMenu(tr("&Recent Files"));
    kx4700fp_mnemonics::assignInMenu(menu);
    m_recentMenu->setObjectName(QStringLiteral("recentFiles"));
    // Other tabs add to the list too, so it is read each time the menu opens (and
    // not while the eight tabs are built).
    connect(menu, &QMenu::aboutToShow, this, &kx4700fp_fcAccess::fillRecentMenu);
    m_dataButton->setMenu(menu);
    return m_dataButton;
}

void kx4700fp_fcAccess::fillRecentMenu()
{
    m_recentMenu->clear();
    // Checked as offered: a pipe put in a file's place since would hold the window when read.
    const QList<QByteArray> files = kx4700fp_fifoRecentFiles::offered();
    for (int i = 0; i < files.size(); ++i) {
        const QByteArray fileName = files[i];
        // An & in a file name is shown as it stands, not taken as the entry's mnemonic.
        const QString shown =
            QDir::toNativeSeparators(QFile::decodeName(fileName)).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        connect(action, &QAction::triggered, this, [this, fileName] { loadFile(fileName); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

void kx4700fp_fcAccess::connectButtons()
{
    connect(m_readButton, &QPushButton::clicked, this, &kx4700fp_fcAccess::fcRead);
    connect(m_writeButton, &QPushButton::clicked, this, &kx4700fp_fcAccess::fcWrite);
    if (m_resetButton)
        connect(m_resetButton, &QPushButton::clicked, this, &kx4700fp_fcAccess::fcReset);
    connect(m_readBlockButton, &QPushButton::clicked, this, &kx4700fp_fcAccess::fcReadBlock);
    connect(m_writeBlockButton, &QPushButton::clicked, this, &kx4700fp_fcAccess::fcWriteBlock);
}

// Nothing reaches a device in demo mode; each button says so instead of doing nothing without a word.
void kx4700fp_fcAccess::connectDemoButtons()
{
    const QList<QPair<QPushButton *, QString>> buttons{
        {m_readButton, tr("Demo mode: nothing was read")},
        {m_writeButton, tr("Demo mode: nothing was written")},
        {m_resetButton, tr("Demo mode: nothing was reset")},
        {m_readBlockButton, tr("Demo mode: nothing was read")},
        {m_writeBlockButton, tr("Demo mode: nothing was written")}};
    for (const auto &[button, words] : buttons) {
        if (button)
            connect(button, &QPushButton::clicked, this,
                    [this, words = words] { kx4700fp_statusMessage::show(this, words); });
    }
}

int kx4700fp_fcAccess::blockMode() const
{
    return m_blkModeBox->currentData().toInt();
}

// The address control is signed; the address is an unsigned 16-bit number, so
// 8000 is 0x8000, not 0xFFFF8000.
ViUInt32 kx4700fp_fcAccess::registerAddress() const
{
    return ViUInt16(m_addressCtrl->intValue.toInt64());
}

void kx4700fp_fcAccess::swModeChanged(int index)
{
    setWidth(m_valueCtrl, modeWidth(m_swModeBox->itemData(index).toInt()));
}

void kx4700fp_fcAccess::fcRead()
{
    if (m_swModeBox->currentIndex() < 0)
        return;
    // Sign-extended from the register's width: every base of the control then
    // shows what the register holds, and Write sends it back.
    if (const std::optional<qint64> value = m_card.readRegister(m_swModeBox->currentData().toInt(), registerAddress()))
        m_valueCtrl->setValue(*value);
}

void kx4700fp_fcAccess::fcWrite()
{
    if (m_swModeBox->currentIndex() < 0)
        return;
    m_card.writeRegister(m_swModeBox->currentData().toInt(), registerAddress(),
                         quint64(m_valueCtrl->intValue.toInt64()));
}

void kx4700fp_fcAccess::fcReset()
{
    m_card.reset();
}

void kx4700fp_fcAccess::nWordChanged(int n)
{
    m_idxBox->setMaximum(n - 1);
}

void kx4700fp_fcAccess::idxChanged(int i)
{
    const QScopedValueRollback<bool> showing(m_showingElement, true);
    m_elementCtrl->setValue(fifoBuffer.element(modeWidth(blockMode()), i));
}

void kx4700fp_fcAccess::valChanged(qint64 v)
{
    if (m_showingElement)
        return;
    fifoBuffer.setElement(modeWidth(blockMode()), m_idxBox->value(), v);
}

void kx4700fp_fcAccess::blkModeChanged(int index)
{
    {
        // Narrowing the control clamps the element it shows; that is not an edit.
        const QScopedValueRollback<bool> showing(m_showingElement, true);
        setWidth(m_elementCtrl, modeWidth(m_blkModeBox->itemData(index).toInt()));
    }
    idxChanged(m_idxBox->value());
}

int kx4700fp_fcAccess::blockWidth() const
{
    return modeWidth(blockMode());
}

// What the element control shows: only its signed decimal base shows negative numbers.
bool kx4700fp_fcAccess::elementViewIsSigned() const
{
    return m_elementCtrl->currentBaseRow() == kx4700fp_digitCtrl::RowDecimal;
}

kx4700fp_fifoFile::NumberStyle kx4700fp_fcAccess::elementNumberStyle() const
{
    switch (m_elementCtrl->currentBaseRow()) {
    case kx4700fp_digitCtrl::RowDecimal:
        return kx4700fp_fifoFile::SignedDecimal;
    case kx4700fp_digitCtrl::RowUnsignedDecimal:
        return kx4700fp_fifoFile::UnsignedDecimal;
    default:
        return kx4700fp_fifoFile::Hexadecimal;
    }
}

// The first count elements of the current view, as bit patterns of its width.
QVector<quint64> kx4700fp_fcAccess::blockElements() const
{
    const int width = blockWidth();
    const quint64 mask = kx4700::widthMask(width);
    QVector<quint64> elements(m_countBox->value());
    for (int i = 0; i < elements.size(); ++i)
        elements[i] = quint64(fifoBuffer.element(width, i)) & mask;
    return elements;
}

void kx4700fp_fcAccess::bufferChanged()
{
    idxChanged(m_idxBox->value());
    updatePlot();
}

QVector<double> kx4700fp_fcAccess::plotValues() const
{
    const QVector<quint64> elements = blockElements();
    const bool isSigned = elementViewIsSigned();
    const int width = blockWidth();
    QVector<double> values(elements.size());
    for (int i = 0; i < elements.size(); ++i)
        values[i] = isSigned ? double(kx4700::signExtended(elements[i], width)) : double(elements[i]);
    return values;
}

void kx4700fp_fcAccess::updatePlot()
{
    if (!m_plotWindow || !m_plotWindow->isVisible())
        return;
    const QVector<double> values = plotValues();
    const int width = blockWidth();
    const bool isSigned = elementViewIsSigned();
    m_plotWindow->setValueRange(isSigned ? double(kx4700::signExtended(quint64(1) << (width - 1), width)) : 0.0,
                                isSigned ? double(kx4700::widthMask(width - 1)) : double(kx4700::widthMask(width)));
    m_plotWindow->setSampleRate(kx4700fp_fifoSampleRate::of(m_card.slot()));
    m_plotWindow->setValues(values);
    emit plotValuesChanged(values);
}

void kx4700fp_fcAccess::showPlot()
{
    if (!m_plotWindow) {
        m_plotWindow = new kx4700fp_plotWindow(this);
        m_plotWindow->setObjectName(QStringLiteral("plotWindow"));
        m_plotWindow->setWindowTitle(tr("FIFO Buffer of Function Card %1").arg(m_card.slot()));
    }
    m_plotWindow->show();
    m_plotWindow->raise();
    m_plotWindow->activateWindow();
    updatePlot();
}

void kx4700fp_fcAccess::loadBlockFile()
{
    kx4700fp_fileDialog dialog(this, tr("Load FIFO Buffer"));
    dialog.setObjectName(QStringLiteral("loadDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QStringList{tr("FIFO buffer files (*.csv *.txt *.bin *.npy)")} +
                          kx4700fp_fifoFile::nameFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFileName().isEmpty())
        return;
    loadFile(dialog.selectedFileName());
}

// The file is read and checked whole before the first element is stored, so a
// refused file leaves the buffer, the count and the index as they were.
void kx4700fp_fcAccess::loadFile(const QByteArray &fileName)
{
    const QString path = QFile::decodeName(fileName);
    const int width = blockWidth();
    QVector<quint64> elements;
    QString error;
    QString notice;
    if (!kx4700fp_fifoFile::load(fileName, width, &elements, &error, &notice)) {
        if (kx4700fp_fileSystemName::kindOf(fileName) == kx4700fp_fileSystemName::Missing)
            kx4700fp_fifoRecentFiles::remove(fileName);
        showWarningMessage(error);
        return;
    }
    for (int i = 0; i < elements.size(); ++i)
        fifoBuffer.setElement(width, i, qint64(elements[i]));
    m_countBox->setValue(elements.size());
    kx4700fp_fifoRecentFiles::add(fileName);
    bufferChanged();
    kx4700fp_statusMessage::show(this, tr("Loaded %1 elements from %2")
                                           .arg(elements.size())
                                           .arg(QDir::toNativeSeparators(path)));
    // A .npy file of another width than the mode's was converted: the user is told so.
    if (!notice.isEmpty())
        showInfoMessage(notice);
}

void kx4700fp_fcAccess::saveBlockFile()
{
    kx4700fp_fileDialog dialog(this, tr("Save FIFO Buffer"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = kx4700fp_fifoFile::nameFilters();
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(kx4700fp_fifoFile::suffixOf(kx4700fp_fifoFile::Csv));
    // A name typed without a suffix gets the one of the chosen file type.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString &filter) {
        const int format = filters.indexOf(filter);
        if (format >= 0)
            dialog.setDefaultSuffix(kx4700fp_fifoFile::suffixOf(kx4700fp_fifoFile::Format(format)));
    });
    QComboBox *base = addSaveBaseChoice(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFileName().isEmpty())
        return;
    const QByteArray fileName = dialog.selectedFileName();
    QString error;
    if (!kx4700fp_fifoFile::save(fileName, blockWidth(), blockElements(), saveNumberStyle(base->currentIndex()),
                                 &error)) {
        showWarningMessage(error);
        return;
    }
    kx4700fp_fifoRecentFiles::add(fileName);
    kx4700fp_statusMessage::show(this, tr("Saved %1 elements to %2")
                                           .arg(m_countBox->value())
                                           .arg(QDir::toNativeSeparators(QFile::decodeName(fileName))));
}

// The base text files are saved in, below the file type: decimal (as numpy and
// spreadsheets read them), as the element field shows them, or hexadecimal.
QComboBox *kx4700fp_fcAccess::addSaveBaseChoice(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *base = new QComboBox(&dialog);
    base->setObjectName(QStringLiteral("saveBase"));
    base->addItems({tr("Decimal"), tr("As shown"), tr("Hexadecimal")});
    auto *label = new QLabel(tr("&Values in:"), &dialog);
    label->setBuddy(base);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(base, row, 1);
    }
    return base;
}

kx4700fp_fifoFile::NumberStyle kx4700fp_fcAccess::saveNumberStyle(int baseChoice) const
{
    switch (baseChoice) {
    case 1:
        return elementNumberStyle();
    case 2:
        return kx4700fp_fifoFile::Hexadecimal;
    default:
        // Decimal reads the elements the way the field does: signed only in its decimal base.
        return elementViewIsSigned() ? kx4700fp_fifoFile::SignedDecimal : kx4700fp_fifoFile::UnsignedDecimal;
    }
}

void kx4700fp_fcAccess::askSampleRate()
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("sampleRateDialog"));
    dialog.setWindowTitle(tr("Sample Rate of Function Card %1").arg(m_card.slot()));
    dialog.setLabelText(tr("Samples per second (0: none; the plot then shows indexes and bins):"));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setDoubleRange(0, 1e12);
    dialog.setDoubleDecimals(3);
    dialog.setDoubleValue(kx4700fp_fifoSampleRate::of(m_card.slot()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    kx4700fp_fifoSampleRate::set(m_card.slot(), dialog.doubleValue());
    updatePlot();
}

void kx4700fp_fcAccess::fillBlock()
{
    kx4700fp_fifoFillDialog dialog(m_fillParameters, m_countBox->value(), blockWidth(), this);
    dialog.setObjectName(QStringLiteral("fillDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_fillParameters = dialog.parameters();
    const int width = blockWidth();
    const QVector<quint64> values =
        kx4700fp_fifoFill::values(m_fillParameters, width, elementViewIsSigned(), m_countBox->value());
    for (int i = 0; i < values.size(); ++i)
        fifoBuffer.setElement(width, i, qint64(values[i]));
    bufferChanged();
    kx4700fp_statusMessage::show(this, tr("Filled %1 elements with %2")
                                           .arg(values.size())
                                           .arg(kx4700fp_fifoFill::patternName(m_fillParameters.pattern)));
}

bool kx4700fp_fcAccess::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_fifoGroup || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QWidget::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    const QByteArray fileName = droppedFile(drop->mimeData());
    if (fileName.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    // After the drop has finished: a refusal's message box must not run inside the drag.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, fileName] { loadFile(fileName); });
    return true;
}

void kx4700fp_fcAccess::transferBlock(bool toCard)
{
    const int portIndex = m_portBox->currentIndex();
    if (portIndex < 0 || m_blkModeBox->currentIndex() < 0)
        return;
    const ViUInt32 port = kx4700::fifoPorts[portIndex];
    // The count goes to the driver as given, in every width; the buffer holds
    // the largest count of elements of the widest one.
    const ViUInt32 count = ViUInt32(m_countBox->value());
    if (toCard)
        m_card.writeBlock(blockMode(), port, count, fifoBuffer);
    else
        m_card.readBlock(blockMode(), port, count, fifoBuffer);
}

void kx4700fp_fcAccess::fcReadBlock()
{
    transferBlock(false);
    // Also after a failure: the shown element follows whatever the driver left in the buffer.
    bufferChanged();
}

void kx4700fp_fcAccess::fcWriteBlock()
{
    transferBlock(true);
}
