/*
 * Checks the message boxes and console output through which the front panel reports to the user. A
 * test registers with a modal answerer what to do with the next box, then calls the function that
 * shows it; that call blocks until the box is closed, so recorded title, text, buttons and exit
 * calls can be read right after it. The global modelNumberString goes into the box titles and is
 * set again before each test. Process exit is intercepted, so answering Yes can be tested without
 * ending the run.
 */
#include "kx4700.h"
#include "core/kx4700fp_messages.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

QString commonLibraryText(ViStatus status)
{
    // The buffer starts zeroed and the length is bounded by its size, so a text that fills it
    // without a terminator is still read correctly.
    char text[KX4700_STATUS_TEXT_LEN] = {};
    kx4700_error_message(status, text);
    return QString::fromLatin1(text, static_cast<int>(qstrnlen(text, sizeof text)));
}

// What the one box shown looked like beyond what the answerer records.
struct BoxDetails {
    // The defaults match no expected box: if the window is not a QMessageBox, they stay as they
    // are and the icon and modality checks fail.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A QPointer turns null if the parent is destroyed, so reading it after the box has gone
    // cannot touch a dead widget.
    QPointer<QWidget> parent;
    bool modal = false;
};

void answerInspecting(kxtest_ModalAnswerer &answerer, BoxDetails &details, const QString &button)
{
    // The handler runs after this function has returned. The button name is therefore captured by
    // value, while details is a reference and must outlive the answerer's use of it.
    answerer.act([&details, button](QWidget *window) {
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            details.icon = box->icon();
            details.parent = box->parentWidget();
            details.modal = box->isModal();
        }
        // The click comes last because it closes the box; its properties have to be read before
        // that.
        kxtest_ModalAnswerer::clickButton(window, button);
    });
}

} // namespace

class tst_messages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Qt Test pairs a test with its rows by the _data suffix, so the two must be renamed together.
    void boxes_data();
    void boxes();
    void statusRule_data();
    void statusRule();
    void successShowsNothing();
    void strayKeyDoesNotExit_data();
    void strayKeyDoesNotExit();
    void parentIsTheActiveWindow();
    void consolePrint();
};

void tst_messages::initTestCase()
{
    kxtest::catchExit();
}

void tst_messages::init()
{
    kxtest::resetExitCalls();
    // boxes overwrites this global with values such as an empty string, and the titles expected by
    // later tests contain 4750.
    modelNumberString = QStringLiteral("4750");
}

void tst_messages::boxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("modelNumber");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("exits");

    const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    const QStringList ok{QStringLiteral("OK")};
    QTest::newRow("error, No") << "error"
                               << "4750"
                               << "No"
                               << "Zentrio 4750 SFP Error message"
                               << "Bad thing\nDo you want to exit?" << int(QMessageBox::Critical) << yesNo << 0;
    QTest::newRow("error, Yes") << "error"
                                << "4750"
                                << "Yes"
                                << "Zentrio 4750 SFP Error message"
                                << "Bad thing\nDo you want to exit?" << int(QMessageBox::Critical) << yesNo << 1;
    QTest::newRow("warning") << "warning"
                             << "4750"
                             << "OK"
                             << "Zentrio 4750 SFP Warning message"
                             << "Bad thing" << int(QMessageBox::Warning) << ok << 0;
    QTest::newRow("info") << "info"
                          << "4750"
                          << "OK"
                          << "Zentrio 4750 SFP Info message"
                          << "Bad thing" << int(QMessageBox::Information) << ok << 0;
    // Before the window has set the model number, and a number narrower than its field.
    QTest::newRow("info, no model yet") << "info"
                                        << ""
                                        << "OK"
                                        << "Zentrio  SFP Info message"
                                        << "Bad thing" << int(QMessageBox::Information) << ok << 0;
    // The number is inserted untrimmed: one space from the title and two from the padding give
    // three before 47.
    QTest::newRow("error, padded model") << "error"
                                         << "  47"
                                         << "No"
                                         << "Zentrio   47 SFP Error message"
                                         << "Bad thing\nDo you want to exit?" << int(QMessageBox::Critical) << yesNo
                                         << 0;
}

void tst_messages::boxes()
{
    QFETCH(QString, box);
    QFETCH(QString, modelNumber);
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(int, exits);

    modelNumberString = modelNumber;
    kxtest_ModalAnswerer answerer;
    BoxDetails details;
    // Registered ahead of the call that shows the box, since that call does not return until the
    // box is answered.
    answerInspecting(answerer, details, answer);
    const QString message = QStringLiteral("Bad thing");
    if (box == QLatin1String("error"))
        showErrorMessage(message);
    else if (box == QLatin1String("warning"))
        showWarningMessage(message);
    else
        showInfoMessage(message);

    QCOMPARE(answerer.unexpected().size(), 0);
    QCOMPARE(answerer.seen().size(), 1);
    const kxtest_ModalAnswerer::Seen shownBox = answerer.seen().first();
    QCOMPARE(shownBox.title, title);
    QCOMPARE(shownBox.text, text);
    QCOMPARE(int(details.icon), icon);
    QVERIFY(details.modal);
    QStringList shown = shownBox.buttons;
    // Both lists are sorted because the order of the buttons in a box depends on the platform.
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
    QCOMPARE(kxtest::exitCalls(), exits);
    if (exits)
        QCOMPARE(kxtest::lastExitStatus(), 0);
}

