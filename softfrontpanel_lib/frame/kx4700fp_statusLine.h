#ifndef KX4700FP_STATUSLINE_H
#define KX4700FP_STATUSLINE_H

#include "core/kx4700fp_recordedAction.h"
#include "widgets/kx4700fp_elidedLabel.h"

#include <QList>
#include <QTime>

#include <optional>

class QMenu;

// The line under the window's body: the latest message, and the last few with
// their times in the tool tip, so a message that was replaced at once can still
// be read. A click lists them; a device action in the list can be copied as the
// C statements that make it again.
class kx4700fp_statusLine : public kx4700fp_elidedLabel
{
    Q_OBJECT
public:
    static constexpr int remembered = 5;

    explicit kx4700fp_statusLine(QWidget *parent = nullptr);

    // The history holds the whole latest text, cut or not.
    QString shownToolTip() const override { return toolTip(); }

    // The remembered messages, newest last, each a submenu with "Copy as C"
    // (enabled for device actions). The caller owns it.
    QMenu *createHistoryMenu();

public slots:
    void showMessage(const QString &text);
    // A device action: its words, and the action for "Copy as C".
    void showAction(const kx4700fp_recordedAction &action);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct entry {
        QTime time;
        QString text;
        std::optional<kx4700fp_recordedAction> action;
    };
    void remember(entry shown);

    QList<entry> m_history;
};

#endif
