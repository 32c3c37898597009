// The modal answerer's own rules: a window nobody said would come fails the
// test (run alone by ctest, which expects that failure); one announced with
// expectDialog() or under allowUnexpected() is rejected and recorded.
#include "kxtest_modalAnswerer.h"

#include <QDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QtTest>

class tst_modalAnswerer : public QObject
{
    Q_OBJECT
private slots:
    void unexpectedDialogFails();
    void expectedDialogIsRejected();
    void allowedUnexpectedIsRecorded();
};

void tst_modalAnswerer::unexpectedDialogFails()
{
    kxtest_ModalAnswerer answerer;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unasked"), QStringLiteral("Nobody expects this box"),
                    QMessageBox::Ok);
    box.exec();
    QCOMPARE(answerer.unexpected().size(), 1);
}

void tst_modalAnswerer::expectedDialogIsRejected()
{
    kxtest_ModalAnswerer answerer;
    answerer.expectDialog();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Announced"));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Announced"));
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.pendingAnswers(), 0);
}

void tst_modalAnswerer::allowedUnexpectedIsRecorded()
{
    kxtest_ModalAnswerer answerer;
    answerer.allowUnexpected();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Tolerated"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unexpected modal QDialog \"Tolerated\"")));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.unexpected().size(), 1);
    QCOMPARE(answerer.unexpected().first().title, QStringLiteral("Tolerated"));
}

QTEST_MAIN(tst_modalAnswerer)
#include "tst_modalAnswerer.moc"
