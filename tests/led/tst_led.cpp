/*
 * Checks the LED widget by its pixels, its size hint, its signal and the number of paint events it
 * receives. A Host holds the LED in a grey window and turns it into an image; the tests then read
 * the lamp's centre, its rim or the whole picture. The whole picture is compared with a reference
 * drawn step by step in directlyPainted(). Taking an image also sends the LED a paint event, so
 * tests that count paints read the counter before they look at pixels.
 */
#include "widgets/kx4700fp_led.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// Its grey value is 128. The bevel colours derived from it are lighter(150), which gives 192, and
// darker(200), which gives 64, so both are well clear of the limits of 30 used in lampShape().
const QColor windowColour(0x80, 0x80, 0x80);

// Counts the paint events sent to one widget from its construction on. Events from before that,
// such as those of the first showing, are not included, so tests create it once the window has
// settled.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // The base class returns false, so the event still reaches the widget and it is painted as
        // usual.
        return QObject::eventFilter(watched, event);
    }
};

// A pixel size, unlike a point size, does not depend on the screen's resolution.
QFont fontOfPixelSize(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// A shown window with a mid-grey background, so the bevel's light and dark
// halves both differ from it, holding one LED sized to its hint.
struct Host {
    QWidget window;
    // Not owned here: the LEDs are children of the window and are deleted with it. It points to
    // the LED added last, and the functions below must not be called before add().
    kx4700fp_led *led = nullptr;

    Host()
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, windowColour);
        palette.setColor(QPalette::WindowText, Qt::black);
        window.setPalette(palette);
        window.resize(300, 100);
    }
    kx4700fp_led *add(kx4700fp_led *newLed, int pixelSize = 24)
    {
        led = newLed;
        // The font comes before the resize because the hint is computed from the font's height and
        // the label's width.
        led->setFont(fontOfPixelSize(pixelSize));
        led->resize(led->minimumSizeHint());
        window.show();
        return led;
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
    int h() const { return QFontMetrics(led->font()).height(); }
    // One fixed format without alpha, the same as in directlyPainted(), so that pixel values can
    // be compared directly.
    QImage image() const { return led->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Left edge of the lamp: half the spare width plus a margin of 2. At the hint's width this is
    // 2; with 40 pixels to spare it is 22. It is computed from the current size, so it stays right
    // after a resize.
    int x0() const { return ((led->width() - led->minimumSizeHint().width()) >> 1) + 2; }
    QColor lampCentre() const { return QColor(image().pixel(x0() + h() / 2, h() / 2)); }
};

// Greys of the lamp's pixels outside its fill, in the quadrant given by the
// signs of dx and dy from the lamp's centre.
QList<int> rimGreys(const QImage &image, int x0, int h, int signX, int signY)
{
    QList<int> greys;
    // The fill's radius gets one extra pixel to keep its smoothed edge out. With h = 24 the outer
    // radius is 12 and the fill counts as 10, so the pixels between 10 and 12 from the centre are
    // taken.
    const double cx = x0 + h / 2.0, cy = h / 2.0, r = h / 2.0, fill = (h - 6) / 2.0 + 1;
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x0 + h; ++x) {
            // Measured from the middle of the pixel, hence the 0.5. Pixels lying exactly on an
            // axis belong to no quadrant and are dropped below.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance < fill || distance > r || dx * signX <= 0 || dy * signY <= 0)
                continue;
            greys.append(qGray(image.pixel(x, y)));
        }
    return greys;
}

