/*
 * Tests the dialog that asks for an instrument descriptor and the INI file in which it remembers
 * the last five per model. Most tests write a file, let loadDescriptors() fill the combo box,
 * enter a text, call saveDescriptor() and then examine the file, often through QSettings as an
 * independent reader. Accepting the dialog and saving are separate steps: exec() only reports the
 * button, and the caller saves afterwards. Each test works in a scratch profile of its own,
 * created by init() and dropped by cleanup(), so no remembered descriptors pass from one test to
 * the next.
 */
#include "connection/kx4700fp_connectionIcon.h"
#include "connection/kx4700fp_descriptorFile.h"
#include "connection/kx4700fp_mbEnterAddress.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_numberOnlyModel.h"
#include "kxtest_scratchProfile.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_enteraddress : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void appearance();
    void connectionIconFollowsPattern();
    void loading_data();
    void loading();
    void saving_data();
    void saving();
    void firstSaveCreatesFolderAndAllKeys();
    void otherModelsGroupsAreKept();
    void emptyEntryLeavesFileUntouched();
    void cancelReturnsRejected();
    void okAcceptsTypedText();
    void typingReplacesTheOfferedDescriptor_data();
    void typingReplacesTheOfferedDescriptor();
    void typedLetterCaseIsKept_data();
    void typedLetterCaseIsKept();
    void hostileFiles_data();
    void hostileFiles();
    void valuesSurviveTheToolkitsReader_data();
    void valuesSurviveTheToolkitsReader();
    void unwritableFilesWarnAndKeepTheirContent_data();
    void unwritableFilesWarnAndKeepTheirContent();
    void oversizedFileIsNamedWhenReadAndStillOffered();

private:
    // Depends on the current profile, so it is usable only between init() and cleanup(), and a
    // path must not be kept across tests.
    QString filePath() const { return profile->descriptorFile(); }
    void writeFile(const QByteArray &content);
    QByteArray readFile() const;
    // Finds the combo box by type, which works as long as the dialog's first one is the descriptor
    // entry.
    QComboBox *box(kx4700fp_mbEnterAddress &dialog) { return dialog.findChild<QComboBox *>(); }

    // Owns the folder in which the descriptor file lives during one test.
    std::unique_ptr<kxtest_ScratchProfile> profile;
    kxtest_numberOnlyModel model{4750};
};

void tst_enteraddress::init()
{
    profile = std::make_unique<kxtest_ScratchProfile>();
    QVERIFY(profile->isValid());
}

void tst_enteraddress::cleanup()
{
    // Dropping the profile here ends it before the next one is built; a plain assignment in init()
    // would construct the new profile while the old one still existed.
    profile.reset();
}

// Creates the folder first, as a new profile may not have it yet. Opening with WriteOnly
// truncates, and the QFile destructor flushes on return, so the dialog sees the complete new
// content.
void tst_enteraddress::writeFile(const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(filePath()).absolutePath()));
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing or unopenable file reads as empty, so a test that has to tell "no file" from "empty
// file" also asks QFile::exists().
QByteArray tst_enteraddress::readFile() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void tst_enteraddress::appearance()
{
    kx4700fp_mbEnterAddress dialog(&model);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zentrio 4750 SFP: Enter Module Address"));
    QVERIFY(!dialog.parent());
    QVERIFY(!dialog.windowIcon().isNull());
    QVERIFY(box(dialog)->isEditable());
    QCOMPARE(box(dialog)->minimumWidth(), 18 * dialog.fontMetrics().height());
    QCOMPARE(box(dialog)->toolTip(),
             QStringLiteral("Enter the Instrument descriptor for the Module you want to connect to.<br>Examples:<br>"
                            "<b>VXI0::1::INSTR</b> - VXI mainframe 0, Module with Logical Address 1<br>"
                            "<b>TCPIP::192.168.0.100::INSTR</b> - Network Instrument with IP Address 192.168.0.100"));
    QCOMPARE(kxtest::withoutMnemonic(dialog.findChild<QLabel *>()->text()), QStringLiteral("Instrument Descriptor:"));
    QCOMPARE(kxtest_ModalAnswerer::buttonTexts(&dialog), (QStringList{"OK", "Cancel"}));

    // A short model number is padded to four characters: 51 becomes "  51", which with the
    // separating space leaves three spaces in the title.
    kxtest_numberOnlyModel small(51);
    kx4700fp_mbEnterAddress padded(&small);
    QCOMPARE(padded.windowTitle(), QStringLiteral("Zentrio   51 SFP: Enter Module Address"));
}

