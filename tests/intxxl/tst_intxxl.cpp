/*
 * Checks the 80-bit integer intXXL through the text it prints: five 16-bit words shown as 20 hex
 * digits. The data-driven tests come in pairs, where the function ending in _data fills a table
 * and its partner then runs once for each row. Operands and results go through hex(), so an
 * expectation shows all five words, including the fifth one that a 64-bit comparison would miss.
 * Division is the exception, with its quotient given as a qint64.
 */
#include "widgets/intXXL.h"

#include <QtTest>

#include <cstring>

namespace {

// Builds a value from its words, most significant first.
intXXL fromWords(quint16 w4, quint16 w3, quint16 w2, quint16 w1, quint16 w0)
{
    // The array runs from the most significant word down, the reverse of word(), where index 0 is
    // the least significant one.
    const quint16 words[5] = {w4, w3, w2, w1, w0};
    return intXXL(words);
}

// Takes a copy because toString() returns text that lives in the value itself. fromLatin1 copies
// the digits out before that copy is destroyed.
QString hex(intXXL value)
{
    return QString::fromLatin1(value.toString());
}

// The sign is the top bit of w4, so these two are 2^79 - 1 and -2^79, the ends of the 80-bit
// range.
const intXXL maximum80 = fromWords(0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
const intXXL minimum80 = fromWords(0x8000, 0, 0, 0, 0);
const intXXL minusOne = intXXL(-1);

} // namespace

// Needed for intXXL to be used as a test table column and read back with QFETCH. It has to stand
// at global scope.
Q_DECLARE_METATYPE(intXXL)

class tst_intXXL : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs these slots by name, so renaming a test means renaming its _data function too.
    void construction_data();
    void construction();
    void toInt64DropsTheFifthWord();
    void addition_data();
    void addition();
    void subtraction_data();
    void subtraction();
    void bitwise();
    void shiftLeft_data();
    void shiftLeft();
    void division_data();
    void division();
    void ordering_data();
    void ordering();
    void equalityIgnoresTheTextBuffer();
    void toStringModes();
};

void tst_intXXL::construction_data()
{
    QTest::addColumn<intXXL>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << intXXL() << "00000000000000000000";
    QTest::newRow("one") << intXXL(1) << "00000000000000000001";
    QTest::newRow("minus one") << intXXL(-1) << "ffffffffffffffffffff";
    // The two int64 limits show the sign extension: the fifth word becomes 0000 for the positive
    // one and ffff for the negative one.
    QTest::newRow("int64 max") << intXXL(std::numeric_limits<qint64>::max()) << "00007fffffffffffffff";
    QTest::newRow("int64 min") << intXXL(std::numeric_limits<qint64>::min()) << "ffff8000000000000000";
    QTest::newRow("-32768") << intXXL(-32768) << "ffffffffffffffff8000";
    QTest::newRow("words") << fromWords(0x1234, 0x5678, 0x9abc, 0xdef0, 0x0fed) << "123456789abcdef00fed";
}

void tst_intXXL::construction()
{
    QFETCH(intXXL, value);
    QFETCH(QString, text);
    QCOMPARE(hex(value), text);
}

void tst_intXXL::toInt64DropsTheFifthWord()
{
    // The 0x1234 is dropped and bit 63 becomes the sign, so a positive 80-bit value comes out
    // negative. In the same way 2^64 - 1 turns into -1 below.
    QCOMPARE(fromWords(0x1234, 0x8000, 0, 0, 5).toInt64(), qint64(0x8000000000000005ULL));
    QCOMPARE(qint64(intXXL(-7)), qint64(-7));
    QCOMPARE(fromWords(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF).toInt64(), qint64(-1));
    const intXXL value(qint64(0x0102030405060708LL));
    QCOMPARE(value.word(0), quint16(0x0708));
    QCOMPARE(value.word(3), quint16(0x0102));
    QCOMPARE(value.word(4), quint16(0));
}

void tst_intXXL::addition_data()
{
    QTest::addColumn<intXXL>("a");
    QTest::addColumn<intXXL>("b");
    QTest::addColumn<QString>("sum");
    QTest::newRow("carry word 0 to 1") << intXXL(0xFFFF) << intXXL(1) << "00000000000000010000";
    // 2^64 - 1 plus 1: the carry passes through four full words and ends as 1 in the fifth.
    QTest::newRow("carry through all") << fromWords(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF) << intXXL(1)
                                       << "00010000000000000000";
    // 2^63 does not fit a qint64 but does fit here, so the fifth word must stay 0000 and not take
    // over bit 63 as a sign.
    QTest::newRow("int64 max + 1 stays positive")
        << intXXL(std::numeric_limits<qint64>::max()) << intXXL(1) << "00008000000000000000";
    // The carry out of the fifth word is dropped, which leaves zero.
    QTest::newRow("-1 + 1") << minusOne << intXXL(1) << "00000000000000000000";
    QTest::newRow("80-bit max + 1 wraps") << maximum80 << intXXL(1) << "80000000000000000000";
    QTest::newRow("negative + negative") << intXXL(-5) << intXXL(-7) << hex(intXXL(-12));
}

