/*
 * Drives a numeric entry field through its constructors, setters and simulated key, mouse and menu
 * input, then compares the stored value, the text shown, the limits and the signals that came out.
 * Tests that involve focus put the control into a small window beside a second field, check that
 * the window became active, and enter or leave by Tab so that commits happen as they do for a
 * user. A signal recorder is usually attached after the setup, so the expected list holds just the
 * events of the action under test. Cases that differ only in numbers sit in data tables whose
 * columns the test fetches by name.
 */
#include "widgets/kx4700fp_digitCtrl.h"
#include "widgets/kx4700fp_inputFeedback.h"
#include "widgets/kx4700fp_mnemonics.h"
#include "widgets/kx4700fp_newPushButton.h"
#include "widgets/kx4700fp_newlineEdit.h"

#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QSpinBox>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>

// QtTest keeps table cells in QVariant, which needs this declaration before intXXL can be a column
// type, as it is in commitRule_data(). It has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(intXXL)

// Lets QCOMPARE show the words of values that differ.
char *toString(const intXXL &value)
{
    // The parameter is a const reference, so the words are taken from a local copy that may be
    // changed freely.
    intXXL copy = value;
    // QtTest releases the returned string with delete[], so it must come from qstrdup(), which
    // allocates with new[]. Returning a pointer into the temporary string would leave it dangling.
    return qstrdup(copy.toString());
}

namespace {

using Row = kx4700fp_digitCtrl::BaseRow;

// The control every panel creates.
std::unique_ptr<kx4700fp_digitCtrl> panelControl()
{
    // The minimum is written as the 16-bit pattern 0x8000 and read as -32768, because bit 15 is
    // the sign: 0x8000 - 0x10000 = -32768. Tests that hand this control to a window call release()
    // first, since the window's frame then deletes it; keeping the unique_ptr as well would delete
    // it twice.
    return std::make_unique<kx4700fp_digitCtrl>(0x8000, 0x7FFF, 1, true, 16, "%X");
}

// Exposes what the spin box asks before a key or an arrow steps.
class probedCtrl : public kx4700fp_digitCtrl
{
public:
    using kx4700fp_digitCtrl::kx4700fp_digitCtrl;
    using kx4700fp_digitCtrl::stepEnabled;
};

// The control in an active window next to a second field, so that the focus
// can really leave it.
class window
{
public:
    // Adding the control to the frame's layout makes the frame its parent, and with that its
    // owner, so callers pass a heap object that nothing else owns. The control goes in before the
    // neighbour, and these two are the tab stops, so Tab leads from either one to the other.
    explicit window(kx4700fp_digitCtrl *control) : control(control)
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->addWidget(control);
        other = new QLineEdit(&frame);
        layout->addWidget(other);
        frame.show();
        frame.activateWindow();
        // The result is stored instead of checked here, because QVERIFY would only return from
        // this constructor and the test would run on. The tests verify the flag first: without an
        // active window no widget gets keyboard focus, and the later focus checks would fail for a
        // misleading reason.
        active = QTest::qWaitForWindowActive(&frame);
    }

    // Typed digits are sent to this inner editor so that they pass its validator, while Tab,
    // Return and the arrow keys go to the control itself.
    QLineEdit *field() const { return control->lineEditWidget(); }

    // Tab from the neighbour into the control, which selects its text.
    bool enterByTab()
    {
        // Focus is placed on the neighbour first, so the Tab that follows starts from the same
        // place wherever the focus was before. The wait gives up after a second and reports false,
        // which the caller turns into a test failure.
        other->setFocus();
        if (!QTest::qWaitFor([this] { return other->hasFocus(); }, 1000))
            return false;
        QTest::keyClick(other, Qt::Key_Tab);
        return QTest::qWaitFor([this] { return control->hasFocus(); }, 1000);
    }

    bool leaveByTab()
    {
        // Losing the focus is what commits the typed text. Waiting until the neighbour has the
        // focus means that the commit and its signals are over when the caller starts to compare.
        QTest::keyClick(control, Qt::Key_Tab);
        return QTest::qWaitFor([this] { return other->hasFocus(); }, 1000);
    }

    // Owns the layout, the control and the neighbour; all of them go when the window object leaves
    // the test function. The raw pointers below are valid for just as long.
    QWidget frame;
    kx4700fp_digitCtrl *control;
    QLineEdit *other = nullptr;
    bool active = false;
};

// The control's signals in the order they came; disconnected when it goes.
class signalLog
{
public:
    explicit signalLog(kx4700fp_digitCtrl *control)
    {
        // valueChanged is overloaded for integers and doubles, so each connection has to name its
        // overload. Both are recorded with a different prefix, which makes a signal of the wrong
        // kind show up as an extra entry instead of passing unnoticed.
        QObject::connect(control, qOverload<qint64>(&kx4700fp_digitCtrl::valueChanged), &m_context,
                         [this](qint64 v) { events << QStringLiteral("int %1").arg(v); });
        // QString::arg() writes a double in its shortest general form, so 5.0 is logged as "double
        // 5" and 4.5 as "double 4.5". Expected lists have to use that spelling.
        QObject::connect(control, qOverload<double>(&kx4700fp_digitCtrl::valueChanged), &m_context,
                         [this](double v) { events << QStringLiteral("double %1").arg(v); });
        // Logged in the same list as the values, so a comparison also proves the order: a commit
        // that changes the value must read value first, "return" second.
        QObject::connect(control, &kx4700fp_digitCtrl::returnPressed, &m_context,
                         [this] { events << QStringLiteral("return"); });
    }
    // Public so that a test can compare it whole or clear it between two phases.
    QStringList events;

private:
    // Acts as the context object of the connections, whose lambdas capture this. Being declared
    // after the list, it is destroyed first, so the connections are cut before the list they write
    // to is gone.
    QObject m_context;
};

// QtTest writes its own warnings to standard output too.
QString withoutTestLog(const QString &printed)
{
    // Splitting and joining on the newline keeps a trailing one: "QWARN x\nbase:1\n" splits into
    // three parts, the last of them empty, and comes back as "base:1\n". Expected texts therefore
    // end with their newline.
    QStringList lines = printed.split(QLatin1Char('\n'));
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &line) { return line.startsWith(QLatin1String("QWARN")); }),
                lines.end());
    return lines.join(QLatin1Char('\n'));
}

// Builds the long runs of equal digits, such as sixteen F for a full 64-bit value, so that their
// length can be read instead of counted.
QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

} // namespace

// QtTest runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the table for the test of the same name. A new test must be declared here to run.
// The class has no fields, so the tests share nothing through it; the tool tip and the clipboard,
// however, belong to the whole application.
class tst_digitCtrl : public QObject
{
    Q_OBJECT
private slots:
    void panelControlAtConstruction();
    void floatingDefaults();
    void menuOffersTheBasesOfTheKind_data();
    void menuOffersTheBasesOfTheKind();
    void menuBuiltAfterBaseChangesChecksTheCurrentBase();
    void formatParsing_data();
    void formatParsing();
    void patterns_data();
    void patterns();
    void patternsAreAnchored_data();
    void patternsAreAnchored();
    void setValueNormalisesAndClamps_data();
    void setValueNormalisesAndClamps();
    void displayOfMinusOne_data();
    void displayOfMinusOne();

    void typingFFFFGivesMinusOne();
    void refusedDigitsSayTheLimits_data();
    void refusedDigitsSayTheLimits();
    void spinBoxRefusalSaysTheLimits();
    void typing8000GivesTheMinimum();
    void enterCommitsBeforeReturnPressed();
    void decimalKeepsTheValueAndClampsTypedText();
    void emptyTextRestoresTheDisplay();
    void textThatDoesNotConvert_data();
    void textThatDoesNotConvert();
    void unsigned64BitFullRange();
    void unsignedDecimalKeepsBit63_data();
    void unsignedDecimalKeepsBit63();
    void commitRule_data();
    void commitRule();
    void widthsAbove64AreRefused_data();
    void widthsAbove64AreRefused();

    void baseButtonCommitsAndWraps();
    void rightClickOpensTheMenu();
    void unsupportedBaseIsRefused();

    void pageUpTakesOneIntegerStep();
    void pageUpTakesTenFloatingSteps();
    void wrappingIntegerKeys();
    void wrappingFloatingSteps();
    void wrappingTurnedOnAtALimit();
    void steppingPastTheMaximumInHexClamps();
    void stepDigitRoundsAndSteps();
    void zeroStepsDoNothing();
    void readOnlyDoesNotStep();

    void equalValueEmitsNothing();
    void floatingTypingAndClamping();
    void rangeSetters();
    void bitWidthChangesRangeAndPattern();
    void fieldIsAsWideAsTheBaseShown();
    void contextMenuCopiesTheValue_data();
    void contextMenuCopiesTheValue();
    void rightClickShowsTheCopyMenu();
    void shiftF10OpensTheCopyMenu();
    void modeMismatchAnsweredNoChangesNothing();
    void modeMismatchAnsweredYesGoesOn();

    void sizeAndButtonPlacement();
    void widestValueFitsAtMinimumWidth_data();
    void widestValueFitsAtMinimumWidth();
    void slotClearEmptiesTheField();
    void focusInPutsTheCursorAfterTheTag();
};

