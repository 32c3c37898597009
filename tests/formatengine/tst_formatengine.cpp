// The simulator's format engine on its own, without a session: VISA format
// strings printed into bytes and scanned back into values.  ANSI C's own
// conversions are checked against the C library's printf and scanf.
#include "format/sim_formatPrinter.h"
#include "format/sim_formatScanner.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Carries back the three things a print test compares together: the status, the bytes that came
// out, and how often the printer declared a message finished. All three are kept even when
// printing fails, so a test can check that a refused format left the text empty.
struct printResult {
    ViStatus status;
    std::string text;
    int messageEnds;
};

// Adds a counter to the collecting output. The override answers VI_SUCCESS so that ending a
// message is not itself reported to the printer as a failure.
class countingOutput : public sim_formatTextOutput
{
public:
    ViStatus endOfMessage() override
    {
        ++ends;
        return VI_SUCCESS;
    }
    int ends = 0;
};

// Prints through a countingOutput and returns everything observable. The va_list is ended before
// print() runs, so sim_formatArgs must not depend on it after construction. The compiler does not
// match these arguments against the format: each call must pass exactly the type its conversion
// expects.
printResult printed(const char *format, ...)
{
    va_list list;
    va_start(list, format);
    sim_formatArgs args(list);
    va_end(list);
    countingOutput output;
    const ViStatus status = sim_formatPrinter(output).print(format, args);
    return {status, output.text, output.ends};
}

// Shorthand for tests that expect success and care only about the text. A failure comes back as
// "status " and the number, so the comparison in the calling test fails and shows the code instead
// of a puzzling empty string.
std::string text(const char *format, ...)
{
    va_list list;
    va_start(list, format);
    sim_formatArgs args(list);
    va_end(list);
    sim_formatTextOutput output;
    const ViStatus status = sim_formatPrinter(output).print(format, args);
    return status == VI_SUCCESS ? output.text : "status " + std::to_string(status);
}

// Scans the input by pointer and size, so zero bytes inside a binary block count as input and do
// not end it. The trailing arguments are the addresses the conversions write to, and their types
// must fit the size modifiers in the format.
ViStatus scanned(const std::string &input, const char *format, ...)
{
    va_list list;
    va_start(list, format);
    sim_formatArgs args(list);
    va_end(list);
    sim_formatTextInput source(input.data(), input.size());
    return sim_formatScanner(source, '\n').scan(format, args);
}

// Passes the size along, because block data may hold zero bytes at which a plain C string would be
// cut off.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once for every row.
class tst_formatengine : public QObject
{
    Q_OBJECT

private slots:
    void ansiConversionsPrintAsTheCLibrary_data();
    void ansiConversionsPrintAsTheCLibrary();
    void ansiConversionsScanAsTheCLibrary_data();
    void ansiConversionsScanAsTheCLibrary();
    void numericFormsPrintIeee488Numbers();
    void arraysPrintCommaSeparated();
    void stringsAndCountsPrint();
    void newlinesAndIndefiniteBlocksEndTheMessage();
    void definiteBlocksPrintWithTheirLength();
    void rawBinaryFollowsTheByteOrder();
    void blocksScanBackWhatWasPrinted_data();
    void blocksScanBackWhatWasPrinted();
    void blockScanStopsAtTheCallersCount();
    void numbersScanInEveryIeee488Form();
    void arraysScanWithTheirCount();
    void textConversionsScan();
    void mismatchEndsTheScan();
    void failedTextMatchLeavesItsArguments();
    void outOfRangeIntegersSaturate_data();
    void outOfRangeIntegersSaturate();
    void outOfRangeRealsBecomeInfinite();
    void nr1PrintsRealsBeyond64Bits();
    void fieldsNoBufferHoldsAreRefused();
    void badConversionsAreRefused_data();
    void badConversionsAreRefused();
};

// Each format doubles as its row name, so a failure names the conversion. The "real" column tells
// the test whether to pass a double or an integer, which the format must agree with.
void tst_formatengine::ansiConversionsPrintAsTheCLibrary_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("real");
    // The '|' after "%-5d" makes the padding on the right visible as something that must be
    // followed by text.
    for (const char *format : {"%d", "%5d", "%-5d|", "%+d", "% d", "%05d", "%.3d", "%i", "%o", "%#o", "%u", "%x", "%#X",
                               "%8.3x", "%hd", "%ld", "%lld", "%c"})
        QTest::newRow(format) << QString::fromLatin1(format) << false;
    for (const char *format : {"%f", "%.2f", "%10.3f", "%-10.1f|", "%+e", "%E", "%g", "%G", "%.3g", "%#g", "%F"})
        QTest::newRow(format) << QString::fromLatin1(format) << true;
}