void tst_intXXL::addition()
{
    QFETCH(intXXL, a);
    QFETCH(intXXL, b);
    QFETCH(QString, sum);
    QCOMPARE(hex(a + b), sum);
    QCOMPARE(hex(b + a), sum);
}

void tst_intXXL::subtraction_data()
{
    QTest::addColumn<intXXL>("a");
    QTest::addColumn<intXXL>("b");
    QTest::addColumn<QString>("difference");
    QTest::newRow("borrow word 1 to 0") << intXXL(0x10000) << intXXL(1) << "0000000000000000ffff";
    // 2^64 - 1: the low four words are all zero, so the borrow has to travel up to the fifth word.
    QTest::newRow("borrow through all") << fromWords(1, 0, 0, 0, 0) << intXXL(1) << "0000ffffffffffffffff";
    QTest::newRow("0 - 1") << intXXL() << intXXL(1) << "ffffffffffffffffffff";
    QTest::newRow("80-bit min - 1 wraps") << minimum80 << intXXL(1) << "7fffffffffffffffffff";
    // The result lies one below the 64-bit range, so only the fifth word still tells that it is
    // negative.
    QTest::newRow("int64 min - 1 keeps the sign")
        << intXXL(std::numeric_limits<qint64>::min()) << intXXL(1) << "ffff7fffffffffffffff";
}

void tst_intXXL::subtraction()
{
    QFETCH(intXXL, a);
    QFETCH(intXXL, b);
    QFETCH(QString, difference);
    QCOMPARE(hex(a - b), difference);
    // Arithmetic wraps modulo 2^80, so adding b back restores a even in the rows where the
    // difference wrapped.
    QCOMPARE(hex(a - b + b), hex(a));
}

void tst_intXXL::bitwise()
{
    const intXXL a = fromWords(0xF0F0, 0x00FF, 0x1234, 0xFFFF, 0x0001);
    const intXXL b = fromWords(0x0FF0, 0xFF00, 0xFFFF, 0x0000, 0x0003);
    // Word by word from the top: F0F0 & 0FF0 = 00F0, 00FF & FF00 = 0000, 1234 & FFFF = 1234, FFFF
    // & 0000 = 0000, 1 & 3 = 1.
    QCOMPARE(hex(a & b), QStringLiteral("00f00000123400000001"));
    QCOMPARE(hex(a | b), QStringLiteral("fff0ffffffffffff0003"));
    QCOMPARE(hex(~a), QStringLiteral("0f0fff00edcb0000fffe"));
    QCOMPARE(~intXXL(), minusOne);
}

void tst_intXXL::shiftLeft_data()
{
    QTest::addColumn<intXXL>("value");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("result");
    QTest::newRow("0") << intXXL(0x1234) << 0 << "00000000000000001234";
    QTest::newRow("4") << intXXL(0x1234) << 4 << "00000000000000012340";
    QTest::newRow("across a word") << intXXL(0x8001) << 1 << "00000000000000010002";
    QTest::newRow("16: one word") << intXXL(0xABCD) << 16 << "000000000000abcd0000";
    // One whole word plus one bit: 0xABCD doubled is 0x1579A, whose leading 1 moves into the next
    // word.
    QTest::newRow("17") << intXXL(0xABCD) << 17 << "000000000001579a0000";
    QTest::newRow("63") << intXXL(1) << 63 << "00008000000000000000";
    QTest::newRow("64") << intXXL(1) << 64 << "00010000000000000000";
    QTest::newRow("79") << intXXL(1) << 79 << "80000000000000000000";
    // Bit 0 lands on bit 79, the sign, and bit 1 would land on bit 80, which does not exist.
    QTest::newRow("bits shifted out are lost") << intXXL(3) << 79 << "80000000000000000000";
    QTest::newRow("-1 by 8") << minusOne << 8 << "ffffffffffffffffff00";
    // Counts of 80 and more are defined here as giving zero, unlike the built-in shifts, where a
    // count as large as the type is undefined.
    QTest::newRow("80 gives zero") << minusOne << 80 << "00000000000000000000";
    QTest::newRow("1000 gives zero") << minusOne << 1000 << "00000000000000000000";
}

void tst_intXXL::shiftLeft()
{
    QFETCH(intXXL, value);
    QFETCH(int, n);
    QFETCH(QString, result);
    QCOMPARE(hex(value << n), result);
}