// Pins down the starting state that many later tests take for granted: value 0, hexadecimal in
// capitals, the full signed 16-bit range, steps of 1 and no wrapping.
void tst_digitCtrl::panelControlAtConstruction()
{
    const auto control = panelControl();
    QCOMPARE(control->mode(), kx4700fp_digitCtrl::IntegerMode);
    QVERIFY(control->isSigned());
    QCOMPARE(control->bitWidth(), 16);
    QCOMPARE(control->categoryMask(), int(kx4700fp_digitCtrl::CategorySigned));
    QCOMPARE(control->intValue.toInt64(), qint64(0));
    QCOMPARE(control->lineEditWidget()->text(), QStringLiteral("0"));
    // Given as 0x8000 and stored sign-extended, so code that reads the limit gets a negative
    // number and not 32768.
    QCOMPARE(control->minimumValue(), intXXL(-32768));
    QCOMPARE(control->maximumValue(), intXXL(32767));
    QCOMPARE(control->upStep(), intXXL(1));
    QCOMPARE(control->downStep(), intXXL(1));
    QCOMPARE(control->baseButton()->text(), QStringLiteral("H"));
    QVERIFY(!control->baseButton()->isHidden());
    QCOMPARE(control->currentBaseRow(), int(Row::RowHexadecimalUpper));
    // Four hexadecimal digits cover 16 bits, at four bits a digit. The pattern takes small letters
    // too, although the display uses capitals.
    QCOMPARE(control->pattern(), QStringLiteral("[0-9a-fA-F]{1,4}"));
    // The format given was "%X"; the ll modifier is added because the number is formatted as a
    // 64-bit argument.
    QCOMPARE(control->displayFormat(), QStringLiteral("%llX"));
    QCOMPARE(control->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    QVERIFY(!control->isReadOnly());
    QVERIFY(!control->wrapping());
    QCOMPARE(control->baseButton()->popupMenu(), control->baseMenu());
    QCOMPARE(control->lineEditWidget()->baseButton(), control->baseButton());
    // A click on the button must not take the focus from the field, otherwise it would also count
    // as leaving the field. baseButtonCommitsAndWraps() depends on this when it expects no
    // "return" in its log.
    QCOMPARE(control->baseButton()->focusPolicy(), Qt::NoFocus);
}

// Without arguments the control is a floating one with no limits, which infinities stand for.
// There is one way to write the base tag off: the button is hidden and the text margin that would
// make room for it is 0.
void tst_digitCtrl::floatingDefaults()
{
    kx4700fp_digitCtrl control;
    QCOMPARE(control.mode(), kx4700fp_digitCtrl::FloatingMode);
    QCOMPARE(control.categoryMask(), int(kx4700fp_digitCtrl::CategoryFloating));
    QCOMPARE(control.doubleMinimum(), -std::numeric_limits<double>::infinity());
    QCOMPARE(control.doubleMaximum(), std::numeric_limits<double>::infinity());
    QCOMPARE(control.doubleUpStep(), 1.0);
    QCOMPARE(control.doubleDownStep(), 1.0);
    QCOMPARE(control.currentBaseRow(), int(Row::RowFloat));
    QCOMPARE(control.displayFormat(), QStringLiteral("%3.3f"));
    QCOMPARE(control.lineEditWidget()->text(), QStringLiteral("0.000"));
    QVERIFY(control.baseButton()->isHidden());
    QCOMPARE(control.lineEditWidget()->textMargins().left(), 0);
}

// The two integer kinds differ in their first entry alone, the decimal that fits the sign; the
// other four bases are shared. The order matters, as it is also the order in which the base button
// moves on.
void tst_digitCtrl::menuOffersTheBasesOfTheKind_data()
{
    QTest::addColumn<int>("kind"); // 0 signed, 1 unsigned, 2 floating
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("signed") << 0 << QStringList{"decimal", "hexadecimal", "hexadecimal upper", "octal", "binary"};
    QTest::newRow("unsigned") << 1
                              << QStringList{"unsigned decimal", "hexadecimal", "hexadecimal upper", "octal", "binary"};
    QTest::newRow("floating") << 2 << QStringList{"float", "general", "exponent", "Exponent"};
}

void tst_digitCtrl::menuOffersTheBasesOfTheKind()
{
    // The argument types choose the constructor: doubles without a width make a floating control,
    // integers with a sign flag and a width make an integer one.
    QFETCH(int, kind);
    QFETCH(QStringList, entries);
    std::unique_ptr<kx4700fp_digitCtrl> control;
    if (kind == 2)
        control = std::make_unique<kx4700fp_digitCtrl>(-1.0, 1.0, 0.1, "%g");
    else
        control = std::make_unique<kx4700fp_digitCtrl>(0, 100, 1, kind == 0, 16, "%d");
    QStringList texts;
    QSet<QChar> keys;
    for (QAction *action : control->baseMenu()->actions()) {
        QVERIFY(action->isCheckable());
        texts << kx4700fp_mnemonics::withoutMark(action->text());
        // Each base is chosen by a key of its own.
        const QChar key = kx4700fp_mnemonics::marked(action->text());
        // A null character means that the entry has no marked letter at all. The set catches two
        // entries with the same letter, where a key press could no longer pick one of them
        // directly.
        QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(action->text()));
        keys.insert(key);
    }
    QCOMPARE(texts, entries);
    // The list and the menu must agree in order, because other tests pick a base by its index: 3
    // is octal and 4 is binary in the integer menus.
    QCOMPARE(control->baseActions(), control->baseMenu()->actions());
}

// The menu is built on first use: the base chosen before that must be the one it checks.
void tst_digitCtrl::menuBuiltAfterBaseChangesChecksTheCurrentBase()
{
    // The base is changed before baseActions() is called for the first time, so the entry checked
    // at creation has to come from the control's present base and not from the constructor's
    // hexadecimal.
    const auto control = panelControl();
    control->setBase(Row::RowOctal);
    QStringList checked;
    for (QAction *action : control->baseActions()) {
        if (action->isChecked())
            checked << kx4700fp_mnemonics::withoutMark(action->text());
    }
    QCOMPARE(checked, QStringList{"octal"});
    QCOMPARE(control->baseButton()->popupMenu(), control->baseMenu());
    control->baseActions().at(4)->trigger(); // binary, through the menu
    QCOMPARE(control->currentBaseRow(), int(Row::RowBinary));
}

// For width and precision -1 means that the format gave none, and a flag of 0 means no flag
// character. The displayFormat column is the format rebuilt from the parsed parts, so it may
// differ from the input even where the meaning is the same.
void tst_digitCtrl::formatParsing_data()
{
    QTest::addColumn<int>("kind"); // 0 signed, 1 unsigned, 2 floating
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("displayFormat");
    QTest::addColumn<QString>("letter");

    QTest::newRow("%X") << 0 << "%X" << int(Row::RowHexadecimalUpper) << -1 << -1 << 0 << "%llX"
                        << "H";
    QTest::newRow("%x") << 0 << "%x" << int(Row::RowHexadecimal) << -1 << -1 << 0 << "%llx"
                        << "h";
    QTest::newRow("%o") << 1 << "%o" << int(Row::RowOctal) << -1 << -1 << 0 << "%llo"
                        << "o";
    QTest::newRow("%d signed") << 0 << "%d" << int(Row::RowDecimal) << -1 << -1 << 0 << "%lld"
                               << "d";
    // A decimal letter of the wrong sign is not refused: it becomes the decimal that fits the
    // control. "%d" on an unsigned control gives "%llu", and the next row shows the reverse.
    QTest::newRow("%d unsigned falls back") << 1 << "%d" << int(Row::RowUnsignedDecimal) << -1 << -1 << 0 << "%llu"
                                            << "d";
    QTest::newRow("%u signed falls back") << 0 << "%u" << int(Row::RowDecimal) << -1 << -1 << 0 << "%lld"
                                          << "d";
    // The leading zero is read as part of the number, not as a flag: "04" is width 4, and the
    // rebuilt format "%4llX" pads with blanks.
    QTest::newRow("zero-padded width") << 0 << "%04X" << int(Row::RowHexadecimalUpper) << 4 << -1 << 0 << "%4llX"
                                       << "H";
    QTest::newRow("plus flag and width") << 0 << "%+6d" << int(Row::RowDecimal) << 6 << -1 << int('+') << "%+6lld"
                                         << "d";
    QTest::newRow("blank flag") << 0 << "% d" << int(Row::RowDecimal) << -1 << -1 << int(' ') << "% lld"
                                << "d";
    // Several blanks count as one flag, and the digits after them are still found: two blanks and
    // a 5 give the flag ' ' and width 5.
    QTest::newRow("blanks before the width")
        << 0 << "%  5X" << int(Row::RowHexadecimalUpper) << 5 << -1 << int(' ') << "% 5llX"
        << "H";
    // The flag is kept, but with a further blank and no digits after it the X is not taken as the
    // base letter, so the control ends up in decimal.
    QTest::newRow("blanks without a number") << 0 << "%+ X" << int(Row::RowDecimal) << -1 << -1 << int('+') << "%+lld"
                                             << "d";
    QTest::newRow("precision") << 1 << "%.4x" << int(Row::RowHexadecimal) << -1 << 4 << 0 << "%.4llx"
                               << "h";
    // The first character after the numbers is taken as the letter, here the h. It names no base,
    // so the X behind it has no effect and decimal is used.
    QTest::newRow("length modifier is the letter") << 0 << "%hX" << int(Row::RowDecimal) << -1 << -1 << 0 << "%lld"
                                                   << "d";
    QTest::newRow("no percent, integer") << 0 << "X" << int(Row::RowDecimal) << -1 << -1 << 0 << "%lld"
                                         << "d";
    QTest::newRow("percent alone") << 0 << "%" << int(Row::RowDecimal) << -1 << -1 << 0 << "%lld"
                                   << "d";
    QTest::newRow("%3.3f") << 2 << "%3.3f" << int(Row::RowFloat) << 3 << 3 << 0 << "%3.3f"
                           << "f";
    QTest::newRow("%e") << 2 << "%e" << int(Row::RowExponent) << -1 << -1 << 0 << "%e"
                        << "e";
    QTest::newRow("%+.2E") << 2 << "%+.2E" << int(Row::RowExponentUpper) << -1 << 2 << int('+') << "%+.2E"
                           << "E";
    // The two floating fallbacks differ: a format without a percent sign gives the general form
    // "%g", while a percent sign with an unknown letter, as in the next row, gives "%f".
    QTest::newRow("no percent, floating") << 2 << "abc" << int(Row::RowGeneral) << -1 << -1 << 0 << "%g"
                                          << "g";
    QTest::newRow("floating, unknown letter") << 2 << "%d" << int(Row::RowFloat) << -1 << -1 << 0 << "%f"
                                              << "f";
}

void tst_digitCtrl::formatParsing()
{
    QFETCH(int, kind);
    QFETCH(QString, format);
    QFETCH(int, row);
    QFETCH(int, width);
    QFETCH(int, precision);
    QFETCH(int, flag);
    QFETCH(QString, displayFormat);
    QFETCH(QString, letter);
    // The constructors take a plain character pointer. The bytes are held in a local declared
    // before the control, so the buffer also outlives it.
    const QByteArray formatBytes = format.toLatin1();
    std::unique_ptr<kx4700fp_digitCtrl> control;
    if (kind == 2)
        control = std::make_unique<kx4700fp_digitCtrl>(-10.0, 10.0, 1.0, formatBytes.constData());
    else
        control = std::make_unique<kx4700fp_digitCtrl>(0, 100, 1, kind == 0, 16, formatBytes.constData());
    QCOMPARE(control->currentBaseRow(), row);
    QCOMPARE(control->fieldWidth(), width);
    QCOMPARE(control->precision(), precision);
    // Compared as a number so that the table can write "no flag" as 0 and a flag as its character
    // code.
    QCOMPARE(int(control->flagCharacter()), flag);
    QCOMPARE(control->displayFormat(), displayFormat);
    QCOMPARE(control->baseButton()->text(), letter);
}

