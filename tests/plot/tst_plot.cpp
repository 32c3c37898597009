/*
 * Tests the spectrum calculation, the thinning of long curves, the axis units and the plot window
 * that brings them together. The numeric tests compare with independent results: a direct sum from
 * the transform's definition, the known level of a sine, or an image of the line before thinning.
 * The window tests set values, work the controls or send mouse, wheel and key events, and read
 * samples, texts and the shown range back from the window. Tests that need the canvas wait until
 * the window is exposed, and those that need the plot skip in a build without it.
 */
#include "plot/kx4700fp_axisUnit.h"
#include "plot/kx4700fp_curveDecimation.h"
#include "plot/kx4700fp_plotWindow.h"
#include "plot/kx4700fp_spectrum.h"
#include "plot/kx4700fp_spectrumAverage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <complex>

// Lets the enumeration be a QtTest data column and be read with QFETCH. It has to stand at global
// scope, before the first use of the type in a column.
Q_DECLARE_METATYPE(kx4700fp_spectrum::window)

namespace {

using window = kx4700fp_spectrum::window;

// A whole number of cycles puts the tone exactly on the bin of that number when the block is not
// padded; a half, such as 40.5, puts it midway between two bins. The phase of 0.3 rad starts the
// block away from a zero crossing.
QVector<double> sine(int count, double cyclesPerBlock, double amplitude, double offset = 0)
{
    QVector<double> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = offset + amplitude * std::sin(2 * M_PI * cyclesPerBlock * i / count + 0.3);
    return values;
}

// Of several equal maxima the first one counts. An empty vector gives 0 as well, so the result
// alone does not prove there are bins.
int peakBin(const QVector<double> &db)
{
    return int(std::max_element(db.cbegin(), db.cend()) - db.cbegin());
}

// The single-sided amplitude straight from the transform's definition, in double precision.
QVector<double> referenceDb(const QVector<double> &values, window kind, bool removeMean)
{
    const int n = values.size();
    double mean = 0;
    if (removeMean)
        mean = std::accumulate(values.cbegin(), values.cend(), 0.0) / n;
    QVector<double> weighted(n);
    double windowSum = 0;
    for (int i = 0; i < n; ++i) {
        // The Hann window is divided by n, not n - 1, so it starts at 0 but does not end there:
        // for n = 4 the weights are 0, 0.5, 1, 0.5.
        const double w = kind == window::hann ? 0.5 - 0.5 * std::cos(2 * M_PI * i / n) : 1.0;
        // The mean goes before the weighting. Taken off afterwards, an offset shaped by the Hann
        // window would leave a remainder in bins 0 and 1.
        weighted[i] = (values[i] - mean) * w;
        windowSum += w;
    }
    QVector<double> db;
    // Bins run from 0 to half the rate. For n = 12 that is 0 to 6, for n = 15 it is 0 to 7, with
    // no bin exactly at half the rate.
    for (int k = 0; k <= n / 2; ++k) {
        std::complex<double> sum;
        for (int i = 0; i < n; ++i)
            sum += weighted[i] * std::polar(1.0, -2 * M_PI * k * i / n);
        // A bin k also stands for its mirror n - k, so it counts double. Bin 0 and, for even n,
        // bin n / 2 have no mirror.
        const double folded = (k == 0 || 2 * k == n) ? 1.0 : 2.0;
        // Dividing by the window's sum undoes its damping: a Hann window of 12 sums to 6, a sine
        // of amplitude A on an inner bin gives a sum of 3A, and 3A * 2 / 6 is A again.
        db.append(20 * std::log10(std::abs(sum) * folded / windowSum));
    }
    return db;
}

// A new object for each call, so no setting carries over from an earlier one. The window tests use
// the result as the expected content of the spectrum view.
QVector<double> spectrumOf(const QVector<double> &values, window kind, bool removeMean)
{
    kx4700fp_spectrum spectrum;
    spectrum.setWindow(kind);
    spectrum.setMeanRemoved(removeMean);
    return spectrum.magnitudeDb(values);
}

QImage drawn(const QPolygonF &line, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation. Without antialiasing
    // the pixels are plain black or white, so two images can be compared exactly.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPolyline(line);
    return image;
}

void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, const QPointF &at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports the buttons still down after the event, so a release no longer includes its own
    // button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at.toPoint()), button, held, modifiers);
    // Delivered before the call returns, so a test can check the effect at once without running
    // the event loop.
    QApplication::sendEvent(widget, &event);
}

// All positions are in the widget's own coordinates. The halfway step gives the widget one move
// before the move that reaches the target.
void drag(QWidget *widget, Qt::MouseButton button, const QPointF &from, const QPointF &to)
{
    sendMouse(widget, QEvent::MouseButtonPress, button, from);
    sendMouse(widget, QEvent::MouseMove, button, (from + to) / 2);
    sendMouse(widget, QEvent::MouseMove, button, to);
    sendMouse(widget, QEvent::MouseButtonRelease, button, to);
}

// Press and release carry the same modifiers, as the widget may look at them on either event.
void click(QWidget *widget, Qt::MouseButton button, const QPointF &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(widget, QEvent::MouseButtonPress, button, at, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, button, at, modifiers);
}

