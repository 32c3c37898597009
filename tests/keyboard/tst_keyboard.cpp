/*
 * Drives the real application window and its panels and dialogs against the simulator, and checks
 * what a user without a mouse depends on: unique mnemonics, What's This texts, shortcuts and the
 * F1 guide. Tests that need the whole program build it through start(), which loads a device
 * description before it constructs the window. Replies to modal questions are queued on the shared
 * answerer before the key or call that raises the question, and cleanup() then checks that none
 * was left over or came unasked. verifyMnemonics() does the mnemonic check for each window and
 * works only on controls that are visible at that moment.
 */
#include "about/kx4700fp_About.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "connection/kx4700fp_mbEnterAddress.h"
#include "connection/kx4700fp_mbSelect.h"
#include "frame/kx4700fp_helpWindow.h"
#include "fcaccess/kx4700fp_fifoFillDialog.h"
#include "widgets/kx4700fp_mnemonics.h"
#include "triggers/kx4700fp_trgControl.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kxsim.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWhatsThis>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

const char fullDescriptor[] = "TCPIP0::192.168.120.214::inst0::INSTR";

// Controls of the window that are on show: inner parts of compound widgets (a
// spin box's line edit, a digit control's base button) are not the user's controls.
template <typename T> QList<T *> shownControls(QWidget *window)
{
    // A panel can be a child object of the main window and yet a window of its own, and
    // findChildren() descends into it. Comparing window() keeps its controls out, since letters
    // need to be unique only within one window.
    QList<T *> controls;
    for (T *control : window->findChildren<T *>()) {
        QWidget *parent = control->parentWidget();
        if (control->isVisible() && control->window() == window && !qobject_cast<QAbstractSpinBox *>(parent) &&
            !qobject_cast<QLineEdit *>(parent) && !qobject_cast<QComboBox *>(parent))
            controls << control;
    }
    return controls;
}

// No two controls on show share a mnemonic, not even two of the same name in
// two groups; a button with words or a labelled field goes without one only
// when every letter of its name is another control's.
void verifyMnemonics(QWidget *window)
{
    // Maps a key such as "Alt+R" to the name that took it, so a clash can report both names. Names
    // without a mnemonic wait in the second list until all keys are known.
    QMap<QString, QString> nameOfKey;
    QStringList without;
    auto take = [&](const QString &text) {
        // "&Read" gives Alt+R here and "Read" gives an empty sequence.
        const QKeySequence key = QKeySequence::mnemonic(text);
        const QString name = kxtest::withoutMnemonic(text);
        if (key.isEmpty()) {
            without << name;
            return;
        }
        // The text form, such as "Alt+R", is what the check for free letters further down builds
        // by hand, so the two have to stay alike.
        const QString keyText = key.toString();
        QVERIFY2(!nameOfKey.contains(keyText),
                 qPrintable(QStringLiteral("%1 is both \"%2\" and \"%3\" in %4")
                                .arg(keyText, nameOfKey[keyText], name, window->windowTitle())));
        nameOfKey[keyText] = name;
    };
    for (QAbstractButton *button : shownControls<QAbstractButton>(window)) {
        // A button that shows only an icon has no text that could carry a mnemonic.
        if (!button->text().isEmpty())
            take(button->text());
    }
    // Combo boxes and spin boxes have no text of their own to mark, so their letter comes from the
    // label whose buddy they are. The buddies collected here are what the last two loops look for.
    QList<QWidget *> labelled;
    // A read-only value's name (the About dialog's form rows) has nothing to take the focus to.
    for (QLabel *label : shownControls<QLabel>(window)) {
        if (label->buddy() && (label->buddy()->focusPolicy() & Qt::TabFocus)) {
            take(label->text());
            labelled << label->buddy();
        }
    }
    // This has to run after both loops above, when the map is complete. A name "Ab" without a
    // mnemonic passes only if Alt+A and Alt+B are both taken; spaces and punctuation are not
    // considered.
    for (const QString &name : without) {
        for (const QChar c : name) {
            if (c.isLetterOrNumber())
                QVERIFY2(nameOfKey.contains(QStringLiteral("Alt+") + c.toUpper()),
                         qPrintable(QStringLiteral("\"%1\" has no mnemonic, though %2 is free in %3 (%4)")
                                        .arg(name, c, window->windowTitle(), nameOfKey.keys().join(QLatin1Char(' ')))));
        }
    }
    for (QWidget *field : shownControls<QComboBox>(window))
        QVERIFY2(labelled.contains(field), qPrintable(field->objectName() + QStringLiteral(" has no label")));
    for (QWidget *field : shownControls<QAbstractSpinBox>(window))
        QVERIFY2(labelled.contains(field), qPrintable(field->objectName() + QStringLiteral(" has no label")));
    // With no visible controls the loops above would have nothing to reject, so a window that was
    // never shown would pass without this.
    QVERIFY(!nameOfKey.isEmpty());
}

} // namespace

