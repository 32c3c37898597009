#ifndef KX4700FP_STATUSLINE_H
#define KX4700FP_STATUSLINE_H

#include "widgets/kx4700fp_elidedLabel.h"

#include <QList>
#include <QTime>

// The line under the window's body: the latest message, and the last few with
// their times in the tool tip, so a message that was replaced at once can still
// be read.
class kx4700fp_statusLine : public kx4700fp_elidedLabel
{
    Q_OBJECT
public:
    static constexpr int remembered = 5;

    explicit kx4700fp_statusLine(QWidget *parent = nullptr);

    // The history holds the whole latest text, cut or not.
    QString shownToolTip() const override { return toolTip(); }

public slots:
    void showMessage(const QString &text);

private:
    struct entry {
        QTime time;
        QString text;
    };
    QList<entry> m_history;
};

#endif
