#include "widgets/kx4700fp_digitCtrl.h"

#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_statusMessage.h"
#include "widgets/kx4700fp_inputFeedback.h"
#include "widgets/kx4700fp_newDoubleValidator.h"
#include "widgets/kx4700fp_newPushButton.h"
#include "widgets/kx4700fp_newlineEdit.h"
#include "widgets/kx4700fp_mnemonics.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <cctype>
#include <cstdio>
#include <limits>

const kx4700fp_baseInfo_t kx4700fp_digitCtrl::baseTable[kx4700fp_digitCtrl::baseCount] = {
    {"decimal", 10, 'd', "d", CategorySigned},
    {"unsigned decimal", 10, 'u', "d", CategoryUnsigned},
    {"hexadecimal", 16, 'x', "h", CategorySigned | CategoryUnsigned},
    {"hexadecimal upper", 16, 'X', "H", CategorySigned | CategoryUnsigned},
    {"octal", 8, 'o', "o", CategorySigned | CategoryUnsigned},
    {"binary", 2, 0, "b", CategorySigned | CategoryUnsigned},
    {"float", 0, 'f', "f", CategoryFloating},
    {"general", 0, 'g', "g", CategoryFloating},
    {"exponent", 0, 'e', "e", CategoryFloating},
    {"Exponent", 0, 'E', "E", CategoryFloating},
};

