#include "kx4700fp_icons.h"
#include "kx4700fp_picture.h"
#include "kx4700fp_splashLabel.h"
#include "kxtest_support.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_picture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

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
    void initTestCase() { kxtest::initResources(); }

    void densePictureOnADenseScreen_data()
    {
        QTest::addColumn<qreal>("screenRatio");
        QTest::addColumn<bool>("dense");
        QTest::newRow("1") << qreal(1.0) << false;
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
            const QPixmap chosen = icon.pixmap(help.size(), qreal(density));
#else
            const QPixmap chosen = icon.pixmap(help.size() * density);
#endif
            const QImage dense = chosen.toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(dense.size(), help.size() * density);
            for (int y = 0; y < dense.height(); ++y) {
                for (int x = 0; x < dense.width(); ++x)
                    QCOMPARE(dense.pixel(x, y), plain.pixel(x / density, y / density));
            }
        }
    }

    // Run at scale 2 by the test below: the splash text is painted at the screen's density.
    void splashIsDenseOnADenseScreen()
    {
        const qreal ratio = kx4700fp_screenPixelRatio();
        const kx4700fp_splashLabel splash(1.0f, 20, 4750, false, QStringLiteral("copyright"),
                                          QStringLiteral("description"));
        QCOMPARE(splash.devicePixelRatio(), qreal(qCeil(ratio)));
        QCOMPARE(splash.size(), QSize(520, 400) * qCeil(ratio));
    }

    void splashAtScaleTwo()
    {
        if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
            QSKIP("already the run at a scale of its own");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("splashIsDenseOnADenseScreen")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitCode() == 0 && output.contains("Totals: 3 passed, 0 failed"), output.constData());
    }
};

QTEST_MAIN(tst_picture)
#include "tst_picture.moc"
