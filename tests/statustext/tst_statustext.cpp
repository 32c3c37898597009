// Status texts the simulated common library never produces: one that fills the
// whole 1024-byte buffer without a terminating NUL, and 8-bit characters.  This
// program supplies its own kx4700_error_message in place of the library's.
#include "kx4700.h"
#include "core/kx4700fp_messages.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_support.h"

#include <QtTest>

#include <cstring>

namespace {
// The three codes only select a branch in the function below, so any distinct values would do;
// their usual meanings play no part.
const ViStatus fullBuffer = KX4700_ERROR_CONFIGURATION;
const ViStatus almostFull = KX4700_ERROR_NOT_SUPPORTED;
const ViStatus latin1 = KX4700_WARN_FIFO_SHORT;
} // namespace

extern "C" ViStatus kx4700_error_message(ViStatus status, ViChar message[KX4700_STATUS_TEXT_LEN])
{
    if (status == fullBuffer) {
        // Leaves no NUL in the 1024 bytes, so a reader that searches for the end without a length
        // limit would run past the array.
        std::memset(message, 'x', KX4700_STATUS_TEXT_LEN);
    } else if (status == almostFull) {
        // The longest text that still ends properly: 1023 characters, with the NUL at index 1023.
        std::memset(message, 'y', KX4700_STATUS_TEXT_LEN - 1);
        message[KX4700_STATUS_TEXT_LEN - 1] = '\0';
    } else if (status == latin1) {
        // The literal is split because a \x escape takes every hex digit that follows: "\xB0C"
        // would be read as one escape with the value 0xB0C.
        std::strcpy(message, "Board at 85\xB0"
                             "C");
    } else {
        std::strcpy(message, "unknown");
    }
    return VI_SUCCESS;
}

class tst_statustext : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kxtest::catchExit(); }
    void text_data();
    void text();
    void fullBufferIsShownCut();
};

void tst_statustext::text_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    // All 1024 characters are expected back, so none may be given up to make room for a NUL.
    QTest::newRow("fills the buffer, no NUL") << int(fullBuffer) << QString(KX4700_STATUS_TEXT_LEN, QLatin1Char('x'));
    QTest::newRow("1023 characters and NUL")
        << int(almostFull) << QString(KX4700_STATUS_TEXT_LEN - 1, QLatin1Char('y'));
    // Byte 0xB0 must come back as U+00B0, its Latin-1 meaning; alone it is not valid UTF-8.
    QTest::newRow("8-bit character") << int(latin1) << QStringLiteral("Board at 85\u00B0C");
}

void tst_statustext::text()
{
    QFETCH(int, status);
    QFETCH(QString, expected);
    QCOMPARE(driverStatusText(status), expected);
}

void tst_statustext::fullBufferIsShownCut()
{
    modelNumberString = QStringLiteral("4750");
    kxtest_ModalAnswerer answerer;
    // Queued before the call, which does not return until its modal box is answered.
    answerer.answer(QStringLiteral("No"));
    reportDriverStatus(fullBuffer);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("Function Call failed due to [") +
                                               QString(KX4700_STATUS_TEXT_LEN, QLatin1Char('x')) +
                                               QStringLiteral("]\nDo you want to exit?"));
    QCOMPARE(kxtest::exitCalls(), 0);
}

QTEST_MAIN(tst_statustext)
#include "tst_statustext.moc"
