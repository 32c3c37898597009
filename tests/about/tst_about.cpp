/*
 * Checks the about box, its clickable links, the licence viewer and the functions that pick a
 * licence text and build the licence page's URL. The dialog tests build an about box of their own,
 * find its labels, group boxes and buttons by the text they show, and compare what they find. Link
 * tests send mouse clicks: an answerer set up beforehand closes the modal boxes, and a URL handler
 * catches the web page. The tests hold no members in common; what they share is the resource setup
 * that runs before them.
 */
#include "about/clickableLabel.h"
#include "about/kx4700fp_About.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"
#include "about/qtLicense.h"

#include <QDesktopServices>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

// Stands in for the system browser.
class urlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by its name as a string, so renaming it means changing the
    // "open" passed to setUrlHandler as well.
    void open(const QUrl &url) { urls.append(url); }
};

// The row must exist and hold a widget, since the item is used without a null check. A widget that
// is no QLabel gives an empty string.
QString fieldText(QFormLayout *form, int row, QFormLayout::ItemRole role)
{
    auto *label = qobject_cast<QLabel *>(form->itemAt(row, role)->widget());
    return label ? label->text() : QString();
}

clickableLabel *link(const QWidget &dialog, const QString &text)
{
    // The label's text is markup, so the match includes the brackets around it: "Qt" is found as
    // ">Qt<" in "<u><font color='#22e'>Qt</font></u>", but not inside a longer link text.
    for (clickableLabel *label : dialog.findChildren<clickableLabel *>())
        if (label->text().contains(QLatin1String(">") + text + QLatin1String("<")))
            return label;
    // Ends the whole test program, so callers can use the returned pointer without checking it.
    qFatal("no link %s", qPrintable(text));
    return nullptr;
}

QString resourceText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty string, which the callers' checks on the text
    // then report. Text mode turns line ends into "\n", the form toPlainText() uses too.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The caller owns the dialog; the tests put it in a QScopedPointer, which deletes it even when a
// failed check returns early. The version strings differ from one another, so a revision shown in
// the wrong row is noticed.
kx4700fp_About *makeAbout()
{
    return new kx4700fp_About(QStringLiteral("4.3.1"), QStringLiteral("kx4750 driver 2.0.4"), QStringLiteral("4750"),
                              QStringLiteral("Copyright (C) Orvane Instruments"), nullptr,
                              QStringLiteral("kx4700 common 3.1.0"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. It treats two names
// specially: initTestCase runs before the tests, and licenceChoice_data supplies the rows for
// licenceChoice.
class tst_about : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void titleAndTexts();
    void revisionRows();
    void hardwareInformationIsEmpty();
    void licenceBox();
    void qtLinkStaysNextToItsText();
    void okHidesAndShowsTheSameAgain();
    void licenceChoice_data();
    void licenceChoice();
    void licenceTextsArePublished();
    void licenceViewer();
    void licenceLinkOpensTheViewer();
    void qtLinkOpensTheToolkitBox();
    void licenceUrl();
    void learnMoreOpensThePage();
    void linkLabel();
};

void tst_about::initTestCase()
{
    kxtest::initResources();
}

void tst_about::titleAndTexts()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Zentrio 4750 Soft Front Panel"));
    QCOMPARE(about->minimumSize(), QSize(380, 300));
    // With SetFixedSize the layout holds the dialog at its size hint, so the user cannot resize
    // it.
    QCOMPARE(about->layout()->sizeConstraint(), QLayout::SetFixedSize);

    QStringList texts;
    QLabel *heading = nullptr;
    for (QLabel *label : about->findChildren<QLabel *>()) {
        texts.append(label->text());
        if (label->text().contains(QLatin1String("Soft Front Panel Application")))
            heading = label;
    }
    QVERIFY(heading);
    // The heading as the label renders it: both lines bold, in the large size.
    QTextDocument rendered;
    // Parsing the markup lets the checks look at the resulting text and formats instead of at the
    // exact tags. In the plain text, the break between the two lines reads as "\n".
    rendered.setHtml(heading->text());
    QCOMPARE(rendered.toPlainText(), QStringLiteral("Zentrio 4750 VXIplug&play Driver\nSoft Front Panel Application"));
    for (QTextBlock block = rendered.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            // Each fragment is a run of text with one format, so a single word that is not bold is
            // enough to fail, and the message names it.
            QVERIFY2(format.fontWeight() >= QFont::Bold, qPrintable(fragment.fragment().text()));
            QCOMPARE(format.property(QTextFormat::FontSizeAdjustment).toInt(), 2); // size 5 is 3 + 2
        }
    }
    QVERIFY(texts.contains(QStringLiteral("Copyright (C) Orvane Instruments")));

    // The maker logo on the strip's navy, framed by 10 pixels.
    bool logoFound = false;
    for (QLabel *label : about->findChildren<QLabel *>()) {
        // A label without a pixmap returns a null one of size 0 x 0 and is passed over, so the
        // size alone picks out the logo.
        if (label->pixmap(Qt::ReturnByValue).size() == QSize(86, 84)) {
            logoFound = true;
            QCOMPARE(label->styleSheet(), QStringLiteral("QLabel {background-color:#1A2C5E}"));
            QCOMPARE(label->contentsMargins(), QMargins(10, 10, 10, 10));
            QCOMPARE(label->alignment(), Qt::AlignTop);
        }
    }
    QVERIFY(logoFound);
}