// The digit count follows from the width: bits / 4 in hexadecimal, bits / 3 rounded up in octal,
// bits in binary, and in decimal the length of the largest value. So 16 bits give 4, 6, 16 and 5
// digits. The sign of a decimal is matched apart from the digits and does not use up one of them.
void tst_digitCtrl::patterns_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("signed 16 hex") << true << 16 << "%X"
                                   << "[0-9a-fA-F]{1,4}";
    QTest::newRow("signed 16 decimal") << true << 16 << "%d"
                                       << "[+-]?[0-9]{1,5}";
    QTest::newRow("signed 16 binary") << true << 16 << "%b"
                                      << "[0-1]{1,16}";
    // Sixteen bits need 6 octal digits, since 5 digits hold just 15 bits. For 64 bits the same
    // rounding gives 22.
    QTest::newRow("unsigned 16 octal") << false << 16 << "%o"
                                       << "[0-7]{1,6}";
    // The pattern lets a sign through even here; it is the conversion at commit that turns "-5"
    // down, as textThatDoesNotConvert() shows.
    QTest::newRow("unsigned 16 decimal takes a sign") << false << 16 << "%u"
                                                      << "[+-]?[0-9]{1,5}";
    QTest::newRow("signed 32 hex") << true << 32 << "%X"
                                   << "[0-9a-fA-F]{1,8}";
    QTest::newRow("signed 32 decimal") << true << 32 << "%d"
                                       << "[+-]?[0-9]{1,10}";
    QTest::newRow("signed 64 hex") << true << 64 << "%X"
                                   << "[0-9a-fA-F]{1,16}";
    // The largest signed value, 9223372036854775807, has 19 digits; the unsigned one in the next
    // row, 18446744073709551615, has 20.
    QTest::newRow("signed 64 decimal") << true << 64 << "%d"
                                       << "[+-]?[0-9]{1,19}";
    QTest::newRow("unsigned 64 decimal") << false << 64 << "%u"
                                         << "[+-]?[0-9]{1,20}";
    QTest::newRow("signed 64 octal") << true << 64 << "%o"
                                     << "[0-7]{1,22}";
    QTest::newRow("unsigned 64 binary") << false << 64 << "%b"
                                        << "[0-1]{1,64}";
    QTest::newRow("signed 8 hex") << true << 8 << "%x"
                                  << "[0-9a-fA-F]{1,2}";
    QTest::newRow("1 bit unsigned binary") << false << 1 << "%b"
                                           << "[0-1]{1,1}";
    // A precision in the format wins over the width: 16 bits would need 4 digits, but "%.6X"
    // allows 6.
    QTest::newRow("precision replaces the digit count") << true << 16 << "%.6X"
                                                        << "[0-9a-fA-F]{1,6}";
}

void tst_digitCtrl::patterns()
{
    QFETCH(bool, isSigned);
    QFETCH(int, bits);
    QFETCH(QString, format);
    QFETCH(QString, pattern);
    const QByteArray formatBytes = format.toLatin1();
    // Built at 16 bits like every panel control and then switched, as the access modes do.
    kx4700fp_digitCtrl control(0, 1, 1, isSigned, 16, formatBytes.constData());
    // Binary is chosen through setBase() for these rows, so they do not depend on what the
    // constructor makes of the letter b.
    if (format == QLatin1String("%b"))
        control.setBase(Row::RowBinary);
    if (bits != 16) {
        // For 8 bits this gives 127 signed and 255 unsigned. The arithmetic is done in intXXL
        // because the unsigned 64-bit top, 2^64 - 1, and the shift by 64 that leads to it do not
        // fit a 64-bit integer.
        const intXXL top = isSigned ? (intXXL(1) << (bits - 1)) - intXXL(1) : (intXXL(1) << bits) - intXXL(1);
        // Zero minus the sign bit's weight: for 8 signed bits 0 - 128 = -128.
        const intXXL bottom = isSigned ? intXXL() - (intXXL(1) << (bits - 1)) : intXXL();
        control.setRange(bottom, top, 1, bits);
    }
    QCOMPARE(control.pattern(), pattern);
    auto *validator = qobject_cast<const QRegularExpressionValidator *>(control.lineEditWidget()->validator());
    // qobject_cast gives null when the validator is of another class or was never set; stopping
    // here avoids using that pointer below.
    QVERIFY(validator);
    // The pattern the control reports and the one that really filters the keys are compared
    // separately, so they cannot drift apart.
    QCOMPARE(validator->regularExpression().pattern(), pattern);
}

// The state decides what happens to a key: a line edit drops input that would become Invalid, and
// lets Intermediate text stand. Empty text must therefore be Intermediate, or the user could not
// clear the field before typing a new number.
void tst_digitCtrl::patternsAreAnchored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("FFFF") << "FFFF" << int(QValidator::Acceptable);
    QTest::newRow("8000") << "8000" << int(QValidator::Acceptable);
    QTest::newRow("abc") << "abc" << int(QValidator::Acceptable);
    QTest::newRow("five digits") << "12345" << int(QValidator::Invalid);
    QTest::newRow("not hex") << "12G" << int(QValidator::Invalid);
    QTest::newRow("leading junk") << "x12" << int(QValidator::Invalid);
    QTest::newRow("sign") << "-1" << int(QValidator::Invalid);
    QTest::newRow("empty") << "" << int(QValidator::Intermediate);
}

void tst_digitCtrl::patternsAreAnchored()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    const auto control = panelControl();
    // validate() takes the text and the position by reference, so both have to be variables and
    // not literals.
    int position = 0;
    QCOMPARE(int(control->lineEditWidget()->validator()->validate(text, position)), state);
}

// Two rules meet in this table. In the bit-oriented bases a number is first read as a pattern of
// the control's width, then clamped; in the decimal bases it is a plain number and is just
// clamped. The same input 0x8000 thus gives -32768 in hexadecimal and 32767 in decimal.
void tst_digitCtrl::setValueNormalisesAndClamps_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("input");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    // Full 16-bit type range in every case.
    QTest::newRow("hex 0x8000 is negative")
        << true << int(Row::RowHexadecimalUpper) << qint64(0x8000) << qint64(-32768) << "8000";
    // Bit 15 of 0x1FFFF is set, so the low 16 bits, 0xFFFF, are taken as a signed pattern: -1.
    QTest::newRow("hex upper bits dropped by sign extension")
        << true << int(Row::RowHexadecimalUpper) << qint64(0x1FFFF) << qint64(-1) << "FFFF";
    // Bit 15 of 0x17FFF is clear, so there is no sign to extend and the number stays 98303, which
    // the maximum then cuts to 32767. It is not masked to 0x7FFF, although the result looks the
    // same.
    QTest::newRow("hex bit 15 clear: clamped")
        << true << int(Row::RowHexadecimalUpper) << qint64(0x17FFF) << qint64(32767) << "7FFF";
    QTest::newRow("decimal 0x8000 is clamped")
        << true << int(Row::RowDecimal) << qint64(0x8000) << qint64(32767) << "32767";
    QTest::newRow("decimal below the minimum")
        << true << int(Row::RowDecimal) << qint64(-40000) << qint64(-32768) << "-32768";
    // Without a sign the upper bits are simply cut off: 0x12345 & 0xFFFF = 0x2345, well below the
    // maximum that clamping would have given.
    QTest::newRow("unsigned hex masked") << false << int(Row::RowHexadecimal) << qint64(0x12345) << qint64(0x2345)
                                         << "2345";
    QTest::newRow("unsigned hex -1 masked")
        << false << int(Row::RowHexadecimal) << qint64(-1) << qint64(0xFFFF) << "ffff";
    // In decimal a negative number is a number below the minimum, not a bit pattern, so -1 becomes
    // 0 here but 65535 in the row before.
    QTest::newRow("unsigned decimal -1 clamped to 0")
        << false << int(Row::RowUnsignedDecimal) << qint64(-1) << qint64(0) << "0";
    QTest::newRow("unsigned decimal above")
        << false << int(Row::RowUnsignedDecimal) << qint64(70000) << qint64(65535) << "65535";
    // The 16-bit pattern of -8 is 0xFFF8, which is 177770 in octal; the value itself keeps its
    // sign.
    QTest::newRow("octal") << true << int(Row::RowOctal) << qint64(-8) << qint64(-8) << "177770";
}

void tst_digitCtrl::setValueNormalisesAndClamps()
{
    QFETCH(bool, isSigned);
    QFETCH(int, row);
    QFETCH(qint64, input);
    QFETCH(qint64, value);
    QFETCH(QString, text);
    kx4700fp_digitCtrl control(isSigned ? -32768 : 0, isSigned ? 32767 : 65535, 1, isSigned, 16, "%d");
    // The base must be set before the value, because it decides whether setValue() reads a bit
    // pattern or a plain number.
    control.setBase(row);
    QCOMPARE(control.currentBaseRow(), row);
    control.setValue(input);
    QCOMPARE(control.intValue, intXXL(value));
    QCOMPARE(control.lineEditWidget()->text(), text);
}

void tst_digitCtrl::displayOfMinusOne_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("decimal") << int(Row::RowDecimal) << "-1";
    QTest::newRow("hexadecimal") << int(Row::RowHexadecimal) << "ffff";
    QTest::newRow("hexadecimal upper") << int(Row::RowHexadecimalUpper) << "FFFF";
    QTest::newRow("octal") << int(Row::RowOctal) << "177777";
    QTest::newRow("binary: 64-bit two's complement") << int(Row::RowBinary) << repeated('1', 64);
}

// The value goes in first and the base changes afterwards, which shows that a change of base
// rewrites the text and leaves the stored number alone.
void tst_digitCtrl::displayOfMinusOne()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    const auto control = panelControl();
    control->setValue(qint64(-1));
    control->setBase(row);
    QCOMPARE(control->lineEditWidget()->text(), text);
    QCOMPARE(control->intValue, intXXL(-1));
    if (row == Row::RowBinary) {
        // The binary digits are not produced through a printf format, so the format string is
        // empty in this base, while the input pattern still follows the width.
        QCOMPARE(control->displayFormat(), QString());
        QCOMPARE(control->pattern(), QStringLiteral("[0-1]{1,16}"));
    }
}

void tst_digitCtrl::typingFFFFGivesMinusOne()
{
    // The window's frame takes over the control, hence the release().
    window w(panelControl().release());
    QVERIFY(w.active);
    QVERIFY(w.enterByTab());
    signalLog log(w.control);
    // Entering by Tab selects the old text, so the first typed digit replaces the 0 instead of
    // being added to it.
    QVERIFY(w.field()->hasSelectedText());
    QTest::keyClicks(w.field(), QStringLiteral("FFFFF"));
    QCOMPARE(w.field()->text(), QStringLiteral("FFFF")); // the fifth digit is refused
    QVERIFY(log.events.isEmpty());                       // nothing is committed while typing
    QVERIFY(w.leaveByTab());
    // Leaving the field sends one value and then "return". The pattern FFFF arrives as -1, the
    // number that the sign bit of a 16-bit field makes of it.
    QCOMPARE(log.events, (QStringList{"int -1", "return"}));
    QCOMPARE(w.control->intValue.toInt64(), qint64(-1));
    QCOMPARE(w.control->intValue, intXXL(-1));
    QCOMPARE(w.field()->text(), QStringLiteral("FFFF"));
}

