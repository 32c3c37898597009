#include "about/kx4700fp_About.h"
#include "interrupts/kx4700fp_irqControl.h"
#include "connection/kx4700fp_mbEnterAddress.h"
#include "connection/kx4700fp_mbSelect.h"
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
#include <QtTest>

#include <memory>

namespace {

const char fullDescriptor[] = "TCPIP0::192.168.120.214::inst0::INSTR";

// Controls of the window that are on show: inner parts of compound widgets (a
// spin box's line edit, a digit control's base button) are not the user's controls.
template <typename T> QList<T *> shownControls(QWidget *window)
{
    QList<T *> controls;
    for (T *control : window->findChildren<T *>()) {
        QWidget *parent = control->parentWidget();
        if (control->isVisible() && control->window() == window && !qobject_cast<QAbstractSpinBox *>(parent) &&
            !qobject_cast<QLineEdit *>(parent) && !qobject_cast<QComboBox *>(parent))
            controls << control;
    }
    return controls;
}

// Every button with words and every labelled field has a mnemonic; two
// different names never share one. The same name in two groups ("Access Mode"
// of the registers and of the FIFO) may: the key then moves between them.
void verifyMnemonics(QWidget *window)
{
    QMap<QString, QString> nameOfKey;
    auto take = [&](const QString &text, const QString &what) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        QVERIFY2(!key.isEmpty(),
                 qPrintable(what + QStringLiteral(" \"") + text + QStringLiteral("\" has no mnemonic")));
        const QString name = kxtest::withoutMnemonic(text);
        const QString keyText = key.toString();
        QVERIFY2(!nameOfKey.contains(keyText) || nameOfKey[keyText] == name,
                 qPrintable(QStringLiteral("%1 is both \"%2\" and \"%3\" in %4")
                                .arg(keyText, nameOfKey[keyText], name, window->windowTitle())));
        nameOfKey[keyText] = name;
    };
    for (QAbstractButton *button : shownControls<QAbstractButton>(window)) {
        if (!button->text().isEmpty())
            take(button->text(), QStringLiteral("button"));
    }
    QList<QWidget *> labelled;
    // A read-only value's name (the About dialog's form rows) has nothing to take the focus to.
    for (QLabel *label : shownControls<QLabel>(window)) {
        if (label->buddy() && (label->buddy()->focusPolicy() & Qt::TabFocus)) {
            take(label->text(), QStringLiteral("label"));
            labelled << label->buddy();
        }
    }
    for (QWidget *field : shownControls<QComboBox>(window))
        QVERIFY2(labelled.contains(field), qPrintable(field->objectName() + QStringLiteral(" has no label")));
    for (QWidget *field : shownControls<QAbstractSpinBox>(window))
        QVERIFY2(labelled.contains(field), qPrintable(field->objectName() + QStringLiteral(" has no label")));
    QVERIFY(!nameOfKey.isEmpty());
}

} // namespace

class tst_keyboard : public QObject
{
    Q_OBJECT

private:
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

    kx4750_mb model;
    kxtest_ModalAnswerer answerer;

private slots:
    void initTestCase()
    {
        kxtest::initResources();
        kxtest::catchExit();
    }

    void init()
    {
        kxsim::reset();
        answerer.clear();
    }

    void cleanup()
    {
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        QCOMPARE(answerer.pendingAnswers(), 0);
    }

    void mnemonicsAreUniquePerWindow()
    {
        auto window = start();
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

        kx4700fp_mbSelect select(&model);
        select.findModules();
        select.show();
        verifyMnemonics(&select);
        select.hide();

        const kxtest_ScratchProfile profile;
        kx4700fp_mbEnterAddress enterAddress(&model);
        enterAddress.show();
        verifyMnemonics(&enterAddress);
    }

    // The first question, before any window, is answered from the keyboard too.
    void connectionQuestionHasMnemonics()
    {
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
        auto *read = card->findChild<QAbstractButton *>(QStringLiteral("read"));
        QSignalSpy clicked(read, &QAbstractButton::clicked);
        QTest::keyClick(window.get(), Qt::Key_R, Qt::AltModifier);
        // A mnemonic clicks as the button's own animation ends.
        QTRY_COMPARE(clicked.count(), 1);
    }

    void helpKeysEnterWhatsThis_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F1") << int(Qt::NoModifier);
        QTest::newRow("Shift+F1") << int(Qt::ShiftModifier);
    }

    void helpKeysEnterWhatsThis()
    {
        QFETCH(int, modifiers);
        auto window = start();
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        // Also from a panel, which is a window of its own.
        window->triggersPanel()->show();
        QTest::keyClick(window->triggersPanel(), Qt::Key_F1, Qt::KeyboardModifiers(modifiers));
        QVERIFY(QWhatsThis::inWhatsThisMode());
        QWhatsThis::leaveWhatsThisMode();
    }

    void ctrlQAsksTheCloseQuestion()
    {
        auto window = start();
        answerer.answer(QStringLiteral("No"));
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text, QStringLiteral("Do you really want to exit?"));
        QVERIFY(window->isVisible());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        answerer.answer(QStringLiteral("Yes"));
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    void escapeClosesThePanels()
    {
        auto window = start();
        for (QWidget *panel :
             {static_cast<QWidget *>(window->triggersPanel()), static_cast<QWidget *>(window->interruptsPanel())}) {
            panel->show();
            QVERIFY(QTest::qWaitForWindowActive(panel));
            QTest::keyClick(panel, Qt::Key_Escape);
            QVERIFY(!panel->isVisible());
        }
    }
};

QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
