// The About picture: the 4750 carrier's front panel, upright, on the maker's navy.
#include "kxart.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor navy(0x1a, 0x2c, 0x5e);
const QColor deepNavy(0x0c, 0x15, 0x30);
const QColor ink(0x2a, 0x2e, 0x36);
// The plate sits centred on the 110 by 345 canvas of drawAboutStrip: 18 pixels are left at each
// side and 6 above and below. The helpers take their x positions from this rectangle, but many y
// positions are absolute, so moving the panel down means changing those too.
const QRectF panel(18, 6, 74, 333);

// The size is in pixels, not points, so the text keeps its proportion to the hand-placed boxes
// whatever resolution the image reports. Qt substitutes another font where DejaVu Sans is not
// installed, which changes the widths of the lettering.
QFont labelFont(int pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// This is the one step that covers the whole canvas, so it has to come first. The gradient's end
// point lies at 40 percent of the width, here (44, 345), which tilts the bands slightly instead of
// leaving them level.
void drawBackground(QPainter &painter, const QSize &size)
{
    QLinearGradient fill(0, 0, size.width() * 0.4, size.height());
    fill.setColorAt(0.0, QColor(0x2b, 0x45, 0x8a));
    fill.setColorAt(0.45, navy);
    fill.setColorAt(1.0, deepNavy);
    painter.fillRect(QRect(QPoint(0, 0), size), fill);
}

void drawPanelPlate(QPainter &painter)
{
    // Drop shadow to the lower right, then the brushed-aluminium plate.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    // The plate drawn afterwards hides all of this but a 3 pixel rim. The shifted rectangle ends
    // at x 95 and y 342, still inside the canvas.
    painter.drawRoundedRect(panel.translated(3, 3), 3, 3);

    // Both end points have y 0, so the shade changes only from left to right.
    QLinearGradient metal(panel.left(), 0, panel.right(), 0);
    metal.setColorAt(0.0, QColor(0xb4, 0xba, 0xc4));
    metal.setColorAt(0.35, QColor(0xee, 0xf1, 0xf5));
    metal.setColorAt(0.6, QColor(0xd8, 0xdc, 0xe3));
    metal.setColorAt(1.0, QColor(0xa6, 0xad, 0xb8));
    painter.setPen(QPen(QColor(0x5a, 0x60, 0x6a), 1.0));
    painter.setBrush(metal);
    painter.drawRoundedRect(panel, 3, 3);
}

// Paints one handle with its upper edge at top. The two handles swap their gradient colours, so
// the lighter side faces the nearer end of the panel.
void drawHandle(QPainter &painter, qreal top, bool atTop)
{
    const QRectF body(panel.left() + 3, top, panel.width() - 6, 22);
    QLinearGradient fill(0, body.top(), 0, body.bottom());
    fill.setColorAt(0.0, atTop ? QColor(0x5b, 0x61, 0x6c) : QColor(0x2c, 0x30, 0x37));
    fill.setColorAt(1.0, atTop ? QColor(0x2c, 0x30, 0x37) : QColor(0x5b, 0x61, 0x6c));
    painter.setPen(QPen(QColor(0x1b, 0x1e, 0x23), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, 4, 4);
    // Finger grip and the release tab in the maker's orange.
    painter.setBrush(QColor(0x17, 0x19, 0x1d));
    // The grip leaves room for the tab: with the body from x 21 to 89, the grip covers 29 to 69
    // and the tab 75 to 83.
    painter.drawRoundedRect(QRectF(body.left() + 8, body.center().y() - 3, body.width() - 28, 6), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0x8a, 0x1c));
    painter.drawRoundedRect(QRectF(body.right() - 14, body.center().y() - 4, 8, 8), 2, 2);
}

void drawScrew(QPainter &painter, QPointF centre)
{
    // The gradient's centre is moved up and left of the screw's, so the highlight suggests light
    // from the upper left, matching the shadow of the plate.
    QRadialGradient fill(centre - QPointF(1, 1), 4);
    fill.setColorAt(0.0, Qt::white);
    fill.setColorAt(1.0, QColor(0x8a, 0x90, 0x9a));
    painter.setPen(QPen(QColor(0x4a, 0x50, 0x58), 0.8));
    painter.setBrush(fill);
    painter.drawEllipse(centre, 3.6, 3.6);
    painter.setPen(QPen(QColor(0x3a, 0x3e, 0x45), 1.0));
    painter.drawLine(centre + QPointF(-2.2, 1.2), centre + QPointF(2.2, -1.2));
}

void drawNamePlate(QPainter &painter)
{
    // The plate covers y 46 to 80, between the upper screws, which end near 42, and the first lamp
    // at 94. The two text boxes overlap by one pixel, so the smaller line keeps its height without
    // pushing the number down.
    const QRectF plate(panel.left() + 6, 46, panel.width() - 12, 34);
    painter.setPen(QPen(QColor(0x0a, 0x12, 0x28), 1.0));
    painter.setBrush(navy);
    painter.drawRoundedRect(plate, 2, 2);
    painter.setPen(QColor(0xbf, 0xd4, 0xf5));
    painter.setFont(labelFont(7));
    painter.drawText(QRectF(plate.left(), plate.top() + 2, plate.width(), 11), Qt::AlignCenter,
                     QStringLiteral("ORVANE"));
    painter.setPen(Qt::white);
    painter.setFont(labelFont(15));
    painter.drawText(QRectF(plate.left(), plate.top() + 12, plate.width(), 20), Qt::AlignCenter,
                     QStringLiteral("4750"));
}

// The halo is painted before the lens so that it shows only around it. An unlit lamp gets no halo
// and darkened shades of its own colour, so it can still be told apart by hue. The painter's pen
// and brush are left changed.
void drawLamp(QPainter &painter, QPointF centre, const QColor &colour, bool lit)
{
    if (lit) {
        QRadialGradient halo(centre, 7);
        QColor glow = colour;
        glow.setAlpha(110);
        halo.setColorAt(0.0, glow);
        halo.setColorAt(1.0, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, 7, 7);
    }
    QRadialGradient fill(centre - QPointF(1, 1), 3.5);
    fill.setColorAt(0.0, lit ? colour.lighter(170) : colour.darker(160));
    fill.setColorAt(1.0, lit ? colour : colour.darker(260));
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
    painter.setBrush(fill);
    painter.drawEllipse(centre, 3.4, 3.4);
}

void drawStatusLamps(QPainter &painter)
{
    struct Lamp {
        const char *name;
        QColor colour;
        bool lit;
    };
    const Lamp lamps[] = {{"PWR", QColor(0x22, 0xd0, 0x3c), true},
                          {"ACT", QColor(0x22, 0xd0, 0x3c), true},
                          {"IRQ", QColor(0xff, 0xb0, 0x20), false},
                          {"ERR", QColor(0xe8, 0x24, 0x24), false}};
    // The font can be set once because drawLamp draws no text, but the pen has to be set again for
    // each label, since drawLamp leaves its outline pen behind.
    painter.setFont(labelFont(8));
    // The lamps land at y 94, 107, 120 and 133. The last label's box ends at 139, just above the
    // next caption at 144, so a fifth lamp would run into it.
    qreal y = 94;
    for (const Lamp &lamp : lamps) {
        drawLamp(painter, QPointF(panel.left() + 16, y), lamp.colour, lamp.lit);
        painter.setPen(ink);
        painter.drawText(QRectF(panel.left() + 26, y - 6, 40, 12), Qt::AlignLeft | Qt::AlignVCenter,
                         QLatin1String(lamp.name));
        y += 13;
    }
}

// One window per function-card slot; the populated ones glow.
void drawSlotWindows(QPainter &painter)
{
    painter.setPen(ink);
    painter.setFont(labelFont(7));
    painter.drawText(QRectF(panel.left(), 144, panel.width(), 10), Qt::AlignCenter, QStringLiteral("CARDS"));
    const bool populated[] = {true, true, true, false, true, false, false, false};
    // Slots fill two columns row by row. Slot index 4, labelled 5, gets column 0 and row 2, so its
    // window starts at x 30 and y 183. The loop bound must match the length of populated.
    for (int slot = 0; slot < 8; ++slot) {
        const int column = slot % 2;
        const int row = slot / 2;
        const QRectF window(panel.left() + 12 + column * 28, 157 + row * 13, 10, 8);
        painter.setPen(QPen(QColor(0x30, 0x34, 0x3a), 0.8));
        painter.setBrush(populated[slot] ? QColor(0x3c, 0x9c, 0xff) : QColor(0x1e, 0x2a, 0x3e));
        painter.drawRect(window);
        painter.setPen(ink);
        painter.drawText(QRectF(window.right() + 2, window.top() - 2, 12, 12), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(slot + 1));
    }
}

// Paints nut, bore and centre pin from the outside in, each covering the middle of the one before.
// The bore reuses the nut's outline pen. The name goes in a 30 pixel wide box below.
void drawCoaxConnector(QPainter &painter, QPointF centre, const QString &name)
{
    QRadialGradient nut(centre - QPointF(2, 2), 9);
    nut.setColorAt(0.0, QColor(0xfa, 0xe6, 0xa0));
    nut.setColorAt(1.0, QColor(0xa8, 0x86, 0x2c));
    painter.setPen(QPen(QColor(0x5a, 0x48, 0x18), 1.0));
    painter.setBrush(nut);
    painter.drawEllipse(centre, 7.5, 7.5);
    painter.setBrush(QColor(0x22, 0x22, 0x22));
    painter.drawEllipse(centre, 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf4, 0xd8, 0x80));
    painter.drawEllipse(centre, 1.3, 1.3);
    painter.setPen(ink);
    painter.setFont(labelFont(7));
    painter.drawText(QRectF(centre.x() - 15, centre.y() + 8, 30, 10), Qt::AlignCenter, name);
}