// Drops x, which may be a bin number or a frequency, so only the levels are compared.
QVector<double> yOf(const QVector<QPointF> &samples)
{
    QVector<double> y;
    for (const QPointF &sample : samples)
        y.append(sample.y());
    return y;
}

} // namespace

// The tests down to decimationKeepsEachColumnsExtremes() call the calculations directly and, like
// axisUnits(), make no plot window.
class tst_plot : public QObject
{
    Q_OBJECT

private slots:
    void sinePeaksAtItsBin_data();
    void sinePeaksAtItsBin();
    void matchesTheDefinition_data();
    void matchesTheDefinition();
    void hannKeepsLeakageNearThePeak();
    void meanRemoval_data();
    void meanRemoval();
    void transformLength_data();
    void transformLength();
    void shortBlocks();
    void decimationDrawsTheSamePixels_data();
    void decimationDrawsTheSamePixels();
    void decimationKeepsEachColumnsExtremes();

    void curveSamplesAreTheValues();
    void spectrumFollowsTheControls();
    void cursorReadsTheValueAtTheNearestIndex();
    void zoomAndPanWithTheMouse();
    void thinnedCurveReachesBothEdges();
    void singleValueIsDrawn();
    void sampleRateGivesTimeAndFrequency();
    void axisUnits_data();
    void axisUnits();
    void scalesAndReadout();
    void averagingInTheWindow();
    void keyboard();
    void mnemonicsAreUnique();
    void fitsAScaledScreen();
    void savesPicturesAndSpectrum();
    void missingPlotSaysWhy();
};

void tst_plot::sinePeaksAtItsBin_data()
{
    QTest::addColumn<window>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("cycles");
    QTest::addColumn<int>("bin");
    QTest::newRow("rectangular, 0x10000") << window::rectangular << 0x10000 << 1234.0 << 1234;
    QTest::newRow("hann, 0x10000") << window::hann << 0x10000 << 1234.0 << 1234;
    QTest::newRow("rectangular, 1000") << window::rectangular << 1000 << 77.0 << 77;
    QTest::newRow("hann, 1000") << window::hann << 1000 << 77.0 << 77;
    // Half the rate is bin 128 here. The Hann window spreads the tone to bins 125 and 127, so the
    // peak still has both neighbours.
    QTest::newRow("hann, near half the rate") << window::hann << 256 << 126.0 << 126;
    // 1021 is prime: transformed at 1024 points, the peak moves to the matching bin of those.
    QTest::newRow("rectangular, padded") << window::rectangular << 1021 << 100.0 << 100;
    // 300 * 1024 / 1021 is 300.88, nearest to bin 301. In the row above, 100 * 1024 / 1021 is
    // 100.29 and stays at bin 100.
    QTest::newRow("hann, padded") << window::hann << 1021 << 300.0 << 301;
}

void tst_plot::sinePeaksAtItsBin()
{
    QFETCH(window, kind);
    QFETCH(int, count);
    QFETCH(double, cycles);
    QFETCH(int, bin);
    const double amplitude = 1000;
    const QVector<double> db = spectrumOf(sine(count, cycles, amplitude), kind, false);
    QCOMPARE(db.size(), kx4700fp_spectrum::transformLength(count) / 2 + 1);
    QCOMPARE(peakBin(db), bin);
    // The level is compared only without padding, when the tone lies exactly on a bin: amplitude
    // 1000 must read 60 dB. With padding it lies between bins and reads lower.
    if (kx4700fp_spectrum::transformLength(count) == count)
        QVERIFY2(std::fabs(db[bin] - 20 * std::log10(amplitude)) < 0.01, qPrintable(QString::number(db[bin])));
}

void tst_plot::matchesTheDefinition_data()
{
    QTest::addColumn<window>("kind");
    QTest::addColumn<bool>("removeMean");
    QTest::addColumn<int>("count");
    // 12 and 15 have no prime factor above 5 and are transformed at their own length, so the bins
    // match those of referenceDb(), which does not pad. The even length also covers the undoubled
    // last bin.
    QTest::newRow("rectangular, even") << window::rectangular << false << 12;
    QTest::newRow("hann, even, mean removed") << window::hann << true << 12;
    QTest::newRow("rectangular, odd, mean removed") << window::rectangular << true << 15;
    QTest::newRow("hann, odd") << window::hann << false << 15;
}

void tst_plot::matchesTheDefinition()
{
    QFETCH(window, kind);
    QFETCH(bool, removeMean);
    QFETCH(int, count);
    // A jagged term, an offset and a rising square give a block with a mean and without symmetry.
    // The first two values are -250 and 400 - 250 + 1 = 151.
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values.append((i * 37 % 11) * 100.0 - 250.0 + i * i);
    const QVector<double> expected = referenceDb(values, kind, removeMean);
    const QVector<double> actual = spectrumOf(values, kind, removeMean);
    QCOMPARE(actual.size(), expected.size());
    // Bins empty in exact arithmetic hold only the float transform's rounding.
    const double noise = *std::max_element(expected.cbegin(), expected.cend()) - 100;
    // A bin expected more than 100 dB below the highest only has to stay below that line; bin 0 of
    // a rectangular window without the mean is one. Elsewhere 0.01 dB is allowed, about 0.1
    // percent of the amplitude.
    for (int k = 0; k < expected.size(); ++k)
        QVERIFY2(expected[k] < noise ? actual[k] < noise : std::fabs(actual[k] - expected[k]) < 0.01,
                 qPrintable(QStringLiteral("bin %1: %2, expected %3").arg(k).arg(actual[k]).arg(expected[k])));
}