void tst_messages::statusRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("exits");

    // Already in alphabetical order, as statusRule sorts the names shown but not the expected
    // ones.
    const QStringList yesNo{QStringLiteral("No"), QStringLiteral("Yes")};
    const QString error = QStringLiteral("Function Call failed due to [%1]\nDo you want to exit?");
    // Codes of the driver and codes of VISA itself must lead to the same question; a warning gets
    // the box with nothing but OK.
    QTest::newRow("driver error, No") << int(KX4700_ERROR_SLOT_EMPTY) << "No"
                                      << "Zentrio 4750 SFP Error message" << error << yesNo << 0;
    QTest::newRow("VISA error, Yes") << int(VI_ERROR_RSRC_NFOUND) << "Yes"
                                     << "Zentrio 4750 SFP Error message" << error << yesNo << 1;
    QTest::newRow("warning") << int(KX4700_WARN_FIFO_SHORT) << "OK"
                             << "Zentrio 4750 SFP Warning message"
                             << "Warning [%1]" << QStringList{QStringLiteral("OK")} << 0;
}

void tst_messages::statusRule()
{
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, format);
    QFETCH(QStringList, buttons);
    QFETCH(int, exits);

    const QString statusText = commonLibraryText(status);
    // Checked first, because two empty texts would also compare equal below and prove nothing.
    QVERIFY(!statusText.isEmpty());
    QCOMPARE(driverStatusText(status), statusText);

    kxtest_ModalAnswerer answerer;
    answerer.answer(answer);
    reportDriverStatus(status);

    QCOMPARE(answerer.unexpected().size(), 0);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, title);
    // The bracketed part is filled with the common library's own text, so the test follows that
    // wording without repeating it.
    QCOMPARE(answerer.seen().first().text, format.arg(statusText));
    QStringList shown = answerer.seen().first().buttons;
    shown.sort();
    QCOMPARE(shown, buttons);
    QCOMPARE(kxtest::exitCalls(), exits);
    if (exits)
        QCOMPARE(kxtest::lastExitStatus(), 0);
}

void tst_messages::successShowsNothing()
{
    kxtest_ModalAnswerer answerer;
    kxtest::StdoutCapture capture;
    reportDriverStatus(VI_SUCCESS);
    // Gives a box that was merely scheduled the chance to appear before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(answerer.seen().size(), 0);
    QCOMPARE(capture.text(), QString());
    QCOMPARE(kxtest::exitCalls(), 0);
}

void tst_messages::strayKeyDoesNotExit_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// No is the error box's default and Escape button; only a deliberate Yes ends the process.
void tst_messages::strayKeyDoesNotExit()
{
    QFETCH(int, key);
    kxtest_ModalAnswerer answerer;
    // Stays NoButton when the key has no effect, which fails the comparison with No below.
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    answerer.act([key, &pressed](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        // Keys act on the focused widget, normally a button here; the window itself is the
        // fallback when nothing has the focus.
        QWidget *target = box && box->focusWidget() ? box->focusWidget() : window;
        QTest::keyClick(target, Qt::Key(key));
        if (box)
            pressed = box->standardButton(box->clickedButton());
        // A key that did nothing must not leave the test waiting on the box.
        if (window->isVisible())
            window->close();
    });
    showErrorMessage(QStringLiteral("Bad thing"));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].defaultButton, QStringLiteral("No"));
    QCOMPARE(pressed, QMessageBox::No);
    QCOMPARE(kxtest::exitCalls(), 0);
}

void tst_messages::parentIsTheActiveWindow()
{
    // The first half needs a state without an active window, so that the box is expected to have
    // no parent.
    QVERIFY(!QApplication::activeWindow());
    {
        // The inner block destroys this answerer before the second half creates its own, so the
        // two do not overlap.
        kxtest_ModalAnswerer answerer;
        BoxDetails details;
        answerInspecting(answerer, details, QStringLiteral("OK"));
        showWarningMessage(QStringLiteral("no window"));
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(!details.parent);
    }

    QWidget window;
    window.show();
    window.activateWindow();
    // The parent is taken from the active window at the time of the call, and activation may take
    // a while to arrive.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    kxtest_ModalAnswerer answerer;
    BoxDetails details;
    // An error status brings up the Yes/No box, so the answer is No here and not OK as above.
    answerInspecting(answerer, details, QStringLiteral("No"));
    reportDriverStatus(KX4700_ERROR_INVALID_SLOT);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(details.parent.data(), &window);
    QCOMPARE(kxtest::exitCalls(), 0);
}

void tst_messages::consolePrint()
{
    kxtest::StdoutCapture capture;
    kx4700fp_print("viOpen() for %s failed with VI_ERROR_RSRC_BUSY!\n", "TCPIP0::192.168.1.20::inst0::INSTR");
    // The arguments are converted as printf does: %x writes 0x1f as "1f", and the "0x" in the
    // output comes from the format.
    kx4700fp_print("base:%d, flag:0x%x, MenuFlag:0x%x\n", 16, 0x1f, 0x200);
    // No line end is added and nothing is prefixed.
    kx4700fp_print("%s", "part");
    // Two calls in a row show that the output is simply joined: "part" and 1 become "part1".
    kx4700fp_print("%d", 1);
    QCOMPARE(capture.text(), QStringLiteral("viOpen() for TCPIP0::192.168.1.20::inst0::INSTR failed with "
                                            "VI_ERROR_RSRC_BUSY!\nbase:16, flag:0x1f, MenuFlag:0x200\npart1"));
}

// Creates the QApplication that the boxes need and runs the private slots in the order of their
// declaration.
QTEST_MAIN(tst_messages)
#include "tst_messages.moc"