// The lamp painted straight onto the widget, step by step, as the LED has always
// drawn it: the images the LED keeps must give the very same pixels.
QImage directlyPainted(const kx4700fp_led &led)
{
    QImage image(led.size(), QImage::Format_RGB32);
    image.fill(windowColour);
    QPainter painter(&image);
    painter.setFont(led.font());
    painter.setPen(QPen(led.palette().color(led.foregroundRole()), 1));
    const QColor bg = windowColour;
    const QColor fill = led.fillColor();
    const int x0 = ((led.width() - led.minimumSizeHint().width()) >> 1) + 2;
    const int h = QFontMetrics(led.font()).height();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The text starts half a lamp's height to the right of the lamp, with its baseline on the
    // lamp's last pixel row.
    painter.drawText(QPointF(x0 + h + (h >> 1), h - 1), led.label());
    // Below a font height of 10 there is no room for a bevel, so the lamp is a plain disc outlined
    // with the text pen set above.
    if (h < 10) {
        painter.setBrush(QBrush(fill, Qt::SolidPattern));
        // Qt counts angles in sixteenths of a degree, so 5760 is the full circle.
        painter.drawChord(QRectF(x0, 0, h, h), 0, 5760);
        return image;
    }
    const QRectF outer(x0, 0, h, h);
    const QRectF inner(x0 + 2, 2, h - 4, h - 4);
    painter.setPen(bg.lighter(150));
    // From 45 degrees (720) counter-clockwise through 180 degrees (2880), which is the upper-left
    // half. The dark arcs start at 225 degrees (3600) and cover the lower-right half.
    painter.drawArc(outer, 720, 2880);
    painter.drawArc(inner, 720, 2880);
    painter.setPen(bg.darker(200));
    painter.drawArc(outer, 3600, 2880);
    painter.drawArc(inner, 3600, 2880);
    painter.setPen(bg);
    // Fills the gap between the outer and inner bevel with the window colour. It is drawn after
    // both, so it also covers what their smoothed edges leave there; changing the order would
    // change pixels.
    painter.drawArc(QRectF(x0 + 1, 1, h - 2, h - 2), 0, 5760);
    painter.setPen(fill);
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    painter.drawChord(QRectF(x0 + 3, 3, h - 6, h - 6), 0, 5760);
    return image;
}

// Images of different size give -1, so a caller comparing with 0 fails instead of reading outside
// the smaller image.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without the ending, which
// QtTest then runs once for each row.
class tst_led : public QObject
{
    Q_OBJECT
private slots:
    void offColourMarker();
    void fillColour_data();
    void fillColour();
    void toggleValue();
    void unchangedValueIsNotPainted();
    void minimumSizeHint_data();
    void minimumSizeHint();
    void emptyLabelDrawsNoText();
    void lampShape_data();
    void lampShape();
    void centredInWiderWidget();
    void sameLookAsPaintedDirectly_data();
    void sameLookAsPaintedDirectly();
    void deferredPaintingPaintsOnceInNextPass();
    void colourNameConstructor_data();
    void colourNameConstructor();
};

void tst_led::offColourMarker()
{
    Host host;
    // Magenta as the off colour stands for "use the window's colour": offColor() returns the grey
    // of the parent's palette and not magenta. Other tests here rely on this when they expect an
    // unlit lamp in the window colour.
    auto *marked = new kx4700fp_led(QStringLiteral("Active"), Qt::green, Qt::magenta, &host.window);
    QCOMPARE(marked->value(), 0);
    QCOMPARE(marked->offColor(), windowColour);
    QCOMPARE(marked->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(marked->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);

    // Any ordinary colour is kept as given. This LED is the one handed to add(), so the pixel read
    // below is its own and not that of the marked one.
    auto *given = host.add(new kx4700fp_led(QStringLiteral("Active"), Qt::green, Qt::darkRed, &host.window));
    QCOMPARE(given->offColor(), QColor(Qt::darkRed));
    QVERIFY(host.exposed());
    QCOMPARE(host.lampCentre(), QColor(Qt::darkRed));
}

// Zero selects the off colour and 2 the state-2 colour if one was set. The remaining values tried,
// 3 and -1 included, give the on colour, as does 2 without a state-2 colour.
void tst_led::fillColour_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("state2ColourSet");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("0") << 0 << false << QColor(Qt::darkRed);
    QTest::newRow("1") << 1 << false << QColor(Qt::blue);
    QTest::newRow("2 without state-2 colour") << 2 << false << QColor(Qt::blue);
    QTest::newRow("2 with state-2 colour") << 2 << true << QColor(Qt::yellow);
    QTest::newRow("1 with state-2 colour") << 1 << true << QColor(Qt::blue);
    QTest::newRow("3 with state-2 colour") << 3 << true << QColor(Qt::blue);
    QTest::newRow("-1 with state-2 colour") << -1 << true << QColor(Qt::blue);
    QTest::newRow("0 with state-2 colour") << 0 << true << QColor(Qt::darkRed);
}

void tst_led::fillColour()
{
    QFETCH(int, value);
    QFETCH(bool, state2ColourSet);
    QFETCH(QColor, expected);

    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(QString(), Qt::blue, Qt::darkRed, &host.window));
    QVERIFY(host.exposed());
    if (state2ColourSet)
        led->setState2Color(Qt::yellow);
    led->setValue(value);
    QCOMPARE(led->value(), value);
    QCOMPARE(led->fillColor(), expected);
    // fillColor() tells which colour was chosen; the pixel shows that it was also painted.
    QCOMPARE(host.lampCentre(), expected);
}