void tst_plot::hannKeepsLeakageNearThePeak()
{
    // Half a cycle off every bin: the rectangular window spreads it over the whole spectrum.
    const QVector<double> values = sine(4096, 500.5, 1000);
    const QVector<double> rectangular = spectrumOf(values, window::rectangular, false);
    const QVector<double> hann = spectrumOf(values, window::hann, false);
    // About 1000 bins from the tone. Leakage of the rectangular window falls roughly with the
    // distance, that of the Hann window with its cube, which makes the 40 dB between them easy to
    // reach.
    const int far = 1500;
    QVERIFY2(hann[far] < rectangular[far] - 40,
             qPrintable(QStringLiteral("hann %1 dB, rectangular %2 dB").arg(hann[far]).arg(rectangular[far])));
}

void tst_plot::meanRemoval_data()
{
    QTest::addColumn<window>("kind");
    QTest::newRow("rectangular") << window::rectangular;
    QTest::newRow("hann") << window::hann;
}

void tst_plot::meanRemoval()
{
    QFETCH(window, kind);
    // A large offset as an unsigned buffer has it, on a small sine.
    const QVector<double> values = sine(1024, 16, 10, 3e9);
    const QVector<double> kept = spectrumOf(values, kind, false);
    const QVector<double> removed = spectrumOf(values, kind, true);
    // Bin 0 has no mirror, so the offset reads its plain level, 20 * log10(3e9), about 189.5 dB.
    QVERIFY(std::fabs(kept[0] - 20 * std::log10(3e9)) < 0.01);
    QCOMPARE(peakBin(kept), 0);
    QCOMPARE(peakBin(removed), 16);
    // 100 dB under the sine's amplitude of 10 is 0.0001, so almost nothing of the 3e9 may remain.
    // The mean has to be taken off in double precision: float values near 3e9 are 256 apart and
    // would swallow the sine.
    QVERIFY2(removed[0] < removed[16] - 100, qPrintable(QString::number(removed[0])));
    QVERIFY(std::fabs(removed[16] - 20.0) < 0.01);
}

void tst_plot::transformLength_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("power of two") << 0x10000 << 0x10000;
    // 1800 is 2 * 2 * 2 * 3 * 3 * 5 * 5 and keeps its length. The rows below have a prime factor
    // above 5 and are lengthened, 7 to 8 and 65521 to 65536.
    QTest::newRow("factors 2, 3, 5") << 1800 << 1800;
    QTest::newRow("factor 7") << 7 << 8;
    QTest::newRow("prime") << 65521 << 65536;
}

void tst_plot::transformLength()
{
    QFETCH(int, count);
    QFETCH(int, length);
    QCOMPARE(kx4700fp_spectrum::transformLength(count), length);
}

void tst_plot::shortBlocks()
{
    // An empty block gives no bins at all, although length / 2 + 1 would be 1 for length 0. The
    // block of four further down gives 4 / 2 + 1 = 3 bins.
    QVERIFY(spectrumOf({}, window::hann, true).isEmpty());
    // One value is its own bin 0 and is not doubled, so 5 reads about 13.98 dB.
    QCOMPARE(spectrumOf({5.0}, window::rectangular, false), QVector<double>{20 * std::log10(5.0)});
    // Nothing left after the mean: the floor, not minus infinity or NaN.
    QCOMPARE(spectrumOf({5.0, 5.0, 5.0, 5.0}, window::rectangular, true),
             QVector<double>(3, kx4700fp_spectrum::floorDb));
}

void tst_plot::decimationDrawsTheSamePixels_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("noise");
    QTest::newRow("noisy, 300 points a column") << 0x10000 << 200.0 << 80.0;
    QTest::newRow("smooth, 40 points a column") << 8000 << 200.0 << 0.0;
    QTest::newRow("sparse, under a point a column") << 150 << 200.0 << 30.0;
    QTest::newRow("off the image at both ends") << 5000 << 400.0 << 300.0;
}

void tst_plot::decimationDrawsTheSamePixels()
{
    QFETCH(int, count);
    QFETCH(double, width);
    QFETCH(double, noise);
    const QSize size(200, 120);
    // At width 200 the curve starts at x = 0. At width 400 the shift is -0.25 * 200 = -50, so it
    // runs from -50 to 350 across an image 200 pixels wide.
    const auto xPixel = [&](int index) { return -0.25 * (width - size.width()) + width * index / count; };
    const auto yPixel = [](double value) { return value; };
    // A fixed seed gives the same values in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    QVector<double> values;
    // The full line, with its points rounded to whole pixels as columnExtremes() rounds its own.
    // Unrounded points could light different pixels, and the images would differ without a
    // thinning error.
    QPolygonF onPixels;
    for (int i = 0; i < count; ++i) {
        const double x = xPixel(i);
        values.append(60 + 50 * std::sin(x / 17.0) + noise * (random.generateDouble() - 0.5));
        onPixels.append(QPointF(std::round(x), std::round(values.last())));
    }

    const QPolygonF thinned = kx4700fp_curveDecimation::columnExtremes(values.constData(), 0, count - 1, xPixel, yPixel);
    // Four points for each column the curve can touch, with a little to spare: for width 200 at
    // most 808 points, down from 65536 in the first row.
    QVERIFY(thinned.size() <= 4 * (int(width) + 2));
    QCOMPARE(drawn(thinned, size), drawn(onPixels, size));
}