// Runs one format through snprintf and through text() with the same argument and expects identical
// bytes, so no expected strings need to be written out here.
void tst_formatengine::ansiConversionsPrintAsTheCLibrary()
{
    QFETCH(QString, format);
    QFETCH(bool, real);
    const QByteArray conversion = format.toLatin1();
    char buffer[128];
    // Covers zero, a negative and a wide number; 65 is 'A' for %c. For the real formats they are
    // divided by 7, giving 0, 1, -6 and two values with endless fractions, about 17636.571 and
    // 9.286.
    for (long long value : {0LL, 7LL, -42LL, 123456LL, 65LL}) {
        int length = 0;
        std::string ours;
        if (real) {
            const double number = static_cast<double>(value) / 7.0;
            length = std::snprintf(buffer, sizeof buffer, conversion.constData(), number);
            ours = text(conversion.constData(), number);
        } else if (conversion.contains("ll")) {
            // "ll" has to be tested before 'l', which "%lld" contains as well. Passing a long
            // where a long long is read would be undefined on platforms where their sizes differ.
            length = std::snprintf(buffer, sizeof buffer, conversion.constData(), value);
            ours = text(conversion.constData(), value);
        } else if (conversion.contains('l')) {
            length = std::snprintf(buffer, sizeof buffer, conversion.constData(), static_cast<long>(value));
            ours = text(conversion.constData(), static_cast<long>(value));
        } else {
            // %hd and %c land here too, since short and char arguments are promoted to int in a
            // variadic call; the conversion itself must narrow the value.
            length = std::snprintf(buffer, sizeof buffer, conversion.constData(), static_cast<int>(value));
            ours = text(conversion.constData(), static_cast<int>(value));
        }
        // The expected string is built with its length because %c with the value 0 prints one zero
        // byte, which would otherwise compare as an empty string.
        QCOMPARE(ours, std::string(buffer, static_cast<size_t>(length)));
    }
}

void tst_formatengine::ansiConversionsScanAsTheCLibrary_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("input");
    QTest::newRow("decimal") << "%d"
                             << "  -1234 rest";
    QTest::newRow("width") << "%3d"
                           << "12345";
    // %i takes its base from the prefix: 0x1F is 31 here, and 017 in the next row is 15.
    QTest::newRow("i hex") << "%i"
                           << "0x1F";
    QTest::newRow("i octal") << "%i"
                             << "017";
    QTest::newRow("octal") << "%o"
                           << "777";
    QTest::newRow("hex") << "%x"
                         << "ff";
    QTest::newRow("hex prefix") << "%x"
                                << "0XAb";
    // 4000000000 lies above INT_MAX but fits a 32-bit unsigned, so a scan that went through int
    // would show up.
    QTest::newRow("unsigned") << "%u"
                              << "4000000000";
    QTest::newRow("two numbers") << "%d,%d"
                                 << "5,6";
}

// Compares the stored values with those of sscanf, always handing over two targets; a format with
// one conversion leaves the second unused.
void tst_formatengine::ansiConversionsScanAsTheCLibrary()
{
    QFETCH(QString, format);
    QFETCH(QString, input);
    const QByteArray conversion = format.toLatin1();
    const std::string source = input.toStdString();
    // Both pairs start from the same marker, so the second comparison also shows that a
    // one-conversion format did not write to the spare target.
    unsigned ours[2] = {0xAAAA, 0xAAAA};
    unsigned theirs[2] = {0xAAAA, 0xAAAA};
    std::sscanf(source.c_str(), conversion.constData(), &theirs[0], &theirs[1]);
    QCOMPARE(scanned(source, conversion.constData(), &ours[0], &ours[1]), VI_SUCCESS);
    QCOMPARE(ours[0], theirs[0]);
    QCOMPARE(ours[1], theirs[1]);
}

