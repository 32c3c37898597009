// The maker logo and the two bus logos of the panel's title strip. All three are
// 84 pixels high on the strip's navy, so logo, title and bus logo read as one band.
#include "kxart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

const QColor navy(0x1a, 0x2c, 0x5e);
const QColor midBlue(0x2f, 0x6b, 0xd0);
const QColor lightBlue(0x8c, 0xc4, 0xff);
const QColor amber(0xf5, 0xa6, 0x23);

// Width and height are logical units. The density goes into the pixel count and the device pixel
// ratio, so drawing code uses the same coordinates at each density: the 86 x 84 maker logo has 172
// x 168 pixels at density 2.0.
QImage canvas(int width, int height, qreal density)
{
    QImage image = kxart::canvas(QSize(width, height), density, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    image.fill(navy);
    return image;
}

// The strip's pictures are 24-bit BMPs.
QImage finished(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

QFont boldFont(qreal pixelSize, bool italic = false, qreal letterSpacing = 0.0)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // QFont takes whole pixel sizes only, hence the rounding.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(true);
    font.setItalic(italic);
    if (letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    // Without hinting the glyph outlines are not bent to the pixel grid, so the letters keep their
    // proportions at both densities.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Text as a path, centred on the given point, so it can be filled with a gradient.
QPainterPath textPath(const QString &text, const QFont &font, QPointF centre)
{
    QPainterPath path;
    // The text origin is arbitrary because the path is moved afterwards. Centring goes by the
    // outline's bounding box, not by font metrics, so the visible ink is centred: a box centred on
    // (20, -5) with a target of (43, 72) is shifted by (23, 77).
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    path.translate(centre - bounds.center());
    return path;
}

// --- maker logo: a three-bladed vane inside an orbit ring, the name below ---

QImage drawMakerLogo(qreal density)
{
    QImage image = canvas(86, 84, density);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF centre(43, 33);
    const qreal ring = 25;

    QRadialGradient glow(centre, ring + 6);
    glow.setColorAt(0.0, QColor(0x2c, 0x4a, 0x94));
    // The glow ends in the canvas colour at its own rim, so no edge shows where the disc of radius
    // 31 stops.
    glow.setColorAt(1.0, navy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, ring + 6, ring + 6);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.2));
    painter.drawEllipse(centre, ring, ring);

    QPainterPath blade;
    // The blade is outlined around the origin, which lets one path serve all three positions
    // through the painter's transform.
    blade.moveTo(0, -4);
    blade.cubicTo(9, -6, 17, -13, 14, -21);
    blade.cubicTo(7, -17, 1, -12, -4, -3);
    blade.closeSubpath();
    for (int i = 0; i < 3; ++i) {
        // Each turn starts from the saved transform; otherwise the translations and rotations
        // would add up. The blades stand at -20, 100 and 220 degrees.
        painter.save();
        painter.translate(centre);
        painter.rotate(i * 120.0 - 20.0);
        // The gradient is given in the blade's own coordinates, from hub to tip, so it turns with
        // the blade and each one is shaded alike.
        QLinearGradient fill(QPointF(0, 0), QPointF(14, -21));
        fill.setColorAt(0.0, midBlue);
        fill.setColorAt(1.0, lightBlue);
        painter.setPen(QPen(Qt::white, 1.0));
        painter.setBrush(fill);
        painter.drawPath(blade);
        painter.restore();
    }
    // The hub is drawn after the blades to cover their inner ends.
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(navy);
    painter.drawEllipse(centre, 4.5, 4.5);

    // A body on its orbit: the only warm colour of the mark.
    const qreal angle = -50.0 * M_PI / 180.0;
    // The y axis points down, so the negative angle lies above the centre: at -50 degrees on a
    // ring of 25 the dot lands at about (59.1, 13.8), to the upper right.
    const QPointF satellite(centre.x() + ring * std::cos(angle), centre.y() + ring * std::sin(angle));
    // The outline has the background colour and so cuts a small gap between the dot and the white
    // ring it sits on.
    painter.setPen(QPen(navy, 1.5));
    painter.setBrush(amber);
    painter.drawEllipse(satellite, 4.2, 4.2);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(textPath(QStringLiteral("ORVANE"), boldFont(12, false, 1.6), QPointF(43, 72)));
    return finished(image);
}

// --- bus logos: a white badge with an emblem and the bus name ---

QPainterPath badgeShape(int width, int height)
{
    QPainterPath path;
    // The half-unit edges let the one-unit outline cover whole pixels at density 1.0. The insets
    // are equal on opposite sides: a badge 146 wide runs from 5.5 to 140.5.
    path.addRoundedRect(QRectF(5.5, 7.5, width - 11, height - 15), 9, 9);
    return path;
}

void drawBadge(QPainter &painter, int width, int height)
{
    QLinearGradient fill(0, 8, 0, height - 8);
    fill.setColorAt(0.0, Qt::white);
    fill.setColorAt(1.0, QColor(0xe4, 0xec, 0xf8));
    painter.setPen(QPen(lightBlue, 1.0));
    painter.setBrush(fill);
    painter.drawPath(badgeShape(width, height));
}

void drawBusName(QPainter &painter, const QString &name, QPointF centre, qreal pixelSize)
{
    const QPainterPath path = textPath(name, boldFont(pixelSize, true, 0.5), centre);
    // The gradient follows the measured outline, so the name runs through the whole colour range
    // at whatever size it is set.
    QLinearGradient fill(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
    fill.setColorAt(0.0, midBlue);
    fill.setColorAt(1.0, navy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

void drawUnderline(QPainter &painter, qreal left, qreal right, qreal y)
{
    QLinearGradient fill(left, 0, right, 0);
    fill.setColorAt(0.0, amber);
    fill.setColorAt(1.0, QColor(0xe0, 0x4a, 0x1c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    QPainterPath swoosh;
    // The outline goes left to right along the upper edge and back along the lower one. The stroke
    // is 1.5 thick at the left end, about 2.1 in the middle and 2 at the right end.
    swoosh.moveTo(left, y + 2);
    swoosh.quadTo((left + right) / 2, y - 2.5, right, y - 1);
    swoosh.lineTo(right, y + 1);
    swoosh.quadTo((left + right) / 2, y, left, y + 3.5);
    swoosh.closeSubpath();
    painter.drawPath(swoosh);
}

// A mainframe seen from the front: a cage of slots, some holding cards.
void drawMainframe(QPainter &painter, const QRectF &cage)
{
    painter.setPen(QPen(navy, 2.2));
    painter.setBrush(QColor(0xd6, 0xe0, 0xf0));
    painter.drawRoundedRect(cage, 3, 3);
    const int slotCount = 5;
    // Six units of the cage width are kept for the side margins. For the 36 wide cage of the VXI
    // logo the pitch is 6, so each card is 4.5 wide with a gap of 1.5 to the next.
    const qreal pitch = (cage.width() - 6) / slotCount;
    for (int i = 0; i < slotCount; ++i) {
        const QRectF card(cage.left() + 3.5 + i * pitch, cage.top() + 4, pitch - 1.5, cage.height() - 8);
        // The fourth slot is the empty one: it gets grey shades and neither the white stripe nor
        // the amber dot.
        const bool populated = i != 3;
        QLinearGradient fill(card.topLeft(), card.bottomLeft());
        fill.setColorAt(0.0, populated ? lightBlue : QColor(0xb8, 0xc4, 0xd8));
        fill.setColorAt(1.0, populated ? midBlue : QColor(0x9a, 0xa8, 0xc0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(card, 1, 1);
        if (populated) {
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(card.left() + 1, card.top() + 3, card.width() - 2, 1.5));
            painter.setBrush(amber);
            painter.drawEllipse(QPointF(card.center().x(), card.bottom() - 4), 1.2, 1.2);
        }
    }
}

// Three instruments on one network.
void drawNetworkNodes(QPainter &painter, QPointF centre)
{
    const QPointF nodes[] = {centre + QPointF(0, -14), centre + QPointF(-11, 9), centre + QPointF(11, 9)};
    // The links are drawn first so that the discs cover their ends.
    painter.setPen(QPen(navy, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(nodes[0], nodes[1]);
    painter.drawLine(nodes[1], nodes[2]);
    painter.drawLine(nodes[2], nodes[0]);
    painter.setPen(QPen(Qt::white, 1.5));
    for (int i = 0; i < 3; ++i) {
        // The highlight sits up and to the left of the disc's centre, which makes the disc look
        // round. The top node alone has warm colours.
        QRadialGradient fill(nodes[i] - QPointF(1.5, 1.5), 7);
        fill.setColorAt(0.0, i == 0 ? QColor(0xff, 0xd0, 0x80) : lightBlue);
        fill.setColorAt(1.0, i == 0 ? QColor(0xe0, 0x6a, 0x1c) : midBlue);
        painter.setBrush(fill);
        painter.drawEllipse(nodes[i], 5.6, 5.6);
    }
}

QImage drawVxiLogo(qreal density)
{
    QImage image = canvas(146, 84, density);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The badge fill is opaque, so it has to be drawn before the emblem, the name and the
    // underline.
    drawBadge(painter, 146, 84);
    drawMainframe(painter, QRectF(15, 20, 36, 42));
    drawBusName(painter, QStringLiteral("VXI"), QPointF(96, 38), 40);
    drawUnderline(painter, 60, 134, 61);
    return finished(image);
}

QImage drawLxiLogo(qreal density)
{
    QImage image = canvas(121, 84, density);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBadge(painter, 121, 84);
    drawNetworkNodes(painter, QPointF(27, 40));
    drawBusName(painter, QStringLiteral("LXI"), QPointF(79, 38), 34);
    drawUnderline(painter, 52, 106, 61);
    return finished(image);
}

// The constants exist only for their initialisers, which put the pictures on the list before
// main() walks it. The draw functions run later, from main(), when the colours above are
// initialised. As dense pictures, each is drawn twice, at density 1.0 and 2.0.
[[maybe_unused]] const bool makerRegistered =
    kxart::registerDensePicture("softfrontpanel_lib/resources/orvane-logo.bmp", "BMP", drawMakerLogo);
[[maybe_unused]] const bool vxiRegistered =
    kxart::registerDensePicture("softfrontpanel_lib/resources/vxi-logo.bmp", "BMP", drawVxiLogo);
[[maybe_unused]] const bool lxiRegistered =
    kxart::registerDensePicture("softfrontpanel_lib/resources/lxi-logo.bmp", "BMP", drawLxiLogo);

} // namespace