namespace {

constexpr int minimumBitWidth = 1;
// The panels read the low 64 bits, and the text conversions work in 64 bits:
// a wider width would take digits and limits that no commit can reach.
constexpr int maximumBitWidth = 64;
constexpr int maximumStepDigit = 63;
// A width or precision beyond this cannot show in the display buffer anyway.
constexpr int maximumFormatNumber = 255;
// The most digits a field asks room for: a 64-bit value in hexadecimal. Wider
// texts (binary, octal, decimal of 64 bits) scroll in the field, with the whole
// value in its tool tip, so no base or width pushes the window off a small screen.
constexpr int maximumRoomDigits = 16;

bool validBitWidth(int bits)
{
    return bits >= minimumBitWidth && bits <= maximumBitWidth;
}

QMessageBox::StandardButton askInformation(const char *text)
{
    QMessageBox box(QMessageBox::Information, QString(), QString::fromLatin1(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A decimal number at *text as scanf's %d reads it (leading blanks, optional
// sign, digits); -1 and nothing consumed when there is none.
int readFormatNumber(const char *&text)
{
    const char *p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9')
        return -1;
    int number = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        number = qMin(number * 10 + (*p - '0'), maximumFormatNumber);
    text = p;
    return negative ? -number : number;
}

intXXL absolute(const intXXL &value)
{
    return value.isNegative() ? intXXL() - value : value;
}

intXXL widthMaskFor(int bits)
{
    return (intXXL(1) << bits) - intXXL(1);
}

intXXL typeMaximumFor(int bits, bool isSigned)
{
    return isSigned ? (intXXL(1) << (bits - 1)) - intXXL(1) : widthMaskFor(bits);
}

intXXL typeMinimumFor(int bits, bool isSigned)
{
    return isSigned ? intXXL() - (intXXL(1) << (bits - 1)) : intXXL();
}

// The 64 bits as an unsigned number: bit 63 is a digit, not a sign.
intXXL zeroExtended(quint64 bits)
{
    return intXXL(qint64(bits)) & widthMaskFor(64);
}

// One validator per pattern, shared by every control of the process. Compiling
// the expression cost each new control more than the rest of its text handling,
// and a validator compiles its own anchored copy of whatever expression it is
// given, so the validator itself is shared. The application object owns them;
// a line edit holds its validator through a guarded pointer.
const QValidator *sharedValidator(const QString &pattern)
{
    static QHash<QString, QPointer<QRegularExpressionValidator>> validators;
    QPointer<QRegularExpressionValidator> &validator = validators[pattern];
    if (!validator)
        validator = new QRegularExpressionValidator(QRegularExpression(pattern), QCoreApplication::instance());
    return validator;
}

} // namespace

kx4700fp_digitCtrl::kx4700fp_digitCtrl(qint64 minimum, qint64 maximum, qint64 step, bool isSigned, int bitWidth,
                                       const char *format, QWidget *parent)
    : QAbstractSpinBox(parent), doubleValue(0.0), m_fontMetrics(font())
{
    m_mode = IntegerMode;
    m_isSigned = isSigned;
    m_bitWidth = qBound(minimumBitWidth, bitWidth, maximumBitWidth);
    m_categoryMask = isSigned ? CategorySigned : CategoryUnsigned;
    m_intMinimum = minimum;
    m_intMaximum = maximum;
    m_intUpStep = step;
    m_intDownStep = step;
    buildParts();
    parseFormat(format);
    setRange(m_intMinimum, m_intMaximum, m_intUpStep, 0);
    showArrows(true);
    setReadOnly(false);
    m_built = true;
    updateText();
}

kx4700fp_digitCtrl::kx4700fp_digitCtrl(double minimum, double maximum, double step, const char *format, QWidget *parent)
    : QAbstractSpinBox(parent), doubleValue(0.0), m_fontMetrics(font())
{
    m_doubleMinimum = minimum;
    m_doubleMaximum = maximum;
    m_doubleUpStep = step;
    m_doubleDownStep = step;
    const double infinity = std::numeric_limits<double>::infinity();
    m_validator = new kx4700fp_newDoubleValidator(-infinity, infinity, 3, this);
    buildParts();
    parseFormat(format);
    setRange(m_doubleMinimum, m_doubleMaximum, m_doubleUpStep);
    showArrows(true);
    setReadOnly(false);
    m_built = true;
    updateText();
}

kx4700fp_digitCtrl::kx4700fp_digitCtrl(QWidget *parent)
    : kx4700fp_digitCtrl(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 1.0,
                         "%3.3f", parent)
{
}

kx4700fp_digitCtrl *kx4700fp_digitCtrl::createHex16(QWidget *parent)
{
    return new kx4700fp_digitCtrl(qint64(0x8000), qint64(0x7FFF), qint64(1), true, 16, "%X", parent);
}

kx4700fp_digitCtrl::~kx4700fp_digitCtrl() = default;

void kx4700fp_digitCtrl::buildParts()
{
    setWrapping(false);
    m_stepDigit = 0;
    m_stepPower = 1;

    m_fontMetrics = QFontMetrics(font());
    m_advances.fill(-1);
    m_fontHeight = m_fontMetrics.height();
    for (int i = 0; i < baseCount; ++i) {
        m_menuActions[i] = nullptr;
        m_rowOfPosition[i] = -1;
        m_positionOfRow[i] = -1;
    }
    m_offeredCount = 0;
    for (int row = 0; row < baseCount; ++row) {
        if (!rowOffered(row))
            continue;
        m_rowOfPosition[m_offeredCount] = row;
        m_positionOfRow[row] = m_offeredCount;
        ++m_offeredCount;
    }
    m_fieldWidth = 9;
    m_precision = 9;

    m_lineEdit = new kx4700fp_newlineEdit(this);
    m_lineEdit->setFrame(false);
    m_lineEdit->setFocusPolicy(Qt::StrongFocus);
    // Integer mode takes the validator of its base's pattern when the base is set.
    if (m_validator)
        m_lineEdit->setValidator(m_validator);
    m_lineEdit->setCursorPosition(3);
    setLineEdit(m_lineEdit);

    m_baseButton = new kx4700fp_newPushButton(m_lineEdit);
    m_baseButton->setCursor(Qt::ArrowCursor);
    m_baseButton->setAutoDefault(false);
    m_baseButton->setFocusPolicy(Qt::NoFocus);
    m_lineEdit->setBaseButton(m_baseButton);
    m_baseButton->raise();
    m_baseButton->setPopupMenu([this] { return baseMenu(); });
    if (m_mode == FloatingMode)
        m_baseButton->hide();
    placeBaseButton();

    // The commit must run before the control announces returnPressed().
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &kx4700fp_digitCtrl::newText);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &kx4700fp_digitCtrl::retPressed_slot);
    // A digit beyond the width's digit count, or one the base has not.
    connect(m_lineEdit, &QLineEdit::inputRejected, this, &kx4700fp_digitCtrl::refuseInput);
    connect(m_baseButton, &QPushButton::clicked, this, &kx4700fp_digitCtrl::setBase_slot);
}

// The menu is built the first time it is asked for: most controls never show
// it, and its actions were a fifth of what building a control cost.
void kx4700fp_digitCtrl::buildMenu()
{
    m_menu = new QMenu(this);
    m_actionGroup = new QActionGroup(m_menu);
    m_actionGroup->setExclusive(true);
    for (int position = 0; position < m_offeredCount; ++position) {
        const int row = m_rowOfPosition[position];
        auto *action = new QAction(QString::fromLatin1(baseTable[row].name), m_actionGroup);
        action->setCheckable(true);
        m_menu->addAction(action);
        m_menuActions[position] = action;
    }
    if (rowOffered(m_currentRow))
        m_menuActions[m_positionOfRow[m_currentRow]]->setChecked(true);
    kx4700fp_mnemonics::assignInMenu(m_menu);
    connect(m_menu, &QMenu::triggered, this, &kx4700fp_digitCtrl::menuClicked_slot);
}

QMenu *kx4700fp_digitCtrl::baseMenu() const
{
    // Building it changes nothing a caller can see but the menu's existence.
    if (!m_menu)
        const_cast<kx4700fp_digitCtrl *>(this)->buildMenu();
    return m_menu;
}

bool kx4700fp_digitCtrl::rowOffered(int row) const
{
    return row >= 0 && row < baseCount && (baseTable[row].categories & m_categoryMask) == m_categoryMask;
}

void kx4700fp_digitCtrl::parseFormat(const char *format)
{
    const char *p = format ? format : "";
    char conversion = 0;
    if (*p == '%') {
        ++p;
        m_flag = 0;
        if (*p == '+' || *p == ' ')
            m_flag = *p++;
        m_fieldWidth = readFormatNumber(p);
        m_precision = -1;
        if (*p == '.') {
            ++p;
            m_precision = readFormatNumber(p);
        }
        conversion = *p;
    } else {
        m_fieldWidth = -1;
        m_precision = -1;
        conversion = m_mode == IntegerMode ? 'd' : 'g';
    }

    int position = 0;
    for (int candidate = m_offeredCount - 1; candidate >= 1; --candidate) {
        const char rowConversion = baseTable[m_rowOfPosition[candidate]].conversion;
        if (rowConversion != 0 && rowConversion == conversion) {
            position = candidate;
            break;
        }
    }
    setBase(m_rowOfPosition[position]);
}

void kx4700fp_digitCtrl::setBase(int row)
{
    if (!rowOffered(row)) {
        const int categories = row >= 0 && row < baseCount ? baseTable[row].categories : 0;
        kx4700fp_print("base:%d, flag:0x%x, MenuFlag:0x%x\n", row, static_cast<unsigned>(categories),
                       static_cast<unsigned>(m_categoryMask));
        askInformation("try missconfigure: non supported new base");
    } else {
        m_currentRow = row;
        m_baseButton->setText(QString::fromLatin1(baseTable[row].letter));
        if (m_menu)
            m_menuActions[m_positionOfRow[row]]->setChecked(true);
    }
    applyBase();
    updateText();
    updateGeometry();
}

void kx4700fp_digitCtrl::applyBase()
{
    if (!rowOffered(m_currentRow)) {
        askInformation("missconfiguration! signed variable and conversion flag for only unsigned variable (or swapd)");
        return;
    }
    const kx4700fp_baseInfo_t &info = baseTable[m_currentRow];

    m_displayFormat[0] = '\0';
    if (info.conversion != 0) {
        char flag[2] = {m_flag, '\0'};
        char width[16] = "";
        char precision[16] = "";
        if (m_fieldWidth != -1)
            std::snprintf(width, sizeof width, "%d", m_fieldWidth);
        if (m_precision != -1)
            std::snprintf(precision, sizeof precision, ".%d", m_precision);
        std::snprintf(m_displayFormat, sizeof m_displayFormat, "%%%s%s%s%s%c", flag, width, precision,
                      m_mode == IntegerMode ? "ll" : "", info.conversion);
    }

    if (m_mode != IntegerMode)
        return;
    int digits = digitCount(info.base);
    // A precision of 0 would leave a pattern that matches nothing.
    if (m_precision > 0)
        digits = m_precision;

    QString pattern = info.base == 10 ? QStringLiteral("[+-]?[0-") : QStringLiteral("[0-");
    if (info.base == 16)
        pattern += QLatin1String("9a-fA-F");
    else
        pattern += QString::number(info.base - 1);
    pattern += QStringLiteral("]{1,%1}").arg(digits);
    m_pattern = pattern;
    m_lineEdit->setValidator(sharedValidator(m_pattern));
}

// Digits of the type limit that has the most of them in this base.
int kx4700fp_digitCtrl::digitCount(int base) const
{
    intXXL rest = m_isSigned ? typeMinimum() : typeMaximum();
    int digits = 0;
    do {
        rest = rest / static_cast<qint16>(base);
        ++digits;
    } while (rest != intXXL() && digits < intXXL::bitCount);
    return digits;
}

QString kx4700fp_digitCtrl::pattern() const
{
    return m_pattern;
}

intXXL kx4700fp_digitCtrl::widthMask() const
{
    return widthMaskFor(m_bitWidth);
}

intXXL kx4700fp_digitCtrl::typeMaximum() const
{
    return typeMaximumFor(m_bitWidth, m_isSigned);
}

intXXL kx4700fp_digitCtrl::typeMinimum() const
{
    return typeMinimumFor(m_bitWidth, m_isSigned);
}

intXXL kx4700fp_digitCtrl::normalised(const intXXL &value) const
{
    const intXXL mask = widthMask();
    if (!m_isSigned)
        return value & mask;
    const intXXL signBit = intXXL(1) << (m_bitWidth - 1);
    if ((value & signBit) != intXXL())
        return value | ~mask;
    return value;
}

QString kx4700fp_digitCtrl::displayText() const
{
    if (m_mode == FloatingMode)
        return floatingText(doubleValue);
    return integerText(intValue);
}

QString kx4700fp_digitCtrl::floatingText(double value) const
{
    if (m_displayFormat[0] == '\0')
        return QString::number(value);
    char text[256];
    std::snprintf(text, sizeof text, m_displayFormat, value);
    return QString::fromLatin1(text);
}

QString kx4700fp_digitCtrl::integerText(const intXXL &value) const
{
    char text[256];
    const kx4700fp_baseInfo_t &info = baseTable[m_currentRow];
    // Unsigned on purpose: the digits of the 64-bit two's complement, no sign.
    if (m_displayFormat[0] == '\0')
        return QString::number(static_cast<quint64>(value.toInt64()), info.base);
    if (info.conversion == 'd')
        std::snprintf(text, sizeof text, m_displayFormat, static_cast<long long>(value.toInt64()));
    else
        std::snprintf(text, sizeof text, m_displayFormat,
                      static_cast<unsigned long long>((value & widthMask()).toInt64()));
    return QString::fromLatin1(text);
}

QString kx4700fp_digitCtrl::limitsText() const
{
    if (m_mode == FloatingMode)
        return kx4700fp_inputFeedback::limitsText(floatingText(m_doubleMinimum), floatingText(m_doubleMaximum));
    if (baseTable[m_currentRow].base == 10)
        return kx4700fp_inputFeedback::limitsText(integerText(m_intMinimum).trimmed(),
                                                  integerText(m_intMaximum).trimmed());
    // As typed: the width's bit pattern, also in binary, which shows a value's 64 bits.
    const QString lowest = integerText(m_intMinimum & widthMask()).trimmed();
    const QString highest = integerText(m_intMaximum & widthMask()).trimmed();
    return kx4700fp_inputFeedback::limitsText(lowest, highest, decimalOf(m_intMinimum), decimalOf(m_intMaximum));
}

QString kx4700fp_digitCtrl::decimalOf(const intXXL &value) const
{
    if (m_isSigned)
        return QString::number(value.toInt64());
    return QString::number(static_cast<quint64>((value & widthMask()).toInt64()));
}

QString kx4700fp_digitCtrl::hexadecimalText() const
{
    if (m_mode == FloatingMode)
        return QString();
    return QStringLiteral("0x") +
           QString::number(static_cast<quint64>((intValue & widthMask()).toInt64()), 16).toUpper();
}

QString kx4700fp_digitCtrl::unsignedDecimalText() const
{
    if (m_mode == FloatingMode)
        return QString();
    return QString::number(static_cast<quint64>((intValue & widthMask()).toInt64()));
}

// The width's bit pattern read as a signed number, whatever the control is.
QString kx4700fp_digitCtrl::signedDecimalText() const
{
    if (m_mode == FloatingMode)
        return QString();
    const intXXL mask = widthMask();
    intXXL pattern = intValue & mask;
    if ((pattern & (intXXL(1) << (m_bitWidth - 1))) != intXXL())
        pattern = pattern | ~mask;
    return QString::number(pattern.toInt64());
}

QString kx4700fp_digitCtrl::decimalText() const
{
    if (m_mode == FloatingMode)
        return QString();
    return decimalOf(intValue);
}

QMenu *kx4700fp_digitCtrl::createContextMenu()
{
    QMenu *menu = m_lineEdit->createStandardContextMenu();
    menu->setParent(this, menu->windowFlags());
    menu->addSeparator();
    QStringList offered;
    for (const QString &text : {displayText(), hexadecimalText(), unsignedDecimalText(), signedDecimalText()}) {
        if (text.isEmpty() || offered.contains(text))
            continue;
        offered << text;
        QAction *copy = menu->addAction(tr("Copy %1").arg(text));
        connect(copy, &QAction::triggered, this, [this, text] {
            QApplication::clipboard()->setText(text);
            kx4700fp_statusMessage::show(this, tr("Copied %1").arg(text));
        });
    }
    // The base button takes no focus: from the keyboard the bases are reached here.
    if (m_mode == IntegerMode && !m_baseButton->isHidden()) {
        menu->addSeparator();
        QAction *bases = menu->addMenu(baseMenu());
        bases->setText(tr("&Base"));
        bases->setObjectName(QStringLiteral("bases"));
    }
    kx4700fp_mnemonics::assignInMenu(menu);
    return menu;
}

// Shift+F10 opens the field's menu as the Menu key does, where a keyboard has none.
void kx4700fp_digitCtrl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint at = m_lineEdit->mapTo(this, m_lineEdit->rect().center());
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menuEvent);
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void kx4700fp_digitCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void kx4700fp_digitCtrl::updateText()
{
    // While the constructor sets base, range and value, the text is set once at its end.
    if (!m_built)
        return;
    m_lineEdit->setUpdatesEnabled(false);
    m_lineEdit->setText(displayText());
    m_lineEdit->setUpdatesEnabled(true);
    m_lineEdit->update();
    update();
    updateClippedToolTip();
}

