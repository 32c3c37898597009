// The model's device picture for the splash, 452 x 194 with a transparent
// surround: the front of a 4750 carrier with eight function cards.
#include "kxart.h"

#include <QFont>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor navy(0x1a, 0x2c, 0x5e);
const QColor navyDark(0x0f, 0x1b, 0x3d);
const QColor accent(0xe8, 0xa3, 0x3d);

// Regular weight is the default here, whereas drawLabel defaults to bold, so direct callers have
// to ask for bold themselves.
QFont houseFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

const int width = 452;
const int height = 194;
// The chassis leaves 34 pixels free at each side, where the ears go. They reach 8 pixels over its
// edges, from x 12 to 42 on the left and 410 to 440 on the right, and stop 4 pixels short of the
// cage.
const QRectF chassis(34, 8, 384, 174);
const QRectF cage(46, 50, 360, 126);
// Eight slots of 45 pixels fill the cage's width of 360 exactly. A change to the pitch, the cage
// or the number of cards has to keep that product.
const qreal slotPitch = 45.0;

enum class Card { Bnc, Dsub, Smb, Blank };
// Indexed by the zero-based slot, from left to right; the number painted on the card is one
// higher.
const Card cards[8] = {Card::Bnc, Card::Dsub, Card::Smb, Card::Bnc, Card::Blank, Card::Dsub, Card::Smb, Card::Blank};

// The gradient is tied to the coordinates of rect, not to the shape later filled with it. Callers
// therefore pass the rectangle they are about to draw, or a larger one to use only part of the
// shading.
QLinearGradient verticalGradient(const QRectF &rect, const QColor &top, const QColor &middle, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1.0, bottom);
    return gradient;
}

// The middle colour sits at 0.45 rather than at the centre, which puts the turning point of the
// shading slightly to the left.
QLinearGradient horizontalGradient(const QRectF &rect, const QColor &left, const QColor &middle, const QColor &right)
{
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0.0, left);
    gradient.setColorAt(0.45, middle);
    gradient.setColorAt(1.0, right);
    return gradient;
}

// Everything but the pen widths scales with the radius, so the same code serves the 3.2 pixel card
// screws and the 2.4 pixel jack screws. The arms of the cross stop at 0.6 of the radius and stay
// inside the head.
void drawScrew(QPainter &painter, const QPointF &centre, qreal radius)
{
    QRadialGradient head(centre - QPointF(radius / 3, radius / 3), radius * 1.6);
    head.setColorAt(0.0, QColor(0xfa, 0xfb, 0xfc));
    head.setColorAt(1.0, QColor(0x80, 0x87, 0x90));
    painter.setPen(QPen(QColor(0x4a, 0x50, 0x58), 0.8));
    painter.setBrush(head);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(0x3a, 0x3f, 0x46), 1.0));
    painter.drawLine(centre - QPointF(radius * 0.6, 0), centre + QPointF(radius * 0.6, 0));
    painter.drawLine(centre - QPointF(0, radius * 0.6), centre + QPointF(0, radius * 0.6));
}

// A lit lamp first gets a halo of radius 7, which fades to the same colour at zero alpha, and then
// the lens of radius 2.6 on top. Unlit, the lens alone is drawn in dark shades of the colour.
void drawLed(QPainter &painter, const QPointF &centre, const QColor &colour, bool lit)
{
    if (lit) {
        QRadialGradient glow(centre, 7);
        QColor halo = colour;
        halo.setAlpha(110);
        glow.setColorAt(0.0, halo);
        halo.setAlpha(0);
        glow.setColorAt(1.0, halo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, 7, 7);
    }
    QRadialGradient lens(centre - QPointF(0.8, 0.8), 3.2);
    lens.setColorAt(0.0, lit ? colour.lighter(170) : colour.darker(180));
    lens.setColorAt(1.0, lit ? colour : colour.darker(320));
    painter.setPen(QPen(QColor(0x20, 0x22, 0x26), 0.7));
    painter.setBrush(lens);
    painter.drawEllipse(centre, 2.6, 2.6);
}

// Centres the text both ways in rect. The painter keeps this font and colour afterwards, so code
// that draws text next has to set its own.
void drawLabel(QPainter &painter, const QRectF &rect, const QString &text, int pixelSize, const QColor &colour,
               bool bold = true)
{
    painter.setFont(houseFont(pixelSize, bold));
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, text);
}