// After '@', 1, 2 and 3 select the integer, fixed-point and exponent forms, and H, Q and B select
// hexadecimal, octal and binary with their '#' prefix. The form decides the output, so an integer
// may print with decimals and a real as digits of base 16.
void tst_formatengine::numericFormsPrintIeee488Numbers()
{
    QCOMPARE(text("%@1d", 42), std::string("42"));
    QCOMPARE(text("%@2d", 42), std::string("42.000000"));
    QCOMPARE(text("%@3d", 42), std::string("4.200000e+01"));
    QCOMPARE(text("%@Hd", 255), std::string("#HFF"));
    QCOMPARE(text("%@Qd", 8), std::string("#Q10"));
    QCOMPARE(text("%@Bd", 5), std::string("#B101"));
    QCOMPARE(text("%@Hhd", -1), std::string("#HFFFF")); // the bits of a 16-bit value
    // The width covers the prefix as well: "#HFF" is four characters, so a width of 8 adds four
    // blanks.
    QCOMPARE(text("%@H8d|", 255), std::string("    #HFF|"));
    QCOMPARE(text("%@1f", 2.6), std::string("3"));
    QCOMPARE(text("%@3.2f", 1234.5), std::string("1.23e+03"));
    QCOMPARE(text("%@Hf", 16.0), std::string("#H10"));
}

// A count after ',' turns the argument into a pointer to that many elements, and the count may be
// '*' to come from the arguments.
void tst_formatengine::arraysPrintCommaSeparated()
{
    const int ints[] = {1, -2, 3};
    const short shorts[] = {10, 20};
    const double doubles[] = {0.5, 1.25};
    const float floats[] = {2.5f, -1.0f};
    QCOMPARE(text("%,3d", ints), std::string("1,-2,3"));
    QCOMPARE(text("%,*d", 2, ints), std::string("1,-2"));
    QCOMPARE(text("%,2hd", shorts), std::string("10,20"));
    // Width applies to each element and not to the whole list, so both numbers are padded to four
    // characters.
    QCOMPARE(text("%4,2hd", shorts), std::string("  10,  20"));
    // Elements behind a pointer are not promoted, so the size modifier matters for reals: %lf
    // reads doubles, while plain %f in the next check reads floats.
    QCOMPARE(text("%.2,2lf", doubles), std::string("0.50,1.25"));
    QCOMPARE(text("%,2f", floats), std::string("2.500000,-1.000000"));
    QCOMPARE(text("%@H,2d", ints), std::string("#H1,#HFFFFFFFE"));
    // A count of zero is valid and prints nothing, whereas the negative count below is a format
    // error.
    QCOMPARE(text("[%,0d]", ints), std::string("[]"));
    QCOMPARE(printed("%,*d", -1, ints).status, VI_ERROR_INV_FMT);
    // The cast makes the null travel through the variadic call as a pointer; a bare 0 would be
    // passed as an int.
    QCOMPARE(printed("%,2d", static_cast<int *>(nullptr)).status, VI_ERROR_USER_BUF);
}

void tst_formatengine::stringsAndCountsPrint()
{
    QCOMPARE(text("%s=%d", "VOLT", 5), std::string("VOLT=5"));
    QCOMPARE(text("[%6s][%-6s][%.2s][%*s]", "ab", "ab", "abcdef", 3, "x"), std::string("[    ab][ab    ][ab][  x]"));
    QCOMPARE(text("%c%c", 'O', 'K'), std::string("OK"));
    QCOMPARE(text("100%%"), std::string("100%"));
    int count = -1;
    short shortCount = -1;
    // %n stores the characters printed so far: "FREQ 1000" is 9, and after the ';' the second one
    // sees 10. The h modifier makes it write a short.
    QCOMPARE(text("FREQ %d%n;%hn", 1000, &count, &shortCount), std::string("FREQ 1000;"));
    QCOMPARE(count, 9);
    QCOMPARE(shortCount, short(10));
}

void tst_formatengine::newlinesAndIndefiniteBlocksEndTheMessage()
{
    const printResult two = printed("*RST\n*IDN?\n");
    QCOMPARE(two.text, std::string("*RST\n*IDN?\n"));
    QCOMPARE(two.messageEnds, 2);
    QCOMPARE(printed("*IDN?").messageEnds, 0);
    QCOMPARE(printed("%s", "a\nb").messageEnds, 0); // only the format's own newlines end a message
    // The format holds no newline, yet one message ends: an indefinite block starts with "#0" and
    // carries no length, so it closes with a newline and the end of the message.
    const printResult block = printed("DATA %3B", "xyz");
    QCOMPARE(bytes(block.text), QByteArray("DATA #0xyz\n"));
    QCOMPARE(block.messageEnds, 1);
}

