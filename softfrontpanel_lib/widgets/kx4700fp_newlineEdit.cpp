#include "widgets/kx4700fp_newlineEdit.h"

#include <QFocusEvent>

namespace {
// Past the base button's tag, where typing usually goes on.
constexpr int cursorPositionOnFocus = 3;
} // namespace

kx4700fp_newlineEdit::kx4700fp_newlineEdit(QWidget *parent) : QLineEdit(parent) {}

void kx4700fp_newlineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setCursorPosition(cursorPositionOnFocus);
}

void kx4700fp_newlineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit returnPressed();
}
