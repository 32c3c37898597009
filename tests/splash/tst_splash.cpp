/*
 * Compares the splash label with a second drawing of it made here, and checks the resources
 * compiled into the library. Expected geometry, font sizes and the resource list come from one
 * JSON fixture read through documentedLayout(), so a layout change must be made there as well as
 * in the label. makeSplash() returns the label's image with what was printed while it was built;
 * layout() compares both with the expectation, while devicePicture() measures pure colours with
 * areaOf(). initTestCase() confirms the sizes and the background those tests rest on, and QtTest
 * skips the rest if it fails.
 */
#include "core/kx4700fp_splashLabel.h"
#include "kxtest_documentedValues.h"
#include "kxtest_support.h"

#include <QApplication>
#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>
#include <QtTest>

// Like its counterpart, stays outside any namespace: the resource macros declare an external
// function and would not link from inside one.
static void initLibraryResources()
{
    Q_INIT_RESOURCE(kx4700fp);
}

static void cleanupLibraryResources()
{
    Q_CLEANUP_RESOURCE(kx4700fp);
}

namespace {

const QString deviceSizeLine = QStringLiteral(
    "The size of the image of the device, that is to be used in the splash screen, is not as required!!!\n");
const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);
const QRgb blue = qRgb(0, 0, 255);

struct Splash {
    QImage image;
    QString console;
};

// The capture must exist before the label is built, or the constructor's output would be missed.
// Braced initialisers are evaluated left to right, so the text is taken after the image is made.
// RGB32 is the format referenceSplash() returns too, which lets the images be compared directly.
Splash makeSplash(float scale, int margin, int modelNumber, bool hexadecimal, const QString &copyright,
                  const QString &description)
{
    kxtest::StdoutCapture capture;
    const kx4700fp_splashLabel label(scale, margin, modelNumber, hexadecimal, copyright, description);
    return {label.toImage().convertToFormat(QImage::Format_RGB32), capture.text()};
}

QFont boldFont(const QFont &base, int pointSize)
{
    QFont font(base);
    font.setWeight(QFont::Bold);
    font.setPointSize(pointSize);
    return font;
}

// The splash layout and resources as docs/startup.md documents them.
QJsonObject documentedLayout()
{
    return kxtest::fixtureJson(QStringLiteral("splash/layout.json"));
}

// A record or member missing from the fixture gives 0, not an error, so a misspelt name shows up
// only as wrong geometry or a wrong font size.
int documented(const QJsonObject &layout, const char *record, const char *member)
{
    return layout.value(QLatin1String(record)).toObject().value(QLatin1String(member)).toInt();
}

QSize documentedSize(const QJsonObject &record)
{
    return QSize(record.value(QStringLiteral("width")).toInt(), record.value(QStringLiteral("height")).toInt());
}

QRect devicePictureRect(const char *which)
{
    return kxtest::documentedRect(
        documentedLayout().value(QStringLiteral("devicePicture")).toObject().value(QLatin1String(which)));
}

// The splash as its documented layout describes it, drawn independently of the generator.
QImage referenceSplash(float scale, int margin, const QString &title, const QString &copyright,
                       const QString &description, const QString &devicePicture)
{
    const QJsonObject layout = documentedLayout();
    // The margin narrows the column from both sides: a margin of 40 moves the text 40 pixels to
    // the right and takes 80 off its width.
    const int left = documented(layout, "textColumn", "left") + margin;
    const int width = documented(layout, "textColumn", "width") - 2 * margin;
    const int top = documented(layout, "textColumn", "top");
    const int bottom = documented(layout, "textColumn", "bottom");

    QPixmap pixmap(layout.value(QStringLiteral("background")).toObject().value(QStringLiteral("path")).toString());
    QPainter painter(&pixmap);
    const QFont titleFont = boldFont(painter.font(), int(scale * documented(layout, "pointSizes", "title")));
    const QFont descriptionFont =
        boldFont(painter.font(), int(scale * documented(layout, "pointSizes", "description")));
    const QFont copyrightFont = boldFont(painter.font(), documented(layout, "pointSizes", "copyright"));
    const int hT = QFontMetrics(titleFont).height();
    const int hC = QFontMetrics(copyrightFont).height();

    painter.setFont(titleFont);
    painter.drawText(QRect(left, top + hT / 2, width, hT), Qt::AlignCenter, title);
    painter.setFont(descriptionFont);
    painter.drawText(QRect(left, top + 2 * hT, width, bottom - top - 2 * hT - 3 * hC),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, description);
    painter.setFont(copyrightFont);
    painter.drawText(QRect(left, bottom - 2 * hC, width, hC), Qt::AlignCenter, copyright);
    if (!devicePicture.isEmpty())
        painter.drawPixmap(devicePictureRect("picture").topLeft(), QPixmap(devicePicture));
    painter.end();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

struct ColourArea {
    int count = 0;
    QRect bounds;
};

// The alpha byte is masked off, so only red, green and blue decide a match. The bounds grow from a
// null rectangle and stay QRect() without a match. Count and bounds together tell a solid block
// from scattered pixels: matches at (1, 1) and (3, 1) give bounds of 3 x 1 but a count of 2.
ColourArea areaOf(const QImage &image, QRgb colour)
{
    ColourArea area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                ++area.count;
                area.bounds |= QRect(x, y, 1, 1);
            }
    return area;
}

} // namespace