// A definite block is '#', one digit giving how many length digits follow, the length, then the
// data. "#15hello" therefore reads as one length digit, five bytes.
void tst_formatengine::definiteBlocksPrintWithTheirLength()
{
    const short words[] = {0x0102, -2};
    const double reals[] = {1.0};
    QCOMPARE(bytes(text("%5b", "hello")), QByteArray("#15hello"));
    QCOMPARE(bytes(text("%*b", 0, "")), QByteArray("#10"));
    // With '#' the count comes from the arguments, like '*', and only three of the six bytes go
    // out.
    QCOMPARE(bytes(text("%#b", 3, "abcdef")), QByteArray("#13abc"));
    // The length counts bytes, not elements: two words give 4. Without a modifier the high byte
    // goes first, and "!ol" in the next check puts the low byte first.
    QCOMPARE(bytes(text("%2hb", words)), QByteArray("#14\x01\x02\xFF\xFE", 7));
    QCOMPARE(bytes(text("%!ol2hb", words)), QByteArray("#14\x02\x01\xFE\xFF", 7));
    // The expected bytes need their explicit size of 11 (three of header, eight of data), as the
    // data of 1.0 contains zeros.
    QCOMPARE(bytes(text("%1Zb", reals)), QByteArray("#18\x3F\xF0\0\0\0\0\0\0", 11));
    const std::string twelve(12, 'q');
    // Twelve bytes need two length digits, so the header becomes "#212".
    QCOMPARE(bytes(text("%12b", twelve.c_str())), QByteArray("#212") + QByteArray(12, 'q'));
}

// %y sends the elements without any header or terminator, so the output is exactly count times the
// element size. Distinct bytes in the inputs make any swap visible.
void tst_formatengine::rawBinaryFollowsTheByteOrder()
{
    const int longs[] = {0x01020304};
    const float real = 1.0f;
    const long long wide[] = {0x0102030405060708LL};
    QCOMPARE(bytes(text("%1ly", longs)), QByteArray("\x01\x02\x03\x04"));
    QCOMPARE(bytes(text("%!ol1ly", longs)), QByteArray("\x04\x03\x02\x01"));
    QCOMPARE(bytes(text("%1zy", &real)), QByteArray("\x3F\x80\0\0", 4));
    QCOMPARE(bytes(text("%!ol1Ly", wide)), QByteArray("\x08\x07\x06\x05\x04\x03\x02\x01"));
}

// Every print format takes its count through '*' and every scan format through '#', so one test
// body can serve all rows.
void tst_formatengine::blocksScanBackWhatWasPrinted_data()
{
    QTest::addColumn<QString>("printFormat");
    QTest::addColumn<QString>("scanFormat");
    QTest::newRow("bytes") << "%*b"
                           << "%#b";
    QTest::newRow("words") << "%*hb"
                           << "%#hb";
    QTest::newRow("words little-endian") << "%!ol*hb"
                                         << "%!ol#hb";
    QTest::newRow("longs") << "%*lb"
                           << "%#lb";
    QTest::newRow("64-bit") << "%*Lb"
                            << "%#Lb";
    QTest::newRow("reals") << "%*Zb"
                           << "%#Zb";
    // Only the printing side has a separate code for indefinite blocks; %b scans both kinds and
    // tells them apart by the header.
    QTest::newRow("indefinite") << "%*lB"
                                << "%#lb";
    QTest::newRow("raw") << "%*ly"
                         << "%#ly";
}

// Prints 64 bytes as elements of the row's size, scans the result back, and compares raw memory,
// so elements that make no sensible number are checked bit for bit too.
void tst_formatengine::blocksScanBackWhatWasPrinted()
{
    QFETCH(QString, printFormat);
    QFETCH(QString, scanFormat);
    // Every byte value, the newline and the block header's own '#' among them.
    unsigned char sent[64];
    for (int i = 0; i < 64; ++i)
        sent[i] = static_cast<unsigned char>(i * 37 + 10);
    // 'h' must be tested before 'l': "%!ol#hb" contains the 'l' of its byte order and would
    // otherwise be taken for four-byte elements.
    const int size = scanFormat.contains('h')   ? 2
                     : scanFormat.contains('l') ? 4
                     : scanFormat.contains('L') ? 8
                     : scanFormat.contains('Z') ? 8
                                                : 1;
    const int count = 64 / size;
    const std::string wire = text(printFormat.toLatin1().constData(), count, sent);
    unsigned char received[64] = {};
    // Goes in as the room in received, counted in elements, and comes out as the number stored.
    ViInt32 got = count;
    QCOMPARE(scanned(wire, scanFormat.toLatin1().constData(), &got, received), VI_SUCCESS);
    QCOMPARE(got, count);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(received), 64), QByteArray(reinterpret_cast<char *>(sent), 64));
}