void tst_led::toggleValue()
{
    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(QStringLiteral("Mon"), Qt::blue, Qt::magenta, &host.window));
    QVERIFY(host.exposed());
    PaintCounter paints(led);
    QSignalSpy toggled(led, &kx4700fp_led::valueToggled);

    // Starts from 2 to show that toggling goes to 0 from a nonzero value and from 0 to 1, never
    // back to 2. setValue() itself emits no valueToggled.
    led->setValue(2);
    QCOMPARE(toggled.count(), 0);
    led->toggleValue();
    QCOMPARE(led->value(), 0);
    QCOMPARE(toggled.count(), 1);
    led->toggleValue();
    QCOMPARE(led->value(), 1);
    QCOMPARE(toggled.count(), 2);
    led->toggleValue();
    QCOMPARE(led->value(), 0);
    QCOMPARE(toggled.count(), 3);
    // Every change above was painted at once.
    QCOMPARE(paints.count, 4);
    QCOMPARE(host.lampCentre(), windowColour);
}

void tst_led::unchangedValueIsNotPainted()
{
    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(QStringLiteral("Trg"), Qt::blue, Qt::magenta, &host.window));
    QVERIFY(host.exposed());
    // Lets paints still pending from the first showing happen now, so that the counter starts from
    // a quiet widget.
    QCoreApplication::processEvents();
    PaintCounter paints(led);
    QSignalSpy toggled(led, &kx4700fp_led::valueToggled);

    // A new LED already has the value 0 and this label, so neither call may cause a paint.
    led->setValue(0);
    led->setLabel(QStringLiteral("Trg"));
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);

    led->setValue(1);
    QCOMPARE(paints.count, 1); // synchronously, without the event loop
    led->setValue(1);
    led->setLabel(QStringLiteral("Trg 2"));
    // Only the new label adds a paint; setting the value 1 again does not.
    QCOMPARE(paints.count, 2);
    led->setOnColor(Qt::blue); // colours repaint even when unchanged
    led->setOffColor(led->offColor());
    QCOMPARE(paints.count, 4);
    QCOMPARE(toggled.count(), 0);
}

void tst_led::minimumSizeHint_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("empty, small font") << QString() << 7;
    QTest::newRow("empty, large font") << QString() << 24;
    QTest::newRow("label") << QStringLiteral("Active") << 13;
}

void tst_led::minimumSizeHint()
{
    QFETCH(QString, label);
    QFETCH(int, pixelSize);
    // Needs no window, since the hint depends only on the font and the label.
    kx4700fp_led led(label, Qt::green, Qt::magenta);
    led.setFont(fontOfPixelSize(pixelSize));
    const QFontMetrics metrics(led.font());
    const int h = metrics.height();
    const int textWidth = label.isEmpty() ? 0 : metrics.horizontalAdvance(label);
    // Lamp height, text width, half the height rounded up and 1 pixel, by the height plus 2. With
    // a font height of 24 and no label that is 24 + 0 + 12 + 1 = 37 by 26.
    QCOMPARE(led.minimumSizeHint(), QSize(h + textWidth + ((h + 1) >> 1) + 1, h + 2));
    // The invalid size is what a plain widget without a layout returns, so layouts have to go by
    // the minimum hint.
    QCOMPARE(led.sizeHint(), QSize(-1, -1));
}

void tst_led::emptyLabelDrawsNoText()
{
    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(QString(), Qt::blue, Qt::magenta, &host.window));
    // The 60 spare pixels give room for stray text to show. Half of them go to the left, which
    // puts the lamp's edge at 32.
    led->resize(led->minimumSizeHint().width() + 60, led->minimumSizeHint().height());
    QVERIFY(host.exposed());
    const QImage image = host.image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = host.x0() + host.h() + 1; x < image.width(); ++x)
            QCOMPARE(QColor(image.pixel(x, y)), windowColour);
    // The label, once given, is drawn right of the lamp.
    led->setLabel(QStringLiteral("WWW"));
    // The hint has grown with the label; without this resize the text could lie partly outside the
    // widget.
    led->resize(led->minimumSizeHint());
    const QImage labelled = host.image();
    bool textDrawn = false;
    for (int y = 0; y < labelled.height() && !textDrawn; ++y)
        for (int x = host.x0() + host.h() + 1; x < labelled.width() && !textDrawn; ++x)
            textDrawn = QColor(labelled.pixel(x, y)) != windowColour;
    QVERIFY(textDrawn);
}