// Each pixel column of a part of the values becomes its first point, its lowest, its highest and
// its last, whichever way round the map puts the values (a plot's y grows upwards, the screen's
// downwards).
void tst_plot::decimationKeepsEachColumnsExtremes()
{
    const int count = 20000;
    // The range begins and ends inside a pixel column: index 3001 maps to 40.61 and so to column
    // 41, which starts at index 2993. Values before the range must not count towards that column.
    const int first = 3001;
    const int last = 15998;
    const auto xPixel = [](int index) { return 0.0137 * index - 0.5; };
    QRandomGenerator random(11);
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values.append(std::sin(i / 900.0) + random.generateDouble() - 0.5);
    for (const double direction : {1.0, -1.0}) {
        const auto yPixel = [direction](double value) { return 100 + direction * 40 * value; };
        // The map is sorted by x, so walking through it meets the columns from left to right, the
        // order expected of the thinned line.
        QMap<double, QPolygonF> columns;
        for (int i = first; i <= last; ++i)
            columns[std::round(xPixel(i))].append(QPointF(std::round(xPixel(i)), std::round(yPixel(values[i]))));
        const QPolygonF thinned = kx4700fp_curveDecimation::columnExtremes(values.constData(), first, last, xPixel, yPixel);
        // Each column gives exactly four points, even where its first or last point is also an
        // extreme. That fixed step lets the loop find them by position.
        QCOMPARE(thinned.size(), 4 * columns.size());
        int at = 0;
        for (const QPolygonF &column : qAsConst(columns)) {
            // All points of a column share one x, so the rectangle has no width; its top is the
            // smallest pixel y and its bottom the largest, whichever way the values are mapped.
            const QRectF extremes = column.boundingRect();
            QCOMPARE(thinned[at], column.first());
            QCOMPARE(thinned[at + 1], QPointF(extremes.left(), extremes.top()));
            QCOMPARE(thinned[at + 2], QPointF(extremes.left(), extremes.bottom()));
            QCOMPARE(thinned[at + 3], column.last());
            at += 4;
        }
    }
}

void tst_plot::curveSamplesAreTheValues()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    // A long block first, so the six values that follow must replace it completely instead of
    // overwriting its start.
    plot.setValues(sine(0x10000, 3, 1e6));
    // Contains the ends of the 64-bit ranges. As a double, the unsigned maximum is rounded to
    // 2^64.
    const QVector<double> values{0, -1, 18446744073709551615.0, 0.5, -9223372036854775808.0, 42};
    plot.setValues(values);
    const QVector<QPointF> samples = plot.curveSamples();
    QCOMPARE(samples.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(samples[i], QPointF(i, values[i]));
    // An empty block has to clear both views, not leave the previous curve standing.
    plot.setValues({});
    QVERIFY(plot.curveSamples().isEmpty());
    QVERIFY(plot.spectrumSamples().isEmpty());
}

void tst_plot::spectrumFollowsTheControls()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    auto *windowChoice = plot.findChild<QComboBox *>(QStringLiteral("spectrumWindow"));
    auto *removeMean = plot.findChild<QCheckBox *>(QStringLiteral("removeMean"));
    QVERIFY(windowChoice && removeMean);
    // The half cycle and the offset of 500 make each window and mean setting give a different
    // spectrum, so a control without effect would be noticed.
    const QVector<double> values = sine(1000, 40.5, 100, 500);
    plot.setValues(values);
    // Read before any control is touched, so this also fixes the defaults: rectangular window,
    // mean kept.
    QCOMPARE(yOf(plot.spectrumSamples()), spectrumOf(values, window::rectangular, false));
    windowChoice->setCurrentIndex(windowChoice->findText(QStringLiteral("Hann")));
    QCOMPARE(yOf(plot.spectrumSamples()), spectrumOf(values, window::hann, false));
    removeMean->setChecked(true);
    QCOMPARE(yOf(plot.spectrumSamples()), spectrumOf(values, window::hann, true));
    // New values keep the choices.
    const QVector<double> others = sine(512, 7, 3);
    plot.setValues(others);
    QCOMPARE(yOf(plot.spectrumSamples()), spectrumOf(others, window::hann, true));
    // Without a sample rate x is the bin number, and 512 values give bins 0 to 256.
    QCOMPARE(plot.spectrumSamples().first().x(), 0.0);
    QCOMPARE(plot.spectrumSamples().last().x(), 256.0);
}