void tst_formatengine::blockScanStopsAtTheCallersCount()
{
    // The dashes show which bytes the scan touched: after "abc" they must remain, so no
    // terminating zero is added to block data.
    char buffer[8] = "-------";
    ViInt32 count = 3;
    char after[8] = {};
    QCOMPARE(scanned("#16abcdef;tail", "%#b;%s", &count, buffer, after), VI_SUCCESS);
    QCOMPARE(count, 3);
    QCOMPARE(QByteArray(buffer), QByteArray("abc----"));
    QCOMPARE(QByteArray(after), QByteArray("tail")); // the rest of the block was read and dropped
    count = 8;
    QCOMPARE(scanned("#0abc\n", "%#b", &count, buffer), VI_SUCCESS);
    QCOMPARE(count, 3); // the closing newline of an indefinite block is no data
    count = 8;
    // The header promises 4 bytes through nine length digits, but only two follow.
    QCOMPARE(scanned("#9000000004ab", "%#b", &count, buffer), VI_SUCCESS);
    QCOMPARE(count, 2); // a block cut short keeps what came
    count = 8;
    QCOMPARE(scanned("no block", "%#b", &count, buffer), VI_ERROR_IO);
    QCOMPARE(count, 8); // no match: untouched
}

void tst_formatengine::numbersScanInEveryIeee488Form()
{
    int integers[6] = {};
    // Integer conversions accept every number form. -3.7 becomes -3, cut toward zero and not
    // rounded, 1.5E2 becomes 150, and #Q17 is 15.
    QCOMPARE(scanned("12 -3.7 1.5E2 #HFF #Q17 #B101", "%d%d%d%d%d%d", &integers[0], &integers[1], &integers[2],
                     &integers[3], &integers[4], &integers[5]),
             VI_SUCCESS);
    QCOMPARE(std::vector<int>(integers, integers + 6), (std::vector<int>{12, -3, 150, 255, 15, 5}));
    double real = 0;
    float single = 0;
    long double wide = 0;
    // The reverse also holds: a real target takes the non-decimal #H10 as 16. The modifiers select
    // float, double and long double storage.
    QCOMPARE(scanned("+9.91E37,#H10,-.5", "%lf,%f,%Lf", &real, &single, &wide), VI_SUCCESS);
    QCOMPARE(real, 9.91e37);
    QCOMPARE(single, 16.0f);
    QCOMPARE(static_cast<double>(wide), -0.5);
    short small = 0;
    long long big = 0;
    signed char tiny = 0;
    QCOMPARE(scanned("-7 9000000000 -2", "%hd %lld %hhd", &small, &big, &tiny), VI_SUCCESS);
    QCOMPARE(small, short(-7));
    QCOMPARE(big, 9000000000LL);
    QCOMPARE(tiny, static_cast<signed char>(-2));
    int kept = 0;
    QCOMPARE(scanned("1 2", "%*d %d", &kept), VI_SUCCESS); // a suppressed conversion takes no argument
    QCOMPARE(kept, 2);
}

void tst_formatengine::arraysScanWithTheirCount()
{
    // The last element lies beyond the count of 4 and must keep its -1, although the input offers
    // six numbers.
    int values[5] = {0, 0, 0, 0, -1};
    ViInt32 count = 4;
    // Blanks on either side of a comma are accepted between elements.
    QCOMPARE(scanned("1, 2 ,3,4,5,6", "%,#d", &count, values), VI_SUCCESS);
    QCOMPARE(count, 4);
    QCOMPARE(std::vector<int>(values, values + 5), (std::vector<int>{1, 2, 3, 4, -1}));
    count = 4;
    // When the input runs out early the count is lowered to what was stored, here from 4 to 2.
    QCOMPARE(scanned("7,8", "%,#d", &count, values), VI_SUCCESS);
    QCOMPARE(count, 2);
    double reals[3] = {};
    QCOMPARE(scanned("0.5,1E1,-2", "%,3lf", reals), VI_SUCCESS);
    QCOMPARE(std::vector<double>(reals, reals + 3), (std::vector<double>{0.5, 10.0, -2.0}));
}

