#include "kx4700fp_led.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QColor grey(0x80, 0x80, 0x80);

// Counts the paint events a widget receives.
class paintCounter : public QObject
{
public:
    explicit paintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// An LED on a grey background, so that the light and dark bevels stand out
// as greys lighter or darker than the background.
std::unique_ptr<kx4700fp_led> greyLed(int pixelSize, const QString &label)
{
    auto led = std::make_unique<kx4700fp_led>(label, Qt::blue, Qt::magenta);
    QFont font = led->font();
    font.setPixelSize(pixelSize);
    led->setFont(font);
    QPalette palette = led->palette();
    palette.setColor(QPalette::Window, grey);
    led->setPalette(palette);
    led->setValue(1);
    return led;
}

QImage rendered(kx4700fp_led &led, int width)
{
    led.resize(width, led.minimumSizeHint().height());
    QImage image(led.size(), QImage::Format_ARGB32);
    image.fill(grey);
    led.render(&image);
    return image;
}

// Greys of the bevel pens, blended with the background by antialiasing.
enum class Shade { Lighter, Darker };
bool isShade(QRgb pixel, Shade shade)
{
    const int r = qRed(pixel);
    if (r != qGreen(pixel) || r != qBlue(pixel))
        return false;
    return shade == Shade::Lighter ? r > 0x88 : r < 0x78;
}

// How many pixels of that shade the lamp square (x0, 0, h, h) holds in its
// upper-left and its lower-right half.
QPair<int, int> shadeByHalf(const QImage &image, int x0, int h, Shade shade)
{
    int upperLeft = 0;
    int lowerRight = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = x0; x < x0 + h; ++x) {
            if (!isShade(image.pixel(x, y), shade))
                continue;
            if ((x - x0) + y < h - 1)
                ++upperLeft;
            else if ((x - x0) + y > h - 1)
                ++lowerRight;
        }
    }
    return qMakePair(upperLeft, lowerRight);
}

int fontHeight(const QWidget &widget)
{
    return QFontMetrics(widget.font()).height();
}

} // namespace

class tst_led : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void fillColour_data();
    void fillColour();
    void toggleValue();
    void settersRepaint();
    void minimumSizeHint_data();
    void minimumSizeHint();
    void smallFontDrawsAPlainCircle();
    void largeFontDrawsTheBevel();
    void lampIsCentredInAWiderWidget();
    void emptyLabelDrawsNoText();
};

