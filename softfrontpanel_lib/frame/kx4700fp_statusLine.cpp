/*
 * Turns each message or device action into a timed history entry, shows its text and rebuilds the
 * tool tip from the entries still kept. A left click then builds a menu from that same history,
 * where an entry that carries an action can be copied as C.
 */
#include "frame/kx4700fp_statusLine.h"

#include "recording/kx4700fp_cProgramWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>

kx4700fp_statusLine::kx4700fp_statusLine(QWidget *parent) : kx4700fp_elidedLabel(parent) {}

void kx4700fp_statusLine::showMessage(const QString &text)
{
    remember({QTime::currentTime(), text, std::nullopt});
}

void kx4700fp_statusLine::showAction(const kx4700fp_recordedAction &action)
{
    remember({QTime::currentTime(), action.words, action});
}

void kx4700fp_statusLine::remember(entry shown)
{
    // Copied first, because shown is moved into the history on the next line.
    const QString text = shown.text;
    m_history.append(std::move(shown));
    while (m_history.size() > remembered)
        m_history.removeFirst();
    setFullText(text);
    QStringList lines;
    for (const entry &earlier : m_history)
        lines << earlier.time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + earlier.text;
    setToolTip(lines.join(QLatin1Char('\n')));
}

QMenu *kx4700fp_statusLine::createHistoryMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("statusHistory"));
    for (const entry &shown : m_history) {
        // The text is the user's to read, not a mnemonic.
        QString title = shown.time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + shown.text;
        // Qt takes a single & in a menu title as a mnemonic mark: "R&D" becomes "R&&D" and reads
        // as "R&D".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QMenu *item = menu->addMenu(title);
        QAction *copy = item->addAction(tr("Copy as C"));
        copy->setObjectName(QStringLiteral("copyAsC"));
        copy->setEnabled(shown.action.has_value());
        if (shown.action) {
            // The action is captured by value, so the copy still works when newer messages have
            // pushed the entry out of the history.
            connect(copy, &QAction::triggered, this, [action = *shown.action] {
                QApplication::clipboard()->setText(QString::fromLatin1(kx4700fp_cProgramWriter::step(action)));
            });
        }
    }
    return menu;
}

// A click that selected nothing lists the history; a drag still selects text.
void kx4700fp_statusLine::mouseReleaseEvent(QMouseEvent *event)
{
    kx4700fp_elidedLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || hasSelectedText() || m_history.isEmpty())
        return;
    QMenu *menu = createHistoryMenu();
    // This caller owns the menu, and popup() returns at once, so the menu deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}