void tst_about::revisionRows()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    QFormLayout *form = about->revisionsLayout();
    // Checked first because fieldText() needs the rows to exist; a failed QCOMPARE returns before
    // they are read.
    QCOMPARE(form->rowCount(), 3);
    QCOMPARE(fieldText(form, 0, QFormLayout::LabelRole), QStringLiteral("Zentrio Common Library:"));
    QCOMPARE(fieldText(form, 0, QFormLayout::FieldRole), QStringLiteral("kx4700 common 3.1.0"));
    QCOMPARE(fieldText(form, 1, QFormLayout::LabelRole), QStringLiteral("Instrument Driver:"));
    QCOMPARE(fieldText(form, 1, QFormLayout::FieldRole), QStringLiteral("kx4750 driver 2.0.4"));
    QCOMPARE(fieldText(form, 2, QFormLayout::LabelRole), QStringLiteral("Soft Front Panel:"));
    QCOMPARE(fieldText(form, 2, QFormLayout::FieldRole), QStringLiteral("4.3.1"));
    // The accessor must lead to the label that shows the version, not just to one that exists.
    QCOMPARE(about->sfpVersionLabel()->text(), QStringLiteral("4.3.1"));
    // Spacing and margins follow the dialog's font, so the expected value is measured instead of
    // written as a pixel count.
    const int lineHeight = about->fontMetrics().height();
    QCOMPARE(form->horizontalSpacing(), lineHeight);
    QCOMPARE(form->contentsMargins(), QMargins(lineHeight, lineHeight, lineHeight, lineHeight));
}

void tst_about::hardwareInformationIsEmpty()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    // isVisible() is true only once the parent windows are shown as well, so the dialog has to be
    // shown before the box is checked.
    about->show();
    QGroupBox *hardwareBox = nullptr;
    for (QGroupBox *box : about->findChildren<QGroupBox *>())
        if (box->title() == QLatin1String("Hardware Information"))
            hardwareBox = box;
    QVERIFY(hardwareBox);
    QVERIFY(hardwareBox->isVisible());
    // The layout handed out is the box's own, so rows added through the accessor appear inside
    // this box. Until then it has no rows and no child widgets.
    QCOMPARE(hardwareBox->layout(), about->hardwareInfoLayout());
    QCOMPARE(about->hardwareInfoLayout()->rowCount(), 0);
    QVERIFY(hardwareBox->findChildren<QWidget *>().isEmpty());
}

void tst_about::licenceBox()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    const QString version = QString::fromLatin1(qVersion());
    QVERIFY(link(*about, QStringLiteral("Qt")));
    QVERIFY(link(*about, qtLicenseLabel(version)));
    QVERIFY(link(*about, QStringLiteral("Learn more about licenses")));
    bool versionShown = false;
    for (QLabel *label : about->findChildren<QLabel *>())
        versionShown |= label->text() == QStringLiteral(" libraries version %1:").arg(version);
    QVERIFY(versionShown);
}