// Qt Test runs all slots on one object, so the model and the answerer live through the whole run,
// while windows are local to a slot and are gone before cleanup() runs.
class tst_keyboard : public QObject
{
    Q_OBJECT

private:
    // Returns the window shown and active. Failures end the program through qFatal() because
    // QVERIFY contains a plain return, which a function with a return value cannot use.
    std::unique_ptr<kx4750fp_App> start()
    {
        std::string error;
        if (!kxsim::loadDescriptionFile(kxtest::fixture(QStringLiteral("layout/full-lxi.json")).toStdString(), &error))
            qFatal("description refused: %s", error.c_str());
        kx4700fp_connectRequest request;
        request.descriptor = QLatin1String(fullDescriptor);
        auto window = std::make_unique<kx4750fp_App>(&model, request);
        window->show();
        // Shortcuts go to the active window.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("window not active");
        return window;
    }

    // Windows and dialogs are given a pointer to this model, so it has to outlive them; as a
    // member it does.
    kx4750_mb model;
    kxtest_ModalAnswerer answerer;

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
    }

    // Runs before every test and every data row. Clearing the answerer lets a test count the
    // questions in seen() from zero.
    void init()
    {
        kxsim::reset();
        answerer.clear();
    }

    void cleanup()
    {
        // value(0) yields a default entry when the list is empty, so the message can be built even
        // if the check passes.
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        // An answer still waiting means that a question the test counted on was never asked.
        QCOMPARE(answerer.pendingAnswers(), 0);
    }

    void mnemonicsAreUniquePerWindow()
    {
        auto window = start();
        // Only the current tab's page is visible, so each page is checked in its turn together
        // with the controls outside the tabs.
        for (int tab = 0; tab < window->tabWidget()->count(); ++tab) {
            window->tabWidget()->setCurrentIndex(tab);
            verifyMnemonics(window.get());
        }
        for (QWidget *panel :
             {static_cast<QWidget *>(window->triggersPanel()), static_cast<QWidget *>(window->interruptsPanel()),
              static_cast<QWidget *>(window->aboutDialog)}) {
            panel->show();
            verifyMnemonics(panel);
            panel->hide();
        }

        // Every pattern's fields at once: each keeps its letter when its pattern shows it.
        kx4700fp_fifoFillDialog fill(kx4700fp_fifoFill::Parameters(), 16, 16);
        fill.show();
        for (QWidget *field : fill.findChildren<QWidget *>())
            field->show();
        verifyMnemonics(&fill);
        fill.hide();

        kx4700fp_mbSelect select(&model);
        select.findModules();
        select.show();
        verifyMnemonics(&select);
        select.hide();

        // Declared before the dialog, so it is destroyed after it.
        const kxtest_ScratchProfile profile;
        kx4700fp_mbEnterAddress enterAddress(&model);
        enterAddress.show();
        verifyMnemonics(&enterAddress);
    }

    // Letters by weight: a text keeps the letter it marks while it is free, then
    // takes the first free first letter of a word, then any free letter.
    void mnemonicAssignment_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("assigned");
        // The third text finds W taken by the second and r by "&Read", so it falls to i.
        QTest::newRow("same name twice") << QStringList{"&Read", "&Write", "&Write"}
                                         << QStringList{"&Read", "&Write", "Wr&ite"};
        // The third text finds both of its first letters, A and M, taken and gets c.
        QTest::newRow("a word's first letter before other letters")
            << QStringList{"&Access Mode", "Access &Mode", "Access &Mode", "Fifo Port Address"}
            << QStringList{"&Access Mode", "Access &Mode", "A&ccess Mode", "&Fifo Port Address"};
        // G goes to the first text, r to the second, and the third is left with O.
        QTest::newRow("unmarked texts get one, case does not matter") << QStringList{"Group", "group", "GROUP"}
                                                                      << QStringList{"&Group", "g&roup", "GR&OUP"};
        // A and b are used up after two texts; the others lose even the mark they came with.
        QTest::newRow("letters run out") << QStringList{"&Ab", "&Ab", "&Ab", "B&a"}
                                         << QStringList{"&Ab", "A&b", "Ab", "Ba"};
        // "&Run" comes later but has marked its R, and a marked letter goes before an unmarked
        // text's choice. "R&&D" therefore gets D, written as the literal "&&" followed by "&D".
        QTest::newRow("a literal ampersand stays") << QStringList{"R&&D", "&Run"} << QStringList{"R&&&D", "&Run"};
        // What follows the tab is neither searched nor changed. C is taken by the first entry, so
        // the second moves on to its next word, whose first character is a digit, and digits
        // count.
        QTest::newRow("a menu entry's shortcut is not its text")
            << QStringList{"&Copy\tCtrl+C", "Copy 0x12\tCtrl+T"} << QStringList{"&Copy\tCtrl+C", "Copy &0x12\tCtrl+T"};
    }

    void mnemonicAssignment()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, assigned);
        QCOMPARE(kx4700fp_mnemonics::assign(texts), assigned);
    }

    // Every control on show says what it does in its What's This; the ones that
    // reach the device name the call.
    void everyControlSaysWhatItDoes()
    {
        auto window = start();
        for (QWidget *shown : {static_cast<QWidget *>(window.get()), static_cast<QWidget *>(window->triggersPanel()),
                               static_cast<QWidget *>(window->interruptsPanel())}) {
            shown->show();
            QList<QWidget *> controls;
            for (QAbstractButton *button : shownControls<QAbstractButton>(shown))
                controls << button;
            for (QComboBox *list : shownControls<QComboBox>(shown))
                controls << list;
            for (QAbstractSpinBox *field : shownControls<QAbstractSpinBox>(shown))
                controls << field;
            for (QWidget *control : controls) {
                // The tab bar's scroll arrows and the frame's own What's This button are the toolkit's.
                if (control->objectName().isEmpty() && qobject_cast<QAbstractButton *>(control) &&
                    static_cast<QAbstractButton *>(control)->text().isEmpty())
                    continue;
                QVERIFY2(!control->whatsThis().isEmpty(),
                         qPrintable(QStringLiteral("%1 \"%2\" in %3 says nothing")
                                        .arg(QLatin1String(control->metaObject()->className()), control->objectName(),
                                             shown->windowTitle())));
            }
        }
        const QStringList calls{"readRegister16", "writeRegister16", "readFifo16", "writeFifo16", "setReference",
                                "resetMotherboard", "broadcastWrite", "connectLines", "driveLine", "readLineStates",
                                "installHandler", "uninstallHandler", "selectIrqLine"};
        // Unlike the loop above, this also takes in hidden widgets, because findChildren() ignores
        // visibility. A call explained only on a tab that is not current is found too.
        QStringList said;
        for (QWidget *widget : window->findChildren<QWidget *>())
            said << widget->whatsThis();
        for (const QString &call : calls)
            QVERIFY2(said.join(QLatin1Char('\n')).contains(QStringLiteral("Device call: ") ) &&
                         said.join(QLatin1Char('\n')).contains(call),
                     qPrintable(call));
    }

    // The first question, before any window, is answered from the keyboard too.
    void connectionQuestionHasMnemonics()
    {
        // The action is queued first because connectModule() does not return until its question is
        // closed. Cancel has to come back as 0.
        kx4700fp_mbSelect select(&model);
        answerer.act([](QWidget *question) {
            verifyMnemonics(question);
            kxtest_ModalAnswerer::clickButton(question, QStringLiteral("Cancel"));
        });
        QCOMPARE(select.connectModule(), 0);
        QCOMPARE(answerer.seen().size(), 1);
    }

    // The register group's Read is reached with Alt+R.
    void mnemonicPressesTheButton()
    {
        auto window = start();
        QWidget *card = window->tabWidget()->currentWidget();
        // The button is looked up on the current page, but the key goes to the window, so the
        // click can only come from the shortcut.
        auto *read = card->findChild<QAbstractButton *>(QStringLiteral("read"));
        QSignalSpy clicked(read, &QAbstractButton::clicked);
        QTest::keyClick(window.get(), Qt::Key_R, Qt::AltModifier);
        // A mnemonic clicks as the button's own animation ends.
        QTRY_COMPARE(clicked.count(), 1);
    }

    // Shift+F1 is What's This, also from a panel, which is a window of its own.
    void shiftF1EntersWhatsThis()
    {
        auto window = start();
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        window->triggersPanel()->show();
        QTest::keyClick(window->triggersPanel(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(QWhatsThis::inWhatsThisMode());
        // The mode belongs to the whole application and would otherwise still be on in the tests
        // that follow.
        QWhatsThis::leaveWhatsThisMode();
    }

    // F1 opens the user guide, with its pictures, at the section of the window in front.
    void f1OpensTheGuideAtTheWindowsSection_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("heading");
        QTest::newRow("main window") << "main" << "2. Registers of a function card";
        QTest::newRow("Triggers panel") << "triggers" << "5. Triggers";
        QTest::newRow("Interrupts panel") << "interrupts" << "6. Interrupts";
    }

    void f1OpensTheGuideAtTheWindowsSection()
    {
        QFETCH(QString, front);
        QFETCH(QString, heading);
        auto window = start();
        // "main" has no branch of its own; it is what remains when neither panel is named.
        QWidget *inFront = front == QLatin1String("triggers")     ? static_cast<QWidget *>(window->triggersPanel())
                           : front == QLatin1String("interrupts") ? static_cast<QWidget *>(window->interruptsPanel())
                                                                  : static_cast<QWidget *>(window.get());
        inFront->show();
        inFront->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inFront));
        QTRY_VERIFY(inFront->isActiveWindow());
        QTest::keyClick(inFront, Qt::Key_F1);
        // Plain F1 must not be taken for Shift+F1.
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        kx4700fp_helpWindow *help = window->helpWindow();
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        // The section is checked three ways: by what the help window reports, by the line the text
        // cursor stands on, and by the view having scrolled. None of the headings used is at the
        // top of the guide, so the scroll bar cannot be at 0.
        QCOMPARE(help->shownSection(), heading);
        QTextBrowser *guide = help->browser();
        QCOMPARE(guide->textCursor().block().text(), heading);
        QVERIFY(guide->verticalScrollBar()->value() > 0);
        // The pictures come with it.
        const QImage picture =
            guide->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("guide-registers.png")))
                .value<QImage>();
        // A picture that could not be loaded converts to a null image.
        QVERIFY(!picture.isNull());
        help->close();
    }

    void ctrlQAsksTheCloseQuestion()
    {
        auto window = start();
        // Queued before the key press, since the question is modal and is answered while
        // keyClick() is still running.
        answerer.answer(QStringLiteral("No"));
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text, QStringLiteral("Do you really want to exit?"));
        QVERIFY(window->isVisible());
        // The question took the activation with it, and the second Ctrl+Q needs the main window
        // active again.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        answerer.answer(QStringLiteral("Yes"));
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        // That the question was asked a second time shows in cleanup(), which would find the "Yes"
        // still pending.
        QVERIFY(!window->isVisible());
    }

    void escapeClosesThePanels()
    {
        auto window = start();
        for (QWidget *panel :
             {static_cast<QWidget *>(window->triggersPanel()), static_cast<QWidget *>(window->interruptsPanel())}) {
            // Each panel is opened and closed by itself, so Escape has to work without the other
            // one on show.
            panel->show();
            QVERIFY(QTest::qWaitForWindowActive(panel));
            QTest::keyClick(panel, Qt::Key_Escape);
            QVERIFY(!panel->isVisible());
        }
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc include below is needed because
// the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
