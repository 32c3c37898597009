#include "core/kx4700fp_splashLabel.h"

#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QtMath>

namespace {

// The text column and the device picture's window in the 520 x 400 background.
const int columnLeft = 67;
// Reaches the right edge of the background: 67 + 453 = 520.
const int columnWidth = 453;
const int textTop = 236;
const int splashHeight = 400;

QFont boldFont(const QFont &base, int pointSize)
{
    QFont font(base);
    font.setWeight(QFont::Bold);
    font.setPointSize(pointSize);
    return font;
}

void drawDevicePicture(QPainter &painter, const QString &modelText, qreal ratio)
{
    const QPixmap fullSize(QStringLiteral(":/kx%1fp_splash.bmp").arg(modelText));
    // A missing resource gives a null pixmap of size 0 x 0, which fails this test and leads on to
    // the PNG.
    if (fullSize.size() == QSize(520, 400)) {
        // QRect takes both corners as inside, so this is 453 x 199 pixels. Source and target are
        // the same rectangle, so nothing is scaled.
        const QRect window(QPoint(67, 38), QPoint(519, 236));
        painter.drawPixmap(window, fullSize, window);
        return;
    }
    // Expected are 452 x 194 logical pixels, which is 904 x 388 stored pixels for a drawing of
    // ratio 2.
    const QPixmap picture = kx4700fp_picture(QStringLiteral(":/kx%1fp_splash.png").arg(modelText), ratio);
    // A dense drawing is judged by the size it is shown at.
    if (picture.size() == QSize(452, 194) * picture.devicePixelRatio()) {
        painter.drawPixmap(67, 43, picture);
        return;
    }
    kx4700fp_print("The size of the image of the device, that is to be used in the splash screen, is not as "
                   "required!!!\n");
}

} // namespace

kx4700fp_splashLabel::kx4700fp_splashLabel(float scale, int margin, int modelNumber, bool hexadecimal,
                                           QString copyright, QString description)
{
    // Without its background the splash stays an empty picture.
    // Painted in the background's logical pixels: on a dense screen the text is
    // drawn at the screen's density even where the background has no denser drawing.
    const qreal ratio = kx4700fp_screenPixelRatio();
    QPixmap background = kx4700fp_picture(QStringLiteral(":/fp_splash.png"), ratio);
    if (background.isNull())
        return;
    if (ratio > background.devicePixelRatio()) {
        // For ratio 1.5 and a 520 x 400 background of ratio 1, the density is 2: the pixmap grows
        // to 1040 x 800 and still measures 520 x 400 logically.
        const int density = qCeil(ratio);
        background = background.scaled(background.size() * density, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        background.setDevicePixelRatio(density);
    }
    // The pixels must be in place before the painter opens on this object.
    QPixmap::operator=(background);
    QPainter painter(this);

    // The cast drops fractions: scale 0.9 gives 16 points here and 10 for the description.
    const QFont titleFont = boldFont(painter.font(), int(scale * 18.0));
    const QFont descriptionFont = boldFont(painter.font(), int(scale * 12.0));
    const QFont copyrightFont = boldFont(painter.font(), 8);
    const int hT = QFontMetrics(titleFont).height();
    const int hC = QFontMetrics(copyrightFont).height();
    const int left = margin + columnLeft;
    const int width = columnWidth - 2 * margin;

    // Padded with blanks to four characters, so 12 becomes "  12"; in hexadecimal, 18176 becomes
    // "4700". The same text goes into the device picture's resource name, blanks included.
    const QString modelText = QStringLiteral("%1").arg(modelNumber, 4, hexadecimal ? 16 : 10, QLatin1Char(' '));

    painter.setFont(titleFont);
    painter.drawText(QRect(left, textTop + hT / 2, width, hT), Qt::AlignCenter,
                     QStringLiteral("Zentrio %1").arg(modelText));

    painter.setFont(descriptionFont);
    painter.drawText(QRect(left, textTop + 2 * hT, width, splashHeight - textTop - 2 * hT - 3 * hC),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, description);

    painter.setFont(copyrightFont);
    painter.drawText(QRect(left, splashHeight - 2 * hC, width, hC), Qt::AlignCenter, copyright);

    drawDevicePicture(painter, modelText, ratio);
}