void drawBnc(QPainter &painter, const QPointF &centre, const QString &name)
{
    QRadialGradient nut(centre - QPointF(2, 2), 10);
    nut.setColorAt(0.0, QColor(0xf4, 0xf5, 0xf6));
    nut.setColorAt(1.0, QColor(0x8a, 0x90, 0x98));
    painter.setPen(QPen(QColor(0x50, 0x56, 0x5e), 0.8));
    painter.setBrush(nut);
    painter.drawEllipse(centre, 7.5, 7.5);
    painter.setBrush(QColor(0x2a, 0x2d, 0x32));
    painter.drawEllipse(centre, 4.6, 4.6);
    painter.setBrush(QColor(0xd9, 0xb1, 0x4a));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, 1.3, 1.3);
    // Bayonet studs.
    painter.setBrush(QColor(0xc8, 0xcc, 0xd1));
    // The studs are centred 7.8 from the middle, just beyond the nut's radius of 7.5, so they
    // straddle its rim. They have to follow the nut, which would otherwise cover their inner
    // halves.
    painter.drawEllipse(centre + QPointF(-7.8, 0), 1.2, 1.2);
    painter.drawEllipse(centre + QPointF(7.8, 0), 1.2, 1.2);
    drawLabel(painter, QRectF(centre.x() - 20, centre.y() + 8, 40, 9), name, 7, QColor(0x2a, 0x30, 0x3a));
}

// The name stands to the right of the connector instead of below it, which lets drawCard stack
// four of them only 14 pixels apart.
void drawSmb(QPainter &painter, const QPointF &centre, const QString &name)
{
    painter.setPen(QPen(QColor(0x55, 0x5b, 0x63), 0.7));
    painter.setBrush(QColor(0xd4, 0xb0, 0x58));
    painter.drawEllipse(centre, 3.8, 3.8);
    painter.setBrush(QColor(0x30, 0x33, 0x38));
    painter.drawEllipse(centre, 2.0, 2.0);
    painter.setFont(houseFont(6, true));
    painter.setPen(QColor(0x2a, 0x30, 0x3a));
    painter.drawText(QRectF(centre.x() + 5, centre.y() - 5, 16, 10), Qt::AlignVCenter | Qt::AlignLeft, name);
}

// Fits the connector to the height of area: the jack screws take the ends and the shell starts 8
// pixels in from each. The painter is left without a pen and with the pin colour as its brush.
void drawDsub(QPainter &painter, const QRectF &area)
{
    // Upright D-sub with its jack screws.
    const QPointF centre = area.center();
    drawScrew(painter, QPointF(centre.x(), area.top() + 3), 2.4);
    drawScrew(painter, QPointF(centre.x(), area.bottom() - 3), 2.4);
    QPainterPath shell;
    const qreal top = area.top() + 8, bottom = area.bottom() - 8;
    shell.moveTo(centre.x() - 7, top);
    shell.lineTo(centre.x() + 7, top + 2);
    shell.lineTo(centre.x() + 7, bottom - 2);
    shell.lineTo(centre.x() - 7, bottom);
    shell.closeSubpath();
    painter.setPen(QPen(QColor(0x5a, 0x60, 0x68), 0.8));
    // The gradient runs over the full area, not the shell. On a 42 pixel wide card the 14 pixel
    // shell covers the middle third, so it shows only the tones around the centre of the shading.
    painter.setBrush(
        horizontalGradient(area, QColor(0xf2, 0xf3, 0xf5), QColor(0xb8, 0xbe, 0xc5), QColor(0x8c, 0x93, 0x9b)));
    painter.drawPath(shell);
    QPainterPath insert;
    insert.moveTo(centre.x() - 4.8, top + 3);
    insert.lineTo(centre.x() + 4.8, top + 4.5);
    insert.lineTo(centre.x() + 4.8, bottom - 4.5);
    insert.lineTo(centre.x() - 4.8, bottom - 3);
    insert.closeSubpath();
    painter.setBrush(QColor(0x22, 0x25, 0x2a));
    painter.drawPath(insert);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd9, 0xb5, 0x5c));
    // The distance from the first to the last pin of the longer column. The area of 60 used by
    // drawCard gives a shell of 44 and a span of 34, hence a pitch of 34 / 7, about 4.9. The
    // shorter column is offset by half a pitch, so its seven pins fall in the gaps between the
    // eight.
    const qreal span = bottom - top - 10;
    for (int pin = 0; pin < 8; ++pin)
        painter.drawEllipse(QPointF(centre.x() - 2.2, top + 5.5 + pin * span / 7), 0.9, 0.9);
    for (int pin = 0; pin < 7; ++pin)
        painter.drawEllipse(QPointF(centre.x() + 2.2, top + 5.5 + (pin + 0.5) * span / 7), 0.9, 0.9);
}

