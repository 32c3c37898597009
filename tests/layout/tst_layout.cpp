/*
 * Checks that the main window and its trigger and interrupt panels fit a small screen with nothing
 * clipped or overlapping, and that the host name and descriptor can be copied. A connected window
 * is built by loading a description into the simulator first and then constructing the window on
 * the shared model; demo mode skips the loading. The simulator is reset before every test function
 * and data row. Sizes are read only after the pending layout requests have been delivered, since a
 * hint taken earlier can still be the old one. The fit tests are run once more in a child process
 * at scale 2.
 */
#include "widgets/kx4700fp_digitCtrl.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "widgets/kx4700fp_led.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_scaledRun.h"
#include "kxtest_support.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// What a small bench screen leaves for the window: 1024 x 768 with a window
// manager's frame and task bar, or 1920 x 1080 at scale 2.
const QSize screenRoom(960, 520);

const char fullDescriptor[] = "TCPIP0::192.168.120.214::inst0::INSTR";
const char longHostName[] = "bench-07-lxi-4750-motherboards.lab.local";

// The fixture is written with the long host name, so the default argument replaces it with itself.
// Another name changes nothing else in the description, which lets two windows be compared by host
// name alone. A missing fixture ends the run, because QVERIFY cannot be used in a function that
// returns a value.
QString fullDescription(const QString &hostName = QLatin1String(longHostName))
{
    QFile file(kxtest::fixture(QStringLiteral("layout/full-lxi.json")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return QString::fromUtf8(file.readAll()).replace(QLatin1String(longHostName), hostName);
}

// The types whose clipping or overlap a user would notice. Plain containers and layout helpers are
// left out, as they may legitimately surround or touch other widgets.
bool isOwnControl(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QGroupBox *>(widget) || qobject_cast<const kx4700fp_led *>(widget);
}

// Laid out at its minimum size, no control is smaller than it asks to be, none
// reaches out of its parent and no two controls of one parent overlap. A
// digit control's base button is left out: it overhangs its field on purpose.
void verifyNothingClippedOrOverlapping(QWidget *window)
{
    window->resize(window->minimumSizeHint());
    // Delivers the layout requests now instead of waiting for the event loop; without this the
    // geometries read below could date from before the resize.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Controls on tab pages that are not current are invisible and so are skipped. The
        // window() comparison drops controls of child windows, which are laid out on their own.
        // Buttons inside a line edit lie over the text field and would count as clipped or
        // overlapping.
        if (widget->isVisible() && isOwnControl(widget) &&
            !qobject_cast<kx4700fp_digitCtrl *>(widget->parentWidget()) &&
            !qobject_cast<QLineEdit *>(widget->parentWidget()) && widget->window() == window)
            controls << widget;
    }
    // Guards against an empty pass: with few or no controls found, the loops below would succeed
    // without having checked anything.
    QVERIFY(controls.size() > 10);
    for (QWidget *control : controls) {
        const QString name =
            QStringLiteral("%1 \"%2\"").arg(QLatin1String(control->metaObject()->className()), control->objectName());
        const QSize wanted = control->minimumSizeHint();
        // A control with the Ignored policy has agreed to be narrower than its hint, as a label
        // that elides its text does, so only its height is checked.
        if (control->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored)
            QVERIFY2(control->width() >= wanted.width(), qPrintable(name + QStringLiteral(" is clipped")));
        // A maximum height below the hint wins: with a hint of 30 and a maximum of 24, a height of
        // 24 is enough.
        QVERIFY2(control->height() >= qMin(wanted.height(), control->maximumHeight()),
                 qPrintable(name + QStringLiteral(" is clipped")));
        // geometry() is in the parent's coordinates, so it is compared with the parent's rect(),
        // which starts at 0,0, and not with the parent's own geometry.
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                 qPrintable(name + QStringLiteral(" reaches out of its parent")));
        for (QWidget *other : controls) {
            // Only siblings share a coordinate system, so only their geometries can be intersected
            // directly.
            if (other != control && other->parentWidget() == control->parentWidget())
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(name + QStringLiteral(" overlaps ") + other->objectName()));
        }
    }
}

// Shows the window first, because the clipping check considers visible controls only. A failed
// check returns from this function, not from the calling test, but still marks the test as failed.
void verifyFits(QWidget *window)
{
    window->show();
    const QSize hint = window->minimumSizeHint();
    qInfo("%s: minimum %d x %d", qPrintable(window->windowTitle()), hint.width(), hint.height());
    QVERIFY2(
        hint.width() <= screenRoom.width() && hint.height() <= screenRoom.height(),
        qPrintable(QStringLiteral("%1 needs %2 x %3").arg(window->windowTitle()).arg(hint.width()).arg(hint.height())));
    // The window must enforce its hint as its minimum size; otherwise a user could shrink it until
    // controls are clipped.
    QCOMPARE(window->minimumSize(), hint);
    verifyNothingClippedOrOverlapping(window);
}

} // namespace