void tst_plot::cursorReadsTheValueAtTheNearestIndex()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    plot.setValues({10, -5, 9007199254740994.0, 0.25});
    // The position is rounded to the nearest index: 1.4 reads index 1, and 1.6 below reads index
    // 2.
    QCOMPARE(plot.cursorText(1.4), QStringLiteral("Index 1 (0x1)\nValue -5"));
    // 9007199254740994 is 2^53 + 2, still exact in a double. All 16 digits must appear, with no
    // exponent and no rounding.
    QCOMPARE(plot.cursorText(1.6), QStringLiteral("Index 2 (0x2)\nValue 9007199254740994"));
    QCOMPARE(plot.cursorText(3), QStringLiteral("Index 3 (0x3)\nValue 0.25"));
    // -0.6 rounds to -1 and 3.6 to 4. Both lie outside the indexes 0 to 3, so there is no text.
    QCOMPARE(plot.cursorText(-0.6), QString());
    QCOMPARE(plot.cursorText(3.6), QString());
}

void tst_plot::zoomAndPanWithTheMouse()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    plot.setValues(sine(1000, 3, 100));
    plot.show();
    // The mouse positions below are fractions of the canvas size, which is settled only once the
    // window is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    auto *valuePlot = plot.findChild<QWidget *>(QStringLiteral("valuePlot"));
    QVERIFY(valuePlot);
    auto *canvas = valuePlot->findChild<QWidget *>(QStringLiteral("plotCanvas"));
    QVERIFY(canvas);
    const QRectF all = plot.shownValueRange();
    QVERIFY(all.left() <= 0 && all.right() >= 999);
    const QSizeF size = canvas->size();

    drag(canvas, Qt::LeftButton, QPointF(size.width() * 0.25, size.height() * 0.25),
         QPointF(size.width() * 0.5, size.height() * 0.75));
    // The drag covered the second quarter of the width, so roughly 250 to 500 of the 1000 indexes
    // should remain. The limits are loose because the axis may reach beyond the data.
    const QRectF zoomed = plot.shownValueRange();
    QVERIFY2(zoomed.left() > all.left() + 100 && zoomed.right() < all.right() - 300,
             qPrintable(QStringLiteral("%1 .. %2").arg(zoomed.left()).arg(zoomed.right())));
    QVERIFY(zoomed.top() > all.top() && zoomed.bottom() < all.bottom());

    // Dragging the canvas to the left brings later values into view: the range moves right and
    // keeps its width.
    drag(canvas, Qt::MiddleButton, QPointF(size.width() * 0.5, size.height() * 0.5),
         QPointF(size.width() * 0.25, size.height() * 0.5));
    const QRectF panned = plot.shownValueRange();
    QVERIFY2(panned.left() > zoomed.left() + 1, qPrintable(QString::number(panned.left())));
    QVERIFY(qAbs(panned.width() - zoomed.width()) < zoomed.width() * 0.01);

    drag(canvas, Qt::LeftButton, QPointF(size.width() * 0.25, size.height() * 0.25),
         QPointF(size.width() * 0.5, size.height() * 0.75));
    QVERIFY(plot.shownValueRange().width() < zoomed.width() * 0.5);
    // One right click takes back the second zoom and lands on the first zoomed range, not on the
    // panned one, so panning is no step of its own. With Ctrl the click returns to the full range.
    click(canvas, Qt::RightButton, QPointF(size.width() * 0.5, size.height() * 0.5));
    QCOMPARE(plot.shownValueRange(), zoomed);
    click(canvas, Qt::RightButton, QPointF(size.width() * 0.5, size.height() * 0.5), Qt::ControlModifier);
    QCOMPARE(plot.shownValueRange(), all);

    // An angle delta of 120 is one notch of a usual wheel; a positive one must zoom in.
    QWheelEvent wheel(QPointF(size.width() / 2, size.height() / 2), canvas->mapToGlobal(QPoint(10, 10)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    QVERIFY(plot.shownValueRange().width() < all.width());

    // New values keep the zoom; with "Follow data" they show all of them.
    const QRectF wheeled = plot.shownValueRange();
    plot.setValues(sine(1000, 5, 100));
    QCOMPARE(plot.shownValueRange().left(), wheeled.left());
    QCOMPARE(plot.shownValueRange().right(), wheeled.right());
    plot.findChild<QCheckBox *>(QStringLiteral("followData"))->setChecked(true);
    // Much shorter than the block before, so following the data has to shrink the range: its right
    // end must fall between 49 and 100.
    plot.setValues(sine(50, 3, 100));
    QVERIFY(plot.shownValueRange().left() <= 0 && plot.shownValueRange().right() >= 49);
    QVERIFY(plot.shownValueRange().right() < 100);
}

// With a sample rate the axes are time and frequency: the spectrum's x values are numpy's
// rfftfreq(n, 1 / rate), k * rate / n, and the cursors read both.
void tst_plot::sampleRateGivesTimeAndFrequency()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    const int count = 4096;
    const double rate = 1000;
    plot.setValues(sine(count, 10, 100));
    plot.setSampleRate(rate);
    const QVector<QPointF> curve = plot.curveSamples();
    // Index 2048 at 1000 values a second lies at 2.048 s.
    QCOMPARE(curve[2048].x(), 2.048);
    const QVector<QPointF> spectrum = plot.spectrumSamples();
    QCOMPARE(spectrum.size(), count / 2 + 1);
    for (int k = 0; k < spectrum.size(); ++k)
        QCOMPARE(spectrum[k].x(), k * rate / count);
    QVERIFY2(plot.cursorText(2048).startsWith(QStringLiteral("Index 2048 (0x800), 2.048 s\n")),
             qPrintable(plot.cursorText(2048)));
    // 10 * 1000 / 4096 is 2.44140625, shown with six significant digits.
    QVERIFY2(plot.spectrumCursorText(10).startsWith(QStringLiteral("Bin 10, 2.44141 Hz\n")),
             qPrintable(plot.spectrumCursorText(10)));
    // A rate of 0 stands for no rate: x goes back to bin numbers and the text loses its frequency.
    plot.setSampleRate(0);
    QCOMPARE(plot.spectrumSamples()[10].x(), 10.0);
    QVERIFY(plot.spectrumCursorText(10).startsWith(QStringLiteral("Bin 10\n")));
}

