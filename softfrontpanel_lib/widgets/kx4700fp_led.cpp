#include "kx4700fp_led.h"

#include <QFontMetrics>
#include <QPainter>

kx4700fp_led::kx4700fp_led(const QString &label, const QColor &onColor, const QColor &offColor, QWidget *parent)
    : QWidget(parent), m_onColor(onColor), m_offColor(offColor), m_label(label)
{
    if (offColor == QColor(Qt::magenta))
        m_offColor = palette().color(QPalette::Window);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

kx4700fp_led::kx4700fp_led(const QString &label, const char *colorName, QWidget *parent)
    : QWidget(parent), m_label(label)
{
    m_onColor = QColor(QLatin1String(colorName ? colorName : "#FF0000"));
    m_offColor = palette().color(QPalette::Window);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

QSize kx4700fp_led::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(m_label);
    return QSize(h + w + ((h + 1) >> 1) + 1, h + 2);
}

QColor kx4700fp_led::fillColor() const
{
    if (m_value == 2 && m_state2ColorSet)
        return m_state2Color;
    return m_value != 0 ? m_onColor : m_offColor;
}

void kx4700fp_led::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    repaint();
}

void kx4700fp_led::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    repaint();
}

void kx4700fp_led::setOnColor(const QColor &color)
{
    m_onColor = color;
    repaint();
}

void kx4700fp_led::setOffColor(const QColor &color)
{
    m_offColor = color;
    repaint();
}

void kx4700fp_led::setState2Color(const QColor &color)
{
    m_state2Color = color;
    m_state2ColorSet = true;
    repaint();
}

void kx4700fp_led::toggleValue()
{
    m_value = m_value == 0 ? 1 : 0;
    repaint();
    emit valueToggled();
}

void kx4700fp_led::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor bg = painter.background().color();
    const QColor light = bg.lighter(150);
    const QColor dark = bg.darker(200);
    const QColor fill = fillColor();

    // An arithmetic shift: in a widget narrower than its hint the lamp moves left.
    const int x0 = ((width() - minimumSizeHint().width()) >> 1) + 2;
    const int h = QFontMetrics(font()).height();

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawText(QPointF(x0 + h + (h >> 1), h - 1), m_label);

    if (h < 10) {
        painter.setBrush(QBrush(fill, Qt::SolidPattern));
        painter.drawChord(QRectF(x0, 0, h, h), 0, 5760);
        return;
    }

    const QRectF outer(x0, 0, h, h);
    const QRectF inner(x0 + 2, 2, h - 4, h - 4);
    painter.setPen(light);
    painter.drawArc(outer, 720, 2880);
    painter.drawArc(inner, 720, 2880);
    painter.setPen(dark);
    painter.drawArc(outer, 3600, 2880);
    painter.drawArc(inner, 3600, 2880);
    painter.setPen(bg);
    painter.drawArc(QRectF(x0 + 1, 1, h - 2, h - 2), 0, 5760);
    painter.setPen(fill);
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    painter.drawChord(QRectF(x0 + 3, 3, h - 6, h - 6), 0, 5760);
}