void tst_intXXL::division_data()
{
    QTest::addColumn<intXXL>("value");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<qint64>("quotient");
    QTest::newRow("7/2") << intXXL(7) << 2 << qint64(3);
    QTest::newRow("-7/2 truncates toward zero") << intXXL(-7) << 2 << qint64(-3);
    QTest::newRow("7/-2") << intXXL(7) << -2 << qint64(-3);
    QTest::newRow("-7/-2") << intXXL(-7) << -2 << qint64(3);
    QTest::newRow("-32768/16") << intXXL(-32768) << 16 << qint64(-2048);
    QTest::newRow("by -32768") << intXXL(65536) << -32768 << qint64(-2);
    QTest::newRow("int64 min / 10") << intXXL(std::numeric_limits<qint64>::min()) << 10
                                    << qint64(-922337203685477580LL);
    // The low 64 bits alone would read as -1 and give 0, so this row fails if the fifth word is
    // left out of the division.
    QTest::newRow("2^64-1 / 16 (80-bit dividend)")
        << fromWords(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF) << 16 << qint64(0x0FFFFFFFFFFFFFFFLL);
    QTest::newRow("2^64-1 / 10") << fromWords(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF) << 10 << qint64(1844674407370955161LL);
    // The full quotient would be 2^65. Its low 64 bits are zero, and those are what the result
    // keeps.
    QTest::newRow("quotient taken to 64 bits") << fromWords(0x0002, 0, 0, 0, 0) << 1 << qint64(0);
    QTest::newRow("1/2") << intXXL(1) << 2 << qint64(0);
    QTest::newRow("-1/2") << intXXL(-1) << 2 << qint64(0);
    // Dividing by zero gives zero and does not trap.
    QTest::newRow("zero divisor") << intXXL(12345) << 0 << qint64(0);
}

void tst_intXXL::division()
{
    QFETCH(intXXL, value);
    QFETCH(int, divisor);
    QFETCH(qint64, quotient);
    // The table holds the divisor as int, but the operator is given a qint16. New rows must stay
    // within -32768 to 32767, or the cast changes them.
    const intXXL result = value / static_cast<qint16>(divisor);
    QCOMPARE(result.toInt64(), quotient);
    QCOMPARE(result, intXXL(quotient)); // sign-extended into the fifth word
}

void tst_intXXL::ordering_data()
{
    QTest::addColumn<intXXL>("smaller");
    QTest::addColumn<intXXL>("larger");
    // As plain unsigned words -1 would be the largest value, so the top word has to be compared as
    // signed.
    QTest::newRow("-1 < 0") << minusOne << intXXL();
    QTest::newRow("-2 < -1") << intXXL(-2) << minusOne;
    QTest::newRow("80-bit min < 80-bit max") << minimum80 << maximum80;
    QTest::newRow("80-bit min < int64 min") << minimum80 << intXXL(std::numeric_limits<qint64>::min());
    // The fifth words are equal, so 7fff against ffff in the next word decides. That word has to
    // be compared as unsigned.
    QTest::newRow("int64 max < 2^64-1") << intXXL(std::numeric_limits<qint64>::max())
                                        << fromWords(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    QTest::newRow("decided by low word") << fromWords(0, 1, 0, 0, 1) << fromWords(0, 1, 0, 0, 2);
    QTest::newRow("high word beats low") << fromWords(0, 0, 0, 0, 0xFFFF) << fromWords(0, 0, 0, 1, 0);
    QTest::newRow("-32768 < 32767") << intXXL(-32768) << intXXL(32767);
}

void tst_intXXL::ordering()
{
    QFETCH(intXXL, smaller);
    QFETCH(intXXL, larger);
    // Each operator is checked in both directions, and the last three checks use equal operands,
    // where only the inclusive comparisons may hold.
    QVERIFY(smaller < larger);
    QVERIFY(smaller <= larger);
    QVERIFY(larger > smaller);
    QVERIFY(larger >= smaller);
    QVERIFY(!(larger < smaller));
    QVERIFY(!(smaller > larger));
    QVERIFY(!(larger <= smaller));
    QVERIFY(!(smaller >= larger));
    QVERIFY(smaller != larger);
    QVERIFY(!(smaller == larger));
    QVERIFY(smaller <= smaller);
    QVERIFY(larger >= larger);
    QVERIFY(!(larger < larger));
}

void tst_intXXL::equalityIgnoresTheTextBuffer()
{
    intXXL a(42);
    intXXL b(42);
    // The two values are asked for different texts first, which must not make them unequal.
    a.toString();
    b.toString(1);
    QVERIFY(a == b);
    QVERIFY(!(a != b));
    // These two differ only in the fifth word, ffff against 0000, so equality has to include it.
    QVERIFY(intXXL(-1) != fromWords(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
}

void tst_intXXL::toStringModes()
{
    // Kept in a named variable because the returned pointer leads into it and would dangle after a
    // temporary.
    intXXL value(0xBEEF);
    const char *text = value.toString();
    QCOMPARE(qstrlen(text), 20u);
    QCOMPARE(QString::fromLatin1(text), QStringLiteral("0000000000000000beef"));
    QCOMPARE(QString::fromLatin1(value.toString(1)), QStringLiteral("not supported"));
    QCOMPARE(QString::fromLatin1(value.toString(-3)), QStringLiteral("not supported"));
    // The text lives in the value itself.
    QCOMPARE(static_cast<const void *>(value.toString()), static_cast<const void *>(text));
}

// Runs the tests without creating an application object, as nothing here needs an event loop. The
// moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_intXXL)
#include "tst_intxxl.moc"