// A value wider than its field scrolls; its tool tip then shows all of it
// above the control's own help. Otherwise the field has none of its own, and
// the control's tool tip shows.
void kx4700fp_digitCtrl::updateClippedToolTip()
{
    // The line edit keeps two pixels of its own on each side of the text.
    const int sideMargins = 2 * 2;
    const QMargins margins = m_lineEdit->textMargins();
    const int room = m_lineEdit->contentsRect().width() - margins.left() - margins.right() - sideMargins;
    const QString text = m_lineEdit->text();
    const bool clipped = m_fontMetrics.horizontalAdvance(text) > room;
    const QString help = toolTip();
    m_lineEdit->setToolTip(!clipped ? QString() : help.isEmpty() ? text : text + QLatin1Char('\n') + help);
}

void kx4700fp_digitCtrl::newText()
{
    const QString text = m_lineEdit->text();
    if (m_mode == FloatingMode) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok)
            setValue(value);
        else
            updateText();
        return;
    }
    intXXL value;
    if (!readText(text, &value)) {
        updateText();
        return;
    }
    // A number beyond the limits is held at the limit, and the field says so.
    const intXXL meant = baseTable[m_currentRow].base == 10 ? value : normalised(value);
    if (meant > m_intMaximum || meant < m_intMinimum)
        refuseInput();
    setValue(value);
}