void tst_plot::axisUnits_data()
{
    // The largest value on the axis picks the unit, and other values are then written in that same
    // unit. With 0.065535 s as the largest, 0.0409 s reads 40.9 ms.
    QTest::addColumn<bool>("time");
    QTest::addColumn<double>("largest");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds") << true << 65.535 << "s" << 2.5 << "2.5 s";
    QTest::newRow("milliseconds") << true << 0.065535 << "ms" << 0.0409 << "40.9 ms";
    QTest::newRow("microseconds") << true << 6.5e-5 << "\u00b5s" << 1e-6 << "1 \u00b5s";
    QTest::newRow("hertz") << false << 500.0 << "Hz" << 12.5 << "12.5 Hz";
    QTest::newRow("kilohertz") << false << 50e3 << "kHz" << 1234.5 << "1.2345 kHz";
    QTest::newRow("megahertz") << false << 62.5e6 << "MHz" << 1e6 << "1 MHz";
}

void tst_plot::axisUnits()
{
    QFETCH(bool, time);
    QFETCH(double, largest);
    QFETCH(QString, symbol);
    QFETCH(double, value);
    QFETCH(QString, text);
    const kx4700fp_axisUnit unit =
        time ? kx4700fp_axisUnit::forTime(largest) : kx4700fp_axisUnit::forFrequency(largest);
    QCOMPARE(unit.symbol, symbol);
    QCOMPARE(unit.text(value), text);
}

// dBFS: a sine from one end of the view's range to the other reads 0 dBFS; the readout
// gives the tone's frequency and level in the scale shown.
void tst_plot::scalesAndReadout()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    auto *scaleChoice = plot.findChild<QComboBox *>(QStringLiteral("spectrumScale"));
    QVERIFY(scaleChoice);
    // Half of this range is 32767.5 and the sine's amplitude is 32768. The difference is about
    // 0.0001 dB, far inside the 0.01 dB allowed.
    plot.setValueRange(-32768, 32767);
    plot.setValues(sine(0x1000, 100, 32768));
    // 4096 values at 4096 a second make the bins 1 Hz apart, so bin 100 is also 100 Hz.
    plot.setSampleRate(0x1000);
    QVERIFY(std::fabs(plot.spectrumSamples()[100].y() - 20 * std::log10(32768.0)) < 0.01);
    scaleChoice->setCurrentIndex(scaleChoice->findText(QStringLiteral("dBFS")));
    QVERIFY(std::fabs(plot.spectrumSamples()[100].y()) < 0.01);
    // A level a trace below zero prints as -0.00 with two decimals, so both signs are accepted.
    QVERIFY2(plot.readoutText().startsWith(QStringLiteral("Peak 100 Hz, -0.00 dBFS")) ||
                 plot.readoutText().startsWith(QStringLiteral("Peak 100 Hz, 0.00 dBFS")),
             qPrintable(plot.readoutText()));
    auto *shown = plot.findChild<QLineEdit *>(QStringLiteral("toneReadout"));
    QVERIFY(shown && shown->isReadOnly());
    QCOMPARE(shown->text(), plot.readoutText());
    scaleChoice->setCurrentIndex(scaleChoice->findText(QStringLiteral("Linear")));
    // The field must be rewritten when the scale changes, not only when new values arrive.
    QCOMPARE(shown->text(), plot.readoutText());
    QVERIFY(std::fabs(plot.spectrumSamples()[100].y() - 32768) < 1);
    QVERIFY(plot.toneReadout().valid);
    QCOMPARE(plot.toneReadout().peakBin, 100);
    QVERIFY2(std::fabs(plot.peakMarker() - 100) < 0.01, qPrintable(QString::number(plot.peakMarker())));
}

// The window shows the power mean of the last N blocks' spectra; a new window starts again.
void tst_plot::averagingInTheWindow()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    auto *count = plot.findChild<QSpinBox *>(QStringLiteral("averageCount"));
    auto *windowChoice = plot.findChild<QComboBox *>(QStringLiteral("spectrumWindow"));
    QVERIFY(count && windowChoice);
    count->setValue(3);
    kx4700fp_spectrum spectrum;
    kx4700fp_spectrumAverage expected;
    // The same two calculation classes, used without the window and fed the same blocks in the
    // same order, give the expected mean.
    expected.setCount(3);
    QVector<double> mean;
    // Five blocks against a count of three: the first two must have dropped out, leaving the tones
    // of 12, 13 and 14 cycles.
    for (int block = 0; block < 5; ++block) {
        const QVector<double> values = sine(256, 10 + block, 100 + block);
        plot.setValues(values);
        mean = expected.add(spectrum.amplitudes(values), window::rectangular);
    }
    const QVector<double> shown = yOf(plot.spectrumSamples());
    // The conversion to dB comes after averaging; a mean of dB values would give a different
    // result.
    for (int bin = 0; bin < mean.size(); ++bin)
        QVERIFY(std::fabs(shown[bin] - kx4700fp_spectrum::toDb(mean[bin])) < 1e-9);
    // Changing the window must discard the mean and show the latest block alone, which had 10 + 4
    // cycles and amplitude 100 + 4.
    windowChoice->setCurrentIndex(windowChoice->findText(QStringLiteral("Hann")));
    QCOMPARE(yOf(plot.spectrumSamples()), spectrumOf(sine(256, 14, 104), window::hann, false));
}

