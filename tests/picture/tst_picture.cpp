/*
 * Checks which drawing of a picture is used on dense screens and that its pixels arrive unblended.
 * Some tests pass the screen ratio as an argument and work on small files in a temporary folder or
 * on built-in resources. The splash and logo tests depend on the ratio of the screen they run on,
 * so atScaleTwo() starts this program again at scale 2 for those two and reads the child's totals.
 */
#include "about/kx4700fp_About.h"
#include "frame/kx4700fp_app.h"
#include "frame/kx4700fp_icons.h"
#include "core/kx4700fp_picture.h"
#include "core/kx4700fp_splashLabel.h"
#include "kxtest_scaledRun.h"
#include "kxtest_support.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Qt 6 returns the pixmap by value; in Qt 5 the tag selects the overload that does so instead of
// the one returning a pointer. A label without a picture gives a null pixmap.
QPixmap labelPixmap(const QLabel *label)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return label->pixmap();
#else
    return label->pixmap(Qt::ReturnByValue);
#endif
}

} // namespace

class tst_picture : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files of one test are still there for the next. For
    // that reason "alone.png" needs a name for which no test writes an "@2x" file.
    QTemporaryDir folder;

    // One colour fills the square, so the size and a single pixel both tell which file was loaded.
    // Writing a name again, as each data row does, replaces the file. A failed write ends the
    // program, so it cannot pass for a fault in the picture code.
    QString writePicture(const QString &name, int side, Qt::GlobalColor colour)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        if (!image.save(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // QtTest calls this once before the first test function, so its setup is in place for the
    // tests that read ":/" paths.
    void initTestCase() { kxtest::initResources(); }

    void densePictureOnADenseScreen_data()
    {
        QTest::addColumn<qreal>("screenRatio");
        QTest::addColumn<bool>("dense");
        QTest::newRow("1") << qreal(1.0) << false;
        // The dense drawing is expected as soon as the ratio exceeds 1, where it is scaled down
        // instead of the plain one being scaled up.
        QTest::newRow("1.25") << qreal(1.25) << true;
        QTest::newRow("1.5") << qreal(1.5) << true;
        QTest::newRow("2") << qreal(2.0) << true;
    }

    void densePictureOnADenseScreen()
    {
        QFETCH(qreal, screenRatio);
        QFETCH(bool, dense);
        const QString plain = writePicture(QStringLiteral("logo.png"), 10, Qt::red);
        writePicture(QStringLiteral("logo@2x.png"), 20, Qt::blue);
        const QPixmap picture = kx4700fp_picture(plain, screenRatio);
        // The ratio describes the drawing, not the screen: at a screen ratio of 1.25 it must still
        // be 2.0, as 20 pixels / 2.0 gives the 10 logical ones.
        QCOMPARE(picture.devicePixelRatio(), dense ? 2.0 : 1.0);
        QCOMPARE(picture.width(), dense ? 20 : 10);
        // Either way the same logical size.
        QCOMPARE(picture.width() / picture.devicePixelRatio(), 10.0);
        QCOMPARE(picture.toImage().pixelColor(0, 0), QColor(dense ? Qt::blue : Qt::red));
    }

    void withoutADenseDrawingThePlainOne()
    {
        const QString plain = writePicture(QStringLiteral("alone.png"), 10, Qt::green);
        const QPixmap picture = kx4700fp_picture(plain, 2.0);
        // The ratio must stay 1.0 although 2.0 was asked for, or the 10 pixels would be shown at
        // half their size.
        QCOMPARE(picture.devicePixelRatio(), 1.0);
        QCOMPARE(picture.size(), QSize(10, 10));
        QVERIFY(kx4700fp_picture(folder.filePath(QStringLiteral("missing.png")), 2.0).isNull());
    }

    // Each pixel of the small pictures becomes a whole square, not a smoothed blend.
    void smallIconsStaySharpWhenDense()
    {
        const QPixmap help = kx4700fp_icons::helpIcon();
        const QIcon icon = kx4700fp_icons::crispIcon(help);
        const QImage plain = help.toImage().convertToFormat(QImage::Format_ARGB32);
        for (const int density : {2, 3}) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            // Qt 6 takes the logical size and the density separately, while the other branch
            // multiplies them itself. Both ask for the same number of pixels.
            const QPixmap chosen = icon.pixmap(help.size(), qreal(density));
#else
            const QPixmap chosen = icon.pixmap(help.size() * density);
#endif
            const QImage dense = chosen.toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(dense.size(), help.size() * density);
            for (int y = 0; y < dense.height(); ++y) {
                // Integer division finds the source pixel: at density 3, columns 0 to 2 read plain
                // column 0 and column 3 reads column 1. The size check above keeps the result
                // inside the plain image.
                for (int x = 0; x < dense.width(); ++x)
                    QCOMPARE(dense.pixel(x, y), plain.pixel(x / density, y / density));
            }
        }
    }

    void everyShownPictureHasADenseDrawing_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::newRow("splash background") << ":/fp_splash.png";
        QTest::newRow("device picture") << ":/kx4750fp_splash.png";
        QTest::newRow("maker logo") << ":/orvane-logo.bmp";
        QTest::newRow("VXI logo") << ":/vxi-logo.bmp";
        QTest::newRow("LXI logo") << ":/lxi-logo.bmp";
    }

    void everyShownPictureHasADenseDrawing()
    {
        QFETCH(QString, resource);
        const QPixmap plain(resource);
        QVERIFY(!plain.isNull());
        const QPixmap dense = kx4700fp_picture(resource, 2.0);
        QCOMPARE(dense.devicePixelRatio(), 2.0);
        QCOMPARE(dense.size(), plain.size() * 2);
        // The same drawing: shrunk back it is close to the plain picture everywhere.
        const QImage shrunk = dense.toImage()
                                  .scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
        const QImage reference = plain.toImage().convertToFormat(QImage::Format_ARGB32);
        qint64 difference = 0;
        for (int y = 0; y < reference.height(); ++y) {
            for (int x = 0; x < reference.width(); ++x) {
                const QRgb a = shrunk.pixel(x, y), b = reference.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        }
        // Three channels a pixel, on a scale of 0 to 255. Dropping the fraction does not change
        // the verdict: 7.9 becomes 7 and passes, 8.2 becomes 8 and fails.
        const qint64 meanPerChannel = difference / (3LL * reference.width() * reference.height());
        QVERIFY2(meanPerChannel < 8, qPrintable(QString::number(meanPerChannel)));
    }

    // The tests down to atScaleTwo() are run at scale 2 by it.
    // The splash text is painted at the screen's density, and the device picture is
    // the dense drawing copied pixel for pixel, not the plain one blown up.
    void splashIsDenseOnADenseScreen()
    {
        const qreal ratio = kx4700fp_screenPixelRatio();
        const kx4700fp_splashLabel splash(1.0f, 20, 4750, false, QStringLiteral("copyright"),
                                          QStringLiteral("description"));
        // The density is rounded up to a whole number: a screen ratio of 1.5 gives 2, hence 1040 x
        // 800 pixels for the logical 520 x 400.
        QCOMPARE(splash.devicePixelRatio(), qreal(qCeil(ratio)));
        QCOMPARE(splash.size(), QSize(520, 400) * qCeil(ratio));
        if (ratio < 2.0)
            return;
        const QImage device = QImage(QStringLiteral(":/kx4750fp_splash@2x.png")).convertToFormat(QImage::Format_ARGB32);
        const QImage shown = splash.toImage().convertToFormat(QImage::Format_ARGB32);
        // Top left corner of the device picture in pixels: the logical position (67, 43) times the
        // density of the "@2x" drawing.
        const QPoint origin(67 * 2, 43 * 2);
        int opaque = 0;
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                // Pixels that are not fully opaque blend with the background, so only opaque ones
                // can be compared exactly.
                if (qAlpha(device.pixel(x, y)) < 255)
                    continue;
                ++opaque;
                QCOMPARE(shown.pixel(origin + QPoint(x, y)), device.pixel(x, y));
            }
        }
        // Without this count a missing or mostly transparent picture would pass with hardly a
        // pixel compared.
        QVERIFY(opaque > device.width() * device.height() / 2);
    }

    void logosAreDenseOnADenseScreen()
    {
        if (kx4700fp_screenPixelRatio() < 2.0)
            QSKIP("needs a dense screen");
        kx4700fp_app frame;
        const QLabel *makerLogo = frame.findChild<QLabel *>(QStringLiteral("makerLogo"));
        QVERIFY(makerLogo);
        QCOMPARE(labelPixmap(makerLogo).devicePixelRatio(), 2.0);
        QCOMPARE(labelPixmap(frame.busLogoLabel()).devicePixelRatio(), 2.0);
        // Switching the logo puts another pixmap into the same label, so the density is checked
        // again afterwards.
        frame.showLxiLogo(true);
        QCOMPARE(labelPixmap(frame.busLogoLabel()).devicePixelRatio(), 2.0);
        QCOMPARE(labelPixmap(frame.busLogoLabel()).size(), QPixmap(QStringLiteral(":/lxi-logo.bmp")).size() * 2);

        const kx4700fp_About about(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4750"),
                                   QStringLiteral("copyright"), nullptr, QStringLiteral("3"));
        int logos = 0;
        for (const QLabel *label : about.findChildren<QLabel *>()) {
            const QPixmap pixmap = labelPixmap(label);
            if (pixmap.isNull())
                continue;
            ++logos;
            QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        }
        // Keeps the loop from passing when no label holds a picture.
        QCOMPARE(logos, 1);
    }

    void atScaleTwo()
    {
        // Keeps a run that already has a scale factor from starting another one.
        if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
            QSKIP("already the run at a scale of its own");
        const kxtest::ScaledRun child = kxtest::runOwnTestsAtScale(
            QStringLiteral("2"),
            {QStringLiteral("splashIsDenseOnADenseScreen"), QStringLiteral("logosAreDenseOnADenseScreen")}, 60000);
        QVERIFY(child.finished);
        // QtTest counts initTestCase and cleanupTestCase as passes too, which makes four with the
        // two named tests. A skipped test is not a pass, so a child without a dense screen fails
        // here.
        QVERIFY2(child.exitCode == 0 && child.output.contains("Totals: 4 passed, 0 failed"), child.output.constData());
    }
};

QTEST_MAIN(tst_picture)
#include "tst_picture.moc"