void kx4700fp_digitCtrl::refuseInput()
{
    // A commit by leaving the field would hide a tip shown while the focus moves.
    if (!m_lineEdit->hasFocus()) {
        QTimer::singleShot(0, this, [this] { kx4700fp_inputFeedback::refuse(this, limitsText()); });
        return;
    }
    kx4700fp_inputFeedback::refuse(this, limitsText());
}

// Signed decimal text carries its sign. Every other reading is an unsigned
// 64-bit number: an unsigned control keeps it as it is in 80 bits, so unsigned
// decimal 2^63 does not turn negative and get clamped to 0; a signed control
// takes its 64-bit two's complement, as the digits of a signed 64-bit pattern.
bool kx4700fp_digitCtrl::readText(const QString &text, intXXL *value) const
{
    const int base = baseTable[m_currentRow].base;
    bool ok = false;
    if (m_isSigned && base == 10) {
        const qint64 number = text.toLongLong(&ok, 10);
        if (ok)
            *value = intXXL(number);
    } else {
        const quint64 number = text.toULongLong(&ok, base);
        if (ok)
            *value = m_isSigned ? intXXL(static_cast<qint64>(number)) : zeroExtended(number);
    }
    return ok;
}

intXXL kx4700fp_digitCtrl::settled(const intXXL &v) const
{
    // Decimal text carries its own sign; in the other bases the digits are the
    // bit pattern of the width.
    intXXL value = baseTable[m_currentRow].base == 10 ? v : normalised(v);
    if (value > m_intMaximum)
        value = m_intMaximum;
    else if (value < m_intMinimum)
        value = m_intMinimum;
    return value & (intXXL(-1) << m_stepDigit);
}