// A digit the field refuses, or a number held at a limit, is never lost
// without a sign: the field's tool tip names its limits in its base and decimal.
void tst_digitCtrl::refusedDigitsSayTheLimits_data()
{
    // whileTyping tells when the tool tip is due: true when the validator refuses a key, false
    // when every key is taken and the number is changed at the commit.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("limits");
    QTest::addColumn<bool>("whileTyping");
    // The limits are given as the field would show them, so the minimum reads 8000 and looks
    // larger than the maximum; the decimal part in brackets makes the order clear.
    const QString hexLimits = QStringLiteral("Limits: 8000 to 7FFF (-32768 to 32767 in decimal)");
    QTest::newRow("fifth hex digit") << int(Row::RowHexadecimalUpper) << "12345" << "1234" << qint64(0x1234)
                                     << hexLimits << true;
    // The 2 is no binary digit and is refused, so "10" remains, which is 2. The maximum has
    // fifteen ones, 2^15 - 1 = 32767, and the minimum is a one followed by fifteen zeros.
    QTest::newRow("no such digit in binary") << int(Row::RowBinary) << "102" << "10" << qint64(2)
                                             << "Limits: 1000000000000000 to 111111111111111 (-32768 to 32767 in "
                                                "decimal)"
                                             << true;
    // Five digits fit the decimal pattern, so there is nothing to refuse while typing; 99999 is
    // cut to 32767 at the commit. In decimal the limits are not repeated in brackets.
    QTest::newRow("decimal beyond the maximum is held at it")
        << int(Row::RowDecimal) << "99999" << "32767" << qint64(32767) << "Limits: -32768 to 32767" << false;
}

void tst_digitCtrl::refusedDigitsSayTheLimits()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, value);
    QFETCH(QString, limits);
    QFETCH(bool, whileTyping);
    // There is one tool tip for the whole application, so a tip from an earlier row has to be
    // dismissed before its visibility says anything about this one.
    QToolTip::hideText();
    auto *control = panelControl().release();
    control->setBase(row);
    window w(control);
    QVERIFY(w.active);
    QVERIFY(w.enterByTab());
    QTest::keyClicks(w.field(), typed);
    // Checked right after the keys and before the field is left, which separates a refusal during
    // typing from a correction at the commit.
    QCOMPARE(QToolTip::isVisible(), whileTyping);
    if (whileTyping)
        QCOMPARE(QToolTip::text(), limits);
    QVERIFY(w.leaveByTab());
    QCOMPARE(w.field()->text(), shown);
    QCOMPARE(control->intValue.toInt64(), value);
    if (!whileTyping) {
        // Retried while events are processed, since the tip for a held number need not be up at
        // the moment the focus has moved.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), limits);
    }
    QCOMPARE(control->limitsText(), limits);
}

// The same feedback is attached to an ordinary QSpinBox, so its text has to come from the box's
// own range and display base.
void tst_digitCtrl::spinBoxRefusalSaysTheLimits()
{
    QToolTip::hideText();
    QSpinBox box;
    box.setRange(1, 0x10000);
    kx4700fp_inputFeedback::watch(&box);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // The selection makes the typed digits replace the 1 that the box shows at its minimum.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("70000"));
    // 7000 is still within 1 to 65536; the fifth digit would make 70000, which the box refuses.
    QCOMPARE(box.text(), QStringLiteral("7000"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Limits: 1 to 65536"));
    box.setDisplayIntegerBase(16);
    // After the switch to base 16 the limits are worded anew: 65536 is 10000 in hexadecimal, with
    // the decimal range added in brackets.
    QCOMPARE(kx4700fp_inputFeedback::limitsOf(&box), QStringLiteral("Limits: 1 to 10000 (1 to 65536 in decimal)"));
}

void tst_digitCtrl::typing8000GivesTheMinimum()
{
    auto *control = new probedCtrl(0x8000, 0x7FFF, 1, true, 16, "%X");
    window w(control);
    QVERIFY(w.active);
    QVERIFY(w.enterByTab());
    signalLog log(control);
    QTest::keyClicks(w.field(), QStringLiteral("8000"));
    // The focus is moved by code and not with Tab, so the commit is shown to depend on losing the
    // focus and not on the key.
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(log.events, (QStringList{"int -32768", "return"}));
    QCOMPARE(control->intValue, intXXL(-32768));
    // At the minimum a step down has nowhere to go, so upward is the one direction offered.
    QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepUpEnabled);

    // Emptied so that the last check covers the attempts to step down alone.
    log.events.clear();
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    QTest::keyClick(control, Qt::Key_Down); // refused by the spin box
    QCOMPARE(control->intValue, intXXL(-32768));
    // stepBy() does not pass through the check that stopped the Down key, so this call tests that
    // the value is held at the limit by the stepping itself, without a signal.
    control->stepBy(-1);
    QCOMPARE(control->intValue, intXXL(-32768));
    QCOMPARE(w.field()->text(), QStringLiteral("8000"));
    QVERIFY(log.events.isEmpty());
}

void tst_digitCtrl::enterCommitsBeforeReturnPressed()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    QVERIFY(w.enterByTab());
    signalLog log(w.control);
    // Typed in a small letter and shown in capitals afterwards: the commit writes the text again
    // from the value in the current base. 7f is 127.
    QTest::keyClicks(w.field(), QStringLiteral("7f"));
    QTest::keyClick(w.control, Qt::Key_Return);
    QCOMPARE(log.events, (QStringList{"int 127", "return"}));
    QCOMPARE(w.field()->text(), QStringLiteral("7F"));
    // Enter commits but keeps the focus, so the user can go on typing in the same field.
    QVERIFY(w.control->hasFocus());
}

void tst_digitCtrl::decimalKeepsTheValueAndClampsTypedText()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    w.control->setValue(qint64(-1));
    // A recorder of its own for the change of base, which must rewrite the text without reporting
    // a new value.
    signalLog baseLog(w.control);
    w.control->setBase(Row::RowDecimal);
    QCOMPARE(w.field()->text(), QStringLiteral("-1"));
    QCOMPARE(w.control->intValue, intXXL(-1));
    QVERIFY(baseLog.events.isEmpty());

    QVERIFY(w.enterByTab());
    signalLog log(w.control);
    QTest::keyClicks(w.field(), QStringLiteral("40000"));
    QCOMPARE(w.field()->text(), QStringLiteral("40000")); // the pattern lets five digits through
    QVERIFY(w.leaveByTab());
    // 40000 is above 32767 and is clamped, not read as a 16-bit pattern; as a pattern it would
    // have become -25536.
    QCOMPARE(log.events, (QStringList{"int 32767", "return"}));
    QCOMPARE(w.field()->text(), QStringLiteral("32767"));
}

void tst_digitCtrl::emptyTextRestoresTheDisplay()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    w.control->setValue(qint64(0x12));
    QVERIFY(w.enterByTab());
    signalLog log(w.control);
    // One Backspace empties the field, because entering by Tab selected all of the text.
    QTest::keyClick(w.field(), Qt::Key_Backspace);
    QCOMPARE(w.field()->text(), QString());
    QVERIFY(w.leaveByTab());
    // Without text there is no new value to report, yet the commit still announces itself with
    // "return" and puts the old value back on display.
    QCOMPARE(log.events, QStringList{"return"});
    QCOMPARE(w.field()->text(), QStringLiteral("12"));
    QCOMPARE(w.control->intValue, intXXL(0x12));
}

void tst_digitCtrl::textThatDoesNotConvert_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    // Nineteen nines pass the 19-digit pattern but exceed 9223372036854775807, so the text looks
    // valid to the field and fails when it is converted. The next row does the same with twenty
    // digits above 18446744073709551615.
    QTest::newRow("beyond 64 bits signed") << true << int(Row::RowDecimal) << "9999999999999999999";
    QTest::newRow("beyond 64 bits unsigned") << false << int(Row::RowUnsignedDecimal) << "99999999999999999999";
    QTest::newRow("sign in unsigned decimal") << false << int(Row::RowUnsignedDecimal) << "-5";
    QTest::newRow("sign alone") << true << int(Row::RowDecimal) << "-";
}

void tst_digitCtrl::textThatDoesNotConvert()
{
    QFETCH(bool, isSigned);
    QFETCH(int, row);
    QFETCH(QString, typed);
    // These are the full limits of a 64-bit type, so the value is not turned down for being
    // outside a narrower range: it is the conversion that fails.
    const intXXL top = isSigned ? intXXL(std::numeric_limits<qint64>::max()) : (intXXL(1) << 64) - intXXL(1);
    const intXXL bottom = isSigned ? intXXL(std::numeric_limits<qint64>::min()) : intXXL();
    auto *control = new kx4700fp_digitCtrl(0, 1, 1, isSigned, 16, "%d");
    window w(control);
    QVERIFY(w.active);
    control->setRange(bottom, top, 1, 64);
    control->setBase(row);
    // A value that differs from 0, so that a failed conversion that stored zero would be noticed.
    control->setValue(qint64(7));
    QVERIFY(w.enterByTab());
    signalLog log(control);
    QTest::keyClicks(w.field(), typed);
    QCOMPARE(w.field()->text(), typed);
    QVERIFY(w.leaveByTab());
    // Text that cannot be converted is dropped, not clamped: no value signal comes, and the old 7
    // stays in the field and in the store.
    QCOMPARE(log.events, QStringList{"return"});
    QCOMPARE(control->intValue, intXXL(7));
    QCOMPARE(w.field()->text(), QStringLiteral("7"));
}

void tst_digitCtrl::unsigned64BitFullRange()
{
    auto *control = new probedCtrl(0, 0xFFFF, 1, false, 16, "%X");
    window w(control);
    QVERIFY(w.active);
    control->setBitWidth(64);
    // 2^64 - 1, which needs more than 64 signed bits. It is the value that would turn into -1
    // wherever the control went through a signed 64-bit integer by mistake.
    const intXXL top = (intXXL(1) << 64) - intXXL(1);
    QCOMPARE(control->maximumValue(), top);
    QCOMPARE(control->minimumValue(), intXXL());
    QVERIFY(w.enterByTab());
    signalLog log(control);
    QTest::keyClicks(w.field(), QStringLiteral("FFFFFFFFFFFFFFFF"));
    QTest::keyClick(control, Qt::Key_Return);
    QCOMPARE(control->intValue, top);
    // The 64-bit view of the value, and the signal with it, shows the same bits as -1. Code that
    // needs the unsigned number has to read intValue.
    QCOMPARE(control->intValue.toInt64(), qint64(-1));
    QCOMPARE(log.events, (QStringList{"int -1", "return"}));
    QCOMPARE(w.field()->text(), repeated('F', 16));
    // If the comparison with the limits used the 64-bit view, -1 would lie below the minimum 0;
    // offering just the step down proves that it works on the wide value.
    QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepDownEnabled);
    control->stepBy(1);
    QCOMPARE(control->intValue, top);

    control->setBase(Row::RowUnsignedDecimal);
    QCOMPARE(w.field()->text(), QStringLiteral("18446744073709551615"));
}