void drawTriggerConnectors(QPainter &painter)
{
    const qreal cx = panel.center().x();
    painter.setPen(ink);
    painter.setFont(labelFont(7));
    painter.drawText(QRectF(panel.left(), 208, panel.width(), 10), Qt::AlignCenter, QStringLiteral("TRIG"));
    // The centres are 30 pixels apart, exactly the width of a name box, so the two names can sit
    // side by side without their boxes overlapping.
    drawCoaxConnector(painter, QPointF(cx - 15, 229), QStringLiteral("IN"));
    drawCoaxConnector(painter, QPointF(cx + 15, 229), QStringLiteral("OUT"));
}

void drawAuxConnector(QPainter &painter)
{
    const qreal cx = panel.center().x();
    painter.setPen(ink);
    painter.setFont(labelFont(7));
    painter.drawText(QRectF(panel.left(), 252, panel.width(), 10), Qt::AlignCenter, QStringLiteral("AUX"));
    // A D-shaped shell with two rows of pins, standing upright.
    QPainterPath shell;
    shell.moveTo(cx - 9, 265);
    shell.lineTo(cx + 9, 265);
    shell.lineTo(cx + 7, 299);
    shell.lineTo(cx - 7, 299);
    shell.closeSubpath();
    QLinearGradient steel(cx - 10, 0, cx + 10, 0);
    steel.setColorAt(0.0, QColor(0x8a, 0x90, 0x9a));
    steel.setColorAt(0.5, QColor(0xe6, 0xe9, 0xee));
    steel.setColorAt(1.0, QColor(0x7a, 0x80, 0x8a));
    painter.setPen(QPen(QColor(0x40, 0x44, 0x4c), 1.0));
    painter.setBrush(steel);
    painter.drawPath(shell);
    painter.setBrush(QColor(0x26, 0x28, 0x2c));
    painter.drawRoundedRect(QRectF(cx - 5.5, 268, 11, 28), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe8, 0xc8, 0x60));
    // The second column has one pin fewer and starts 2.5 lower, about half the 5.2 pitch, so its
    // pins fall between those of the first.
    for (int i = 0; i < 5; ++i)
        painter.drawEllipse(QPointF(cx - 2.3, 271.5 + i * 5.2), 1.0, 1.0);
    for (int i = 0; i < 4; ++i)
        painter.drawEllipse(QPointF(cx + 2.3, 274 + i * 5.2), 1.0, 1.0);
}

// Paints from back to front, since later shapes cover earlier ones. Only kxart::canvas sees the
// density; all coordinates stay in the 110 by 345 design. The format has no alpha channel, as the
// background fills every pixel.
QImage drawAboutStrip(qreal density)
{
    const QSize size(110, 345);
    QImage image = kxart::canvas(size, density, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBackground(painter, size);
    drawPanelPlate(painter);
    drawHandle(painter, panel.top() + 3, true);
    // The offset of 25 is the handle's height of 22 plus the same 3 pixel margin as at the top.
    drawHandle(painter, panel.bottom() - 25, false);
    for (qreal y : {38.0, 308.0}) {
        drawScrew(painter, QPointF(panel.left() + 9, y));
        drawScrew(painter, QPointF(panel.right() - 9, y));
    }
    drawNamePlate(painter);
    drawStatusLamps(painter);
    drawSlotWindows(painter);
    drawTriggerConnectors(painter);
    drawAuxConnector(painter);
    painter.end();
    return image;
}

// The variable exists for its initialiser, which enters the picture in the registry at program
// start; its value is not read here.
[[maybe_unused]] const bool registered =
    kxart::registerPicture("softfrontpanel_lib/resources/about.png", "PNG", drawAboutStrip);

} // namespace