void tst_formatengine::textConversionsScan()
{
    char maker[16] = {};
    char model[16] = {};
    int serial = 0;
    char rest[16] = {};
    // "%[^,]" runs to the next comma, so the blank inside the model stays; %s would have stopped
    // there.
    QCOMPARE(scanned("Zentrio,5120 LXI,21,1.4.0\n", "%[^,],%[^,],%d,%t", maker, model, &serial, rest), VI_SUCCESS);
    QCOMPARE(QByteArray(maker), QByteArray("Zentrio"));
    QCOMPARE(QByteArray(model), QByteArray("5120 LXI"));
    QCOMPARE(serial, 21);
    QCOMPARE(QByteArray(rest), QByteArray("1.4.0\n")); // %t keeps everything up to the end
    char word[8] = {};
    char line[16] = {};
    // %s skips leading blanks and stops before the next one, so %T starts with that blank. It
    // takes the line with its newline and leaves "third" unread.
    QCOMPARE(scanned("  first second\nthird", "%s%T", word, line), VI_SUCCESS);
    QCOMPARE(QByteArray(word), QByteArray("first"));
    QCOMPARE(QByteArray(line), QByteArray(" second\n"));
    // '#': the buffer's size comes in, the count of characters goes out.
    char small[4] = "zzz";
    ViInt32 size = sizeof small;
    // Of the four bytes one is kept for the terminating zero, so three characters fit, and the
    // count that goes out leaves that zero out.
    QCOMPARE(scanned("abcdef", "%#s", &size, small), VI_SUCCESS);
    QCOMPARE(size, 3);
    QCOMPARE(QByteArray(small), QByteArray("abc"));
    char pair[3] = {};
    // %c does not skip blanks. The zeroed third byte of pair closes the string for the comparison.
    QCOMPARE(scanned(" x", "%2c", pair), VI_SUCCESS);
    QCOMPARE(QByteArray(pair), QByteArray(" x"));
    int consumed = 0;
    QCOMPARE(scanned("abc 12", "%s%n", word, &consumed), VI_SUCCESS);
    QCOMPARE(consumed, 3);
}

void tst_formatengine::mismatchEndsTheScan()
{
    int first = 0;
    int second = -1;
    // One conversion succeeded before the mismatch at 'x', which is enough for VI_SUCCESS; a
    // caller learns of the missing second value only because its target is unchanged.
    QCOMPARE(scanned("VOLT 5;CURR x", "VOLT %d;CURR %d", &first, &second), VI_SUCCESS);
    QCOMPARE(first, 5);
    QCOMPARE(second, -1);
    // A scan that converts nothing is no success, whether the answer is empty or holds something else.
    QCOMPARE(scanned("", "%d", &second), VI_ERROR_IO);
    QCOMPARE(scanned("x", "%d", &second), VI_ERROR_IO);
    QCOMPARE(second, -1);
}

void tst_formatengine::failedTextMatchLeavesItsArguments()
{
    char word[8] = "keep";
    // The text targets must not even receive a terminating zero when nothing matches, or "keep"
    // would turn into an empty string.
    QCOMPARE(scanned("   ", "%s", word), VI_ERROR_IO);
    QCOMPARE(QByteArray(word), QByteArray("keep"));
    QCOMPARE(scanned("123", "%[a-z]", word), VI_ERROR_IO);
    QCOMPARE(QByteArray(word), QByteArray("keep"));
    ViInt32 size = 8;
    int first = 0;
    QCOMPARE(scanned("1,", "%d,%#s", &first, &size, word), VI_SUCCESS);
    QCOMPARE(size, 8); // the count a failed %#s was given stays too
    QCOMPARE(QByteArray(word), QByteArray("keep"));
}