void tst_digitCtrl::unsignedDecimalKeepsBit63_data()
{
    QTest::addColumn<QString>("typed"); // empty: the value shown is committed again
    QTest::addColumn<QString>("commit");
    QTest::addColumn<quint64>("value");
    QTest::newRow("top, Enter") << "18446744073709551615"
                                << "return" << quint64(0xFFFFFFFFFFFFFFFF);
    QTest::newRow("bit 63 alone, Tab") << "9223372036854775808"
                                       << "tab" << quint64(0x8000000000000000);
    // This value is 2^63 + 1. Its lowest and highest bits are both set, so losing either end would
    // show. The button row also covers the switch to hexadecimal right after the commit.
    QTest::newRow("typed, base button") << "9223372036854775809"
                                        << "button" << quint64(0x8000000000000001);
    QTest::newRow("shown, base button") << ""
                                        << "button" << quint64(0xC000000000000005);
}

// Bit 63 is a digit in unsigned decimal, however the text is committed.
void tst_digitCtrl::unsignedDecimalKeepsBit63()
{
    QFETCH(QString, typed);
    QFETCH(QString, commit);
    QFETCH(quint64, value);
    auto *control = new kx4700fp_digitCtrl(0, 0xFFFF, 1, false, 16, "%u");
    window w(control);
    QVERIFY(w.active);
    control->setBitWidth(64);
    QCOMPARE(control->currentBaseRow(), int(Row::RowUnsignedDecimal));
    // The cast gives a negative number once bit 63 is set, and the mask turns it back:
    // 0x8000000000000000 becomes -2^63, and masked with 2^64 - 1 it is +2^63.
    const intXXL expected = intXXL(qint64(value)) & ((intXXL(1) << 64) - intXXL(1));
    if (typed.isEmpty())
        control->setValue(expected);
    QVERIFY(w.enterByTab());
    signalLog log(control);
    if (!typed.isEmpty())
        QTest::keyClicks(w.field(), typed);
    if (commit == QLatin1String("return"))
        QTest::keyClick(control, Qt::Key_Return);
    else if (commit == QLatin1String("tab"))
        QVERIFY(w.leaveByTab());
    else
        QTest::mouseClick(control->baseButton(), Qt::LeftButton);
    QCOMPARE(control->intValue, expected);
    // value(0) returns an empty string when nothing was logged, so a missing signal ends in a
    // failed comparison instead of an index error.
    if (!typed.isEmpty())
        QCOMPARE(log.events.value(0), QStringLiteral("int %1").arg(qint64(value)));
    else
        QVERIFY(!log.events.contains(QStringLiteral("int 0")));
    // The button moves from unsigned decimal to the next base, hexadecimal in small letters, which
    // is also how QString::number() writes base 16.
    if (commit == QLatin1String("button"))
        QCOMPARE(w.field()->text(), QString::number(value, 16));
    else
        QCOMPARE(w.field()->text(), QString::number(value));
}

// A commit has two stages, and the table has a column for each: read is the number as the text
// gives it, stored is what remains after fitting it to width, sign and range.
void tst_digitCtrl::commitRule_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<intXXL>("read");
    QTest::addColumn<intXXL>("stored");
    const intXXL top64 = (intXXL(1) << 64) - intXXL(1);
    // The text reads as 65535; fitting it to a signed 16-bit field then gives -1.
    QTest::newRow("signed hex FFFF") << true << 16 << int(Row::RowHexadecimal) << "FFFF" << true << intXXL(0xFFFF)
                                     << intXXL(-1);
    // At 64 bits the signed reading yields -1 at once, whereas the unsigned row below has to keep
    // 2^64 - 1.
    QTest::newRow("signed 64 hex, all ones")
        << true << 64 << int(Row::RowHexadecimal) << "FFFFFFFFFFFFFFFF" << true << intXXL(-1) << intXXL(-1);
    QTest::newRow("unsigned 64 hex, all ones")
        << false << 64 << int(Row::RowHexadecimal) << "FFFFFFFFFFFFFFFF" << true << top64 << top64;
    QTest::newRow("signed decimal keeps its sign")
        << true << 64 << int(Row::RowDecimal) << "-9223372036854775808" << true
        << intXXL(std::numeric_limits<qint64>::min()) << intXXL(std::numeric_limits<qint64>::min());
    QTest::newRow("unsigned decimal top")
        << false << 64 << int(Row::RowUnsignedDecimal) << "18446744073709551615" << true << top64 << top64;
    QTest::newRow("unsigned decimal clamped")
        << false << 16 << int(Row::RowUnsignedDecimal) << "70000" << true << intXXL(70000) << intXXL(0xFFFF);
    // Nine ones are 0x1FF; masked to 8 bits they leave 0xFF.
    QTest::newRow("unsigned binary masked")
        << false << 8 << int(Row::RowBinary) << "111111111" << true << intXXL(0x1FF) << intXXL(0xFF);
    QTest::newRow("not a number") << true << 16 << int(Row::RowOctal) << "9" << false << intXXL() << intXXL();
}

void tst_digitCtrl::commitRule()
{
    QFETCH(bool, isSigned);
    QFETCH(int, bits);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(intXXL, read);
    QFETCH(intXXL, stored);
    kx4700fp_digitCtrl control(0, 0, 1, isSigned, 16, "%x");
    // The constructor was given the empty range 0 to 0. Setting the width opens it to the whole
    // range of the type, without which every stored value would be clamped to 0; this also has to
    // work for 16, the width the control already has.
    control.setBitWidth(bits);
    control.setBase(row);
    intXXL value;
    QCOMPARE(control.readText(text, &value), converts);
    // When the text does not convert there is no number to compare, so these rows end here.
    if (!converts)
        return;
    QCOMPARE(value, read);
    QCOMPARE(control.settled(value), stored);
    // setText() does not ask the validator, so text longer than the pattern allows, such as the
    // nine binary digits, can still reach the commit.
    control.lineEditWidget()->setText(text);
    // Sending the editor's own signal runs the control's commit without a window or focus. The
    // result has to equal the two stages checked one by one above.
    emit control.lineEditWidget()->returnPressed();
    QCOMPARE(control.intValue, stored);
}

void tst_digitCtrl::widthsAbove64AreRefused_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("65") << 65;
    QTest::newRow("72") << 72;
    QTest::newRow("80") << 80;
    QTest::newRow("81") << 81;
}

// The constructor takes the nearest valid width; the setters keep the old one.
void tst_digitCtrl::widthsAbove64AreRefused()
{
    QFETCH(int, bits);
    // The maximum is passed as -1: in an unsigned hexadecimal field that is the pattern with all
    // bits set, so at the 64 bits the constructor settles on it becomes 2^64 - 1.
    kx4700fp_digitCtrl wide(0, -1, 1, false, bits, "%x");
    QCOMPARE(wide.bitWidth(), 64);
    QCOMPARE(wide.maximumValue(), (intXXL(1) << 64) - intXXL(1));
    QCOMPARE(wide.pattern(), QStringLiteral("[0-9a-fA-F]{1,16}"));

    const auto control = panelControl();
    control->setBitWidth(bits);
    QCOMPARE(control->bitWidth(), 16);
    // The refused width must leave the old one in force together with the pattern derived from it.
    control->setRange(intXXL(0), intXXL(5), intXXL(1), bits);
    QCOMPARE(control->bitWidth(), 16);
    QCOMPARE(control->pattern(), QStringLiteral("[0-9a-fA-F]{1,4}"));
}

void tst_digitCtrl::baseButtonCommitsAndWraps()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    QVERIFY(w.enterByTab());
    signalLog log(w.control);
    QTest::keyClicks(w.field(), QStringLiteral("7F"));
    QTest::mouseClick(w.control->baseButton(), Qt::LeftButton);
    // The typed text went in before the base changed.
    QCOMPARE(log.events, QStringList{"int 127"});
    QCOMPARE(w.control->currentBaseRow(), int(Row::RowOctal));
    QCOMPARE(w.control->baseButton()->text(), QStringLiteral("o"));
    // 0x7F is 127, which is 177 in octal. The menu's check mark, tested below, has to follow the
    // button.
    QCOMPARE(w.field()->text(), QStringLiteral("177"));
    QCOMPARE(w.control->pattern(), QStringLiteral("[0-7]{1,6}"));
    QVERIFY(w.control->baseMenu()->actions().at(3)->isChecked());

    QTest::mouseClick(w.control->baseButton(), Qt::LeftButton);
    QCOMPARE(w.control->currentBaseRow(), int(Row::RowBinary));
    QCOMPARE(w.field()->text(), QStringLiteral("1111111"));
    QTest::mouseClick(w.control->baseButton(), Qt::LeftButton); // last entry wraps to the first
    QCOMPARE(w.control->currentBaseRow(), int(Row::RowDecimal));
    QCOMPARE(w.control->baseButton()->text(), QStringLiteral("d"));
    QCOMPARE(w.field()->text(), QStringLiteral("127"));
    QTest::mouseClick(w.control->baseButton(), Qt::LeftButton);
    QCOMPARE(w.control->currentBaseRow(), int(Row::RowHexadecimal));
    QCOMPARE(w.field()->text(), QStringLiteral("7f"));
    // Each further click commits the text on display again. As it still stands for 127, nothing
    // more is reported.
    QCOMPARE(log.events, QStringList{"int 127"});
    QCOMPARE(w.control->intValue, intXXL(127));
}