void drawVents(QPainter &painter, const QRectF &area)
{
    // The bottom edge is excluded: an area 60 high gets twelve vents, the last one starting at 55.
    // The pale line under each vent reads as the lit lower edge of a cut in the metal.
    for (qreal y = area.top(); y < area.bottom(); y += 5) {
        const QRectF vent(area.left(), y, area.width(), 2.2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2e, 0x33, 0x3a));
        painter.drawRoundedRect(vent, 1.1, 1.1);
        painter.setBrush(QColor(255, 255, 255, 120));
        painter.drawRect(QRectF(vent.left() + 1, vent.bottom(), vent.width() - 2, 0.7));
    }
}

// Draws the parts common to every card and then the front that belongs to its kind. The fronts
// keep to the space between the slot number and the lever, about 22 to 103 pixels below the
// panel's top; anything taller would cover the lever, which is drawn earlier.
void drawCard(QPainter &painter, int slot, Card card)
{
    // The 1.5 pixel inset on both sides leaves a 3 pixel gap between neighbours, through which the
    // dark cage shows. Slot 0 spans x 47.5 to 89.5 and slot 7 spans 362.5 to 404.5.
    const QRectF panel(cage.left() + slot * slotPitch + 1.5, cage.top() + 2, slotPitch - 3, cage.height() - 4);
    const qreal cx = panel.center().x();

    painter.setPen(QPen(QColor(0x6f, 0x76, 0x80), 0.8));
    painter.setBrush(
        horizontalGradient(panel, QColor(0xc6, 0xcb, 0xd2), QColor(0xee, 0xf0, 0xf2), QColor(0xb4, 0xba, 0xc2)));
    painter.drawRect(panel);
    painter.setPen(QPen(QColor(255, 255, 255, 180), 0.8));
    painter.drawLine(panel.topLeft() + QPointF(0.8, 0.8), panel.bottomLeft() + QPointF(0.8, -0.8));

    drawScrew(painter, QPointF(cx, panel.top() + 6), 3.2);
    drawScrew(painter, QPointF(cx, panel.bottom() - 6), 3.2);

    // Ejector lever just above the lower screw.
    const QRectF lever(panel.left() + 5, panel.bottom() - 19, panel.width() - 10, 5);
    painter.setPen(QPen(QColor(0x0b, 0x12, 0x28), 0.7));
    painter.setBrush(verticalGradient(lever, QColor(0x3a, 0x55, 0x9a), navy, navyDark));
    painter.drawRoundedRect(lever, 2, 2);

    drawLabel(painter, QRectF(panel.left(), panel.top() + 11, panel.width(), 10), QString::number(slot + 1), 8,
              QColor(0x1a, 0x2c, 0x5e));

    // Each Card value has its own case and there is no default. A value added without one would
    // show only the bare plate with its number, screws and lever.
    switch (card) {
    case Card::Bnc:
        drawLed(painter, QPointF(cx - 8, panel.top() + 28), QColor(0x3c, 0xe0, 0x5a), true);
        // The amber lamp is lit in the first slot only, so the two cards of this kind, in slots 0
        // and 3, do not look identical.
        drawLed(painter, QPointF(cx + 8, panel.top() + 28), QColor(0xff, 0xb0, 0x20), slot == 0);
        drawBnc(painter, QPointF(cx, panel.top() + 47), QStringLiteral("IN"));
        drawBnc(painter, QPointF(cx, panel.top() + 75), QStringLiteral("OUT"));
        break;
    case Card::Dsub:
        drawLed(painter, QPointF(cx, panel.top() + 28), QColor(0x3c, 0xe0, 0x5a), true);
        drawDsub(painter, QRectF(panel.left(), panel.top() + 34, panel.width(), 60));
        break;
    case Card::Smb:
        // Of the two cards of this kind, in slots 2 and 6, the one labelled 7 has its lamp dark;
        // slot counts from zero.
        drawLed(painter, QPointF(cx, panel.top() + 28), QColor(0x3c, 0xe0, 0x5a), slot != 6);
        for (int channel = 0; channel < 4; ++channel)
            drawSmb(painter, QPointF(cx - 6, panel.top() + 42 + channel * 14), QStringLiteral("CH%1").arg(channel + 1));
        break;
    case Card::Blank:
        drawVents(painter, QRectF(panel.left() + 9, panel.top() + 30, panel.width() - 18, 60));
        break;
    }
}