// Every integer target saturates at its own limits, as strtol does at long's.
void tst_formatengine::outOfRangeIntegersSaturate_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("format");
    // The expected value is 64 bits wide so that one column can hold both the negative limits and
    // UINT_MAX.
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("int above") << QByteArray("99999999999") << QByteArray("%d") << qlonglong(INT_MAX);
    QTest::newRow("int below") << QByteArray("-99999999999") << QByteArray("%d") << qlonglong(INT_MIN);
    // The exponent itself does not fit 32 bits, so it has to saturate as well.
    QTest::newRow("int from NR3") << QByteArray("1e999999999999") << QByteArray("%d") << qlonglong(INT_MAX);
    QTest::newRow("int from NR2") << QByteArray("-3000000000.5") << QByteArray("%d") << qlonglong(INT_MIN);
    QTest::newRow("short") << QByteArray("40000") << QByteArray("%hd") << qlonglong(SHRT_MAX);
    QTest::newRow("char") << QByteArray("-300") << QByteArray("%hhd") << qlonglong(SCHAR_MIN);
    QTest::newRow("unsigned") << QByteArray("99999999999") << QByteArray("%u") << qlonglong(UINT_MAX);
    QTest::newRow("hex") << QByteArray("1FFFFFFFF") << QByteArray("%x") << qlonglong(UINT_MAX);
    QTest::newRow("64 bits") << QByteArray("99999999999999999999") << QByteArray("%lld") << qlonglong(LLONG_MAX);
    // INT_MIN is the last value that fits, and it must arrive as it is.
    QTest::newRow("in range") << QByteArray("-2147483648") << QByteArray("%d") << qlonglong(INT_MIN);
    // An IEEE 488.2 non-decimal number is a bit pattern: its low bits, not a saturated value.
    QTest::newRow("bits") << QByteArray("#HFFFF") << QByteArray("%hd") << qlonglong(-1);
}

void tst_formatengine::outOfRangeIntegersSaturate()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, format);
    QFETCH(qlonglong, expected);
    // One address serves every target size, and the format decides which member the scan really
    // writes.
    union {
        signed char c;
        short s;
        int i;
        unsigned u;
        long long ll;
    } value;
    value.ll = 0;
    QCOMPARE(scanned(input.toStdString(), format.constData(), &value), VI_SUCCESS);
    // "hh" must be tested before "h", which it contains. The unsigned formats read u, because
    // UINT_MAX read through i would come out as -1.
    const qlonglong got = format.contains("hh")  ? value.c
                          : format.contains("h") ? value.s
                          : format.contains("ll") ? value.ll
                          : format.contains("u") || format.contains("x") ? qlonglong(value.u)
                                                                           : value.i;
    QCOMPARE(got, expected);
}

// A real too large for its target is stored as an infinity with its sign, and the scan still
// reports success. The limit is that of the target: 1e300 overflows a float but not a double.
void tst_formatengine::outOfRangeRealsBecomeInfinite()
{
    float single = 0;
    double twice = 0;
    QCOMPARE(scanned("1e999999999999", "%f", &single), VI_SUCCESS);
    QCOMPARE(single, HUGE_VALF);
    QCOMPARE(scanned("-1e999999999999", "%lf", &twice), VI_SUCCESS);
    QCOMPARE(twice, -HUGE_VAL);
    QCOMPARE(scanned("1e300", "%f", &single), VI_SUCCESS); // beyond float, within double
    QCOMPARE(single, HUGE_VALF);
    QCOMPARE(scanned("1e300", "%lf", &twice), VI_SUCCESS);
    QCOMPARE(twice, 1e300);
}

void tst_formatengine::nr1PrintsRealsBeyond64Bits()
{
    char whole[400];
    // 1e300 has 301 digits before the point, which the 400 bytes hold. It has no fraction, so
    // rounding cannot make the two outputs differ.
    std::snprintf(whole, sizeof whole, "%.0f", 1e300);
    QCOMPARE(text("%@1f", 1e300), std::string(whole));
    // The magnitude is above LLONG_MAX, about 9.22e18, so the digits cannot be produced by way of
    // a 64-bit integer.
    QCOMPARE(text("%@1f", -1e19), std::string("-10000000000000000000"));
    // Halves round away from zero here, whereas printf's "%.0f" gives 2 for 2.5 under the default
    // rounding mode.
    QCOMPARE(text("%@1f", 2.5), std::string("3"));
    QCOMPARE(text("%@1f", std::nan("")), std::string("nan"));
    QCOMPARE(text("%@1f", -HUGE_VAL), std::string("-inf"));
    // The non-decimal forms do stay within 64 bits, so a larger real prints as the highest signed
    // value.
    QCOMPARE(text("%@Hf", 1e300), std::string("#H7FFFFFFFFFFFFFFF"));
}