class tst_layout : public QObject
{
    Q_OBJECT

private:
    // The description has to be in the simulator before the window is made with a request for it.
    // The caller owns the window, which keeps working on the shared model. A refused description
    // ends the run, as there is no window to return.
    std::unique_ptr<kx4750fp_App> startConnected(const QString &description)
    {
        std::string error;
        if (!kxsim::loadDescriptionText(description.toStdString(), "layout", &error))
            qFatal("description refused: %s", error.c_str());
        kx4700fp_connectRequest request;
        request.descriptor = QLatin1String(fullDescriptor);
        return std::make_unique<kx4750fp_App>(&model, request);
    }

    std::unique_ptr<kx4750fp_App> start(bool demo)
    {
        if (!demo)
            return startConnected(fullDescription());
        kx4700fp_connectRequest request;
        request.demo = true;
        return std::make_unique<kx4750fp_App>(&model, request);
    }

    // The layouts of the nested groups take a base's new width over one request at a time.
    static QSize settledMinimum(QWidget *window)
    {
        for (int level = 0; level < 8; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return window->minimumSizeHint();
    }

    // Picks each base through its menu action, as a user would, and measures the window after
    // each. Afterwards the base shown at the start is restored and the hint must be exactly what
    // it was, so each call also leaves the window ready for the next one.
    static void verifyEveryBaseFits(QWidget *window, kx4700fp_digitCtrl *field, const QString &mode)
    {
        const int shownRow = field->currentBaseRow();
        const QSize shownHint = settledMinimum(window);
        for (QAction *base : field->baseActions()) {
            base->trigger();
            const QSize hint = settledMinimum(window);
            // The three texts go in with one arg() call, so a percent sign in one of them is not
            // taken for a later placeholder.
            QVERIFY2(hint.width() <= screenRoom.width() && hint.height() <= screenRoom.height(),
                     qPrintable(QStringLiteral("%1 in %2, %3: %4 x %5")
                                    .arg(field->objectName(), mode, base->text())
                                    .arg(hint.width())
                                    .arg(hint.height())));
        }
        field->setBase(shownRow);
        QCOMPARE(settledMinimum(window), shownHint);
    }

    // Shared by the windows of all tests. As a member it outlives them, since each window is a
    // local of its test function.
    kx4750_mb model;
    kxtest_ModalAnswerer answerer;

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
        // The toolkit's own default on a desktop without font settings; the
        // offscreen platform would otherwise take a larger one of its own.
        QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
        // A child run must really be scaled. If the factor were not applied, the fit tests would
        // pass at scale 1 and prove nothing about scale 2.
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        if (!scale.isEmpty())
            QCOMPARE(qApp->devicePixelRatio(), scale.toDouble());
    }

    void init() { kxsim::reset(); }