void tst_led::lampShape_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bevelled");

    // The pixel sizes around the font height of 10 where the lamp changes shape.
    int below = 0, from = 0;
    // The height that belongs to a pixel size depends on the installed font, so the boundary is
    // searched for. The loop ends at the first size with a height of 10 or more, which leaves the
    // last smaller one in below.
    for (int pixelSize = 1; pixelSize < 40 && !from; ++pixelSize) {
        const int h = QFontMetrics(fontOfPixelSize(pixelSize)).height();
        if (h < 10)
            below = pixelSize;
        else
            from = pixelSize;
    }
    // Both sides of the boundary must have been found; otherwise the function returns here before
    // adding its rows.
    QVERIFY(below && from);
    QTest::newRow("font below 10 pixels, small") << 5 << false;
    QTest::newRow("font just below 10 pixels") << below << false;
    QTest::newRow("font of 10 pixels or more") << from << true;
    QTest::newRow("font far above 10 pixels") << 24 << true;
}

void tst_led::lampShape()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, bevelled);

    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(QString(), Qt::blue, Qt::magenta, &host.window), pixelSize);
    QVERIFY(host.exposed());
    // Confirms what the row assumes about the font's height before any pixel is judged by it.
    QCOMPARE(host.h() >= 10, bevelled);
    led->setValue(1);
    QCOMPARE(host.lampCentre(), QColor(Qt::blue));

    const QImage image = host.image();
    const int bg = qGray(windowColour.rgb());
    const QList<int> upperLeft = rimGreys(image, host.x0(), host.h(), -1, -1);
    const QList<int> lowerRight = rimGreys(image, host.x0(), host.h(), 1, 1);
    QVERIFY(!upperLeft.isEmpty() && !lowerRight.isEmpty());
    // Smoothing blends most rim pixels with their neighbours, so the strongest one in each
    // quadrant is compared and not an average.
    const int lightest = *std::max_element(upperLeft.begin(), upperLeft.end());
    const int darkest = *std::min_element(lowerRight.begin(), lowerRight.end());
    if (bevelled) {
        // Light upper-left bevel, dark lower-right bevel.
        QVERIFY2(lightest > bg + 30, qPrintable(QString::number(lightest)));
        QVERIFY2(darkest < bg - 30, qPrintable(QString::number(darkest)));
        // Between the bevels, one pixel in, a ring in the window colour (wide enough to see from 20 pixels).
        if (host.h() >= 20) {
            const double r = host.h() / 2.0, cx = host.x0() + r;
            QList<int> deviations;
            for (int degrees = 0; degrees < 360; degrees += 10) {
                const double angle = qDegreesToRadians(double(degrees));
                // Samples the circle one pixel inside the lamp's edge at 36 angles. The sine is
                // subtracted because y grows downwards in an image.
                const int x = int(std::floor(cx + (r - 1) * std::cos(angle)));
                const int y = int(std::floor(r - (r - 1) * std::sin(angle)));
                deviations.append(std::abs(qGray(image.pixel(x, y)) - bg));
            }
            std::sort(deviations.begin(), deviations.end());
            // The median lets single samples be off where a smoothed bevel reaches into the ring;
            // at least about half of them must be close to the window's grey.
            const int median = deviations.at(deviations.size() / 2);
            QVERIFY2(median < 20, qPrintable(QString::number(median)));
        }
    } else {
        // A plain disc outlined with the painter's pen, nothing lighter than the window.
        QVERIFY2(lightest <= bg, qPrintable(QString::number(lightest)));
        // Host sets the window's text colour to black, which makes the outline of the small disc
        // clearly darker than the background.
        QVERIFY2(darkest < bg - 30, qPrintable(QString::number(darkest)));
    }
}

void tst_led::centredInWiderWidget()
{
    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(QStringLiteral("Active"), Qt::blue, Qt::magenta, &host.window));
    led->setValue(1);
    const int hintWidth = led->minimumSizeHint().width();
    led->resize(hintWidth + 40, led->height());
    QVERIFY(host.exposed());
    const int h = host.h();
    const QImage image = host.image();
    // Of the 40 spare pixels 20 go to the left, and the margin of 2 makes 22 the lamp's left edge.
    QCOMPARE(QColor(image.pixel(22 + h / 2, h / 2)), QColor(Qt::blue));
    // Where the lamp would start in a widget of its hint width.
    QCOMPARE(QColor(image.pixel(3, h / 2)), windowColour);
}

