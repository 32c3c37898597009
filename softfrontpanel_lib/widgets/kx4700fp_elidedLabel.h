#ifndef KX4700FP_ELIDEDLABEL_H
#define KX4700FP_ELIDEDLABEL_H

#include <QLabel>
#include <QList>

class QAction;
class QMenu;

// A one-line text that may be far longer than the room it gets (an LXI host
// name): it never asks for more than a few words' width, shows what fits with
// "…" at the end once it is on show (until then text() is the whole text), and keeps the whole text in its tool tip.
// The text can be selected, and its context menu copies the whole text, not only what shows;
// so does copying a selection while the text is cut.
class kx4700fp_elidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit kx4700fp_elidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }
    bool isElided() const { return text() != m_fullText; }
    // Shown in the context menu after "Copy" (for example a copy of a related text).
    void addContextAction(QAction *action);
    // The context menu: "Copy" of the whole text, then the added actions. The caller owns it.
    QMenu *createContextMenu();

    // What a hover shows: the whole text while it is cut, then the tool tip set on the label.
    virtual QString shownToolTip() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showFitting();

    QString m_fullText;
    QList<QAction *> m_contextActions;
};

#endif