// Long revision texts make the licence box wider than its first row needs.
void tst_about::qtLinkStaysNextToItsText()
{
    kx4700fp_About about(QStringLiteral("4.3.1.12472"), QStringLiteral("4750 instrument driver 2.1.4 (simulated)"),
                         QStringLiteral("4750"), QStringLiteral("Copyright (C) Orvane Instruments"), nullptr,
                         QStringLiteral("4700 family common library 3.2.0 (simulated installation)"));
    about.show();
    // The positions compared below are settled only once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QString versionText = QStringLiteral(" libraries version %1:").arg(QString::fromLatin1(qVersion()));
    QLabel *version = nullptr;
    for (QLabel *label : about.findChildren<QLabel *>())
        if (label->text() == versionText)
            version = label;
    QVERIFY(version);
    const clickableLabel *qt = link(about, QStringLiteral("Qt"));
    // The link must keep its natural width: a stretched one would leave a gap after its text,
    // although the two widgets still touched.
    QCOMPARE(qt->width(), qt->sizeHint().width());
    // QRect::right() is left + width - 1, hence the 1: a link at 10 with width 20 has its right
    // edge at 29, and the next label starts at 30.
    QCOMPARE(qt->geometry().right() + 1, version->geometry().left());
}

void tst_about::okHidesAndShowsTheSameAgain()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.data()));
    QPushButton *ok = nullptr;
    // The caption is compared without its mnemonic mark, so the button is found whichever letter
    // is marked.
    for (QPushButton *button : about->findChildren<QPushButton *>())
        if (kxtest::withoutMnemonic(button->text()) == QLatin1String("OK"))
            ok = button;
    QVERIFY(ok);
    QCOMPARE(ok->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // click() runs the connected slots before it returns, so the dialog can be checked at once.
    // The same object is then shown again, so OK must hide it and not delete it.
    ok->click();
    QVERIFY(about->isHidden());
    about->show();
    QCOMPARE(about->driverRevisionLabel()->text(), QStringLiteral("kx4750 driver 2.0.4"));
    QCOMPARE(about->commonLibRevisionLabel()->text(), QStringLiteral("kx4700 common 3.1.0"));
}

void tst_about::licenceChoice_data()
{
    // The column names and types must match the QFETCH lines in licenceChoice(), which looks the
    // values up by name and runs once for each row.
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("resource");
    QTest::newRow("Qt 4") << "4.8.7"
                          << "LGPL v2.1"
                          << ":/qt-lgpl-license.txt";
    QTest::newRow("Qt 5") << "5.15.8"
                          << "LGPL v3"
                          << ":/qt5-lgpl-license.txt";
    // Qt 5 and Qt 6 share one licence text; of the versions listed, 4.8.7 alone leads to LGPL
    // v2.1.
    QTest::newRow("Qt 6") << "6.4.2"
                          << "LGPL v3"
                          << ":/qt5-lgpl-license.txt";
    QTest::newRow("empty") << ""
                           << "LGPL v3"
                           << ":/qt5-lgpl-license.txt";
}

void tst_about::licenceChoice()
{
    QFETCH(QString, version);
    QFETCH(QString, label);
    QFETCH(QString, resource);
    QCOMPARE(qtLicenseLabel(version), label);
    QCOMPARE(qtLicenseResource(version), resource);
}

