// The family's splash background, 520 x 400.  The splash generator puts the
// device picture at (67, 43), 452 x 194, and black text in the light area from
// y = 236 down, between x = 87 and x = 500.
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
const QColor paper(0xfb, 0xfc, 0xfe);

QFont houseFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Layout in logical units, shared by the functions below; density is applied only in
// kxart::canvas.
const int width = 520;
const int height = 400;
const int bandWidth = 48;    // navy band on the left
const int headerHeight = 34; // navy band on top
const int textTop = 236;

void drawBackdrop(QPainter &painter)
{
    // A soft studio light behind the device picture, fading into the text area.
    QLinearGradient fade(0, headerHeight, 0, textTop + 10);
    // The fade ends in the paper colour at y = 246, exactly where the rectangle filled with it
    // ends, so no seam shows against the plain paper below.
    fade.setColorAt(0.0, QColor(0xd5, 0xdc, 0xea));
    fade.setColorAt(0.75, QColor(0xe9, 0xed, 0xf4));
    fade.setColorAt(1.0, paper);
    // Covers the whole canvas, whose pixels are uninitialised until now; the later layers are
    // partly transparent and need it beneath them.
    painter.fillRect(0, 0, width, height, paper);
    painter.fillRect(QRect(0, headerHeight, width, textTop + 10 - headerHeight), fade);

    QRadialGradient glow(QPointF(300, 130), 260);
    // White at two thirds opacity thins out to nothing at the radius, which lightens the fade
    // without hiding it.
    glow.setColorAt(0.0, QColor(255, 255, 255, 170));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(bandWidth, headerHeight, width - bandWidth, textTop - headerHeight), glow);

    // Faint engineering grid, stronger towards the top.
    for (int x = bandWidth + 16; x < width; x += 24) {
        // Each vertical line fades out by itself through a gradient, while the horizontal ones
        // below get a single alpha according to their height.
        QLinearGradient line(0, headerHeight, 0, textTop);
        line.setColorAt(0.0, QColor(0x1a, 0x2c, 0x5e, 28));
        line.setColorAt(1.0, QColor(0x1a, 0x2c, 0x5e, 0));
        painter.fillRect(QRect(x, headerHeight, 1, textTop - headerHeight), line);
    }
    for (int y = headerHeight + 16; y < textTop; y += 24) {
        // Multiplying before dividing matters in integer arithmetic, since the bare quotient would
        // be 0. The first line, y = 50, gets 26 * 186 / 202 = 23 and the last, y = 218, gets 2.
        const int alpha = 26 * (textTop - y) / (textTop - headerHeight);
        painter.fillRect(QRect(bandWidth, y, width - bandWidth, 1), QColor(0x1a, 0x2c, 0x5e, alpha));
    }

    // The shadow the device casts on the floor of the backdrop.
    QRadialGradient shadow(QPointF(293, 236), 230);
    // The shadow is centred under the device picture: 67 + 452 / 2 = 293.
    shadow.setColorAt(0.0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.save();
    painter.translate(293, 236);
    // Scaling between the two translations flattens the circle about its own centre. The radius of
    // 230 becomes a half-height of 11.5, so the shadow spans y = 224.5 to 247.5, and the gradient
    // is squashed with it.
    painter.scale(1.0, 0.05);
    painter.translate(-293, -236);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(293, 236), 230, 230);
    painter.restore();
}

void drawLogoMark(QPainter &painter, const QPointF &centre, qreal radius)
{
    // A ring opened by a slot: a carrier with its card.
    QPainterPath ring;
    ring.addEllipse(centre, radius, radius);
    // Under the path's default odd-even fill the inner circle becomes a hole.
    ring.addEllipse(centre, radius * 0.58, radius * 0.58);
    QPainterPath slot;
    // The slot starts beyond the outer edge and ends inside the hole, so it cuts right through the
    // ring. At radius 12 it runs from 13.2 to 2.4 above the centre, while the ring lies between 12
    // and about 7.
    slot.addRect(QRectF(centre.x() - radius * 0.16, centre.y() - radius * 1.1, radius * 0.32, radius * 0.9));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(ring.subtracted(slot));
    painter.setBrush(accent);
    painter.drawEllipse(centre, radius * 0.22, radius * 0.22);
}

