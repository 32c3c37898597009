// The program's icon for the desktop's menus and launchers: the panel's own window
// icon (a grey instrument with a blue screen showing a trace, a white key strip and
// a red lamp) drawn with vectors, written in the icon theme's sizes and as SVG.
// Strokes never get thinner than a pixel, so the small sizes stay legible.
#include "kxart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace {

const QColor bodyLight(0xc4, 0xc9, 0xd1);
const QColor bodyDark(0x7d, 0x85, 0x90);
const QColor outline(0x3e, 0x44, 0x4c);
const QColor screenTop(0x2f, 0x6b, 0xd0);
const QColor screenMiddle(0x1f, 0x4f, 0xb4);
const QColor screenBottom(0x1a, 0x2c, 0x5e);
const QColor lampRed(0xd8, 0x1e, 0x1e);

// The design's unit box; every coordinate below is in these units.
const qreal design = 256.0;

// A stroke width in design units, but at least minimumPixels at the painted size.
qreal strokeWidth(qreal units, qreal scale, qreal minimumPixels)
{
    return std::max(units, minimumPixels / scale);
}

void paintBody(QPainter &painter, qreal scale)
{
    const qreal line = strokeWidth(6, scale, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    painter.drawRoundedRect(QRectF(38, 196, 40, 28), 6, 6);
    painter.drawRoundedRect(QRectF(178, 196, 40, 28), 6, 6);

    const QRectF body(14, 34, 228, 172);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, bodyLight);
    fill.setColorAt(1.0, bodyDark);
    painter.setPen(QPen(outline, line));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, 22, 22);
}

void paintScreen(QPainter &painter, qreal scale)
{
    const QRectF screen(34, 52, 188, 100);
    QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
    glass.setColorAt(0.0, screenTop);
    glass.setColorAt(0.5, screenMiddle);
    glass.setColorAt(1.0, screenBottom);
    painter.setPen(QPen(outline, strokeWidth(4, scale, 1.0)));
    painter.setBrush(glass);
    painter.drawRoundedRect(screen, 10, 10);

    // A damped oscillation, the trace of the window icon.
    QPainterPath trace;
    trace.moveTo(48, 102);
    trace.cubicTo(62, 54, 82, 54, 96, 102);
    trace.cubicTo(108, 138, 124, 138, 136, 106);
    trace.cubicTo(146, 82, 160, 82, 170, 102);
    trace.cubicTo(178, 116, 190, 116, 208, 102);
    painter.setPen(QPen(Qt::white, strokeWidth(9, scale, 1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
}

void paintKeysAndLamp(QPainter &painter, qreal scale)
{
    const QRectF strip(34, 166, 128, 24);
    painter.setPen(QPen(outline, strokeWidth(3, scale, 0.75)));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(strip, 5, 5);
    // Key gaps only where they are more than a smudge.
    if (scale >= 0.18) {
        painter.setPen(QPen(bodyDark, strokeWidth(3, scale, 1.0)));
        for (int key = 1; key < 4; ++key) {
            const qreal x = strip.left() + key * strip.width() / 4;
            painter.drawLine(QPointF(x, strip.top() + 5), QPointF(x, strip.bottom() - 5));
        }
    }

    const QPointF centre(198, 178);
    const qreal radius = 17;
    QRadialGradient lens(centre - QPointF(5, 5), radius * 1.5);
    lens.setColorAt(0.0, QColor(0xff, 0x9a, 0x8a));
    lens.setColorAt(0.45, lampRed);
    lens.setColorAt(1.0, lampRed.darker(170));
    painter.setPen(QPen(outline, strokeWidth(3, scale, 0.75)));
    painter.setBrush(lens);
    painter.drawEllipse(centre, radius, radius);
}

void paintIcon(QPainter &painter, qreal size)
{
    const qreal scale = size / design;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    paintBody(painter, scale);
    paintScreen(painter, scale);
    paintKeysAndLamp(painter, scale);
    painter.restore();
}

template <int Size>
QImage drawIcon(qreal density)
{
    // The icon theme's folders hold one size each; density stays 1.
    QImage image = kxart::canvas(QSize(Size, Size), density, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintIcon(painter, Size);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void paintScalableIcon(QPainter &painter)
{
    paintIcon(painter, design);
}

#define KX_ICON_PATH(folder) "packaging/icons/hicolor/" folder "/apps/com.orvane.kx4750fp"

[[maybe_unused]] const bool registered =
    kxart::registerPicture(KX_ICON_PATH("16x16") ".png", "PNG", drawIcon<16>)
    && kxart::registerPicture(KX_ICON_PATH("22x22") ".png", "PNG", drawIcon<22>)
    && kxart::registerPicture(KX_ICON_PATH("24x24") ".png", "PNG", drawIcon<24>)
    && kxart::registerPicture(KX_ICON_PATH("32x32") ".png", "PNG", drawIcon<32>)
    && kxart::registerPicture(KX_ICON_PATH("48x48") ".png", "PNG", drawIcon<48>)
    && kxart::registerPicture(KX_ICON_PATH("64x64") ".png", "PNG", drawIcon<64>)
    && kxart::registerPicture(KX_ICON_PATH("128x128") ".png", "PNG", drawIcon<128>)
    && kxart::registerPicture(KX_ICON_PATH("256x256") ".png", "PNG", drawIcon<256>)
    && kxart::registerDrawing(kxart::Drawing{KX_ICON_PATH("scalable") ".svg", "Zentrio 4750 soft front panel",
                                             QSize(256, 256), paintScalableIcon});

#undef KX_ICON_PATH

} // namespace