void tst_led::construction()
{
    kx4700fp_led marker(QStringLiteral("Active"), Qt::green, Qt::magenta);
    QCOMPARE(marker.value(), 0);
    QCOMPARE(marker.label(), QStringLiteral("Active"));
    QCOMPARE(marker.onColor(), QColor(Qt::green));
    QCOMPARE(marker.offColor(), marker.palette().color(QPalette::Window));
    QCOMPARE(marker.fillColor(), marker.palette().color(QPalette::Window));
    QCOMPARE(marker.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(marker.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);

    kx4700fp_led given(QString(), Qt::green, Qt::darkGray);
    QCOMPARE(given.offColor(), QColor(Qt::darkGray));

    kx4700fp_led unnamed(QStringLiteral("x"), static_cast<const char *>(nullptr));
    QCOMPARE(unnamed.onColor(), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(unnamed.offColor(), unnamed.palette().color(QPalette::Window));
    QCOMPARE(unnamed.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    unnamed.setValue(1);
    QCOMPARE(unnamed.fillColor(), QColor(0xFF, 0x00, 0x00));

    kx4700fp_led named(QStringLiteral("x"), "navy");
    QCOMPARE(named.onColor(), QColor(Qt::darkBlue));
}

void tst_led::fillColour_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("state2Set");
    QTest::addColumn<QColor>("expected");
    const QColor on(Qt::green);
    const QColor off(Qt::darkGray);
    const QColor state2(Qt::yellow);
    QTest::newRow("0") << 0 << true << off;
    QTest::newRow("1") << 1 << true << on;
    QTest::newRow("2 without a state-2 colour") << 2 << false << on;
    QTest::newRow("2 with a state-2 colour") << 2 << true << state2;
    QTest::newRow("3") << 3 << true << on;
    QTest::newRow("-1") << -1 << true << on;
}

void tst_led::fillColour()
{
    QFETCH(int, value);
    QFETCH(bool, state2Set);
    QFETCH(QColor, expected);
    auto led = greyLed(20, QString());
    led->setOnColor(Qt::green);
    led->setOffColor(Qt::darkGray);
    if (state2Set)
        led->setState2Color(Qt::yellow);
    led->setValue(value);
    QCOMPARE(led->fillColor(), expected);

    const int h = fontHeight(*led);
    const QImage image = rendered(*led, led->minimumSizeHint().width());
    QCOMPARE(QColor(image.pixel(2 + h / 2, h / 2)), expected);
}

void tst_led::toggleValue()
{
    kx4700fp_led led(QString(), Qt::green, Qt::magenta);
    QSignalSpy toggled(&led, &kx4700fp_led::valueToggled);
    led.toggleValue();
    QCOMPARE(led.value(), 1);
    QCOMPARE(toggled.count(), 1);
    led.setValue(2);
    QCOMPARE(toggled.count(), 1);
    led.toggleValue();
    QCOMPARE(led.value(), 0);
    QCOMPARE(toggled.count(), 2);
}

void tst_led::settersRepaint()
{
    kx4700fp_led led(QStringLiteral("Active"), Qt::green, Qt::magenta);
    led.show();
    QVERIFY(QTest::qWaitForWindowExposed(&led));
    QCoreApplication::processEvents();
    paintCounter paints(&led);
    QSignalSpy toggled(&led, &kx4700fp_led::valueToggled);

    // Each change is painted at once, without the event loop.
    led.setValue(1);
    QCOMPARE(paints.count, 1);
    led.setValue(1);
    QCOMPARE(paints.count, 1);
    led.setLabel(QStringLiteral("Active"));
    QCOMPARE(paints.count, 1);
    led.setLabel(QStringLiteral("Busy"));
    QCOMPARE(paints.count, 2);
    led.setOnColor(Qt::green);
    QCOMPARE(paints.count, 3);
    led.setOffColor(Qt::red);
    QCOMPARE(paints.count, 4);
    led.setState2Color(Qt::black);
    QCOMPARE(paints.count, 5);
    led.toggleValue();
    QCOMPARE(paints.count, 6);
    QCOMPARE(toggled.count(), 1);
}

void tst_led::minimumSizeHint_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("label");
    QTest::newRow("small, Active") << 7 << QStringLiteral("Active");
    QTest::newRow("large, Active") << 21 << QStringLiteral("Active");
    QTest::newRow("empty label") << 13 << QString();
}

void tst_led::minimumSizeHint()
{
    QFETCH(int, pixelSize);
    QFETCH(QString, label);
    auto led = greyLed(pixelSize, label);
    const QFontMetrics metrics(led->font());
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(label);
    QCOMPARE(led->minimumSizeHint(), QSize(h + w + ((h + 1) >> 1) + 1, h + 2));
    QCOMPARE(led->sizeHint(), QSize(-1, -1));
}

void tst_led::smallFontDrawsAPlainCircle()
{
    auto led = greyLed(6, QString());
    const int h = fontHeight(*led);
    QVERIFY2(h < 10, qPrintable(QString::number(h)));
    const QImage image = rendered(*led, led->minimumSizeHint().width());
    QCOMPARE(QColor(image.pixel(2 + h / 2, h / 2)), QColor(Qt::blue));
    const auto lighter = shadeByHalf(image, 2, h, Shade::Lighter);
    QCOMPARE(lighter.first + lighter.second, 0);
}

void tst_led::largeFontDrawsTheBevel()
{
    auto led = greyLed(24, QString());
    const int h = fontHeight(*led);
    QVERIFY2(h >= 10, qPrintable(QString::number(h)));
    const QImage image = rendered(*led, led->minimumSizeHint().width());
    QCOMPARE(QColor(image.pixel(2 + h / 2, h / 2)), QColor(Qt::blue));
    const auto lighter = shadeByHalf(image, 2, h, Shade::Lighter);
    const auto darker = shadeByHalf(image, 2, h, Shade::Darker);
    QVERIFY2(lighter.first > 0 && lighter.second == 0,
             qPrintable(QStringLiteral("%1 %2").arg(lighter.first).arg(lighter.second)));
    QVERIFY2(darker.second > 0 && darker.first == 0,
             qPrintable(QStringLiteral("%1 %2").arg(darker.first).arg(darker.second)));
}

void tst_led::lampIsCentredInAWiderWidget()
{
    auto led = greyLed(20, QStringLiteral("Active"));
    const int h = fontHeight(*led);
    const int hint = led->minimumSizeHint().width();
    const int extra = 2 * h + 1;
    const QImage image = rendered(*led, hint + extra);
    const int x0 = (extra >> 1) + 2;
    QCOMPARE(QColor(image.pixel(x0 + h / 2, h / 2)), QColor(Qt::blue));
    for (int x = 0; x < x0 - 1; ++x)
        QCOMPARE(QColor(image.pixel(x, h / 2)), grey);
}

void tst_led::emptyLabelDrawsNoText()
{
    auto led = greyLed(20, QString());
    const int h = fontHeight(*led);
    const QImage image = rendered(*led, led->minimumSizeHint().width() + 40);
    const int x0 = (40 >> 1) + 2;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0 + h + 1; x < image.width(); ++x)
            QCOMPARE(QColor(image.pixel(x, y)), grey);
    }

    led->setLabel(QStringLiteral("Active"));
    const QImage labelled = rendered(*led, led->minimumSizeHint().width());
    bool textDrawn = false;
    for (int y = 0; y < labelled.height() && !textDrawn; ++y) {
        for (int x = 2 + h + (h >> 1); x < labelled.width() && !textDrawn; ++x)
            textDrawn = QColor(labelled.pixel(x, y)) != grey;
    }
    QVERIFY(textDrawn);
}

QTEST_MAIN(tst_led)
#include "tst_led.moc"
