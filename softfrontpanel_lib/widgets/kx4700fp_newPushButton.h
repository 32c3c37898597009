#ifndef KX4700FP_NEWPUSHBUTTON_H
#define KX4700FP_NEWPUSHBUTTON_H

#include <QPushButton>

#include <functional>
#include <utility>

class QMenu;

// The digit control's base button: a click is handled by its owner, a right
// click pops up the base menu at the mouse cursor. The menu is kept here and
// not given to QPushButton::setMenu, which would swallow the plain click; the
// button holds a function that gives the menu, so its owner builds it on demand.
class kx4700fp_newPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit kx4700fp_newPushButton(QWidget *parent = nullptr);

    QMenu *popupMenu() const { return m_popupMenu ? m_popupMenu() : nullptr; }
    void setPopupMenu(std::function<QMenu *()> menu) { m_popupMenu = std::move(menu); }

protected:
    bool event(QEvent *event) override;

private:
    std::function<QMenu *()> m_popupMenu;
};

#endif
