#ifndef KX4700FP_NEWLINEEDIT_H
#define KX4700FP_NEWLINEEDIT_H

#include <QLineEdit>

class kx4700fp_newPushButton;

// The digit control's text field. Leaving it emits returnPressed(), so typed
// text is committed however the focus goes away.
class kx4700fp_newlineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit kx4700fp_newlineEdit(QWidget *parent = nullptr);

    kx4700fp_newPushButton *baseButton() const { return m_baseButton; }
    void setBaseButton(kx4700fp_newPushButton *button) { m_baseButton = button; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    kx4700fp_newPushButton *m_baseButton = nullptr;
};

#endif
