/*
 * Paints a round lamp with a label to its right and shows an integer state through the lamp's
 * colour. Setters store the new state and go through one routine that either queues a paint or
 * paints at once. Painting copies the lamp from a cache with one image per colour state, redrawn
 * only when its size, colours or pixel ratio differ.
 */
#include "widgets/kx4700fp_led.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

kx4700fp_led::kx4700fp_led(const QString &label, const QColor &onColor, const QColor &offColor, QWidget *parent)
    : QWidget(parent), m_onColor(onColor), m_offColor(offColor), m_label(label)
{
    // Magenta marks the lack of an off colour: the lamp then takes the palette's window colour as
    // it is at construction.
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
    // Lamp, label and a gap of half the lamp: a font height of 16 and a 40-pixel label give 16 +
    // 40 + 8 + 1 = 65 by 18.
    return QSize(h + w + ((h + 1) >> 1) + 1, h + 2);
}

QColor kx4700fp_led::fillColor() const
{
    // State 2 has its own colour only once setState2Color has been called; until then it shows the
    // on colour like other non-zero values.
    if (m_value == 2 && m_state2ColorSet)
        return m_state2Color;
    return m_value != 0 ? m_onColor : m_offColor;
}

void kx4700fp_led::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    changed();
}

void kx4700fp_led::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    changed();
}

void kx4700fp_led::setOnColor(const QColor &color)
{
    m_onColor = color;
    changed();
}

void kx4700fp_led::setOffColor(const QColor &color)
{
    m_offColor = color;
    changed();
}

void kx4700fp_led::setState2Color(const QColor &color)
{
    m_state2Color = color;
    m_state2ColorSet = true;
    changed();
}

void kx4700fp_led::toggleValue()
{
    // A non-zero value, 2 included, goes to 0. setValue, in contrast, changes the lamp without
    // emitting valueToggled.
    m_value = m_value == 0 ? 1 : 0;
    changed();
    emit valueToggled();
}

void kx4700fp_led::changed()
{
    // update() queues a paint that can merge with others, while repaint() paints a visible lamp
    // before returning.
    if (m_deferredPainting)
        update();
    else
        repaint();
}

void kx4700fp_led::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor bg = painter.background().color();
    const QColor fill = fillColor();

    // An arithmetic shift: in a widget narrower than its hint the lamp moves left.
    const int x0 = ((width() - minimumSizeHint().width()) >> 1) + 2;
    const int h = QFontMetrics(font()).height();

    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!m_label.isEmpty())
        painter.drawText(QPointF(x0 + h + (h >> 1), h - 1), m_label);
    // The lamp's antialiased edge reaches half a pixel beyond its square.
    painter.drawImage(QPointF(x0 - 1, -1), lampImage(h, fill, bg, painter.pen().color()));
}

const QImage &kx4700fp_led::lampImage(int h, const QColor &fill, const QColor &background, const QColor &pen)
{
    // The same test as in fillColor, so each colour state keeps its own image and switching back
    // to a cached one needs no redrawing.
    const int state = m_value == 2 && m_state2ColorSet ? 2 : m_value != 0 ? 1 : 0;
    LampImage &lamp = m_lampImages[state];
    const qreal ratio = devicePixelRatioF();
    if (lamp.height == h && lamp.fill == fill.rgba() && lamp.background == background.rgba() &&
        lamp.pen == pen.rgba() && lamp.pixelRatio == ratio)
        return lamp.image;

    // Drawn on the window colour, as the lamp always was, its pixels match a lamp
    // painted straight onto the window; the pixels the lamp does not touch stay
    // transparent, so no square of window colour covers a backdrop of another shade.
    const int side = int(std::ceil((h + 2) * ratio));
    QImage reach(side, side, QImage::Format_ARGB32_Premultiplied);
    reach.fill(Qt::transparent);
    lamp.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    lamp.image.fill(background);
    // The same drawing goes into both images, so a zero alpha in the transparent one marks the
    // pixels the lamp leaves alone in the other.
    for (QImage *image : {&reach, &lamp.image}) {
        image->setDevicePixelRatio(ratio);
        QPainter painter(image);
        painter.setPen(QPen(pen, 1));
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawLamp(painter, 1, h, fill, background);
    }
    for (int y = 0; y < side; ++y) {
        const QRgb *touched = reinterpret_cast<const QRgb *>(reach.constScanLine(y));
        QRgb *pixel = reinterpret_cast<QRgb *>(lamp.image.scanLine(y));
        for (int x = 0; x < side; ++x)
            if (qAlpha(touched[x]) == 0)
                pixel[x] = 0;
    }
    lamp.height = h;
    lamp.fill = fill.rgba();
    lamp.background = background.rgba();
    lamp.pen = pen.rgba();
    lamp.pixelRatio = ratio;
    return lamp.image;
}

// Draws the lamp of height h with its square's left edge at x0 and its top at 1,
// with the painter's pen as the outline of a small lamp.
void kx4700fp_led::drawLamp(QPainter &painter, qreal x0, int h, const QColor &fill, const QColor &bg)
{
    const qreal y0 = 1;
    if (h < 10) {
        painter.setBrush(QBrush(fill, Qt::SolidPattern));
        painter.drawChord(QRectF(x0, y0, h, h), 0, 5760);
        return;
    }

    const QRectF outer(x0, y0, h, h);
    const QRectF inner(x0 + 2, y0 + 2, h - 4, h - 4);
    // Angles are sixteenths of a degree, anticlockwise from three o'clock: 720 and 2880 span 45 to
    // 225 degrees, the upper left half, in the light shade; 3600 starts the dark lower right half
    // at 225.
    painter.setPen(bg.lighter(150));
    painter.drawArc(outer, 720, 2880);
    painter.drawArc(inner, 720, 2880);
    painter.setPen(bg.darker(200));
    painter.drawArc(outer, 3600, 2880);
    painter.drawArc(inner, 3600, 2880);
    painter.setPen(bg);
    painter.drawArc(QRectF(x0 + 1, y0 + 1, h - 2, h - 2), 0, 5760);
    painter.setPen(fill);
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    // The disc lies three pixels inside the outer ring: a height of 16 leaves it 10 across.
    painter.drawChord(QRectF(x0 + 3, y0 + 3, h - 6, h - 6), 0, 5760);
}