void tst_digitCtrl::rightClickOpensTheMenu()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    w.control->setValue(qint64(-2));
    QMenu *menu = w.control->baseMenu();
    // Set from inside the menu. Opening it blocks in sendEvent() until it closes, so the key
    // presses have to be queued beforehand; the lambda may capture locals by reference because it
    // runs within that call.
    bool menuShown = false;
    // Pick the first entry, "decimal", with the keyboard once the menu is up.
    QTimer::singleShot(0, menu, [&] {
        menuShown = menu->isVisible();
        // An opened menu has no current entry, so one Down selects the first and Return triggers
        // it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    kx4700fp_newPushButton *button = w.control->baseButton();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QVERIFY(QApplication::sendEvent(button, &event));
    QVERIFY(event.isAccepted());
    QVERIFY(menuShown);
    QVERIFY(!menu->isVisible());
    QCOMPARE(w.control->currentBaseRow(), int(Row::RowDecimal));
    QCOMPARE(w.field()->text(), QStringLiteral("-2"));
}

void tst_digitCtrl::unsupportedBaseIsRefused()
{
    kxtest_ModalAnswerer answerer;
    const auto control = panelControl();
    // The question blocks inside setBase(), so its answer has to be lined up before the call.
    answerer.answer(QStringLiteral("No"));
    QString printed;
    {
        // The inner scope ends the capture before any comparison runs, so QtTest's own messages go
        // to the normal output again.
        kxtest::StdoutCapture capture;
        control->setBase(Row::RowUnsignedDecimal);
        printed = capture.text();
    }
    // The two flags show why the base is refused: 0x2, the kind this base belongs to, has no bit
    // in common with 0x1, the kind this control offers.
    QCOMPARE(withoutTestLog(printed), QStringLiteral("base:1, flag:0x2, MenuFlag:0x1\n"));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().at(0).text, QStringLiteral("try missconfigure: non supported new base"));
    QCOMPARE(answerer.seen().at(0).title, QString());
    QCOMPARE(answerer.seen().at(0).buttons, (QStringList{"Yes", "No"}));
    QCOMPARE(control->currentBaseRow(), int(Row::RowHexadecimalUpper));
    QCOMPARE(control->baseButton()->text(), QStringLiteral("H"));
    QCOMPARE(control->pattern(), QStringLiteral("[0-9a-fA-F]{1,4}"));

    // Answering Yes goes on without stopping, but the base is refused all the same. A row number
    // outside the table, 42, carries no flag at all and is printed as 0x0.
    answerer.answer(QStringLiteral("Yes"));
    {
        kxtest::StdoutCapture capture;
        control->setBase(42);
        printed = capture.text();
    }
    QCOMPARE(withoutTestLog(printed), QStringLiteral("base:42, flag:0x0, MenuFlag:0x1\n"));
    QCOMPARE(control->currentBaseRow(), int(Row::RowHexadecimalUpper));
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_digitCtrl::pageUpTakesOneIntegerStep()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    // A step other than 1 tells a single step from ten: PageUp must give 3, where ten steps would
    // give 30.
    w.control->setSteps(qint64(3));
    signalLog log(w.control);
    w.control->setFocus();
    QTRY_VERIFY(w.control->hasFocus());
    // A Qt spin box asks for ten steps on PageUp; in integer mode the control takes one of them,
    // so both kinds of key move the value alike.
    QTest::keyClick(w.control, Qt::Key_PageUp);
    QCOMPARE(w.control->intValue, intXXL(3));
    QTest::keyClick(w.control, Qt::Key_PageDown);
    QTest::keyClick(w.control, Qt::Key_Down);
    QCOMPARE(w.control->intValue, intXXL(-3));
    // Stepping goes through zero into the negative numbers: 0x10000 - 3 = 0xFFFD.
    QCOMPARE(w.field()->text(), QStringLiteral("FFFD"));
    QCOMPARE(log.events, (QStringList{"int 3", "int 0", "int -3"}));
}

void tst_digitCtrl::pageUpTakesTenFloatingSteps()
{
    window w(new kx4700fp_digitCtrl(-100.0, 100.0, 0.5, "%3.3f"));
    QVERIFY(w.active);
    signalLog log(w.control);
    w.control->setFocus();
    QTRY_VERIFY(w.control->hasFocus());
    QTest::keyClick(w.control, Qt::Key_PageUp);
    // Floating controls keep the usual ten steps of PageUp: 10 * 0.5 = 5. An arrow key then moves
    // by a single 0.5.
    QCOMPARE(w.control->doubleValue, 5.0);
    QCOMPARE(w.field()->text(), QStringLiteral("5.000"));
    QTest::keyClick(w.control, Qt::Key_Down);
    QCOMPARE(w.control->doubleValue, 4.5);
    QCOMPARE(log.events, (QStringList{"double 5", "double 4.5"}));
}

void tst_digitCtrl::wrappingIntegerKeys()
{
    auto *control = new probedCtrl(0x8000, 0x7FFF, 1, true, 16, "%X");
    window w(control);
    QVERIFY(w.active);
    control->setWrapping(true);
    control->setValue(qint64(32767));
    // With wrapping on, both directions stay open at a limit; otherwise the spin box would swallow
    // the Up key and the value could not wrap.
    QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    QTest::keyClick(control, Qt::Key_Up);
    // One step above the maximum lands on the minimum, and the Down key leads straight back.
    QCOMPARE(control->intValue, intXXL(-32768));
    QTest::keyClick(control, Qt::Key_Down);
    QCOMPARE(control->intValue, intXXL(32767));
    QCOMPARE(w.field()->text(), QStringLiteral("7FFF"));
}

void tst_digitCtrl::wrappingFloatingSteps()
{
    kx4700fp_digitCtrl control(0.0, 10.0, 4.0, "%g");
    control.setWrapping(true);
    control.setValue(8.0);
    // 8 + 4 = 12 lies above 10, and the value goes to the minimum itself. The excess of 2 is not
    // carried over.
    control.stepBy(1);
    QCOMPARE(control.doubleValue, 0.0);
    // Likewise downward: 0 - 4 falls below the range and lands on the maximum, 10.
    control.stepBy(-1);
    QCOMPARE(control.doubleValue, 10.0);
    control.setWrapping(false);
    control.stepBy(1);
    QCOMPARE(control.doubleValue, 10.0);
}

// The spin box asks before an arrow key steps, so the answer must follow a
// change of wrapping at once, not only the next value.
void tst_digitCtrl::wrappingTurnedOnAtALimit()
{
    auto *control = new probedCtrl(0x8000, 0x7FFF, 1, true, 16, "%X");
    window w(control);
    QVERIFY(w.active);
    control->setValue(qint64(32767));
    QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepDownEnabled);
    control->setWrapping(true);
    QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    QTest::keyClick(control, Qt::Key_Up);
    QCOMPARE(control->intValue, intXXL(-32768));
    // The value is now at the minimum, so once wrapping is off again the step up alone remains.
    // Read-only then closes both directions, whatever the value.
    control->setWrapping(false);
    QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepUpEnabled);
    control->setReadOnly(true);
    QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepNone);
}

void tst_digitCtrl::steppingPastTheMaximumInHexClamps()
{
    const auto control = panelControl();
    control->setSteps(qint64(16));
    control->setValue(qint64(32760));
    // 32760 + 16 = 32776 is 0x8008, where bit 15 is set. Read as a 16-bit pattern it would jump to
    // -32760, so the result of a step has to be clamped as a number, even in hexadecimal.
    control->stepBy(1);
    QCOMPARE(control->intValue, intXXL(32767));
    control->setValue(qint64(-32760));
    // The mirror case: -32776 has the low bits 0x7FF8, which would look like a large positive
    // number if it were cut to 16 bits.
    control->stepBy(-1);
    QCOMPARE(control->intValue, intXXL(-32768));
}

void tst_digitCtrl::stepDigitRoundsAndSteps()
{
    const auto control = panelControl();
    control->setValue(qint64(0x1234));
    signalLog log(control.get());
    // Digit 4 stands for a step of 2^4 = 16. Choosing it clears the bits below at once, 0x1234
    // becoming 0x1230, and reports that as a new value.
    control->setStepDigit(4);
    QCOMPARE(control->stepDigit(), 4);
    QCOMPARE(control->intValue, intXXL(0x1230));
    QCOMPARE(control->lineEditWidget()->text(), QStringLiteral("1230"));
    control->stepBy(1);
    QCOMPARE(control->intValue, intXXL(0x1240));
    // Ten steps down move by a single 16, from 0x1240 to 0x1230: with a step digit set, just the
    // direction of the request counts.
    control->stepBy(-10);
    QCOMPARE(control->intValue, intXXL(0x1230));
    // Rounding goes towards the lower multiple, also below zero: -3 becomes -16 and not 0.
    control->setValue(qint64(-3)); // rounds down
    QCOMPARE(control->intValue, intXXL(-16));
    QCOMPARE(log.events, (QStringList{"int 4656", "int 4672", "int 4656", "int -16"}));
    // A bit number this large is turned down and the digit chosen before stays in force.
    control->setStepDigit(64); // refused
    QCOMPARE(control->stepDigit(), 4);
}

void tst_digitCtrl::zeroStepsDoNothing()
{
    const auto control = panelControl();
    control->setValue(qint64(5));
    control->stepBy(0);
    QCOMPARE(control->intValue, intXXL(5));
}

void tst_digitCtrl::readOnlyDoesNotStep()
{
    probedCtrl control(0x8000, 0x7FFF, 1, true, 16, "%X");
    control.setReadOnly(true);
    // Read-only keeps the user from changing the number; the program may still set it. The step
    // below is refused although stepBy() is called directly.
    control.setValue(qint64(5));
    QCOMPARE(control.stepEnabled(), QAbstractSpinBox::StepNone);
    control.stepBy(1);
    QCOMPARE(control.intValue, intXXL(5));
}

void tst_digitCtrl::equalValueEmitsNothing()
{
    const auto control = panelControl();
    signalLog log(control.get());
    control->setValue(qint64(5));
    control->setValue(qint64(5));
    control->setValue(intXXL(5));
    control->setValue(qint64(0x10005)); // bit 15 clear: kept, then clamped
    // 0x10005 is 65541 and was clamped to 32767; 0x17FFF ends at the same limit. Equality is
    // judged after clamping, so the second call reports nothing.
    control->setValue(qint64(0x17FFF));
    QCOMPARE(log.events, (QStringList{"int 5", "int 32767"}));

    kx4700fp_digitCtrl floating(-1.0, 1.0, 0.1, "%g");
    signalLog floatingLog(&floating);
    floating.setValue(0.5);
    floating.setValue(0.5);
    floating.setValue(7.0);
    floating.setValue(3.0); // clamped to the same maximum
    QCOMPARE(floatingLog.events, (QStringList{"double 0.5", "double 1"}));
}

void tst_digitCtrl::floatingTypingAndClamping()
{
    window w(new kx4700fp_digitCtrl(-100.0, 100.0, 1.0, "%3.3f"));
    QVERIFY(w.active);
    QVERIFY(w.enterByTab());
    signalLog log(w.control);
    QTest::keyClicks(w.field(), QStringLiteral("2.5"));
    QVERIFY(w.leaveByTab());
    QCOMPARE(w.control->doubleValue, 2.5);
    // The commit writes the number with the format's three decimals, whatever the user typed.
    QCOMPARE(w.field()->text(), QStringLiteral("2.500"));

    QVERIFY(w.enterByTab());
    QTest::keyClicks(w.field(), QStringLiteral("1e9")); // out of range is let through, then clamped
    QCOMPARE(w.field()->text(), QStringLiteral("1e9"));
    QTest::keyClick(w.control, Qt::Key_Return);
    QCOMPARE(w.control->doubleValue, 100.0);
    QCOMPARE(log.events, (QStringList{"double 2.5", "return", "double 100", "return"}));

    w.control->setBase(Row::RowExponent);
    // The precision of 3 from the format survives the change to the exponent form.
    QCOMPARE(w.field()->text(), QStringLiteral("1.000e+02"));
    QCOMPARE(w.control->doubleValue, 100.0);
}