// Escape and Ctrl+W close the window, + and - zoom, the arrow keys move a cursor.
void tst_plot::keyboard()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    // Each key gets a window of its own, since the first one closes it.
    for (const QKeySequence &closing : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))}) {
        kx4700fp_plotWindow plot;
        plot.show();
        // Qt matches shortcuts against the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&plot));
        QTest::keySequence(&plot, closing);
        QVERIFY2(!plot.isVisible(), qPrintable(closing.toString()));
    }
    kx4700fp_plotWindow plot;
    plot.setValues(sine(1000, 3, 100));
    plot.show();
    QVERIFY(QTest::qWaitForWindowActive(&plot));
    const QRectF all = plot.shownValueRange();
    QTest::keyClick(&plot, Qt::Key_Plus);
    QVERIFY(plot.shownValueRange().width() < all.width() * 0.6);
    QTest::keyClick(&plot, Qt::Key_Minus);
    QVERIFY(std::fabs(plot.shownValueRange().width() - all.width()) < all.width() * 0.01);
    // -1 means there is no keyboard cursor yet. The first press of Right places it on index 0; two
    // more and one Left then end at 1.
    QCOMPARE(plot.keyboardCursor(), -1);
    QTest::keyClick(&plot, Qt::Key_Right);
    QCOMPARE(plot.keyboardCursor(), 0);
    QTest::keyClick(&plot, Qt::Key_Right);
    QTest::keyClick(&plot, Qt::Key_Right);
    QTest::keyClick(&plot, Qt::Key_Left);
    QCOMPARE(plot.keyboardCursor(), 1);
    // The label has one line, so each line break of the cursor text becomes three spaces.
    QCOMPARE(plot.findChild<QLabel *>(QStringLiteral("keyboardCursor"))->text(),
             plot.cursorText(1).replace(QLatin1Char('\n'), QStringLiteral("   ")));
    // Whatever the length of a step with Shift, it may not pass the first value.
    QTest::keyClick(&plot, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(plot.keyboardCursor(), 0);
}

// Every control is reached with Alt and a letter of its own.
void tst_plot::mnemonicsAreUnique()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    QStringList texts;
    for (const QAbstractButton *button : plot.findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QLabel *label : plot.findChildren<QLabel *>()) {
        // The mnemonic of a label moves the focus to its buddy. A label without a buddy is only
        // text and needs no letter.
        if (label->buddy())
            texts << label->text();
    }
    QSet<QChar> letters;
    for (const QString &text : texts) {
        // The letter after the first ampersand counts, in lower case, as Alt with S and with s is
        // the same key. A text without an ampersand, or with nothing after it, fails.
        const int amp = text.indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        const QChar letter = text.at(amp + 1).toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(text));
        letters.insert(letter);
    }
    // Keeps the test from passing because the search found few controls or none.
    QVERIFY(texts.size() >= 7);
}

// A 1920 x 1080 screen at scale 2 is 960 x 540 device-independent pixels.
void tst_plot::fitsAScaledScreen()
{
    kx4700fp_plotWindow plot;
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    // 20 pixels less in width and 40 less in height than the screen leave room for the window
    // frame and a task bar.
    QVERIFY2(plot.width() <= 940 && plot.height() <= 500,
             qPrintable(QStringLiteral("%1 x %2").arg(plot.width()).arg(plot.height())));
    // A window smaller than its minimum hint would have its controls squeezed or cut off.
    QVERIFY(plot.minimumSizeHint().width() <= plot.width() && plot.minimumSizeHint().height() <= plot.height());
}