void tst_led::sameLookAsPaintedDirectly_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("extraWidth");

    // The sizes run from small to large so that both lamp shapes can occur. The odd surplus of 31
    // also covers the rounding: its half is taken as 15, which puts the lamp at 17.
    for (int pixelSize : {7, 9, 10, 13, 17, 24, 31}) {
        const QByteArray size = QByteArray::number(pixelSize);
        QTest::newRow(size + " px, no label") << pixelSize << QString() << 0;
        QTest::newRow(size + " px, label") << pixelSize << QStringLiteral("Active") << 0;
        QTest::newRow(size + " px, wider widget") << pixelSize << QStringLiteral("FC 1") << 31;
    }
}

void tst_led::sameLookAsPaintedDirectly()
{
    QFETCH(int, pixelSize);
    QFETCH(QString, label);
    QFETCH(int, extraWidth);

    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(label, Qt::blue, Qt::magenta, &host.window), pixelSize);
    led->resize(led->minimumSizeHint() + QSize(extraWidth, 0));
    led->setState2Color(Qt::yellow);
    QVERIFY(host.exposed());
    // Each state twice, so that images drawn earlier are reused, and a colour changed in between.
    for (int value : {0, 1, 2, 0, 1, 2}) {
        led->setValue(value);
        QCOMPARE(differingPixels(host.image(), directlyPainted(*led)), 0);
    }
    // Pictures with the old on colour have been drawn by now, so this shows that a changed colour
    // does not bring one of them back.
    led->setOnColor(Qt::red);
    led->setValue(1);
    QCOMPARE(differingPixels(host.image(), directlyPainted(*led)), 0);
}

void tst_led::deferredPaintingPaintsOnceInNextPass()
{
    Host host;
    kx4700fp_led *led = host.add(new kx4700fp_led(QStringLiteral("Mon"), Qt::blue, Qt::magenta, &host.window));
    QVERIFY(host.exposed());
    // Runs the event loop so that the paints of the first showing are over before counting starts.
    QTest::qWait(20);
    led->setDeferredPainting(true);
    PaintCounter paints(led);

    led->setValue(1);
    led->setLabel(QStringLiteral("Mon 2"));
    // The two toggles take the value from 1 to 0 and back to 1, so the lamp has to end up in the
    // on colour.
    led->toggleValue();
    led->toggleValue();
    QCOMPARE(paints.count, 0); // nothing painted before the event loop runs
    // Runs the event loop until the postponed paint arrives. The count is then kept as the
    // baseline, and setting the same value again must not raise it.
    QTRY_VERIFY(paints.count > 0);
    const int painted = paints.count;
    led->setValue(1);
    QTest::qWait(20);
    QCOMPARE(paints.count, painted);
    QCOMPARE(host.lampCentre(), QColor(Qt::blue));
}

void tst_led::colourNameConstructor_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QColor>("on");
    // A null name gives red. The other rows show that colour names and hexadecimal notation are
    // both understood.
    QTest::newRow("null") << QByteArray() << QColor(0xFF, 0, 0);
    QTest::newRow("named") << QByteArray("blue") << QColor(Qt::blue);
    QTest::newRow("hex") << QByteArray("#00ff00") << QColor(Qt::green);
}

void tst_led::colourNameConstructor()
{
    QFETCH(QByteArray, name);
    QFETCH(QColor, on);
    Host host;
    // constData() of a null QByteArray points to an empty string and not to null, so the null case
    // has to be passed explicitly.
    kx4700fp_led *led =
        host.add(new kx4700fp_led(QStringLiteral("Lamp"), name.isNull() ? nullptr : name.constData(), &host.window));
    QCOMPARE(led->onColor(), on);
    // This constructor takes no off colour, and the unlit lamp has the window's colour.
    QCOMPARE(led->offColor(), windowColour);
    QVERIFY(host.exposed());
    QCOMPARE(host.lampCentre(), windowColour);
    led->setValue(1);
    QCOMPARE(host.lampCentre(), on);
}

QTEST_MAIN(tst_led)
#include "tst_led.moc"