// Samples one or more points of each colour and of the transparent area. qRgb() sets alpha to
// 0xff, so every colour comparison also requires the pixel to be opaque.
void tst_enteraddress::connectionIconFollowsPattern()
{
    const QImage image = kx4700fp_connectionPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(16, 16));
    QCOMPARE(image.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    QCOMPARE(image.pixel(12, 0), qRgb(0xff, 0, 0));
    QCOMPARE(image.pixel(0, 7), qRgb(0, 0, 0xff));
    QCOMPARE(image.pixel(0, 12), qRgb(0xff, 0xff, 0xff));
    QCOMPARE(qAlpha(image.pixel(15, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(7, 5)), 0);
    QCOMPARE(image.pixel(15, 15), qRgb(0xff, 0xff, 0xff));
    QCOMPARE(image.pixel(8, 9), qRgb(0x80, 0x80, 0x80));
}

// The default VXI0::1::INSTR is offered only when none of keys 1 to 5 supplies an entry. An empty
// 1.Descriptor standing alone counts as present and gives one empty item, while an empty key
// between filled ones is skipped.
void tst_enteraddress::loading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("items");

    // An empty byte array means that loading() writes no file at all.
    QTest::newRow("no file") << QByteArray() << QStringList{"VXI0::1::INSTR"};
    QTest::newRow("group missing") << QByteArray("[4751]\n1.Descriptor=VXI3::1::INSTR\n")
                                   << QStringList{"VXI0::1::INSTR"};
    QTest::newRow("1.Descriptor present but empty") << QByteArray("[4750]\n1.Descriptor=\n") << QStringList{""};
    QTest::newRow("all five, in key order")
        << QByteArray("[4750]\n5.Descriptor=E\n1.Descriptor=A\n2.Descriptor=B\n3.Descriptor=C\n4.Descriptor=D\n")
        << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("gaps closed") << QByteArray("[4750]\n1.Descriptor=VXI0::7::INSTR\n2.Descriptor=\n"
                                               "3.Descriptor=TCPIP0::10.0.0.3::INSTR\n")
                                 << QStringList{"VXI0::7::INSTR", "TCPIP0::10.0.0.3::INSTR"};
    QTest::newRow("key 1 absent, key 2 set")
        << QByteArray("[4750]\n2.Descriptor=VXI0::2::INSTR\n") << QStringList{"VXI0::2::INSTR"};
    QTest::newRow("keys beyond five ignored")
        << QByteArray("[4750]\n6.Descriptor=F\n") << QStringList{"VXI0::1::INSTR"};
    // An INI reader such as QSettings splits an unquoted value at its commas into a list; here the
    // whole text has to survive as one descriptor.
    QTest::newRow("unquoted comma") << QByteArray("[4750]\n1.Descriptor=ASRL1::INSTR,x\n")
                                    << QStringList{"ASRL1::INSTR,x"};
}

void tst_enteraddress::loading()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, items);
    if (!file.isEmpty())
        writeFile(file);
    const QByteArray before = readFile();

    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    QCOMPARE(kxtest::itemTexts(box(dialog)), items);
    QCOMPARE(box(dialog)->currentIndex(), 0);
    QCOMPARE(readFile(), before);
    // readFile() gives the same empty result for a missing and an empty file, so this line is what
    // shows that loading creates none.
    QCOMPARE(QFile::exists(filePath()), !file.isEmpty());

    // Loading again rebuilds rather than appends.
    dialog.loadDescriptors();
    QCOMPARE(kxtest::itemTexts(box(dialog)), items);
}