// A field no buffer of the library can hold is refused, not printed short or not at all.
void tst_formatengine::fieldsNoBufferHoldsAreRefused()
{
    QCOMPARE(printed("%.2147483647d", 1).status, VI_ERROR_ALLOC);
    QCOMPARE(printed("%2147483647d", 1).status, VI_ERROR_ALLOC);
    // A width that arrives as an argument is held to the same limit as one written in the format.
    QCOMPARE(printed("%*f", 100000000, 1.0).status, VI_ERROR_ALLOC);
    const printResult refused = printed("A%.*e", 2147483647, 1.0);
    QCOMPARE(refused.status, VI_ERROR_ALLOC);
    QCOMPARE(text("%.2147483647s", "cut"), std::string("cut")); // a text's precision only cuts it
    // A precision beyond the digits of any int is still allowed while it fits, and is filled with
    // zeros.
    QCOMPARE(text("%.20d", 1).size(), size_t(20));
}

void tst_formatengine::badConversionsAreRefused_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("printing");
    QTest::addColumn<ViStatus>("status");
    // QtTest checks the type of each table entry against its column, so the codes are given as
    // ViStatus and not as whatever type the macros have.
    const ViStatus invalid = VI_ERROR_INV_FMT;
    const ViStatus unsupported = VI_ERROR_NSUP_FMT;
    QTest::newRow("print unknown code") << "%k" << true << invalid;
    QTest::newRow("print dangling %") << "abc%" << true << invalid;
    QTest::newRow("print block without count") << "%b" << true << invalid;
    QTest::newRow("print block precision") << "%.2b" << true << invalid;
    QTest::newRow("print array of strings") << "%,3s" << true << invalid;
    QTest::newRow("print @ on a string") << "%@Hs" << true << invalid;
    QTest::newRow("print @ unknown form") << "%@Xd" << true << invalid;
    QTest::newRow("print byte order on d") << "%!old" << true << invalid;
    QTest::newRow("print real size on d") << "%zd" << true << invalid;
    QTest::newRow("print pointer") << "%p" << true << unsupported;
    QTest::newRow("print hex float") << "%a" << true << unsupported;
    QTest::newRow("print wide char") << "%lc" << true << unsupported;
    QTest::newRow("print wide string") << "%S" << true << unsupported;
    QTest::newRow("print numbered argument") << "%1$d" << true << unsupported;
    QTest::newRow("print intmax") << "%jd" << true << unsupported;
    QTest::newRow("scan unknown code") << "%k" << false << invalid;
    QTest::newRow("scan precision") << "%.2d" << false << invalid;
    QTest::newRow("scan @") << "%@1d" << false << invalid;
    QTest::newRow("scan # on a number") << "%#d" << false << invalid;
    QTest::newRow("scan unclosed set") << "%[abc" << false << invalid;
    // %t exists for scanning only, so this row runs through the printer and expects it to be an
    // invalid code there.
    QTest::newRow("scan %t is scan-only") << "%t" << true << invalid;
    QTest::newRow("scan indefinite block code") << "%#B" << false << unsupported;
    QTest::newRow("scan wide string") << "%ls" << false << unsupported;
    QTest::newRow("scan pointer") << "%p" << false << unsupported;
}

void tst_formatengine::badConversionsAreRefused()
{
    QFETCH(QString, format);
    QFETCH(bool, printing);
    QFETCH(ViStatus, status);
    // A bad conversion anywhere refuses the whole format: nothing before it goes out.
    const QByteArray whole = "*RST\n" + format.toLatin1();
    if (printing) {
        // The spare integers give formats such as "%1$d" something to read, though a refusal must
        // come before any output: even the "*RST\n" in front may not appear.
        const printResult result = printed(whole.constData(), 1, 2, 3);
        QCOMPARE(result.status, status);
        QCOMPARE(result.text, std::string());
    } else {
        int value = 0;
        // The input matches the literal text in front, so a refusal is due to the conversion and
        // not to a mismatch before it.
        QCOMPARE(scanned("*RST\n1", whole.constData(), &value, &value), status);
    }
}

// Supplies a main() without an application object, since no test here needs an event loop. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_APPLESS_MAIN(tst_formatengine)
#include "tst_formatengine.moc"