void tst_plot::savesPicturesAndSpectrum()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    QTemporaryDir dir;
    kx4700fp_plotWindow plot;
    plot.setValues(sine(512, 20, 100));
    plot.setSampleRate(48000);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QString error;
    QVERIFY2(plot.saveImage(dir.filePath(QStringLiteral("plot.png")), &error), qPrintable(error));
    const QImage png(dir.filePath(QStringLiteral("plot.png")));
    QVERIFY(!png.isNull() && png.width() > 100);
    QVERIFY2(plot.saveImage(dir.filePath(QStringLiteral("plot.svg")), &error), qPrintable(error));
    QFile svg(dir.filePath(QStringLiteral("plot.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // The suffix of the file name chooses the format: the same call wrote a PNG image above and
    // must write SVG markup here.
    QVERIFY(svg.readAll().contains("<svg"));
    // The folder does not exist, so writing must fail, and the message names the file without its
    // folder.
    QVERIFY(!plot.saveImage(dir.filePath(QStringLiteral("no/such/plot.png")), &error));
    QCOMPARE(error, QStringLiteral("plot.png: the picture cannot be written"));

    // Emptied first, so the image found afterwards cannot be one left from earlier.
    QApplication::clipboard()->clear();
    plot.copyImage();
    QVERIFY(!QApplication::clipboard()->image().isNull());

    QVERIFY2(plot.saveSpectrumCsv(dir.filePath(QStringLiteral("spectrum.csv")), &error), qPrintable(error));
    QFile csv(dir.filePath(QStringLiteral("spectrum.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QCOMPARE(lines.first(), QByteArray("bin,frequency (Hz),magnitude (dB)"));
    const QVector<QPointF> spectrum = plot.spectrumSamples();
    // Splitting after the final line end yields one empty entry: a header, 257 bins and that entry
    // make 259.
    QCOMPARE(lines.size(), spectrum.size() + 2); // the header and the last line end
    for (int bin = 0; bin < spectrum.size(); ++bin) {
        const QList<QByteArray> fields = lines[bin + 1].split(',');
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields[0].toInt(), bin);
        // The bins are 48000 / 512 = 93.75 Hz apart. QCOMPARE lets doubles differ by about one
        // part in 10^12, so the file has to carry nearly full precision.
        QCOMPARE(fields[1].toDouble(), bin * 48000.0 / 512);
        QCOMPARE(fields[2].toDouble(), spectrum[bin].y());
    }
}

void tst_plot::thinnedCurveReachesBothEdges()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    // Every pixel column of the curve spans the full height, so a column left out shows as a gap.
    QVector<double> values(0x10000);
    for (int i = 0; i < values.size(); ++i)
        values[i] = i % 2 ? 100 : 0;
    plot.setValues(values);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    auto *canvas =
        plot.findChild<QWidget *>(QStringLiteral("valuePlot"))->findChild<QWidget *>(QStringLiteral("plotCanvas"));
    // Zoomed in about the middle: most points now lie off the canvas on either side.
    QWheelEvent wheel(QPointF(canvas->width() / 2, canvas->height() / 2), canvas->mapToGlobal(QPoint(10, 10)), QPoint(),
                      QPoint(0, 120 * 4), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    const QRectF shown = plot.shownValueRange();
    // More than 5000 points must lie off the canvas on each side, so the thinning works on an
    // inner part of the values.
    QVERIFY(shown.left() > 5000 && shown.right() < 0x10000 - 5000);

    const QImage image = canvas->grab().toImage();
    // The curve is expected in the palette's highlight colour, so its pixels can be counted by
    // exact match.
    const QRgb curve = canvas->palette().highlight().color().rgb();
    // Leaves out a border of four pixels on each side, where a frame may cover the curve.
    const int frame = 4;
    for (int x = frame; x < image.width() - frame; ++x) {
        int drawn = 0;
        for (int y = frame; y < image.height() - frame; ++y)
            drawn += image.pixel(x, y) == curve;
        // A quarter of the inner height is enough to tell a column from a gap and leaves room for
        // whatever is drawn over the curve.
        QVERIFY2(drawn > (image.height() - 2 * frame) / 4,
                 qPrintable(QStringLiteral("column %1: %2").arg(x).arg(drawn)));
    }
}

// One element loaded or read is a point of its own, in both views: a line needs two.
void tst_plot::singleValueIsDrawn()
{
    if (!kx4700fp_plotWindow::isAvailable())
        QSKIP("built without the plot");
    kx4700fp_plotWindow plot;
    // One value gives a spectrum of one bin, so each view has a single point to draw.
    plot.setValues({5});
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    for (const char *view : {"valuePlot", "spectrumPlot"}) {
        auto *canvas =
            plot.findChild<QWidget *>(QLatin1String(view))->findChild<QWidget *>(QStringLiteral("plotCanvas"));
        const QImage image = canvas->grab().toImage();
        const QRgb curve = canvas->palette().highlight().color().rgb();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixel(x, y) == curve;
        }
        // One pixel in the curve's colour is enough. The name of the view is the message, as both
        // go through the same check.
        QVERIFY2(drawn > 0, view);
    }
}

void tst_plot::missingPlotSaysWhy()
{
    kx4700fp_plotWindow plot;
    auto *notice = plot.findChild<QLabel *>(QStringLiteral("unavailableReason"));
    // With the plot present, the reason must be empty and the notice absent, and the test ends
    // there. The rest runs in a build without it.
    if (kx4700fp_plotWindow::isAvailable()) {
        QVERIFY(kx4700fp_plotWindow::unavailableReason().isEmpty());
        QVERIFY(!notice);
        return;
    }
    QVERIFY(kx4700fp_plotWindow::unavailableReason().contains(QStringLiteral("Qwt")));
    QVERIFY(notice);
    QCOMPARE(notice->text(), kx4700fp_plotWindow::unavailableReason());
    // Without the plot the window must still take values and open; its samples and cursor text
    // then come back empty.
    plot.setValues({1, 2, 3});
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QVERIFY(plot.curveSamples().isEmpty());
    QCOMPARE(plot.cursorText(1), QString());
}

QTEST_MAIN(tst_plot)
#include "tst_plot.moc"
