/*
 * Builds a form that turns a chosen fill pattern and typed numbers into one parameter set. The
 * constructor creates the widgets from the initial values and ends in patternChanged(), which
 * enables the fields that pattern uses and hands on to checkFields() to set the OK button. Later
 * edits reach the same two methods through signals. The widgets hold the only copy of the input,
 * so parameters() parses their texts anew at each call.
 */
#include "fcaccess/kx4700fp_fifoFillDialog.h"

#include "kx4700.h"
#include "frame/kx4700fp_helpWindow.h"
#include "widgets/kx4700fp_mnemonics.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The count and width only go into the explanatory text; no entry is checked against them.
kx4700fp_fifoFillDialog::kx4700fp_fifoFillDialog(const kx4700fp_fifoFill::Parameters &initial, int count, int widthBits,
                                                 QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Fill Buffer"));
    setProperty(kx4700fp_helpWindow::sectionProperty, QStringLiteral("3. FIFO blocks"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Fills the first %1 elements of %2 bits; values outside the view's range are "
                                    "clipped (the index ramp is the buffer's bit pattern).")
                                     .arg(count)
                                     .arg(widthBits),
                                 this));

    m_form = new QFormLayout;
    layout->addLayout(m_form);
    m_patternBox = new QComboBox(this);
    m_patternBox->setObjectName(QStringLiteral("pattern"));
    // Items are added in the order of their numbers from 0, so a pattern's number is also its
    // index, which the setCurrentIndex() below relies on.
    for (int pattern = 0; pattern < kx4700fp_fifoFill::patternCount; ++pattern)
        m_patternBox->addItem(kx4700fp_fifoFill::patternName(kx4700fp_fifoFill::Pattern(pattern)), pattern);
    m_patternBox->setCurrentIndex(initial.pattern);
    m_form->addRow(tr("&Pattern"), m_patternBox);

    m_constantEdit = addNumberField("constant", tr("&Value"), initial.constant);
    m_startEdit = addNumberField("start", tr("S&tart"), initial.start);
    m_stepEdit = addNumberField("step", tr("St&ep"), initial.step);
    // In the units of the elements: decimal, or hexadecimal with 0x, as the other numbers.
    m_amplitudeEdit = addNumberField("amplitude", tr("&Amplitude (decimal, 0x hexadecimal)"), initial.amplitude);
    m_offsetEdit = addNumberField("offset", tr("&Offset (decimal, 0x hexadecimal)"), initial.offset);
    m_periodBox = new QSpinBox(this);
    m_periodBox->setObjectName(QStringLiteral("period"));
    // The range has to come before the value: a spin box starts with a maximum of 99, so an
    // initial period of 256 would be cut to 99.
    m_periodBox->setRange(1, int(kx4700::fifoMaxCount));
    m_periodBox->setValue(initial.period);
    m_form->addRow(tr("Pe&riod (elements)"), m_periodBox);
    m_seedEdit = addNumberField("seed", tr("See&d"), kx4700fp_fifoFill::Number(initial.seed));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only now, because patternChanged() reaches every number field and the button box,
    // and all of them must exist by then.
    connect(m_patternBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &kx4700fp_fifoFillDialog::patternChanged);
    // Before the fields of the other patterns are hidden: each keeps its letter when it shows.
    kx4700fp_mnemonics::assignInWindow(this);
    // The initial pattern was selected before the connection was made, so the first pass is called
    // by hand.
    patternChanged();
}

QLineEdit *kx4700fp_fifoFillDialog::addNumberField(const char *name, const QString &label,
                                                   kx4700fp_fifoFill::Number value)
{
    auto *edit = new QLineEdit(kx4700fp_fifoFill::numberText(value), this);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(tr("Decimal, or hexadecimal with 0x"));
    m_form->addRow(label, edit);
    // Connected after the text is set: during construction checkFields() would meet null pointers
    // for the fields and buttons still to be created.
    connect(edit, &QLineEdit::textChanged, this, &kx4700fp_fifoFillDialog::checkFields);
    return edit;
}

void kx4700fp_fifoFillDialog::patternChanged()
{
    const auto pattern = kx4700fp_fifoFill::Pattern(m_patternBox->currentData().toInt());
    const bool wave = pattern == kx4700fp_fifoFill::Sine || pattern == kx4700fp_fifoFill::Square;
    m_constantEdit->setEnabled(pattern == kx4700fp_fifoFill::Constant);
    m_startEdit->setEnabled(pattern == kx4700fp_fifoFill::Ramp);
    m_stepEdit->setEnabled(pattern == kx4700fp_fifoFill::Ramp);
    m_amplitudeEdit->setEnabled(wave);
    m_offsetEdit->setEnabled(wave);
    m_periodBox->setEnabled(wave);
    m_seedEdit->setEnabled(pattern == kx4700fp_fifoFill::Random);
    // Enabling a field changes no text and so sends no signal, yet it changes which fields count:
    // "abc" as the step blocks OK for a ramp, but no longer once the pattern is a constant.
    checkFields();
}

void kx4700fp_fifoFillDialog::checkFields()
{
    bool valid = true;
    for (QLineEdit *edit : {m_constantEdit, m_startEdit, m_stepEdit, m_amplitudeEdit, m_offsetEdit, m_seedEdit}) {
        kx4700fp_fifoFill::Number number = 0;
        // A disabled field passes whatever it holds. The parsed number is thrown away, as only
        // success matters here.
        valid = valid && (!edit->isEnabled() || kx4700fp_fifoFill::parseNumber(edit->text(), &number));
    }
    // Parsed a second time for its sign, which the loop above does not look at.
    kx4700fp_fifoFill::Number seed = 0;
    // The seed is an unsigned 64-bit number.
    if (m_seedEdit->isEnabled())
        valid = valid && kx4700fp_fifoFill::parseNumber(m_seedEdit->text(), &seed) && seed >= 0;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

kx4700fp_fifoFill::Parameters kx4700fp_fifoFillDialog::parameters() const
{
    kx4700fp_fifoFill::Parameters parameters;
    parameters.pattern = kx4700fp_fifoFill::Pattern(m_patternBox->currentData().toInt());
    // Disabled fields are read as well, so numbers entered for another pattern are returned along
    // with those in use.
    kx4700fp_fifoFill::parseNumber(m_constantEdit->text(), &parameters.constant);
    kx4700fp_fifoFill::parseNumber(m_startEdit->text(), &parameters.start);
    kx4700fp_fifoFill::parseNumber(m_stepEdit->text(), &parameters.step);
    kx4700fp_fifoFill::parseNumber(m_amplitudeEdit->text(), &parameters.amplitude);
    kx4700fp_fifoFill::parseNumber(m_offsetEdit->text(), &parameters.offset);
    parameters.period = m_periodBox->value();
    kx4700fp_fifoFill::Number seed = 0;
    // The seed goes through a signed number so that a negative one can be told apart before the
    // cast. If it is refused, the seed keeps its default; that can happen while the field is
    // disabled, since checkFields() then lets it pass.
    if (kx4700fp_fifoFill::parseNumber(m_seedEdit->text(), &seed) && seed >= 0)
        parameters.seed = quint64(seed);
    return parameters;
}
