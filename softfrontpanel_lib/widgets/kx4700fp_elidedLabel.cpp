#include "widgets/kx4700fp_elidedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QToolTip>

namespace {

// Wide enough for "Slot 12" or a dotted IPv4 address, narrow enough not to
// widen the control column it sits in.
constexpr int widestShownCharacters = 15;

} // namespace

kx4700fp_elidedLabel::kx4700fp_elidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void kx4700fp_elidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    showFitting();
    updateGeometry();
}

void kx4700fp_elidedLabel::addContextAction(QAction *action)
{
    m_contextActions.append(action);
}

QString kx4700fp_elidedLabel::shownToolTip() const
{
    if (!isElided())
        return toolTip();
    return toolTip().isEmpty() ? m_fullText : m_fullText + QLatin1Char('\n') + toolTip();
}

bool kx4700fp_elidedLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString tip = shownToolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this);
        return true;
    }
    return QLabel::event(event);
}

QSize kx4700fp_elidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int cap = widestShownCharacters * metrics.averageCharWidth();
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    // Its line is kept while it is empty, so that the first text does not move the window's content.
    const int height = qMax(QLabel::minimumSizeHint().height(),
                            metrics.height() + contentsMargins().top() + contentsMargins().bottom() + 2 * margin());
    return QSize(qMin(metrics.horizontalAdvance(m_fullText), cap) + margins, height);
}

QSize kx4700fp_elidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

void kx4700fp_elidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void kx4700fp_elidedLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    showFitting();
}

QMenu *kx4700fp_elidedLabel::createContextMenu()
{
    auto *menu = new QMenu(this);
    QAction *copy = menu->addAction(tr("Copy"));
    const QString whole = m_fullText;
    connect(copy, &QAction::triggered, this, [whole] { QApplication::clipboard()->setText(whole); });
    for (QAction *action : m_contextActions)
        menu->addAction(action);
    return menu;
}

void kx4700fp_elidedLabel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// A selection of a cut text holds part of a word and the "…"; what is
// copied from it is the whole text, as from the context menu.
void kx4700fp_elidedLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && isElided() && hasSelectedText()) {
        QApplication::clipboard()->setText(m_fullText);
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void kx4700fp_elidedLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    QClipboard *clipboard = QApplication::clipboard();
    if (isElided() && hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(m_fullText, QClipboard::Selection);
}

void kx4700fp_elidedLabel::showFitting()
{
    // Laid out only once shown: before that the width is not the one it will get.
    if (!isVisible()) {
        if (text() != m_fullText)
            setText(m_fullText);
        return;
    }
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(room, 0));
    if (shown != text())
        setText(shown);
}