// Both ears are drawn alike, shading included, so light appears to fall from the left on either
// side. Positions are measured from the ear's own edges, with the handle starting 30 pixels from
// each end to clear the holes.
void drawEar(QPainter &painter, const QRectF &ear)
{
    painter.setPen(QPen(QColor(0x6a, 0x71, 0x7a), 0.9));
    painter.setBrush(
        horizontalGradient(ear, QColor(0xe6, 0xe9, 0xec), QColor(0xc2, 0xc7, 0xcd), QColor(0x9c, 0xa3, 0xab)));
    painter.drawRoundedRect(ear, 3, 3);

    // Oval mounting holes.
    for (qreal y : {ear.top() + 12, ear.bottom() - 12}) {
        const QRectF hole(ear.center().x() - 6, y - 3.2, 12, 6.4);
        painter.setPen(QPen(QColor(255, 255, 255, 160), 0.8));
        painter.setBrush(QColor(0x1e, 0x21, 0x26));
        painter.drawRoundedRect(hole, 3.2, 3.2);
    }

    // The carrying handle, a loop standing out of the ear.
    const QRectF handle(ear.center().x() - 7.5, ear.top() + 30, 15, ear.height() - 60);
    painter.setPen(QPen(QColor(0x55, 0x5b, 0x63), 0.9));
    painter.setBrush(
        horizontalGradient(handle, QColor(0xfb, 0xfc, 0xfd), QColor(0xc9, 0xce, 0xd4), QColor(0x7e, 0x85, 0x8e)));
    // A corner radius of half the 15 pixel width turns the ends into half circles.
    painter.drawRoundedRect(handle, 7.5, 7.5);
    // The opening is painted dark on top of the handle rather than cut out, so it does not become
    // transparent. It measures 6 by 96 pixels for the ears used here.
    const QRectF gap = handle.adjusted(4.5, 11, -4.5, -11);
    painter.setBrush(
        verticalGradient(gap, QColor(0x1c, 0x1f, 0x24), QColor(0x33, 0x37, 0x3e), QColor(0x1c, 0x1f, 0x24)));
    painter.drawRoundedRect(gap, 3, 3);
}