class tst_splash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void compiledInResources_data();
    void compiledInResources();
    void layout_data();
    void layout();
    void devicePicture_data();
    void devicePicture();
    void missingBackground();
};

void tst_splash::initTestCase()
{
    kxtest::initResources();
    const QJsonObject background = documentedLayout().value(QStringLiteral("background")).toObject();
    const QImage picture(background.value(QStringLiteral("path")).toString());
    QCOMPARE(picture.size(), documentedSize(background));
    QCOMPARE(QImage(QStringLiteral(":/kx4750fp_splash.png")).size(), devicePictureRect("picture").size());
    // The picture tests look for pure colours that the background must not contain.
    for (QRgb colour : {red, green, blue})
        QCOMPARE(areaOf(picture.convertToFormat(QImage::Format_RGB32), colour).count, 0);
}

void tst_splash::compiledInResources_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bitmapBits");

    for (const QJsonValue &entry : documentedLayout().value(QStringLiteral("resources")).toArray()) {
        const QJsonObject resource = entry.toObject();
        // An entry without a width gets an invalid QSize, and one without bitmapBits gets 0.
        // compiledInResources() skips the comparison for these and then only demands that the
        // resource opens and is not empty.
        const QSize size = resource.contains(QStringLiteral("width")) ? documentedSize(resource) : QSize();
        QTest::newRow(qPrintable(resource.value(QStringLiteral("name")).toString()))
            << resource.value(QStringLiteral("path")).toString() << size
            << resource.value(QStringLiteral("bitmapBits")).toInt();
    }
}

void tst_splash::compiledInResources()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, bitmapBits);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray content = file.readAll();
    QVERIFY(!content.isEmpty());
    if (size.isValid())
        QCOMPARE(QImage::fromData(content).size(), size);
    if (bitmapBits) {
        // The bit count of the bitmap's info header, little-endian at offset 28.
        QVERIFY(content.startsWith("BM") && content.size() > 30);
        // The quint8 casts keep a byte of 0x80 or more from turning negative. Bytes 24 and 0, for
        // example, give 24 | 0 << 8 = 24 bits.
        QCOMPARE(quint8(content[28]) | quint8(content[29]) << 8, bitmapBits);
    }
}

// The title column feeds the reference only; the label has to form the same text from modelNumber
// and hexadecimal. In hexadecimal 4750 is 128e and 9120 is 23a0, while 7 is padded with three
// blanks to four places.
void tst_splash::layout_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<bool>("hexadecimal");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("devicePicture");
    QTest::addColumn<QString>("console");

    const QString description = QStringLiteral("Low Performance Motherboard");
    const QString wrapping = QStringLiteral("A carrier for up to eight function cards, reached over VXI or as an "
                                            "LXI module on the network");
    QTest::newRow("start-up") << 1.0f << 20 << 4750 << false << description << "Zentrio 4750"
                              << ":/kx4750fp_splash.png"
                              << "";
    // The device picture's name carries the number in the same form as the title.
    QTest::newRow("hexadecimal 4750") << 1.0f << 20 << 4750 << true << description << "Zentrio 128e"
                                      << "" << deviceSizeLine;
    QTest::newRow("hexadecimal 9120") << 1.0f << 20 << 9120 << true << description << "Zentrio 23a0"
                                      << ":/kx23a0fp_splash.png"
                                      << "";
    QTest::newRow("padded to four") << 1.0f << 20 << 7 << false << description << "Zentrio    7"
                                    << "" << deviceSizeLine;
    QTest::newRow("scaled, wide margin, wrapped") << 1.5f << 40 << 9002 << false << wrapping << "Zentrio 9002"
                                                  << ":/kx9002fp_splash.png"
                                                  << "";
    QTest::newRow("small, no margin") << 0.5f << 0 << 9003 << false << wrapping << "Zentrio 9003"
                                      << "" << deviceSizeLine;
}

