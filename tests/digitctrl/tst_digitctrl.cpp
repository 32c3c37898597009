#include "kx4700fp_digitCtrl.h"
#include "kx4700fp_newPushButton.h"
#include "kx4700fp_newlineEdit.h"

#include <QtTest>

class tst_digitCtrl : public QObject
{
    Q_OBJECT
private slots:
    void panelControlAtConstruction();
};

void tst_digitCtrl::panelControlAtConstruction()
{
    kx4700fp_digitCtrl control(0x8000, 0x7FFF, 1, true, 16, "%X");
    QCOMPARE(control.mode(), kx4700fp_digitCtrl::IntegerMode);
    QCOMPARE(control.intValue.toInt64(), qint64(0));
    QCOMPARE(control.lineEditWidget()->text(), QStringLiteral("0"));
    QCOMPARE(control.minimumValue(), intXXL(-32768));
    QCOMPARE(control.maximumValue(), intXXL(32767));
    QCOMPARE(control.upStep(), intXXL(1));
    QCOMPARE(control.downStep(), intXXL(1));
    QCOMPARE(control.baseButton()->text(), QStringLiteral("H"));
    QCOMPARE(control.currentBaseRow(), int(kx4700fp_digitCtrl::RowHexadecimalUpper));
    QCOMPARE(control.pattern(), QStringLiteral("[0-9a-fA-F]{1,4}"));
    QCOMPARE(control.displayFormat(), QStringLiteral("%llX"));
}

QTEST_MAIN(tst_digitCtrl)
#include "tst_digitctrl.moc"