bool kx4700fp_digitCtrl::dataTypeAccepted(Mode served) const
{
    if (served == m_mode)
        return true;
    return askInformation("Data type is wrong! Do you really want to continue?") == QMessageBox::Yes;
}

void kx4700fp_digitCtrl::setValue(double v)
{
    if (!dataTypeAccepted(FloatingMode))
        return;
    const double old = doubleValue;
    doubleValue = v;
    if (doubleValue > m_doubleMaximum)
        doubleValue = m_doubleMaximum;
    else if (doubleValue < m_doubleMinimum)
        doubleValue = m_doubleMinimum;
    updateText();
    if (!(doubleValue == old))
        emit valueChanged(doubleValue);
}

void kx4700fp_digitCtrl::setValue(intXXL v)
{
    if (!dataTypeAccepted(IntegerMode))
        return;
    const intXXL old = intValue;
    intValue = settled(v);
    updateText();
    if (intValue != old)
        emit valueChanged(static_cast<qint64>(intValue.toInt64()));
}

void kx4700fp_digitCtrl::setValue(qint64 init)
{
    setValue(intXXL(init));
}

void kx4700fp_digitCtrl::slotClear(int)
{
    m_lineEdit->clear();
}

void kx4700fp_digitCtrl::setRange(intXXL a, intXXL b, intXXL step, int bitWidth)
{
    if (!dataTypeAccepted(IntegerMode))
        return;
    if (bitWidth != 0 && validBitWidth(bitWidth)) {
        m_bitWidth = bitWidth;
        applyBase();
        updateGeometry();
    }
    if (step != intXXL()) {
        m_intUpStep = absolute(step);
        m_intDownStep = m_intUpStep;
    }
    a = normalised(a);
    b = normalised(b);
    m_intMaximum = a > b ? a : b;
    m_intMinimum = a > b ? b : a;
    if (m_intMaximum > typeMaximum())
        m_intMaximum = typeMaximum();
    if (m_intMinimum < typeMinimum())
        m_intMinimum = typeMinimum();
    setValue(intValue);
}