void tst_splash::layout()
{
    QFETCH(float, scale);
    QFETCH(int, margin);
    QFETCH(int, modelNumber);
    QFETCH(bool, hexadecimal);
    QFETCH(QString, description);
    QFETCH(QString, title);
    QFETCH(QString, devicePicture);
    QFETCH(QString, console);

    const QString copyright = QStringLiteral("\u00A9 2009-2026 Orvane Instruments");
    const Splash splash = makeSplash(scale, margin, modelNumber, hexadecimal, copyright, description);
    QCOMPARE(splash.console, console);
    QCOMPARE(splash.image.size(), documentedSize(documentedLayout().value(QStringLiteral("background")).toObject()));
    const QImage expected = referenceSplash(scale, margin, title, copyright, description, devicePicture);
    // Exact equality, without tolerance, works because both sides draw with the same fonts in one
    // process. Console and size come first, as this check can only say that something differs.
    QVERIFY(splash.image == expected);
}

void tst_splash::devicePicture_data()
{
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("drawnAt");
    QTest::addColumn<QString>("console");

    const QRect window = devicePictureRect("fullSplashWindow");
    const QRect device = devicePictureRect("picture");
    QTest::newRow("520 x 400 picture is cut to its window") << 9001 << green << window << "";
    QTest::newRow("452 x 194 picture") << 9002 << blue << device << "";
    QTest::newRow("wrongly sized picture") << 9003 << blue << QRect() << deviceSizeLine;
    QTest::newRow("no picture") << 9004 << blue << QRect() << deviceSizeLine;
    QTest::newRow("wrongly sized bitmap, then the picture") << 9005 << blue << device << "";
    QTest::newRow("bitmap before picture") << 9006 << green << window << "";
}

void tst_splash::devicePicture()
{
    QFETCH(int, modelNumber);
    QFETCH(QRgb, colour);
    QFETCH(QRect, drawnAt);
    QFETCH(QString, console);

    const Splash splash =
        makeSplash(1.0f, 20, modelNumber, false, QStringLiteral("copyright"), QStringLiteral("description"));
    QCOMPARE(splash.console, console);
    const ColourArea drawn = areaOf(splash.image, colour);
    QCOMPARE(drawn.bounds, drawnAt);
    // With the bounds already equal, an equal count means that each pixel inside them has the
    // colour, so no text covers the picture. For QRect() it becomes 0 == 0 * 0, matching what
    // areaOf() returns when nothing is found.
    QCOMPARE(drawn.count, drawnAt.width() * drawnAt.height());
    // The rest of a bitmap, and anything not chosen, stays out of the splash.
    QCOMPARE(areaOf(splash.image, red).count, 0);
    // Looks for whichever of green and blue the row does not name. Where drawnAt is empty, the
    // checks together rule out all three colours.
    QCOMPARE(areaOf(splash.image, colour == green ? blue : green).count, 0);
}

void tst_splash::missingBackground()
{
    cleanupLibraryResources();
    const kx4700fp_splashLabel label(1.0f, 20, 4750, false, QStringLiteral("copyright"), QStringLiteral("description"));
    // The resources return before the check, because a failing QVERIFY leaves the function at once
    // and they would stay unregistered. The label has to be built between the two calls, while its
    // background cannot be found.
    initLibraryResources();
    QVERIFY(label.isNull());
}

QTEST_MAIN(tst_splash)
#include "tst_splash.moc"