void tst_about::licenceTextsArePublished()
{
    const QString lgpl21 = resourceText(QStringLiteral(":/qt-lgpl-license.txt"));
    QVERIFY(lgpl21.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
    QVERIFY(lgpl21.contains(QStringLiteral("Version 2.1, February 1999")));
    QVERIFY(lgpl21.contains(QStringLiteral("END OF TERMS AND CONDITIONS")));

    const QString lgpl3 = resourceText(QStringLiteral(":/qt5-lgpl-license.txt"));
    QVERIFY(lgpl3.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
    QVERIFY(lgpl3.contains(QStringLiteral("Version 3, 29 June 2007")));
    // Both texts carry the same licence heading, so this makes sure that the older one was not
    // published under the newer one's name.
    QVERIFY(!lgpl3.contains(QStringLiteral("Version 2.1, February 1999")));
}

void tst_about::licenceViewer()
{
    qtLicense viewer;
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Qt LGPL License"));
    QVERIFY(viewer.isModal());
    QTextEdit *text = viewer.textView();
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(text->font().family(), QStringLiteral("Courier"));
    // The minimum size grows with the screen's logical resolution and is cut to whole pixels: at
    // 120 dpi the scale is 1.25, so 650 becomes 812.5 and then 812, and 500 becomes 625.
    const double scale = viewer.logicalDpiX() / 96.0;
    QCOMPARE(text->minimumWidth(), static_cast<int>(650 * scale));
    QCOMPARE(text->minimumHeight(), static_cast<int>(500 * scale));
    QCOMPARE(text->toPlainText(), resourceText(qtLicenseResource(QString::fromLatin1(qVersion()))));
    // Two empty texts would also compare equal above, so the viewer must show something as well.
    QVERIFY(!text->toPlainText().isEmpty());
}

void tst_about::licenceLinkOpensTheViewer()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    kxtest_ModalAnswerer answerer;
    // The answer is set up before the click because the viewer is modal: it is opened and closed
    // while mouseClick() runs, and the checks after it look at what was seen.
    answerer.answer(QStringLiteral("Ok"));
    QSignalSpy clicked(link(*about, qtLicenseLabel(QString::fromLatin1(qVersion()))), &clickableLabel::clicked);
    QTest::mouseClick(link(*about, qtLicenseLabel(QString::fromLatin1(qVersion()))), Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Qt LGPL License"));
    QVERIFY(answerer.unexpected().isEmpty());
    // No closed viewer may stay behind as a child of the dialog, or each click would add another.
    QVERIFY(about->findChildren<qtLicense *>().isEmpty());
}

void tst_about::qtLinkOpensTheToolkitBox()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    kxtest_ModalAnswerer answerer;
    answerer.answer(QStringLiteral("OK"));
    QTest::mouseClick(link(*about, QStringLiteral("Qt")), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("About Qt"));
    QVERIFY(answerer.unexpected().isEmpty());
}

void tst_about::licenceUrl()
{
    QCOMPARE(licenseUsagePageUrl(QStringLiteral("www.example.com")),
             QUrl(QStringLiteral("https://www.example.com/about/third-party-license-usage/")));

    // Without an argument the host comes from the configuration, so it is only required to be
    // there, while scheme and path are fixed.
    const QUrl configured = licenseUsagePageUrl();
    QVERIFY(configured.isValid());
    QCOMPARE(configured.scheme(), QStringLiteral("https"));
    QVERIFY(!configured.host().isEmpty());
    QCOMPARE(configured.path(), QStringLiteral("/about/third-party-license-usage/"));

    // A host setting cannot smuggle in another path or scheme.
    QVERIFY(!licenseUsagePageUrl(QStringLiteral("evil.example/x?y")).isValid());
    QVERIFY(!licenseUsagePageUrl(QStringLiteral("javascript:alert(1)")).isValid());
    QVERIFY(!licenseUsagePageUrl(QString()).isValid());
}

void tst_about::learnMoreOpensThePage()
{
    QScopedPointer<kx4700fp_About> about(makeAbout());
    urlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    QTest::mouseClick(link(*about, QStringLiteral("Learn more about licenses")), Qt::LeftButton);
    // Unset before the comparison, since a failing QCOMPARE returns from the test at once and the
    // lines after it do not run.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Comparing whole lists also proves that a single click opened the page exactly once.
    QCOMPARE(browser.urls, QList<QUrl>{licenseUsagePageUrl()});
}

void tst_about::linkLabel()
{
    clickableLabel label(QStringLiteral("Qt"));
    QCOMPARE(label.text(), QStringLiteral("<u><font color='#22e'>Qt</font></u>"));
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    // Gives the label a known area of 40 x 20, so that (5, 5) lies inside it and both release
    // points lie outside.
    label.resize(40, 20);
    QSignalSpy clicked(&label, &clickableLabel::clicked);

    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The release at (200, 300) is far off the label and still counts as a click.
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    QCOMPARE(clicked.size(), 1);
    // The right button counts too, so the total rises from 1 to 2.
    QTest::mousePress(&label, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::RightButton, Qt::NoModifier, QPoint(-20, -20));
    QCOMPARE(clicked.size(), 2);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(tst_about)
#include "tst_about.moc"