    // Fails the test during which an unexpected dialog came up and gives the dialog's text.
    // value(0) yields a default entry when the list is empty, so building the message is harmless
    // then.
    void cleanup() { QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text)); }

    void windowsFit_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("connected: eight cards, broadcast, 40-character host name") << false;
        QTest::newRow("demo mode") << true;
    }

    void windowsFit()
    {
        QFETCH(bool, demo);
        auto window = start(demo);
        QCOMPARE(window->tabWidget()->count(), 8);
        // The broadcast group exists exactly when the window is connected; in demo mode the
        // pointer is null.
        QCOMPARE(window->broadcastGroup() != nullptr, !demo);
        verifyFits(window.get());
        // Every tab, as each card's page has its own controls.
        for (int tab = 0; tab < window->tabWidget()->count(); ++tab) {
            window->tabWidget()->setCurrentIndex(tab);
            QVERIFY(window->minimumSizeHint().width() <= screenRoom.width());
        }
        // Each panel has to be a window of its own: the control search keeps only widgets whose
        // window() is the one passed in, and would find none otherwise.
        verifyFits(window->triggersPanel());
        verifyFits(window->interruptsPanel());
    }

    // Every base of every value field in every access mode, binary of a 64-bit
    // value included, keeps the window within the screen; going back to
    // hexadecimal gives the room back.
    void everyBaseAndWidthFits()
    {
        auto window = start(false);
        window->show();
        const QSize before = settledMinimum(window.get());
        QWidget *card = window->tabWidget()->currentWidget();
        const QList<QPair<const char *, const char *>> modeFields{{"swMode", "value"}, {"blkMode", "element"}};
        for (const auto &[modeName, fieldName] : modeFields) {
            auto *modes = card->findChild<QComboBox *>(QLatin1String(modeName));
            auto *field = card->findChild<kx4700fp_digitCtrl *>(QLatin1String(fieldName));
            QVERIFY(modes && field);
            for (int mode = 0; mode < modes->count(); ++mode) {
                modes->setCurrentIndex(mode);
                // setCurrentIndex() does not emit activated(), which Qt sends only for a user's
                // choice, so it is emitted by hand to reach whatever is connected to it.
                emit modes->activated(mode);
                verifyEveryBaseFits(window.get(), field, modes->currentText());
            }
            // Back to the first mode, so that the next fields and the comparison with the first
            // hint are not measured at the last mode's width.
            modes->setCurrentIndex(0);
            emit modes->activated(0);
        }
        for (kx4700fp_digitCtrl *field : {card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("address")),
                                          window->broadcastMaskControl(), window->broadcastAddressControl(),
                                          window->broadcastValueControl()})
            verifyEveryBaseFits(window.get(), field, QStringLiteral("16-bit"));
        QCOMPARE(settledMinimum(window.get()), before);

        // The widest case laid out: nothing clipped or overlapping.
        auto *modes = card->findChild<QComboBox *>(QStringLiteral("swMode"));
        modes->setCurrentIndex(modes->count() - 1);
        emit modes->activated(modes->count() - 1);
        auto *value = card->findChild<kx4700fp_digitCtrl *>(QStringLiteral("value"));
        value->setBase(kx4700fp_digitCtrl::RowBinary);
        // Called for the layout passes it runs; the size it returns is not needed.
        settledMinimum(window.get());
        verifyFits(window.get());
    }

    void longHostNameIsElidedNotWidening()
    {
        auto shortNamed = startConnected(fullDescription(QStringLiteral("lxi-7.lab")));
        shortNamed->show();
        const int shortWidth = shortNamed->minimumSizeHint().width();
        // The first window goes before the simulator is reset, so the two windows never use the
        // shared model at the same time.
        shortNamed.reset();

        kxsim::reset();
        auto window = start(false);
        window->show();
        // The 40-character name must cost no more width than the 9-character one.
        QCOMPARE(window->minimumSizeHint().width(), shortWidth);
        kx4700fp_elidedLabel *location = window->locationLabel();
        QCOMPARE(location->fullText(), QLatin1String(longHostName));
        QVERIFY(location->isElided());
        // U+2026 is the ellipsis that ends a shortened text. The full name stays available through
        // fullText() and the tool tip, and the shortened text must itself fit the label.
        QVERIFY(location->text().endsWith(QChar(0x2026)));
        QVERIFY(location->shownToolTip().startsWith(QLatin1String(longHostName)));
        QVERIFY(location->fontMetrics().horizontalAdvance(location->text()) <= location->contentsRect().width());
    }

    // A support ticket needs the whole host name, the descriptor and the card IDs.
    void identityTextsCanBeCopied()
    {
        auto window = start(false);
        // The menu is handed over to the caller, so the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(window->locationLabel()->createContextMenu());
        QStringList copied;
        for (QAction *action : menu->actions()) {
            // Each action overwrites the clipboard, so its content is read before the next one is
            // triggered. The comparison below also fixes the number and order of the actions.
            action->trigger();
            copied << action->text() + QStringLiteral(": ") + QApplication::clipboard()->text();
        }
        QCOMPARE(copied, (QStringList{QStringLiteral("Copy: ") + QLatin1String(longHostName),
                                      QStringLiteral("Copy Descriptor: ") + QLatin1String(fullDescriptor)}));
        auto *cardId = window->tabWidget()->widget(0)->findChild<QLabel *>(QStringLiteral("cardId"));
        QVERIFY(cardId->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    // The same goals at scale 2, in a process of its own: the scale is read once,
    // when the application object is made.
    void windowsFitAtScaleTwo()
    {
        // With a scale already set, this process may itself be the scaled one, and starting
        // another would only repeat it.
        if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
            QSKIP("already the run at a scale of its own");
        const kxtest::ScaledRun child = kxtest::runOwnTestsAtScale(
            QStringLiteral("2"),
            {QStringLiteral("windowsFit"), QStringLiteral("everyBaseAndWidthFits"),
             QStringLiteral("longHostNameIsElidedNotWidening")},
            120000);
        QVERIFY(child.finished);
        QVERIFY2(child.normalExit && child.exitCode == 0, child.output.constData());
        // Six are the two rows of windowsFit, one each for the other two functions, and
        // initTestCase and cleanupTestCase, which QtTest counts too. A new row or function in the
        // list changes this number.
        QVERIFY2(child.output.contains("Totals: 6 passed, 0 failed"), child.output.constData());
    }
};

QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
