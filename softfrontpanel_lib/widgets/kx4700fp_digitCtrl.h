#ifndef KX4700FP_DIGITCTRL_H
#define KX4700FP_DIGITCTRL_H

#include "widgets/intXXL.h"

#include <QAbstractSpinBox>

#include <QFontMetrics>
#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QValidator;
class kx4700fp_newPushButton;
class kx4700fp_newlineEdit;

// One row of the digit control's base table.
struct kx4700fp_baseInfo_t {
    const char *name;   // menu text
    int base;           // 0 for the floating conversions
    char conversion;    // printf conversion letter, 0 for binary
    const char *letter; // tag on the base button
    int categories;     // kx4700fp_digitCtrl::CategorySigned | ...
};

// The numeric entry field for register addresses and values, card masks and
// FIFO elements.
//
// Integer mode holds a signed or unsigned integer of 1 to 64 bits in intValue,
// shown in a base the user picks with the button at the left end of the field
// (click: next base, right click: menu). Floating mode
// holds a double in doubleValue, shown with a printf conversion. The mode is
// fixed at construction; calling an operation of the other mode asks the user
// whether to go on.
//
// Typed text is committed on Enter and whenever the field loses focus; the
// control then emits returnPressed() after any valueChanged().
//
// setValue is overloaded for qint64, intXXL and double, so a plain int literal is
// ambiguous: write setValue(qint64(5)) or setValue(5.0). Connect to the integer
// signal with qOverload<qint64>(&kx4700fp_digitCtrl::valueChanged).
class kx4700fp_digitCtrl : public QAbstractSpinBox
{
    Q_OBJECT
public:
    enum Mode { FloatingMode = 0, IntegerMode = 1 };
    enum Category { CategorySigned = 1, CategoryUnsigned = 2, CategoryFloating = 4 };
    enum BaseRow {
        RowDecimal,
        RowUnsignedDecimal,
        RowHexadecimal,
        RowHexadecimalUpper,
        RowOctal,
        RowBinary,
        RowFloat,
        RowGeneral,
        RowExponent,
        RowExponentUpper
    };
    static constexpr int baseCount = 10;
    static const kx4700fp_baseInfo_t baseTable[baseCount];

    kx4700fp_digitCtrl(qint64 minimum, qint64 maximum, qint64 step, bool isSigned, int bitWidth, const char *format,
                       QWidget *parent = nullptr);
    kx4700fp_digitCtrl(double minimum, double maximum, double step, const char *format, QWidget *parent = nullptr);
    // Floating, unbounded, steps 1.0, "%3.3f".
    explicit kx4700fp_digitCtrl(QWidget *parent = nullptr);
    // The panel's hexadecimal control for 16-bit numbers (addresses, register values, masks).
    static kx4700fp_digitCtrl *createHex16(QWidget *parent = nullptr);
    ~kx4700fp_digitCtrl() override;

    // Integer range; the limits are normalised to the width and kept inside the
    // width's type range. A zero step keeps the steps, a zero bitWidth the width.
    void setRange(intXXL a, intXXL b, intXXL step, int bitWidth);
    void setRange(double a, double b, double step);
    void setSteps(qint64 step);
    void setSteps(double step);
    void setUpStep(qint64 step);
    void setUpStep(double step);
    void setDownStep(qint64 step);
    void setDownStep(double step);
    // The full range of the new width (1 to 64 bits; other widths are ignored,
    // and the constructor takes the nearest of them).
    void setBitWidth(int bits);
    // Values become multiples of 2^n and steps at least 2^n (n from 0 to 63).
    void setStepDigit(int n);
    // Shows and types the value in row `row` of baseTable; a row the control does
    // not offer is refused with a message and the base stays.
    void setBase(int row);
    void showArrows(bool show);
    void showBaseButton(bool show);

    QSize minimumSizeHint() const override;
    void stepBy(int steps) override;

    // The value as a support ticket quotes it: as shown, as hexadecimal of the
    // width's bit pattern ("0xBEEF") and as decimal (signed where the control is).
    // Empty in floating mode for the last two.
    QString hexadecimalText() const;
    QString decimalText() const;
    // The width's bit pattern as an unsigned and as a signed decimal number.
    QString unsignedDecimalText() const;
    QString signedDecimalText() const;
    // The limits as a refused digit's tool tip names them: in the base shown
    // and, where that is not decimal, in decimal too.
    QString limitsText() const;
    // The text field's editing menu, then "Copy" of the value as shown, in
    // hexadecimal, unsigned and signed decimal (each text once), each saying
    // "Copied ..." on the window's status line. Parented to the control.
    QMenu *createContextMenu();