void tst_digitCtrl::rangeSetters()
{
    const auto control = panelControl();
    control->setValue(qint64(100));
    // The limits are put in order and the step loses its sign, so -20 to 50 in steps of 4 result,
    // and the value 100 is pulled down to 50. A width of 0 leaves the width as it is.
    control->setRange(intXXL(50), intXXL(-20), intXXL(-4), 0); // swapped, negative step
    QCOMPARE(control->minimumValue(), intXXL(-20));
    QCOMPARE(control->maximumValue(), intXXL(50));
    QCOMPARE(control->upStep(), intXXL(4));
    QCOMPARE(control->downStep(), intXXL(4));
    QCOMPARE(control->intValue, intXXL(50));
    // Bit 15 of both is clear, so they stay as they are and are kept inside the type range.
    control->setRange(intXXL(-100000), intXXL(0x17FFF), intXXL(), 0);
    QCOMPARE(control->minimumValue(), intXXL(-32768));
    QCOMPARE(control->maximumValue(), intXXL(32767));
    // The zero step passed above means "no change", so 4 remains; a real step of zero would make
    // the arrows useless.
    QCOMPARE(control->upStep(), intXXL(4));
    control->setUpStep(qint64(2));
    control->setDownStep(qint64(7));
    // Up and down now differ: 50 + 2 = 52, then 52 - 7 = 45.
    control->stepBy(1);
    QCOMPARE(control->intValue, intXXL(52));
    control->stepBy(-1);
    QCOMPARE(control->intValue, intXXL(45));

    kx4700fp_digitCtrl floating(0.0, 1.0, 0.25, "%g");
    floating.setValue(0.75);
    floating.setRange(0.5, -0.5, -0.125);
    QCOMPARE(floating.doubleMinimum(), -0.5);
    QCOMPARE(floating.doubleMaximum(), 0.5);
    QCOMPARE(floating.doubleUpStep(), 0.125);
    QCOMPARE(floating.doubleValue, 0.5);
    floating.setRange(-2.0, 2.0, 0.0);
    QCOMPARE(floating.doubleUpStep(), 0.125);
    floating.setUpStep(1.0);
    floating.setDownStep(0.25);
    floating.stepBy(1);
    QCOMPARE(floating.doubleValue, 1.5);
    // Two steps down use the down step: 1.5 - 2 * 0.25 = 1.
    floating.stepBy(-2);
    QCOMPARE(floating.doubleValue, 1.0);
}

void tst_digitCtrl::bitWidthChangesRangeAndPattern()
{
    const auto control = panelControl();
    control->setValue(qint64(-1));
    const int hint16 = control->minimumSizeHint().width();
    // The limits have to be read at the new width: in 32 bits 0x80000000 has its sign bit set and
    // becomes the smallest value, which it would not be in 16 bits.
    control->setRange(qint64(0x80000000LL), qint64(0x7FFFFFFFLL), 1, 32);
    QCOMPARE(control->bitWidth(), 32);
    QCOMPARE(control->minimumValue(), intXXL(std::numeric_limits<qint32>::min()));
    QCOMPARE(control->maximumValue(), intXXL(std::numeric_limits<qint32>::max()));
    QCOMPARE(control->pattern(), QStringLiteral("[0-9a-fA-F]{1,8}"));
    // The value is still -1, but its pattern is now twice as long, so the text has to be rewritten
    // when the width changes.
    QCOMPARE(control->lineEditWidget()->text(), QStringLiteral("FFFFFFFF"));
    QVERIFY(control->minimumSizeHint().width() > hint16);

    control->setRange(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 1, 64);
    QCOMPARE(control->pattern(), QStringLiteral("[0-9a-fA-F]{1,16}"));
    QCOMPARE(control->minimumValue(), intXXL(std::numeric_limits<qint64>::min()));
    QCOMPARE(control->lineEditWidget()->text(), repeated('F', 16));

    // Setting the width alone also resets the limits to the whole range of the new type; the
    // 64-bit limits do not linger.
    control->setBitWidth(16);
    QCOMPARE(control->minimumValue(), intXXL(-32768));
    QCOMPARE(control->maximumValue(), intXXL(32767));
    QCOMPARE(control->pattern(), QStringLiteral("[0-9a-fA-F]{1,4}"));
    QCOMPARE(control->intValue, intXXL(-1));
    QCOMPARE(control->upStep(), intXXL(1));
    QCOMPARE(control->minimumSizeHint().width(), hint16);

    // Widths outside the valid range are ignored, so 16 is still in force after both calls.
    control->setBitWidth(0);
    control->setBitWidth(81);
    QCOMPARE(control->bitWidth(), 16);
}

// A panel full of 16-bit fields must not be as wide as sixteen binary digits
// each; the layout is asked again when the user picks binary, so the field grows.
void tst_digitCtrl::fieldIsAsWideAsTheBaseShown()
{
    const auto control = panelControl();
    control->show();
    const int hexWidth = control->minimumSizeHint().width();
    const int digit = control->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    control->setBase(Row::RowBinary);
    // Binary needs 16 digits where hexadecimal needs 4, so 12 more. Asking for 10 leaves some
    // slack for rounding in the size calculation.
    QVERIFY(control->minimumSizeHint().width() >= hexWidth + 10 * digit);
    control->setBase(Row::RowHexadecimalUpper);
    QCOMPARE(control->minimumSizeHint().width(), hexWidth);
    // Every digit of the widest value still fits the text area.
    control->resize(control->minimumSizeHint());
    control->setValue(qint64(-1));
    const QLineEdit *edit = control->lineEditWidget();
    QVERIFY(edit->fontMetrics().horizontalAdvance(edit->text()) <=
            edit->width() - edit->textMargins().left() - edit->textMargins().right());
}

// The copies are offered in a fixed order: the text shown, the 0x form, the unsigned decimal and
// the signed decimal. One that would repeat an earlier entry is left out.
void tst_digitCtrl::contextMenuCopiesTheValue_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QStringList>("copies");
    // One pattern, four readings: -16657 + 65536 = 48879, which is 0xBEEF.
    QTest::newRow("signed 16-bit register in hex")
        << true << 16 << int(Row::RowHexadecimalUpper) << qint64(-16657)
        << QStringList{"BEEF", "0xBEEF", "48879", "-16657"};
    // The text shown is already the signed decimal, so that entry is not offered a second time at
    // the end.
    QTest::newRow("shown in decimal: offered once")
        << true << 16 << int(Row::RowDecimal) << qint64(-2) << QStringList{"-2", "0xFFFE", "65534"};
    QTest::newRow("positive: one decimal")
        << true << 16 << int(Row::RowHexadecimalUpper) << qint64(0x1234) << QStringList{"1234", "0x1234", "4660"};
    QTest::newRow("unsigned 32-bit in binary")
        << false << 32 << int(Row::RowBinary) << qint64(0xFFFFFFFF)
        << QStringList{QString(32, QLatin1Char('1')), "0xFFFFFFFF", "4294967295", "-1"};
    QTest::newRow("32-bit register") << true << 32 << int(Row::RowHexadecimalUpper) << qint64(-889262065)
                                     << QStringList{"CAFEF00F", "0xCAFEF00F", "3405705231", "-889262065"};
    // Bit 63 alone: in octal a 1 followed by 21 zeros, since 21 digits hold 63 bits. The unsigned
    // copy must be the positive 2^63.
    QTest::newRow("64-bit pattern") << true << 64 << int(Row::RowOctal) << qint64(std::numeric_limits<qint64>::min())
                                    << QStringList{"1000000000000000000000", "0x8000000000000000",
                                                   "9223372036854775808", "-9223372036854775808"};
}

// The field's own editing menu stays; the value's copies follow it.
void tst_digitCtrl::contextMenuCopiesTheValue()
{
    QFETCH(bool, isSigned);
    QFETCH(int, width);
    QFETCH(int, row);
    QFETCH(qint64, value);
    QFETCH(QStringList, copies);
    kx4700fp_digitCtrl control(qint64(0), qint64(0), qint64(1), isSigned, width, "%X");
    // The range passed to the constructor is 0 to 0; this opens it to the full type, so the value
    // set below is not clamped away.
    control.setBitWidth(width);
    control.setBase(row);
    control.setValue(value);
    // The menu is created for the caller, who has to delete it.
    std::unique_ptr<QMenu> menu(control.createContextMenu());
    QStringList offered;
    QSet<QChar> keys;
    for (QAction *action : menu->actions()) {
        // Every entry of the menu has a key of its own.
        if (!action->isSeparator()) {
            const QChar key = kx4700fp_mnemonics::marked(action->text());
            QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(action->text()));
            keys.insert(key);
        }
        const QString text = kx4700fp_mnemonics::withoutMark(action->text());
        if (text.startsWith(QLatin1String("Copy ")))
            offered << text.mid(5);
    }
    QCOMPARE(offered, copies);
    for (QAction *action : menu->actions()) {
        const QString text = kx4700fp_mnemonics::withoutMark(action->text());
        if (!text.startsWith(QLatin1String("Copy ")))
            continue;
        // Triggering the entry must put exactly the number its text promises on the clipboard,
        // without the word in front.
        action->trigger();
        QCOMPARE(QApplication::clipboard()->text(), text.mid(5));
    }
    // More entries than the copies and one other: the usual editing commands have to be in the
    // menu as well.
    QVERIFY(menu->actions().size() > copies.size() + 1);
    // The bases, which the focus-less base button offers to the mouse, for the keyboard too.
    QAction *bases = menu->findChild<QAction *>(QStringLiteral("bases"));
    QVERIFY(!bases || bases->menu() == control.baseMenu());
    QVERIFY(menu->actions().contains(control.baseMenu()->menuAction()));
}

void tst_digitCtrl::rightClickShowsTheCopyMenu()
{
    const auto control = panelControl();
    control->setValue(qint64(0x1234));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 5), control->mapToGlobal(QPoint(20, 5)));
    // The event goes to the inner editor, which is what lies under the mouse. Unlike the menu of
    // the base button, this one does not block, so the test carries on and looks for the open
    // popup.
    QApplication::sendEvent(control->lineEditWidget(), &event);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget *popup = QApplication::activePopupWidget();
    QStringList texts;
    for (QAction *action : popup->actions())
        texts << kx4700fp_mnemonics::withoutMark(action->text());
    // Closed before the check, so that a failure does not leave an open popup holding mouse and
    // keyboard for the tests after it.
    popup->close();
    QVERIFY2(texts.contains(QStringLiteral("Copy 0x1234")), qPrintable(texts.join(QLatin1Char('|'))));
}