void drawFrame(QPainter &painter)
{
    QLinearGradient band(0, 0, 0, height);
    band.setColorAt(0.0, navy);
    band.setColorAt(1.0, navyDark);
    painter.fillRect(0, 0, bandWidth, height, band);

    QLinearGradient header(0, 0, width, 0);
    header.setColorAt(0.0, navy);
    header.setColorAt(1.0, QColor(0x24, 0x3d, 0x7e));
    painter.fillRect(bandWidth, 0, width - bandWidth, headerHeight, header);

    // Accent rule along the inner edges of the frame.
    painter.fillRect(bandWidth, headerHeight, width - bandWidth, 2, accent);
    painter.fillRect(bandWidth, headerHeight, 2, height - headerHeight, accent);
    // Starts two units further in, so the vertical accent rule stays visible down to the bottom
    // edge.
    painter.fillRect(bandWidth + 2, height - 4, width - bandWidth - 2, 4, navy);

    drawLogoMark(painter, QPointF(bandWidth / 2.0, headerHeight / 2.0 + 1), 12);

    painter.setPen(Qt::white);
    painter.setFont(houseFont(17, true));
    QFont wordmark = houseFont(17, true);
    wordmark.setLetterSpacing(QFont::AbsoluteSpacing, 3.0);
    painter.setFont(wordmark);
    painter.drawText(QRect(bandWidth + 14, 0, 200, headerHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("ORVANE"));

    QFont tagline = houseFont(10);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    painter.setFont(tagline);
    painter.setPen(QColor(0xc4, 0xd0, 0xec));
    // The box ends 14 units before the right edge, the same margin the wordmark has from the left
    // band.
    painter.drawText(QRect(bandWidth, 0, width - bandWidth - 14, headerHeight), Qt::AlignVCenter | Qt::AlignRight,
                     QStringLiteral("SOFT FRONT PANEL"));

    // The family's buses, running up the left band.
    painter.save();
    // The origin moves first and the turn follows, so the text starts near the bottom at (29, 382)
    // and runs upwards. After the turn the letters extend to the left of their baseline; the extra
    // 5 brings them back towards the middle of the band.
    painter.translate(bandWidth / 2.0 + 5, height - 18);
    painter.rotate(-90);
    QFont vertical = houseFont(11, true);
    vertical.setLetterSpacing(QFont::AbsoluteSpacing, 4.0);
    painter.setFont(vertical);
    painter.setPen(QColor(0x8f, 0xa3, 0xd4));
    painter.drawText(QPointF(0, 0), QStringLiteral("VXI  \u00B7  LXI  MODULAR INSTRUMENTS"));
    painter.restore();
}

void drawTextPanel(QPainter &painter)
{
    // A thin rule between the picture and the texts.
    QLinearGradient rule(67, 0, 519, 0);
    // Transparent at both ends, so the rule fades out at the sides of the device picture, whose
    // width it shares.
    rule.setColorAt(0.0, QColor(0x1a, 0x2c, 0x5e, 0));
    rule.setColorAt(0.5, QColor(0x1a, 0x2c, 0x5e, 110));
    rule.setColorAt(1.0, QColor(0x1a, 0x2c, 0x5e, 0));
    painter.fillRect(QRect(67, textTop + 3, 452, 1), rule);

    // Above the copyright line.
    QLinearGradient lower(87, 0, 500, 0);
    lower.setColorAt(0.0, QColor(0x1a, 0x2c, 0x5e, 0));
    lower.setColorAt(0.5, QColor(0x1a, 0x2c, 0x5e, 60));
    lower.setColorAt(1.0, QColor(0x1a, 0x2c, 0x5e, 0));
    // Spans exactly the text columns, 87 + 413 = 500.
    painter.fillRect(QRect(87, 365, 413, 1), lower);
}

QImage drawSplashBackground(qreal density)
{
    QImage image = kxart::canvas(QSize(width, height), density, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The backdrop has to come first because it fills the whole canvas. The frame comes last and
    // covers the parts of the fade that lie beneath the left band.
    drawBackdrop(painter);
    drawTextPanel(painter);
    drawFrame(painter);
    // Painting is finished before the image is handed over, so no active painter still refers to
    // it.
    painter.end();
    return image;
}

// Initialising this constant registers the picture before main() runs. It is written at 520 x 400
// and, as @2x, at 1040 x 800 pixels.
[[maybe_unused]] const bool registered =
    kxart::registerDensePicture("softfrontpanel_lib/resources/fp_splash.png", "PNG", drawSplashBackground);

} // namespace
