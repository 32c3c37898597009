#ifndef KX4700FP_FIFOFILLDIALOG_H
#define KX4700FP_FIFOFILLDIALOG_H

#include "fcaccess/kx4700fp_fifoFill.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

// Asks for a fill pattern and its parameters; only the fields the pattern uses
// are enabled, and OK only while each of them holds a number.
class kx4700fp_fifoFillDialog : public QDialog
{
    Q_OBJECT
public:
    kx4700fp_fifoFillDialog(const kx4700fp_fifoFill::Parameters &initial, int count, int widthBits,
                            QWidget *parent = nullptr);

    kx4700fp_fifoFill::Parameters parameters() const;

private:
    QLineEdit *addNumberField(const char *name, const QString &label, kx4700fp_fifoFill::Number value);
    void patternChanged();
    void checkFields();

    QComboBox *m_patternBox = nullptr;
    QLineEdit *m_constantEdit = nullptr;
    QLineEdit *m_startEdit = nullptr;
    QLineEdit *m_stepEdit = nullptr;
    QLineEdit *m_amplitudeEdit = nullptr;
    QLineEdit *m_offsetEdit = nullptr;
    QSpinBox *m_periodBox = nullptr;
    QLineEdit *m_seedEdit = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QFormLayout *m_form = nullptr;
};

#endif