void kx4700fp_digitCtrl::setRange(double a, double b, double step)
{
    if (!dataTypeAccepted(FloatingMode))
        return;
    m_doubleMinimum = qMin(a, b);
    m_doubleMaximum = qMax(a, b);
    if (step != 0.0) {
        m_doubleUpStep = qAbs(step);
        m_doubleDownStep = m_doubleUpStep;
    }
    setValue(doubleValue);
}

void kx4700fp_digitCtrl::setSteps(qint64 step)
{
    if (!dataTypeAccepted(IntegerMode))
        return;
    m_intUpStep = step;
    m_intDownStep = step;
}

void kx4700fp_digitCtrl::setSteps(double step)
{
    if (!dataTypeAccepted(FloatingMode))
        return;
    m_doubleUpStep = step;
    m_doubleDownStep = step;
}

void kx4700fp_digitCtrl::setUpStep(qint64 step)
{
    if (dataTypeAccepted(IntegerMode))
        m_intUpStep = step;
}

void kx4700fp_digitCtrl::setUpStep(double step)
{
    if (dataTypeAccepted(FloatingMode))
        m_doubleUpStep = step;
}

void kx4700fp_digitCtrl::setDownStep(qint64 step)
{
    if (dataTypeAccepted(IntegerMode))
        m_intDownStep = step;
}