// Saving puts the entered text first, removes its earlier occurrence and cuts the list at five.
// With A to E remembered, C gives C, A, B, D, E, while the new F pushes E out.
void tst_enteraddress::saving_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QStringList>("remembered");

    const QByteArray five("[4750]\n1.Descriptor=A\n2.Descriptor=B\n3.Descriptor=C\n4.Descriptor=D\n5.Descriptor=E\n");
    QTest::newRow("remembered moves to front") << five << "C" << QStringList{"C", "A", "B", "D", "E"};
    QTest::newRow("first stays first") << five << "A" << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("sixth drops the fifth") << five << "F" << QStringList{"F", "A", "B", "C", "D"};
    // The empty second key vanishes and the rest moves up: N, A, C. The two remaining keys are
    // written empty.
    QTest::newRow("gap closed on save") << QByteArray("[4750]\n1.Descriptor=A\n2.Descriptor=\n3.Descriptor=C\n") << "N"
                                        << QStringList{"N", "A", "C", "", ""};
    // Neither the outer spaces nor the lower case are tidied, since the text is remembered as the
    // user entered it.
    QTest::newRow("exactly as typed") << QByteArray() << " vxi0::3::instr "
                                      << QStringList{" vxi0::3::instr ", "", "", "", ""};
    QTest::newRow("over empty 1.Descriptor")
        << QByteArray("[4750]\n1.Descriptor=\n") << "VXI0::5::INSTR" << QStringList{"VXI0::5::INSTR", "", "", "", ""};
}

void tst_enteraddress::saving()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, entered);
    QFETCH(QStringList, remembered);
    if (!file.isEmpty())
        writeFile(file);

    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    box(dialog)->setEditText(entered);
    QCOMPARE(dialog.saveDescriptor(), entered);

    // Reads the file with the toolkit's own parser, so that an error made alike in the dialog's
    // reading and writing cannot hide.
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("4750"));
    QStringList written;
    for (int n = 1; n <= 5; ++n) {
        const QString key = QStringLiteral("%1.Descriptor").arg(n);
        // value() would return an empty string for an absent key as well, so the presence of all
        // five keys is checked on its own.
        QVERIFY2(settings.contains(key), qPrintable(key));
        written << settings.value(key).toString();
    }
    QCOMPARE(written, remembered);

    // What was saved is what the next showing offers, in the same order.
    dialog.loadDescriptors();
    // Loading skips empty keys behind a filled one, so the padding is taken out of the expected
    // list before the comparison.
    remembered.removeAll(QString());
    QCOMPARE(kxtest::itemTexts(box(dialog)), remembered);
}

void tst_enteraddress::firstSaveCreatesFolderAndAllKeys()
{
    // Confirms the starting point: with the folder already there, the test would not show that
    // saving creates it.
    QVERIFY(!QDir(profile->path() + QStringLiteral("/Orvane")).exists());
    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    box(dialog)->setEditText(QStringLiteral("TCPIP0::10.0.0.7::INSTR"));
    QCOMPARE(dialog.saveDescriptor(), QStringLiteral("TCPIP0::10.0.0.7::INSTR"));

    QSettings settings(filePath(), QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), QStringList{"4750"});
    settings.beginGroup(QStringLiteral("4750"));
    QCOMPARE(settings.childKeys().size(), 5);
    QCOMPARE(settings.value(QStringLiteral("1.Descriptor")).toString(), QStringLiteral("TCPIP0::10.0.0.7::INSTR"));
    for (int n = 2; n <= 5; ++n)
        QCOMPARE(settings.value(QStringLiteral("%1.Descriptor").arg(n)).toString(), QString());
}

// The file is shared between models, each with a group named after its number. Saving for 4750
// must add its group and leave the one of 4751 as it was.
void tst_enteraddress::otherModelsGroupsAreKept()
{
    writeFile("[4751]\n1.Descriptor=VXI9::9::INSTR\n");
    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    box(dialog)->setEditText(QStringLiteral("VXI0::4::INSTR"));
    dialog.saveDescriptor();

    QSettings settings(filePath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("4751/1.Descriptor")).toString(), QStringLiteral("VXI9::9::INSTR"));
    QCOMPARE(settings.value(QStringLiteral("4750/1.Descriptor")).toString(), QStringLiteral("VXI0::4::INSTR"));
}