// Where a keyboard has no Menu key, Shift+F10 opens the same menu.
void tst_digitCtrl::shiftF10OpensTheCopyMenu()
{
    auto *control = panelControl().release();
    control->setValue(qint64(0x1234));
    window w(control);
    QVERIFY(w.active);
    QVERIFY(w.enterByTab());
    // Sent to the editor, as it would be with the focus in the field; the popup that opens has to
    // be the one with the copies.
    QTest::keyClick(w.field(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget *popup = QApplication::activePopupWidget();
    QStringList texts;
    for (QAction *action : popup->actions())
        texts << kx4700fp_mnemonics::withoutMark(action->text());
    popup->close();
    QVERIFY2(texts.contains(QStringLiteral("Copy 0x1234")), qPrintable(texts.join(QLatin1Char('|'))));
}

void tst_digitCtrl::modeMismatchAnsweredNoChangesNothing()
{
    kxtest_ModalAnswerer answerer;
    const auto control = panelControl();
    control->setValue(qint64(9));
    signalLog log(control.get());
    // The list supplies the number of answers and of expected questions, one for each call with
    // the wrong type below. A call added there needs an entry here.
    const QStringList calls{"setValue(double)", "setRange(double)", "setSteps(double)", "setUpStep(double)",
                            "setDownStep(double)"};
    for (int i = 0; i < calls.size(); ++i)
        answerer.answer(QStringLiteral("No"));
    control->setValue(1.5);
    control->setRange(-1.0, 1.0, 0.5);
    control->setSteps(2.0);
    control->setUpStep(2.0);
    control->setDownStep(2.0);
    QCOMPARE(answerer.seen().size(), calls.size());
    for (const auto &seen : answerer.seen()) {
        QCOMPARE(seen.text, QStringLiteral("Data type is wrong! Do you really want to continue?"));
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.buttons, (QStringList{"Yes", "No"}));
        QCOMPARE(seen.answeredWith, QStringLiteral("No"));
    }
    QVERIFY(answerer.unexpected().isEmpty());
    QVERIFY(log.events.isEmpty());
    // The floating members of an integer control start at 0 and must still be 0, which shows that
    // No stops each setter before it stores anything.
    QCOMPARE(control->doubleValue, 0.0);
    QCOMPARE(control->doubleMinimum(), 0.0);
    QCOMPARE(control->doubleMaximum(), 0.0);
    QCOMPARE(control->doubleUpStep(), 0.0);
    QCOMPARE(control->doubleDownStep(), 0.0);
    QCOMPARE(control->intValue, intXXL(9));
    QCOMPARE(control->lineEditWidget()->text(), QStringLiteral("9"));

    kx4700fp_digitCtrl floating(-1.0, 1.0, 0.5, "%g");
    signalLog floatingLog(&floating);
    // Six more answers for the six integer calls that follow on a floating control.
    for (int i = 0; i < 6; ++i)
        answerer.answer(QStringLiteral("No"));
    floating.setValue(qint64(3));
    floating.setValue(intXXL(3));
    floating.setRange(intXXL(0), intXXL(5), intXXL(1), 8);
    floating.setBitWidth(8);
    floating.setSteps(qint64(3));
    floating.setUpStep(qint64(3));
    QCOMPARE(answerer.seen().size(), calls.size() + 6);
    QVERIFY(answerer.unexpected().isEmpty());
    QVERIFY(floatingLog.events.isEmpty());
    QCOMPARE(floating.intValue, intXXL());
    // The width a floating control starts with, unchanged although 8 was asked for twice.
    QCOMPARE(floating.bitWidth(), 32);
    QCOMPARE(floating.upStep(), intXXL());
    QCOMPARE(floating.lineEditWidget()->text(), QStringLiteral("0"));
}

void tst_digitCtrl::modeMismatchAnsweredYesGoesOn()
{
    kxtest_ModalAnswerer answerer;
    kx4700fp_digitCtrl floating(-1.0, 1.0, 0.5, "%g");
    signalLog log(&floating);
    answerer.answer(QStringLiteral("Yes"));
    // After Yes the call goes through: the integer steps are stored although the control works in
    // floating mode.
    floating.setSteps(qint64(3));
    QCOMPARE(floating.upStep(), intXXL(3));
    QCOMPARE(floating.downStep(), intXXL(3));
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.seen().size(), 1);
}

void tst_digitCtrl::sizeAndButtonPlacement()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    w.control->resize(200, w.control->sizeHint().height());
    const QFontMetrics metrics(w.control->font());
    const int h = metrics.horizontalAdvance(QLatin1Char('H'));
    // Retried because the margins settle while the resized window processes its events. The space
    // is one and a half times the width of the letter H.
    QTRY_COMPARE(w.field()->textMargins().left(), h + h / 2);
    const QRect geometry = w.control->baseButton()->geometry();
    // The button starts half a letter outside the field and is two letters wide, so with h = 10 it
    // runs from -5 to 15 and ends where the text margin of 15 ends. It also reaches 10 pixels
    // beyond the field above and below.
    QCOMPARE(geometry, QRect(-(h / 2), -10, 2 * h, w.field()->height() + 20));

    const int withButton = w.control->minimumSizeHint().width();
    QVERIFY(withButton > metrics.horizontalAdvance(QStringLiteral("FFFF")));
    w.control->showBaseButton(false);
    QVERIFY(w.control->baseButton()->isHidden());
    QCOMPARE(w.field()->textMargins().left(), 0);
    // Hiding the button gives back exactly the margin it used, so the size hint has to shrink by
    // the same amount.
    QCOMPARE(w.control->minimumSizeHint().width(), withButton - (h + h / 2));
    w.control->showBaseButton(true);
    QCOMPARE(w.field()->textMargins().left(), h + h / 2);

    w.control->showArrows(false);
    QCOMPARE(w.control->buttonSymbols(), QAbstractSpinBox::NoButtons);
    w.control->showArrows(true);
    QCOMPARE(w.control->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

void tst_digitCtrl::widestValueFitsAtMinimumWidth_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    const qint64 min64 = std::numeric_limits<qint64>::min();
    // The values are chosen for the longest text in their base: all bits set where the pattern is
    // shown, and the most negative number, with its sign, in signed decimal.
    QTest::newRow("16 hex") << 16 << true << int(Row::RowHexadecimalUpper) << qint64(-1) << "FFFF";
    QTest::newRow("32 hex") << 32 << true << int(Row::RowHexadecimalUpper) << qint64(-1) << repeated('F', 8);
    QTest::newRow("64 hex") << 64 << true << int(Row::RowHexadecimalUpper) << qint64(-1) << repeated('F', 16);
    QTest::newRow("64 hex lower") << 64 << true << int(Row::RowHexadecimal) << qint64(-1) << repeated('f', 16);
    QTest::newRow("16 decimal") << 16 << true << int(Row::RowDecimal) << qint64(-32768) << "-32768";
    QTest::newRow("32 decimal") << 32 << true << int(Row::RowDecimal) << qint64(-2147483647 - 1) << "-2147483648";
    QTest::newRow("64 decimal") << 64 << true << int(Row::RowDecimal) << min64 << "-9223372036854775808";
    QTest::newRow("64 unsigned decimal") << 64 << false << int(Row::RowUnsignedDecimal) << qint64(-1)
                                         << "18446744073709551615";
    QTest::newRow("16 octal") << 16 << true << int(Row::RowOctal) << qint64(-1) << "177777";
    QTest::newRow("64 octal") << 64 << true << int(Row::RowOctal) << qint64(-1) << "1777777777777777777777";
    QTest::newRow("16 binary") << 16 << false << int(Row::RowBinary) << qint64(0xFFFF) << repeated('1', 16);
    QTest::newRow("64 binary") << 64 << true << int(Row::RowBinary) << qint64(-1) << repeated('1', 64);
}

// A layout gives a field no more than its minimum width; every character of
// the widest value must still show after the base tag, up to the sixteen
// digits of a 64-bit value in hexadecimal. A wider text scrolls, and the
// field's tool tip shows all of it.
void tst_digitCtrl::widestValueFitsAtMinimumWidth()
{
    QFETCH(int, bits);
    QFETCH(bool, isSigned);
    QFETCH(int, row);
    QFETCH(qint64, value);
    QFETCH(QString, text);
    kx4700fp_digitCtrl control(0, 0, 1, isSigned, 16, "%X");
    // Widens the range from the constructor's 0 to 0 to the whole type, so the widest value can be
    // stored unclamped.
    control.setBitWidth(bits);
    control.setBase(row);
    // An unsigned 64-bit value with bit 63 set goes in zero-extended.
    control.setValue(isSigned ? intXXL(value) : intXXL(value) & control.widthMask());
    QLineEdit *field = control.lineEditWidget();
    QCOMPARE(field->text(), text);
    control.show();
    // The smallest size a layout may give the control, and so the tightest case for the text.
    control.resize(control.minimumSizeHint());
    QVERIFY(QTest::qWaitForWindowExposed(&control));

    const QFontMetrics metrics(control.font());
    const QMargins margins = field->textMargins();
    const int lineEditSideMargins = 2 * 2; // QLineEdit keeps two pixels on each side of its text
    // What is left for characters: the width inside the frame, less the margin reserved for the
    // base tag and the line edit's own two pixels on each side.
    const int room = field->contentsRect().width() - margins.left() - margins.right() - lineEditSideMargins;
    // Texts of more than 16 characters, such as 20 decimal or 64 binary digits, are allowed to
    // overflow; for them the tool tip must begin with the full text.
    if (text.size() > 16) {
        QVERIFY(metrics.horizontalAdvance(text) > room);
        QVERIFY2(field->toolTip().startsWith(text), qPrintable(field->toolTip()));
        // In hexadecimal the same 64-bit value has 16 digits and fits again, so the tip has to
        // disappear.
        control.setBase(int(Row::RowHexadecimal));
        QCOMPARE(field->toolTip(), QString());
        return;
    }
    QVERIFY2(metrics.horizontalAdvance(text) <= room,
             qPrintable(QStringLiteral("text %1, room %2").arg(metrics.horizontalAdvance(text)).arg(room)));
    QCOMPARE(field->toolTip(), QString());
}

void tst_digitCtrl::slotClearEmptiesTheField()
{
    const auto control = panelControl();
    control->setValue(qint64(3));
    control->slotClear(0);
    QCOMPARE(control->lineEditWidget()->text(), QString());
    // Clearing touches the text alone; the stored number stays and would be shown again by the
    // next commit of the empty field.
    QCOMPARE(control->intValue, intXXL(3));
}

void tst_digitCtrl::focusInPutsTheCursorAfterTheTag()
{
    window w(panelControl().release());
    QVERIFY(w.active);
    w.control->setValue(qint64(0x1234));
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    // The reason matters: entering by mouse places the cursor and selects nothing, whereas
    // entering by Tab selects all of the text.
    w.control->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(w.control->hasFocus());
    QCOMPARE(w.field()->cursorPosition(), 3);
    QVERIFY(!w.field()->hasSelectedText());
    // The cursor stands between 3 and 4 in "1234", so Backspace removes the 3 and leaves "124".
    // With a selection it would have emptied the field.
    QTest::keyClick(w.field(), Qt::Key_Backspace);
    QCOMPARE(w.field()->text(), QStringLiteral("124"));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_digitCtrl)
#include "tst_digitctrl.moc"