void kx4700fp_digitCtrl::setDownStep(double step)
{
    if (dataTypeAccepted(FloatingMode))
        m_doubleDownStep = step;
}

void kx4700fp_digitCtrl::setBitWidth(int bits)
{
    if (!validBitWidth(bits))
        return;
    setRange(typeMinimumFor(bits, m_isSigned), typeMaximumFor(bits, m_isSigned), intXXL(), bits);
}

void kx4700fp_digitCtrl::setStepDigit(int n)
{
    if (n < 0 || n > maximumStepDigit)
        return;
    m_stepDigit = n;
    m_stepPower = intXXL(1) << n;
    setValue(intValue);
}

void kx4700fp_digitCtrl::showArrows(bool show)
{
    setButtonSymbols(show ? UpDownArrows : NoButtons);
}

void kx4700fp_digitCtrl::showBaseButton(bool show)
{
    m_baseButton->setHidden(!show);
    placeBaseButton();
}

void kx4700fp_digitCtrl::stepBy(int steps)
{
    // A high-resolution wheel reports fractions of a notch as zero steps.
    if (isReadOnly() || steps == 0)
        return;
    newText();
    if (m_mode == FloatingMode) {
        double value = doubleValue + steps * (steps > 0 ? m_doubleUpStep : m_doubleDownStep);
        if (wrapping()) {
            if (value > m_doubleMaximum)
                value = m_doubleMinimum;
            else if (value < m_doubleMinimum)
                value = m_doubleMaximum;
        }
        setValue(value);
        return;
    }
    // One step whatever the count: a register value is never meant to jump by ten.
    intXXL value = steps > 0 ? intValue + qMax(m_intUpStep, m_stepPower) : intValue - qMax(m_intDownStep, m_stepPower);
    // Settled here against the limits, before setValue would read a value past
    // the type maximum as a bit pattern and turn it negative.
    if (value > m_intMaximum)
        value = wrapping() ? m_intMinimum : m_intMaximum;
    else if (value < m_intMinimum)
        value = wrapping() ? m_intMaximum : m_intMinimum;
    setValue(value);
}