void drawHeader(QPainter &painter)
{
    // The strip lies between the chassis' top edge at y 8 and the cage at y 50, and shares the
    // cage's left and right edges.
    const QRectF strip(cage.left(), 15, cage.width(), 31);
    painter.setPen(QPen(QColor(0x0e, 0x10, 0x14), 0.8));
    painter.setBrush(
        verticalGradient(strip, QColor(0x2c, 0x31, 0x3a), QColor(0x1e, 0x22, 0x29), QColor(0x17, 0x1a, 0x20)));
    painter.drawRoundedRect(strip, 2, 2);

    // The model plate.
    const QRectF plate(strip.left() + 5, strip.top() + 4, 66, strip.height() - 8);
    painter.setPen(QPen(QColor(0x8a, 0x91, 0x99), 0.8));
    painter.setBrush(
        verticalGradient(plate, QColor(0xf6, 0xf7, 0xf8), QColor(0xe2, 0xe5, 0xe9), QColor(0xc8, 0xcd, 0xd3)));
    painter.drawRoundedRect(plate, 2, 2);
    drawLabel(painter, plate, QStringLiteral("4750"), 19, navy);

    // The brand and the line below it need letter spacing and left alignment, which drawLabel does
    // not offer, so their fonts are set up here.
    QFont brand = houseFont(12, true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    painter.setFont(brand);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(plate.right() + 10, strip.top() + 3, 200, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("ZENTRIO"));
    QFont line = houseFont(8);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    painter.setFont(line);
    painter.setPen(QColor(0xb8, 0xc2, 0xd6));
    painter.drawText(QRectF(plate.right() + 10, strip.top() + 17, 220, 11), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("LOW PERFORMANCE MOTHERBOARD"));

    // Status lamps with their legends.
    struct Lamp {
        const char *name;
        QColor colour;
        bool lit;
    };
    const Lamp lamps[] = {{"PWR", QColor(0x3c, 0xe0, 0x5a), true},
                          {"RDY", QColor(0x3c, 0xe0, 0x5a), true},
                          {"ACC", QColor(0xff, 0xb0, 0x20), true},
                          {"FAIL", QColor(0xff, 0x3b, 0x30), false}};
    // Four lamps at a pitch of 25 are laid out back from the strip's right end, giving x 308, 333,
    // 358 and 383. The 4 is written out here and again for the maker's mark, so another lamp means
    // changing both.
    qreal x = strip.right() - 4 * 25 + 2;
    for (const Lamp &lamp : lamps) {
        drawLed(painter, QPointF(x + 10, strip.top() + 11), lamp.colour, lamp.lit);
        // The box is 24 wide and starts at x - 2, so its middle is x + 10, straight below the
        // lamp. One pixel remains before the next box.
        drawLabel(painter, QRectF(x - 2, strip.top() + 17, 24, 10), QString::fromLatin1(lamp.name), 7,
                  QColor(0xb8, 0xc2, 0xd6), false);
        x += 25;
    }
    // The maker's mark between the texts and the lamps.
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRect(QRectF(strip.right() - 4 * 25 - 10, strip.top() + 6, 2, strip.height() - 12));
}

void drawChassis(QPainter &painter)
{
    // Shadow on the surface the carrier stands on.
    QRadialGradient shadow(QPointF(width / 2.0, 0), width / 2.0);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    // The shift and the vertical squeeze to 0.04 apply to the shadow only. Without the matching
    // restore() the chassis and everything after it would be moved and flattened too.
    painter.save();
    painter.translate(width / 2.0, chassis.bottom() + 4);
    painter.scale(1.0, 0.04);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(0, 0), width / 2.0 - 10, width / 2.0 - 10);
    painter.restore();

    painter.setPen(QPen(QColor(0x12, 0x14, 0x18), 1.0));
    painter.setBrush(
        verticalGradient(chassis, QColor(0x56, 0x5e, 0x6b), QColor(0x33, 0x39, 0x42), QColor(0x24, 0x28, 0x2e)));
    painter.drawRoundedRect(chassis, 5, 5);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
    painter.drawLine(QPointF(chassis.left() + 5, chassis.top() + 1.5),
                     QPointF(chassis.right() - 5, chassis.top() + 1.5));

    // The card cage, recessed into the chassis.
    painter.setPen(QPen(QColor(0x0a, 0x0b, 0x0e), 1.0));
    painter.setBrush(
        verticalGradient(cage, QColor(0x0d, 0x0f, 0x12), QColor(0x1a, 0x1d, 0x22), QColor(0x22, 0x26, 0x2c)));
    painter.drawRect(cage);
    painter.setPen(QPen(QColor(255, 255, 255, 50), 1.0));
    painter.drawLine(cage.bottomLeft() + QPointF(0, 1), cage.bottomRight() + QPointF(0, 1));

    // The ears come last because they overlap the chassis' sides and have to cover its edges.
    drawEar(painter, QRectF(12, 4, 30, height - 16));
    drawEar(painter, QRectF(width - 42, 4, 30, height - 16));
}

// The chassis with its cage has to be painted before the header and the cards, which lie on top of
// it. Coordinates stay in the picture's own pixels at any density, so the plain and the dense
// version come from the same calls.
QImage drawDeviceSplash(qreal density)
{
    QImage image = kxart::canvas(QSize(width, height), density, QImage::Format_ARGB32_Premultiplied);
    // Nothing painted later covers the corners and margins, so they show whatever the image holds
    // here; the fill makes that full transparency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawChassis(painter);
    drawHeader(painter);
    for (int slot = 0; slot < 8; ++slot)
        drawCard(painter, slot, cards[slot]);
    painter.end();
    // Painting uses premultiplied alpha, the form QPainter blends in efficiently, and the finished
    // image is converted to plain ARGB once the painter has ended.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Registered as dense, so drawDeviceSplash has to give the same picture at more than one density.
// The variable itself only serves to run the call during static initialisation.
[[maybe_unused]] const bool registered =
    kxart::registerDensePicture("model/kx4750fp_splash.png", "PNG", drawDeviceSplash);

} // namespace
