#include "frame/kx4700fp_statusLine.h"

#include <QStringList>

kx4700fp_statusLine::kx4700fp_statusLine(QWidget *parent) : kx4700fp_elidedLabel(parent) {}

void kx4700fp_statusLine::showMessage(const QString &text)
{
    m_history.append({QTime::currentTime(), text});
    while (m_history.size() > remembered)
        m_history.removeFirst();
    setFullText(text);
    QStringList lines;
    for (const entry &shown : m_history)
        lines << shown.time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + shown.text;
    setToolTip(lines.join(QLatin1Char('\n')));
}