    Mode mode() const { return m_mode; }
    bool isSigned() const { return m_isSigned; }
    int bitWidth() const { return m_bitWidth; }
    int categoryMask() const { return m_categoryMask; }
    int currentBaseRow() const { return m_currentRow; }
    int stepDigit() const { return m_stepDigit; }
    int fieldWidth() const { return m_fieldWidth; }
    int precision() const { return m_precision; }
    char flagCharacter() const { return m_flag; }
    QString displayFormat() const { return QString::fromLatin1(m_displayFormat); }
    QString pattern() const;
    QString displayText() const;
    intXXL minimumValue() const { return m_intMinimum; }
    intXXL maximumValue() const { return m_intMaximum; }
    intXXL upStep() const { return m_intUpStep; }
    intXXL downStep() const { return m_intDownStep; }
    double doubleMinimum() const { return m_doubleMinimum; }
    double doubleMaximum() const { return m_doubleMaximum; }
    double doubleUpStep() const { return m_doubleUpStep; }
    double doubleDownStep() const { return m_doubleDownStep; }
    kx4700fp_newlineEdit *lineEditWidget() const { return m_lineEdit; }
    kx4700fp_newPushButton *baseButton() const { return m_baseButton; }
    QMenu *baseMenu() const;
    // The menu's actions in menu order.
    QList<QAction *> baseActions() const;

    // Width quantities of the current bit width.
    intXXL widthMask() const;
    intXXL typeMaximum() const;
    intXXL typeMinimum() const;
    intXXL normalised(const intXXL &value) const;

    // The commit rule, without side effects. readText gives the number that
    // `text` means in the current base (false: it does not convert); settled
    // gives what setValue(intXXL) stores for v. Committing typed text stores
    // settled(readText(text)).
    bool readText(const QString &text, intXXL *value) const;
    intXXL settled(const intXXL &v) const;

    intXXL intValue;    // the integer value; panels read intValue.toInt64()
    double doubleValue; // the floating value

public slots:
    void setValue(double v);
    // v is a value of the control's width: in the decimal bases it is taken as
    // it stands and clamped, in the others it is the width's bit pattern.
    void setValue(intXXL v);
    // Sign-extended into 80 bits. Callers hand over values of the control's
    // width, so a register read sign-extends its result from the register's
    // width first: a zero-extended 0xFFFF would be clamped to 32767 in decimal.
    void setValue(qint64 init);
    void slotClear(int);

signals:
    void valueChanged(double);
    void valueChanged(qint64);
    void valueChanged(const QString &valueText);
    void returnPressed();

protected:
    // Worked out from the value, the limits, wrapping and read-only as they are
    // now: setWrapping and setReadOnly are not virtual and tell the control nothing.
    QAbstractSpinBox::StepEnabled stepEnabled() const override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void updateText();
    void newText();
    void setBase_slot();
    void menuClicked_slot(QAction *id);
    void retPressed_slot();
    void refuseInput();

private:
    void buildParts();
    void buildMenu();
    void parseFormat(const char *format);
    void applyBase();
    void placeBaseButton();
    bool dataTypeAccepted(Mode served) const;
    bool rowOffered(int row) const;
    intXXL powerOfTwo(int n) const;
    int digitCount(int base) const;
    int widestAdvance(QLatin1String characters) const;
    QString floatingText(double value) const;
    QString integerText(const intXXL &value) const;
    QString decimalOf(const intXXL &value) const;
    void updateClippedToolTip();

    QMenu *m_menu = nullptr;
    QFontMetrics m_fontMetrics;
    // Advances of the ASCII characters measured so far, -1 where not yet measured.
    mutable std::array<int, 128> m_advances;
    QActionGroup *m_actionGroup = nullptr;
    int m_fontHeight = 0;
    kx4700fp_newlineEdit *m_lineEdit = nullptr;
    kx4700fp_newPushButton *m_baseButton = nullptr;

    double m_doubleUpStep = 0.0;
    double m_doubleDownStep = 0.0;
    double m_doubleMaximum = 0.0;
    double m_doubleMinimum = 0.0;

    intXXL m_intUpStep;
    intXXL m_intDownStep;
    intXXL m_intMaximum;
    intXXL m_intMinimum;

    char m_displayFormat[256] = {};
    int m_fieldWidth = 9;
    int m_precision = 9;
    char m_flag = 0;

    QString m_pattern;                 // integer mode: what the validator of the current base accepts
    QValidator *m_validator = nullptr; // floating mode's own validator

    Mode m_mode = FloatingMode;
    int m_bitWidth = 32;
    bool m_isSigned = true;
    bool m_built = false; // the constructor has ended

    int m_stepDigit = 0;
    intXXL m_stepPower = 1;

    int m_currentRow = 0;

    QAction *m_menuActions[baseCount] = {};
    int m_offeredCount = 0; // rows the menu offers
    int m_rowOfPosition[baseCount] = {};
    int m_positionOfRow[baseCount] = {};
    int m_categoryMask = CategoryFloating;
};

#endif