// Saving an empty text does nothing, not even close the gaps that a normal save would close, so
// the file has to stay the same byte for byte.
void tst_enteraddress::emptyEntryLeavesFileUntouched()
{
    const QByteArray content("[4750]\n1.Descriptor=\n3.Descriptor=X\n");
    writeFile(content);
    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    box(dialog)->setEditText(QString());
    QCOMPARE(dialog.saveDescriptor(), QString());
    QCOMPARE(readFile(), content);

    // Without a file, an empty entry creates none.
    QVERIFY(QFile::remove(filePath()));
    // The entry is still empty from above, so this save has nothing to write and must not create
    // the file either.
    QCOMPARE(dialog.saveDescriptor(), QString());
    QVERIFY(!QFile::exists(filePath()));
}

// Typed text is lost on Cancel because writing happens only in saveDescriptor(), which is not
// called here.
void tst_enteraddress::cancelReturnsRejected()
{
    const QByteArray content("[4750]\n1.Descriptor=VXI0::2::INSTR\n");
    writeFile(content);
    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();

    // exec() blocks until the dialog ends, so the action that types and clicks has to be
    // registered beforehand.
    kxtest_ModalAnswerer answerer;
    answerer.act([](QWidget *window) {
        window->findChild<QComboBox *>()->setEditText(QStringLiteral("VXI0::9::INSTR"));
        QVERIFY(kxtest_ModalAnswerer::clickButton(window, QStringLiteral("Cancel")));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(readFile(), content);

    // Closing the window rejects as well.
    answerer.act([](QWidget *window) { window->close(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_enteraddress::okAcceptsTypedText()
{
    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    kxtest_ModalAnswerer answerer;
    answerer.act([](QWidget *window) {
        window->findChild<QComboBox *>()->setEditText(QStringLiteral("VXI1::3::INSTR"));
        QVERIFY(kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK")));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // The dialog is already closed here; the entered text has to outlast exec() because the caller
    // saves only after learning that OK was pressed.
    QCOMPARE(dialog.saveDescriptor(), QStringLiteral("VXI1::3::INSTR"));
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_enteraddress::typingReplacesTheOfferedDescriptor_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("default offered") << QByteArray();
    QTest::newRow("remembered offered") << QByteArray("[4750]\n1.Descriptor=VXI0::7::INSTR\n");
}

// What the dialog opens with is offered, not appended to: the first key typed replaces it.
void tst_enteraddress::typingReplacesTheOfferedDescriptor()
{
    QFETCH(QByteArray, file);
    if (!file.isEmpty())
        writeFile(file);
    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    // With nothing offered, typing would give the expected text in any case and the test would
    // prove nothing.
    QVERIFY(!box(dialog)->currentText().isEmpty());
    dialog.show();
    // Keyboard focus belongs to the active window, so focusWidget() gives a dependable answer only
    // after the window has been activated.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), box(dialog));
    // The keys are sent without selecting anything first. Unless the dialog itself selected the
    // offered text, the two descriptors would end up mixed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("VXI0::24::INSTR"));
    QCOMPARE(box(dialog)->currentText(), QStringLiteral("VXI0::24::INSTR"));
}

// The key matters because leaving the field and pressing Enter are two separate occasions on which
// a combo box can exchange typed text for a matching item.
void tst_enteraddress::typedLetterCaseIsKept_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // ends the typing before OK
    QTest::newRow("lower case, Enter") << "vxi0::2::instr" << int(Qt::Key_Return);
    QTest::newRow("lower case, Tab") << "vxi0::2::instr" << int(Qt::Key_Tab);
    QTest::newRow("mixed case, Enter") << "Vxi0::2::Instr" << int(Qt::Key_Return);
}

// The remembered VXI0::2::INSTR differs only in letter case; what was typed is
// what is opened and remembered.
void tst_enteraddress::typedLetterCaseIsKept()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    // The upper-case twin is remembered on purpose: the default completion of an editable
    // QComboBox ignores letter case and could replace the typed text with it.
    writeFile("[4750]\n1.Descriptor=VXI0::2::INSTR\n2.Descriptor=VXI0::5::INSTR\n");
    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    kxtest_ModalAnswerer answerer;
    answerer.act([&typed, key](QWidget *window) {
        auto *box = window->findChild<QComboBox *>();
        QLineEdit *edit = box->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key(key));
        // Enter may already have accepted the dialog, in which case there is no OK button left to
        // click; after Tab it is still open.
        if (window->isVisible())
            QVERIFY(kxtest_ModalAnswerer::clickButton(window, QStringLiteral("OK")));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.saveDescriptor(), typed);
    QSettings settings(filePath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("4750/1.Descriptor")).toString(), typed);
    // The twin moves to second place instead of being removed, so an earlier occurrence is
    // recognised only when its letter case is the same too.
    QCOMPARE(settings.value(QStringLiteral("4750/2.Descriptor")).toString(), QStringLiteral("VXI0::2::INSTR"));
    QVERIFY(answerer.unexpected().isEmpty());
}

// Files that are damaged, unusual or merely foreign. Loading has to offer sensible items, and a
// save has to leave alone what is not the dialog's own.
void tst_enteraddress::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("items");      // what loading offers
    QTest::addColumn<QList<QByteArray>>("kept"); // lines a save must leave as they are
    QTest::addColumn<bool>("toolkitReadable");   // the toolkit's own INI reader survives the file

    QByteArray binary;
    // A fixed start value makes the 64 KiB of noise the same in each run, so a failure can be
    // repeated. The unsigned arithmetic wraps at 32 bits, and the top byte of each state is used.
    quint32 state = 4750;
    for (int i = 0; i < 64 * 1024; ++i) {
        state = state * 1664525u + 1013904223u;
        binary.append(char(state >> 24));
    }
    // QSettings would decode a value starting with @Variant( into a typed object. The dialog has
    // to resolve only the backslash escapes and offer the rest as plain text, which is what
    // variantText spells out.
    const QByteArray variant("@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)");
    const QString variantText = QStringLiteral("@Variant(") + QString(3, QChar(0)) + QStringLiteral("\v\x7f") +
                                QString(3, QChar(0xff)) + QStringLiteral(")");
    const QString defaultItem = QStringLiteral("VXI0::1::INSTR");

    QTest::newRow("binary") << binary << QStringList{defaultItem} << QList<QByteArray>{binary.left(4096)} << false;
    QTest::newRow("not ini") << QByteArray("[[[4750\n=\n==[\n\\\\\\\n1.Descriptor\n\"unterminated\n]]]\n")
                             << QStringList{defaultItem} << QList<QByteArray>{"[[[4750", "\"unterminated"} << false;
    QTest::newRow("variant in own group") << "[4750]\n1.Descriptor=" + variant + "\n2.Descriptor=VXI0::2::INSTR\n"
                                          << QStringList{variantText, "VXI0::2::INSTR"} << QList<QByteArray>{} << false;
    QTest::newRow("byte array in own group")
        << QByteArray("[4750]\n1.Descriptor=@ByteArray(VXI0::3::INSTR)\n") << QStringList{"@ByteArray(VXI0::3::INSTR)"}
        << QList<QByteArray>{} << false;
    QTest::newRow("variant in another model's group")
        << "[4751]\n1.Descriptor=" + variant + "\n[4750]\n1.Descriptor=VXI0::2::INSTR\n"
        << QStringList{"VXI0::2::INSTR"} << QList<QByteArray>{"[4751]", "1.Descriptor=" + variant} << false;
    // One value of 524288 characters, half of the 1 MiB size limit, so the file is still read and
    // saved in full.
    QTest::newRow("very long line") << "[4750]\n1.Descriptor=" + QByteArray(1 << 19, 'V') +
                                           "\n2.Descriptor=VXI0::2::INSTR\n"
                                    << QStringList{QString(1 << 19, QLatin1Char('V')), "VXI0::2::INSTR"}
                                    << QList<QByteArray>{} << true;
    // The length of 36 is given because the literal contains a NUL; without it the byte array
    // would end after "VX".
    QTest::newRow("nul byte") << QByteArray("[4750]\n1.Descriptor=VX\0I0::1::INSTR\n", 36)
                              << QStringList{QStringLiteral("VX") + QChar(0) + QStringLiteral("I0::1::INSTR")}
                              << QList<QByteArray>{} << false;
    // Covers the three notations to undo: quotes around a text with a comma, a doubled @ for a
    // leading one, and a hexadecimal escape for a character beyond ASCII.
    QTest::newRow("as the toolkit writes them")
        << QByteArray("[4750]\n1.Descriptor=\"TCPIP0::a,b::INSTR\"\n2.Descriptor=@@at\n3.Descriptor=caf\\xe9\n")
        << QStringList{"TCPIP0::a,b::INSTR", "@at", QStringLiteral("caf\u00e9")} << QList<QByteArray>{} << true;
    // The comment behind the value is not part of the descriptor. The kept lines end in \r, so a
    // save that changed the line endings of foreign lines would be noticed.
    QTest::newRow("comments and CRLF")
        << QByteArray("[4750]\r\n; note\r\n1.Descriptor=VXI0::4::INSTR ; comment\r\n[4751]\r\nx=1\r\n")
        << QStringList{"VXI0::4::INSTR"} << QList<QByteArray>{"; note\r", "[4751]\r", "x=1\r"} << true;
    // Both parts of the repeated group count: A comes from the first and B from the second, and
    // the group between them has to survive the save.
    QTest::newRow("group twice") << QByteArray("[4750]\n1.Descriptor=A\n[4751]\nx=1\n[4750]\n2.Descriptor=B\n")
                                 << QStringList{"A", "B"} << QList<QByteArray>{"[4751]", "x=1"} << true;
    QTest::newRow("unknown keys and groups")
        << QByteArray("[General]\nsize=@Size(1 2)\n[4750]\nColour=blue\n1.Descriptor=A\n[Other%20Tool]\nk=\"v\"\n")
        << QStringList{"A"}
        << QList<QByteArray>{"[General]", "size=@Size(1 2)", "Colour=blue", "[Other%20Tool]", "k=\"v\""} << true;
}

void tst_enteraddress::hostileFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, items);
    QFETCH(QList<QByteArray>, kept);
    QFETCH(bool, toolkitReadable);
    writeFile(content);

    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    QCOMPARE(kxtest::itemTexts(box(dialog)), items);

    const QString entered = QStringLiteral("VXI0::8::INSTR");
    box(dialog)->setEditText(entered);
    kxtest_ModalAnswerer answerer;
    QCOMPARE(dialog.saveDescriptor(), entered);
    // Odd content alone is no reason to warn; the file can be written, so the save has to succeed
    // silently.
    QVERIFY2(answerer.seen().isEmpty(), "a writable file needs no warning");

    const QByteArray saved = readFile();
    for (const QByteArray &line : kept)
        QVERIFY2(saved.contains(line), line.left(60).constData());

    // Works out the list after the save: the entered text in front of what was loaded. No row
    // contains VXI0::8::INSTR, so nothing is moved or removed.
    QStringList remembered = items;
    if (remembered == QStringList{"VXI0::1::INSTR"})
        remembered.clear(); // the default was offered, not read
    remembered.prepend(entered);
    dialog.loadDescriptors();
    QCOMPARE(kxtest::itemTexts(box(dialog)), remembered);

    // The family's other programs read the same texts back, never a decoded type.
    if (toolkitReadable) {
        QSettings settings(filePath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("4750"));
        // remembered.value(n) is an empty string past the end of the list, matching the keys that
        // the save wrote empty.
        for (int n = 0; n < 5; ++n)
            QCOMPARE(settings.value(QStringLiteral("%1.Descriptor").arg(n + 1)).toString(), remembered.value(n));
    }
}

// Texts that an INI file cannot hold as they are: a leading @ announces a typed value, a comma
// makes a list, a semicolon starts a comment, and outer spaces are trimmed unless quoted.
void tst_enteraddress::valuesSurviveTheToolkitsReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "VXI0::1::INSTR";
    QTest::newRow("leading at") << "@Variant(x)";
    QTest::newRow("commas and equals") << "a,b=c;d";
    QTest::newRow("outer spaces") << " TCPIP::h::INSTR ";
    QTest::newRow("quotes and backslashes") << "\"q\"\\x\\";
    // A hexadecimal escape swallows hex digits that follow it. Character 1 followed by the digit
    // "1", written as \x1 and then 1, would be read back as the single character \x11; the NUL
    // before "f" sets the same trap.
    QTest::newRow("controls and digits after escapes") << QStringLiteral("\x01") + "1" + QChar(0) + "f\t\n";
    QTest::newRow("beyond ASCII") << QStringLiteral("caf\u00e9 \u20ac \U0001F600");
}

// Written by the panel, read by the toolkit's INI reader (what the family's other
// programs use), written by that, read by the panel: the text stays itself.
void tst_enteraddress::valuesSurviveTheToolkitsReader()
{
    QFETCH(QString, text);
    QVERIFY(QDir().mkpath(QFileInfo(filePath()).absolutePath()));
    kx4700fp_descriptorFile file(filePath());
    QVERIFY(file.writeGroup(QStringLiteral("4750"), {{QStringLiteral("1.Descriptor"), text}}));
    {
        // The inner scope matters: QSettings writes its changes to disk at the latest in its
        // destructor, which has to run before readGroup() opens the file. That write also passes
        // the first key through the toolkit's writer.
        QSettings settings(filePath(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("4750/1.Descriptor")).toString(), text);
        settings.setValue(QStringLiteral("4750/2.Descriptor"), text);
    }
    const QMap<QString, QString> group = file.readGroup(QStringLiteral("4750"));
    QCOMPARE(group.value(QStringLiteral("1.Descriptor")), text);
    QCOMPARE(group.value(QStringLiteral("2.Descriptor")), text);
}

// A file over the size limit is named with the limit as soon as the dialog reads
// it, and the descriptors in its first part are still offered.
void tst_enteraddress::oversizedFileIsNamedWhenReadAndStillOffered()
{
    writeFile("[4750]\n1.Descriptor=VXI0::2::INSTR\n2.Descriptor=VXI0::3::INSTR\n");
    kx4700fp_mbEnterAddress dialog(&model);
    // isVisible() is true only when the parents are shown too, so the dialog has to be up before
    // the notice can be judged.
    dialog.show();
    dialog.loadDescriptors();
    auto *notice = dialog.findChild<QLabel *>(QStringLiteral("descriptorFileNotice"));
    QVERIFY(notice && !notice->isVisible());

    QFile file(filePath());
    // Growing the file by resize() leaves the two descriptors at its start. One byte over the
    // limit is the smallest size that has to be reported.
    QVERIFY(file.resize(kx4700fp_descriptorFile::maximumFileSize + 1));
    dialog.loadDescriptors();
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains(QDir::toNativeSeparators(filePath())), qPrintable(notice->text()));
    QVERIFY2(notice->text().contains(QStringLiteral("1 MiB")), qPrintable(notice->text()));
    // Both descriptors lie within the part that is read, so the box offers them and not the
    // default.
    QCOMPARE(box(dialog)->count(), 2);
    QCOMPARE(box(dialog)->itemText(1), QStringLiteral("VXI0::3::INSTR"));
}

// The obstacle texts are keys that the test compares literally, so a new row also needs its branch
// there; one without a branch merely gets the ordinary file. The flag marks the rows that rely on
// permission bits.
void tst_enteraddress::unwritableFilesWarnAndKeepTheirContent_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("rootCanWrite"); // permission bits do not stop the superuser

    QTest::newRow("directory in the file's place") << "directory" << false;
    QTest::newRow("file in the folder's place") << "folder is a file" << false;
    QTest::newRow("pipe in the file's place") << "pipe" << false;
    QTest::newRow("larger than anything the panel writes") << "huge" << false;
    QTest::newRow("disk full") << "full" << false;
    QTest::newRow("another program saving it") << "locked" << false;
    QTest::newRow("read-only file") << "read-only file" << true;
    QTest::newRow("read-only folder") << "read-only folder" << true;
    QTest::newRow("no permission to read") << "unreadable" << true;
}