QAbstractSpinBox::StepEnabled kx4700fp_digitCtrl::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (m_lineEdit->isReadOnly())
        return enabled;
    const bool belowMaximum = m_mode == IntegerMode ? intValue < m_intMaximum : m_doubleMaximum > doubleValue;
    const bool aboveMinimum = m_mode == IntegerMode ? intValue > m_intMinimum : doubleValue > m_doubleMinimum;
    if (belowMaximum || wrapping())
        enabled |= StepUpEnabled;
    if (aboveMinimum || wrapping())
        enabled |= StepDownEnabled;
    return enabled;
}

QList<QAction *> kx4700fp_digitCtrl::baseActions() const
{
    return baseMenu()->actions();
}

// Through the menu's action, so that a click and a menu choice are one path.
void kx4700fp_digitCtrl::setBase_slot()
{
    int position = m_positionOfRow[m_currentRow] + 1;
    if (position >= m_offeredCount)
        position = 0;
    baseMenu();
    m_menuActions[position]->trigger();
}

void kx4700fp_digitCtrl::menuClicked_slot(QAction *id)
{
    int found = -1;
    for (int position = 0; position < baseCount; ++position) {
        if (m_menuActions[position] && m_menuActions[position] == id)
            found = position;
    }
    newText();
    if (found >= 0)
        setBase(m_rowOfPosition[found]);
}

void kx4700fp_digitCtrl::retPressed_slot()
{
    emit returnPressed();
}

// Room for the widest value of the width in the base shown: the type limit
// with the most digits in that base (a sign in signed decimal), each digit
// counted as wide as the widest digit of that base. Picking another base asks
// the layout again, so a field grows for binary rather than always being as wide
// as its widest base. The base button takes the margin it really gets.
QSize kx4700fp_digitCtrl::minimumSizeHint() const
{
    static const char lowerDigits[] = "0123456789abcdef";
    static const char upperDigits[] = "0123456789ABCDEF";
    int textWidth = 2 * widestAdvance(QLatin1String(upperDigits));
    if (m_mode == IntegerMode && rowOffered(m_currentRow)) {
        const kx4700fp_baseInfo_t &info = baseTable[m_currentRow];
        const char *digits = info.conversion == 'X' ? upperDigits : lowerDigits;
        int characters = qMax(digitCount(info.base), m_fieldWidth);
        characters = qMin(qMax(characters, m_precision), maximumRoomDigits);
        int width = characters * widestAdvance(QLatin1String(digits, info.base));
        if (info.conversion == 'd')
            width += widestAdvance(QLatin1String("+-"));
        textWidth = qMax(textWidth, width);
    }
    const QSize spinBoxHint = QAbstractSpinBox::minimumSizeHint();
    int width = textWidth + spinBoxHint.width();
    if (!m_baseButton->isHidden()) {
        const int h = widestAdvance(QLatin1String("H"));
        width += h + h / 2;
    }
    return QSize(width, spinBoxHint.height());
}

// Each character is measured once: the size hint asks for some seventy
// advances, and the metrics are those of the font at construction.
int kx4700fp_digitCtrl::widestAdvance(QLatin1String characters) const
{
    int width = 0;
    for (const char c : characters) {
        int &advance = m_advances[static_cast<unsigned char>(c) % m_advances.size()];
        if (advance < 0)
            advance = m_fontMetrics.horizontalAdvance(QLatin1Char(c));
        width = qMax(width, advance);
    }
    return width;
}

void kx4700fp_digitCtrl::resizeEvent(QResizeEvent *event)
{
    QAbstractSpinBox::resizeEvent(event);
    placeBaseButton();
    updateClippedToolTip();
}

// The button overhangs the field on every side; the field clips it, so only
// its middle with the tag shows, and the text starts right after it.
void kx4700fp_digitCtrl::placeBaseButton()
{
    QMargins margins = m_lineEdit->textMargins();
    if (m_baseButton->isHidden()) {
        margins.setLeft(0);
    } else {
        const int h = widestAdvance(QLatin1String("H"));
        m_baseButton->setGeometry(-(h / 2), -10, 2 * h, m_lineEdit->height() + 20);
        margins.setLeft(h + h / 2);
    }
    m_lineEdit->setTextMargins(margins);
}