void tst_enteraddress::unwritableFilesWarnAndKeepTheirContent()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, rootCanWrite);
    if (rootCanWrite && geteuid() == 0)
        QSKIP("the superuser writes past permission bits");

    const QString folder = QFileInfo(filePath()).absolutePath();
    // Built for every row but locked only for "locked". It lives in the function's scope so that
    // the lock is still held while the dialog saves.
    QLockFile otherProgramsLock(filePath() + QStringLiteral(".lock"));
    const QByteArray content("[4751]\n1.Descriptor=VXI9::9::INSTR\n[4750]\n1.Descriptor=VXI0::2::INSTR\n");
    if (obstacle == QLatin1String("directory")) {
        // Makes a directory under the file's own name, so that the path exists but cannot be
        // opened as a file.
        QVERIFY(QDir().mkpath(filePath()));
    } else if (obstacle == QLatin1String("folder is a file")) {
        // Opening for writing creates an ordinary file under the folder's name, so neither the
        // folder nor anything in it can be made.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (obstacle == QLatin1String("pipe")) {
        QVERIFY(QDir().mkpath(folder));
        // Opening a pipe for reading normally waits for a writer. A dialog that opened it like an
        // ordinary file would hang here instead of failing.
        QCOMPARE(mkfifo(QFile::encodeName(filePath()).constData(), 0600), 0);
    } else if (obstacle == QLatin1String("huge")) {
        writeFile(content);
        QFile file(filePath());
        QVERIFY(file.resize(kx4700fp_descriptorFile::maximumFileSize + 1));
    } else {
        writeFile(content);
        if (obstacle == QLatin1String("locked"))
            QVERIFY(otherProgramsLock.lock());
        if (obstacle == QLatin1String("read-only file"))
            QVERIFY(QFile::setPermissions(filePath(), QFile::ReadOwner));
        else if (obstacle == QLatin1String("read-only folder"))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        else if (obstacle == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(filePath(), QFileDevice::Permissions()));
    }
    // Reading is limited to regular files because readFile() would block on the pipe. An empty
    // result means that there is no content to compare at the end.
    const QByteArray before =
        QFileInfo(filePath()).isFile() && obstacle != QLatin1String("huge") ? readFile() : QByteArray();

    kx4700fp_mbEnterAddress dialog(&model);
    dialog.loadDescriptors();
    // Whatever stands in the way, loading has to leave something to choose from.
    QVERIFY(box(dialog)->count() >= 1);
    box(dialog)->setEditText(QStringLiteral("VXI0::6::INSTR"));

    kxtest_ModalAnswerer answerer;
    // The warning is modal and appears inside saveDescriptor(), so its answer has to be arranged
    // before the call, which would otherwise never return.
    answerer.answer(QStringLiteral("OK"));
    QString saved;
    {
        // A file size limit fails the write as a full disk does, also for the superuser.
        const bool full = obstacle == QLatin1String("full");
        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write fails with an error that the dialog can report.
        const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        if (full) {
            rlimit small = oldLimit;
            // Both files contain more than 16 bytes, so the write is cut off part way. Only the
            // soft limit is lowered, which lets the process raise it again afterwards.
            small.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // The limit applies to everything the process writes, test log included, so it surrounds
        // only this call and is lifted before any check can print.
        saved = dialog.saveDescriptor();
        if (full)
            setrlimit(RLIMIT_FSIZE, &oldLimit);
        signal(SIGXFSZ, oldSignal);
    }
    // Failing to remember the text does not lose it: the caller still receives the descriptor and
    // can connect.
    QCOMPARE(saved, QStringLiteral("VXI0::6::INSTR"));

    // Exactly one warning per failed save: none would hide the failure, and a second would tell
    // the user the same thing twice.
    QCOMPARE(answerer.seen().size(), 1);
    const kxtest_ModalAnswerer::Seen warning = answerer.seen().first();
    QVERIFY2(warning.title.endsWith(QStringLiteral("SFP Warning message")), qPrintable(warning.title));
    const QString prefix = QStringLiteral("The Instrument Descriptor could not be remembered in %1:\n")
                               .arg(QDir::toNativeSeparators(filePath()));
    QVERIFY2(warning.text.startsWith(prefix), qPrintable(warning.text));
    QVERIFY2(warning.text.size() > prefix.size() + 3, qPrintable(warning.text)); // the system's reason follows

    // Restores access so that the file can be read for the comparison and the scratch folder can
    // be cleared away. The folder comes first, because the file is reached through it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
    // A failed save has to leave the old content complete, in the "full" row too, where the write
    // breaks off after it has begun.
    if (!before.isEmpty())
        QCOMPARE(readFile(), before);
}

QTEST_MAIN(tst_enteraddress)
#include "tst_enteraddress.moc"
