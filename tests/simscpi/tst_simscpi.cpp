// The SCPI parser and the linked-value expressions on their own, without a session: headers of
// the command tree, parameter types in every form the standards allow, canonical answers, the
// header path of a message, and expressions with their bounds.

#include "instrument/sim_linkedExpression.h"
#include "instrument/sim_programMessage.h"
#include "instrument/sim_scpiHeader.h"
#include "instrument/sim_scpiParameter.h"
#include "instrument/sim_scpiTree.h"

#include <QtTest>

#include <cmath>

namespace {

using code_t = sim_errorQueue::code_t;

// A pattern that does not parse ends the whole run through qFatal, since a mistyped pattern in a
// helper is an error of the test itself. Tests of refused patterns therefore call
// sim_scpiHeader::parse directly.
sim_scpiHeader header(const std::string &pattern)
{
    sim_scpiHeader parsed;
    std::string reason;
    if (!sim_scpiHeader::parse(pattern, &parsed, &reason))
        qFatal("pattern %s refused: %s", pattern.c_str(), reason.c_str());
    return parsed;
}

// An empty optional leaves that side of the range without a limit. The limits also decide what MIN
// and MAX stand for, so a row that sends them depends on the values passed here.
sim_scpiParameter numberType(sim_scpiParameter::kind_t kind, const char *unit, std::optional<double> minimum,
                             std::optional<double> maximum)
{
    sim_scpiParameter type;
    type.kind = kind;
    type.format = kind == sim_scpiParameter::integerKind ? sim_scpiParameter::nr1 : sim_scpiParameter::nr3;
    type.unit = unit;
    type.minimum = minimum;
    type.maximum = maximum;
    // DEF must answer 7. The value lies inside both ranges used with limits here, 1e-3 to 1e20 in
    // numbers() and 1 to 1e6 in entry().
    type.defaultValue.number = 7;
    return type;
}

// Every kind gets the same real type in HZ from 1 to 1e6, whether or not its tests look at it. The
// channel count bounds the number that may replace '#' in the pattern, so it matters only for
// patterns that have one.
sim_scpiEntry entry(sim_scpiEntry::kind_t kind, const std::string &pattern, long long channels = 1)
{
    sim_scpiEntry made;
    made.kind = kind;
    made.header = header(pattern);
    made.channels = channels;
    made.type = numberType(sim_scpiParameter::realKind, "HZ", 1, 1e6);
    return made;
}

// A small tree with each kind of entry, in the shape of a function generator.
sim_scpiTree generatorTree()
{
    // The order of the entries is part of the tests: headerPath() and unitsOfTheTree() compare
    // call.entry with positions in this list, 0 for FREQuency, 2 for HIGH, 3 for BEEPer and 4 for
    // MEASure. Add new entries at the end, or adjust those numbers.
    sim_scpiTree tree;
    tree.entries.push_back(entry(sim_scpiEntry::propertyKind, "[SOURce#]:FREQuency[:CW]", 2));
    tree.entries.push_back(entry(sim_scpiEntry::propertyKind, "[SOURce#]:VOLTage:OFFSet", 2));
    // A linked value can only be asked for: "VOLT:HIGH?" resolves, while "VOLT:HIGH 1" is an
    // undefined header.
    tree.entries.push_back(entry(sim_scpiEntry::linkedKind, "[SOURce#]:VOLTage:HIGH", 2));
    tree.entries.push_back(entry(sim_scpiEntry::commandKind, "SYSTem:BEEPer[:IMMediate]"));
    sim_scpiEntry measure = entry(sim_scpiEntry::queryKind, "MEASure:VOLTage[:DC]");
    // Two parameters without limits let "DEF, 10 MV" through, and make a third value one too many.
    measure.parameters = {numberType(sim_scpiParameter::realKind, "V", {}, {}),
                          numberType(sim_scpiParameter::realKind, "V", {}, {})};
    tree.entries.push_back(measure);
    return tree;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name without that ending. The two must be renamed together, or the test
// runs without its rows. Each test builds its own objects, so none depends on another having run.
class tst_simscpi : public QObject
{
    Q_OBJECT

private slots:
    void headers_data();
    void headers();
    void refusedPatterns_data();
    void refusedPatterns();
    void numbers_data();
    void numbers();
    void canonicalAnswers_data();
    void canonicalAnswers();
    void parameterLists_data();
    void parameterLists();
    void headerPath();
    void unitsOfTheTree_data();
    void unitsOfTheTree();
    void messagesAndBlocks();
    void expressions_data();
    void expressions();
    void refusedExpressions_data();
    void refusedExpressions();
    void noiseIsSeeded();
};

// The expected channel is 0 where the pattern has no '#', and 1 where it has one but the sent
// header gives no number. In rows that do not match, the channel is a filler that headers() skips.
void tst_simscpi::headers_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<int>("channel");
    QTest::newRow("short form") << "[SOURce#]:FREQuency[:CW]"
                                << "FREQ" << true << 1;
    QTest::newRow("long form, every node") << "[SOURce#]:FREQuency[:CW]"
                                           << "SOURCE:FREQUENCY:CW" << true << 1;
    QTest::newRow("suffix names the channel") << "[SOURce#]:FREQuency[:CW]"
                                              << "SOUR2:FREQ" << true << 2;
    // Only the exact short form and the exact long form count, so "FREQU" is refused although it
    // is a prefix of FREQUENCY and begins with FREQ.
    QTest::newRow("a form in between is neither") << "[SOURce#]:FREQuency[:CW]"
                                                  << "FREQU" << false << 0;
    QTest::newRow("nodes out of order") << "[SOURce#]:FREQuency[:CW]"
                                        << "FREQ:SOUR" << false << 0;
    QTest::newRow("a node too many") << "[SOURce#]:FREQuency[:CW]"
                                     << "FREQ:CW:CW" << false << 0;
    // The colon may stand inside the brackets, as in "[SENSe:]", as well as after them, as in
    // "[SOURce#]:".
    QTest::newRow("optional node written before") << "[SENSe:]VOLTage[:DC]:RANGe"
                                                  << "SENS:VOLT:RANG" << true << 0;
    QTest::newRow("middle optional left out") << "[SENSe:]VOLTage[:DC]:RANGe"
                                              << "VOLT:RANG" << true << 0;
    QTest::newRow("suffix on a node without one") << "SYSTem:BEEPer"
                                                  << "SYST1:BEEP" << false << 0;
    // Digits written in the pattern are part of the name and not a channel, so "LEV1" matches with
    // channel 0 and "LEV" does not match at all.
    QTest::newRow("digits ending a node belong to its short form") << "INPut:LEVel1" << "INP:LEV1" << true << 0;
    QTest::newRow("the short form without them is another node") << "INPut:LEVel1" << "INP:LEV" << false << 0;
    // The header takes 12 as it comes. Whether that channel exists is decided later, in
    // sim_scpiTree::resolve, against the entry's channel count.
    QTest::newRow("required suffixed node") << "OUTPut#[:STATe]"
                                            << "OUTP12:STAT" << true << 12;
}

void tst_simscpi::headers()
{
    QFETCH(QString, pattern);
    QFETCH(QString, sent);
    QFETCH(bool, matches);
    QFETCH(int, channel);
    std::vector<sim_scpiMnemonic> mnemonics;
    QCOMPARE(sim_scpiHeader::split(sent.toStdString(), &mnemonics), sim_errorQueue::noError);
    // No row expects -1, so a match that forgets to write the channel fails the comparison below.
    long long found = -1;
    QCOMPARE(header(pattern.toStdString()).matches(mnemonics, &found), matches);
    if (matches)
        QCOMPARE(found, static_cast<long long>(channel));
}

// Each pattern breaks one rule of the notation, and the parser has to give a reason along with the
// refusal.
void tst_simscpi::refusedPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("two suffixes") << "SOURce#:CHANnel#";
    QTest::newRow("only optional nodes") << "[SOURce]";
    QTest::newRow("bracket not closed") << "[SOURce:FREQ";
    // The leading capitals are the short form. Here a 'Q' follows the lower-case 'e', so the end
    // of the short form would be ambiguous.
    QTest::newRow("upper case after the short form") << "FReQuency";
    QTest::newRow("empty node") << "SOUR::FREQ";
    // Thirteen letters, one more than the twelve that IEEE 488.2 allows in a mnemonic.
    QTest::newRow("mnemonic too long") << "ABCDEFGHIJKLM";
}

void tst_simscpi::refusedPatterns()
{
    QFETCH(QString, pattern);
    sim_scpiHeader parsed;
    std::string reason;
    QVERIFY(!sim_scpiHeader::parse(pattern.toStdString(), &parsed, &reason));
    QVERIFY(!reason.empty());
}

// numbers() gives each type the range 1e-3 to 1e20, which is where the results of MIN and MAX come
// from. Rows with an error carry 0.0 only to fill the column, because the test then expects the
// old value to be still there.
void tst_simscpi::numbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("error");
    QTest::addColumn<double>("value");
    const int real = sim_scpiParameter::realKind, integer = sim_scpiParameter::integerKind;
    QTest::newRow("plain") << real << "HZ"
                           << "2500" << 0 << 2500.0;
    QTest::newRow("exponent with blanks") << real << "HZ"
                                          << "2.5 E 3" << 0 << 2500.0;
    QTest::newRow("multiplier and unit") << real << "HZ"
                                         << "1 KHZ" << 0 << 1000.0;
    QTest::newRow("no blank before the suffix") << real << "HZ"
                                                << "1khz" << 0 << 1000.0;
    // The meaning of 'M' depends on the unit: before HZ and OHM it is mega, before other units
    // milli. "2.5MHZ" is therefore 2.5e6, but "250 MV" is 0.25.
    QTest::newRow("MHZ is mega") << real << "HZ"
                                 << "2.5MHZ" << 0 << 2.5e6;
    QTest::newRow("MAHZ is mega too") << real << "HZ"
                                      << "2MAHZ" << 0 << 2e6;
    QTest::newRow("MV is milli") << real << "V"
                                 << "250 MV" << 0 << 0.25;
    // With the unit A, "MA" has to be read as M and A, giving 0.01 for ten of them, and not as the
    // prefix MA for mega with its unit left out.
    QTest::newRow("MA of amperes is milli") << real << "A"
                                            << "10 MA" << 0 << 0.01;
    QTest::newRow("MOHM is mega") << real << "OHM"
                                  << "1 MOHM" << 0 << 1e6;
    // The 'E' looks like the start of an exponent, but the 'X' after it shows that EX is the
    // prefix for 1e18. The result still fits below the maximum of 1e20.
    QTest::newRow("exa is a suffix, not an exponent") << real << "HZ"
                                                      << "1 EXHZ" << 0 << 1e18;
    QTest::newRow("MIN") << real << "HZ"
                         << "MIN" << 0 << 1e-3;
    QTest::newRow("MAXimum in long form") << real << "HZ"
                                          << "maximum" << 0 << 1e20;
    QTest::newRow("DEF") << real << "HZ"
                         << "DEF" << 0 << 7.0;
    // Non-decimal forms name their base after '#': H1F is 16 + 15 = 31, and B101 is 4 + 1 = 5.
    QTest::newRow("hexadecimal") << integer << ""
                                 << "#H1F" << 0 << 31.0;
    QTest::newRow("binary") << integer << ""
                            << "#B101" << 0 << 5.0;
    QTest::newRow("integer rounds half away from zero") << integer << ""
                                                        << "3.5" << 0 << 4.0;
    QTest::newRow("integer rounds down") << integer << ""
                                         << "3.49" << 0 << 3.0;
    QTest::newRow("wrong unit") << real << "HZ"
                                << "1 V" << int(sim_errorQueue::invalidSuffix) << 0.0;
    QTest::newRow("unknown multiplier") << real << "HZ"
                                        << "1 QHZ" << int(sim_errorQueue::invalidSuffix) << 0.0;
    // A type with an empty unit refuses any suffix with an error of its own, distinct from the one
    // for a wrong unit.
    QTest::newRow("suffix where none is taken") << integer << ""
                                                << "3 HZ" << int(sim_errorQueue::suffixNotAllowed) << 0.0;
    // The length is judged before the meaning: thirteen letters report suffixTooLong and not
    // invalidSuffix, though no such unit exists either.
    QTest::newRow("suffix too long") << real << "HZ"
                                     << "1 ABCDEFGHIJKLM" << int(sim_errorQueue::suffixTooLong) << 0.0;
    QTest::newRow("two points") << real << "HZ"
                                << "1.2.3" << int(sim_errorQueue::invalidCharacterInNumber) << 0.0;
    QTest::newRow("sign alone") << real << "HZ"
                                << "-" << int(sim_errorQueue::invalidCharacterInNumber) << 0.0;
    // Here the exponent itself is refused. "1E400" below has an acceptable exponent, but its value
    // does not fit a double, so it counts as out of range.
    QTest::newRow("exponent too large") << real << "HZ"
                                        << "1E999999" << int(sim_errorQueue::exponentTooLarge) << 0.0;
    QTest::newRow("beyond the range") << real << "HZ"
                                      << "2E21" << int(sim_errorQueue::dataOutOfRange) << 0.0;
    QTest::newRow("beyond a double") << real << "HZ"
                                     << "1E400" << int(sim_errorQueue::dataOutOfRange) << 0.0;
    QTest::newRow("INF beyond the range") << real << "HZ"
                                          << "INF" << int(sim_errorQueue::dataOutOfRange) << 0.0;
    QTest::newRow("a string for a number") << real << "HZ"
                                           << "\"5\"" << int(sim_errorQueue::stringDataNotAllowed) << 0.0;
    // The block is well formed: one length digit, the length 5, then the five bytes "abcde". The
    // error is thus about the kind of data and not about a broken block.
    QTest::newRow("a block for a number") << real << "HZ"
                                          << "#15abcde" << int(sim_errorQueue::blockDataNotAllowed) << 0.0;
    // "ON" is a proper mnemonic that a number has no use for, while "MA$" below is not a mnemonic
    // at all because of the '$'. The two report different errors.
    QTest::newRow("a mnemonic a number does not take") << real << "HZ"
                                                       << "ON" << int(sim_errorQueue::illegalParameterValue) << 0.0;
    QTest::newRow("malformed character data") << real << "HZ"
                                              << "MA$" << int(sim_errorQueue::invalidCharacterData) << 0.0;
}

void tst_simscpi::numbers()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    QFETCH(QString, element);
    QFETCH(int, error);
    QFETCH(double, value);
    const sim_scpiParameter type =
        numberType(static_cast<sim_scpiParameter::kind_t>(kind), unit.toStdString().c_str(), 1e-3, 1e20);
    sim_scpiValue taken;
    // -1 lies outside the range, so no accepted element can produce it. If it is still there after
    // a refusal, accept() has left the value untouched.
    taken.number = -1;
    QCOMPARE(int(type.accept(element.toStdString(), &taken)), error);
    QCOMPARE(taken.number, error == 0 ? value : -1.0);
}

// Each row sends an element in one form and expects the single form in which the instrument would
// answer it.
void tst_simscpi::canonicalAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("answer");
    const int nr1 = sim_scpiParameter::nr1, nr2 = sim_scpiParameter::nr2, nr3 = sim_scpiParameter::nr3;
    QTest::newRow("boolean ON") << int(sim_scpiParameter::booleanKind) << nr1 << "on"
                                << "1";
    QTest::newRow("boolean OFF") << int(sim_scpiParameter::booleanKind) << nr1 << "OFF"
                                 << "0";
    // Any number that rounds to something other than zero is on, so 5 answers 1, while 0.4 rounds
    // to 0 and is off.
    QTest::newRow("boolean from a number") << int(sim_scpiParameter::booleanKind) << nr1 << "5"
                                           << "1";
    QTest::newRow("boolean rounds a fraction") << int(sim_scpiParameter::booleanKind) << nr1 << "0.4"
                                               << "0";
    QTest::newRow("mnemonic in long form") << int(sim_scpiParameter::characterKind) << nr1 << "sinusoid"
                                           << "SIN";
    QTest::newRow("mnemonic in short form") << int(sim_scpiParameter::characterKind) << nr1 << "Squ"
                                            << "SQU";
    // Single quotes delimit the input, so its '' stands for one apostrophe and the content is it's
    // "x". The answer is delimited by double quotes, which means that now the inner double quotes
    // are doubled and the apostrophe is not.
    QTest::newRow("string keeps its doubled quote") << int(sim_scpiParameter::stringKind) << nr1 << "'it''s \"x\"'"
                                                    << "\"it's \"\"x\"\"\"";
    // "#0" announces no length, so the block runs to the end of the text. The answer counts its
    // four bytes, "ab;c", and writes "#14" before them.
    QTest::newRow("indefinite block answers definite") << int(sim_scpiParameter::blockKind) << nr1 << "#0ab;c"
                                                       << "#14ab;c";
    QTest::newRow("real as NR3") << int(sim_scpiParameter::realKind) << nr3 << "1 KHZ"
                                 << "1.00000000000000E+03";
    QTest::newRow("real as NR2") << int(sim_scpiParameter::realKind) << nr2 << "2.5"
                                 << "2.5";
    // 2.5 becomes 3, so the answer also rounds halves away from zero; rounding to the even
    // neighbour would give 2.
    QTest::newRow("real as NR1") << int(sim_scpiParameter::realKind) << nr1 << "2.5"
                                 << "3";
    QTest::newRow("integer as NR1") << int(sim_scpiParameter::integerKind) << nr1 << "12.0"
                                    << "12";
    // SCPI has no literal answer for these and uses agreed numbers: 9.91E37 for not-a-number and
    // -9.9E37 for negative infinity.
    QTest::newRow("NAN as SCPI writes it") << int(sim_scpiParameter::realKind) << nr3 << "nan"
                                           << "9.91000000000000E+37";
    QTest::newRow("NINF as SCPI writes it") << int(sim_scpiParameter::realKind) << nr3 << "NINF"
                                            << "-9.90000000000000E+37";
}

void tst_simscpi::canonicalAnswers()
{
    QFETCH(int, kind);
    QFETCH(int, format);
    QFETCH(QString, element);
    QFETCH(QString, answer);
    // One type serves all rows: the unit is there for "1 KHZ" and the mnemonics for the character
    // rows. No limits are set, so that NAN and NINF are not refused by a range.
    sim_scpiParameter type;
    type.kind = static_cast<sim_scpiParameter::kind_t>(kind);
    type.format = static_cast<sim_scpiParameter::format_t>(format);
    type.unit = "HZ";
    // The capitals mark the short form, which is also the answer: "sinusoid" comes back as SIN.
    type.mnemonics = {"SINusoid", "SQUare", "RAMP", "EXTernal2"};
    sim_scpiValue taken;
    QCOMPARE(type.accept(element.toStdString(), &taken), sim_errorQueue::noError);
    QCOMPARE(QString::fromStdString(type.answer(taken)), answer);
}

// Splitting only cuts the text at the commas between elements. Quotes and block headers stay in
// the pieces, and DEF is not yet given a meaning.
void tst_simscpi::parameterLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("elements");
    // Empty text is a list without elements, not a list with one empty element, whereas "1," does
    // end in an empty element and is refused.
    QTest::newRow("none") << "" << 0 << QStringList();
    QTest::newRow("blanks around commas") << "DEF , DEF" << 0 << QStringList{"DEF", "DEF"};
    QTest::newRow("comma in a string") << "'a,b', 2" << 0 << QStringList{"'a,b'", "2"};
    // "#13" announces three bytes, which are "a,b". Only the comma after them separates two
    // elements.
    QTest::newRow("comma in a block") << "#13a,b,1" << 0 << QStringList{"#13a,b", "1"};
    QTest::newRow("empty element") << "1,,2" << int(sim_errorQueue::syntaxError) << QStringList();
    QTest::newRow("trailing comma") << "1," << int(sim_errorQueue::syntaxError) << QStringList();
    QTest::newRow("unclosed string") << "'abc" << int(sim_errorQueue::invalidStringData) << QStringList();
    // Five bytes are announced and three follow.
    QTest::newRow("short block") << "#15abc" << int(sim_errorQueue::invalidBlockData) << QStringList();
}

void tst_simscpi::parameterLists()
{
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(QStringList, elements);
    std::vector<std::string> split;
    QCOMPARE(int(sim_scpiParameter::split(text.toStdString(), &split)), error);
    // After a refusal the contents of the list are not checked.
    if (error != 0)
        return;
    QStringList found;
    for (const std::string &element : split)
        found << QString::fromStdString(element);
    QCOMPARE(found, elements);
}

// "VOLT:OFFS 2;HIGH?" is VOLT:HIGH?; a header with ':' returns to the root; a common command
// leaves the path where it is.
void tst_simscpi::headerPath()
{
    const sim_scpiTree tree = generatorTree();
    // The path carries over from one call to the next, so the order of the lines below matters:
    // each header is read relative to the one before it.
    sim_scpiPath path;
    sim_scpiCall call;
    const auto resolve = [&](const char *unit) {
        return tree.resolve(sim_programMessage::parseUnit(unit), &path, &call);
    };
    QCOMPARE(resolve("SOUR2:VOLT:OFFS 2"), sim_errorQueue::noError);
    QCOMPARE(resolve("HIGH?"), sim_errorQueue::noError);
    QCOMPARE(call.entry, size_t(2));
    // The channel comes from the path as well: "HIGH?" names none and takes the 2 of SOUR2.
    QCOMPARE(call.channel, 2LL);
    QCOMPARE(resolve("FREQ 5"), sim_errorQueue::undefinedHeader); // SOUR2:VOLT:FREQ
    // The leading ':' drops SOUR2 along with the rest of the path, so the channel falls back to 1.
    QCOMPARE(resolve(":FREQ 5"), sim_errorQueue::noError);
    QCOMPARE(call.channel, 1LL);
    QCOMPARE(resolve("FREQ?"), sim_errorQueue::noError); // the path of ":FREQ" is the root
    QCOMPARE(resolve("SYST:BEEP"), sim_errorQueue::noError);
    QCOMPARE(resolve("BEEP"), sim_errorQueue::noError); // SYST:BEEP again
}

// The bounded column is true for a query that asks for a limit, such as "FREQ? MAX". In rows with
// an error, entry and bounded are not compared.
void tst_simscpi::unitsOfTheTree_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("bounded");
    QTest::newRow("property set") << "FREQ 1 KHZ" << 0 << 0 << false;
    QTest::newRow("query with MAX") << "FREQ? MAX" << 0 << 0 << true;
    QTest::newRow("query with a number") << "FREQ? 5" << int(sim_errorQueue::illegalParameterValue) << 0 << true;
    QTest::newRow("property set without value") << "FREQ" << int(sim_errorQueue::missingParameter) << 0 << false;
    QTest::newRow("two values") << "FREQ 1,2" << int(sim_errorQueue::parameterNotAllowed) << 0 << false;
    // The tree gives SOURce two channels, counted from 1, so both 3 and 0 are out of range.
    QTest::newRow("channel out of range")
        << "SOUR3:FREQ 5" << int(sim_errorQueue::headerSuffixOutOfRange) << 0 << false;
    QTest::newRow("channel zero") << "SOUR0:FREQ 5" << int(sim_errorQueue::headerSuffixOutOfRange) << 0 << false;
    // The header exists only as a query, so setting it reports an undefined header and not a
    // surplus parameter. "SYST:BEEP?" and "MEAS:VOLT 1" fail in the same way.
    QTest::newRow("linked value set") << "VOLT:HIGH 1" << int(sim_errorQueue::undefinedHeader) << 0 << false;
    QTest::newRow("linked value with a parameter")
        << "VOLT:HIGH? MAX" << int(sim_errorQueue::parameterNotAllowed) << 0 << false;
    QTest::newRow("command") << "SYST:BEEP" << 0 << 3 << false;
    QTest::newRow("command has no query") << "SYST:BEEP?" << int(sim_errorQueue::undefinedHeader) << 0 << false;
    QTest::newRow("command takes no parameter")
        << "SYST:BEEP 1" << int(sim_errorQueue::parameterNotAllowed) << 0 << false;
    // DEF here is a value for the query's first parameter and not a question about a limit, so
    // bounded stays false.
    QTest::newRow("query with parameters") << "MEAS:VOLT:DC? DEF, 10 MV" << 0 << 4 << false;
    QTest::newRow("query takes no command") << "MEAS:VOLT 1" << int(sim_errorQueue::undefinedHeader) << 0 << false;
    QTest::newRow("query with too many parameters")
        << "MEAS:VOLT? 1,2,3" << int(sim_errorQueue::parameterNotAllowed) << 0 << false;
    QTest::newRow("mnemonic too long") << "FREQUENCYFREQ 1" << int(sim_errorQueue::mnemonicTooLong) << 0 << false;
    QTest::newRow("invalid character") << "FR-EQ 1" << int(sim_errorQueue::invalidCharacter) << 0 << false;
    QTest::newRow("empty node") << "SOUR::FREQ 1" << int(sim_errorQueue::syntaxError) << 0 << false;
}

void tst_simscpi::unitsOfTheTree()
{
    QFETCH(QString, unit);
    QFETCH(int, error);
    QFETCH(int, entry);
    QFETCH(bool, bounded);
    const sim_scpiTree tree = generatorTree();
    // A new path for each row means that every header starts at the root.
    sim_scpiPath path;
    sim_scpiCall call;
    QCOMPARE(int(tree.resolve(sim_programMessage::parseUnit(unit.toStdString()), &path, &call)), error);
    if (error != 0)
        return;
    QCOMPARE(call.entry, size_t(entry));
    QCOMPARE(call.bounded, bounded);
}

// A definite block's bytes are data: a newline or ';' among them neither ends the message nor the unit.
void tst_simscpi::messagesAndBlocks()
{
    const std::string message = "DATA #15a\nb;c;FREQ?\nNEXT\n";
    // The block header ends at index 7 and its five bytes fill 8 to 12, including the newline at 9
    // and the ';' at 11. The first real ';' is at 13 and the first real newline at 19.
    QCOMPARE(sim_programMessage::messageEnd(message, 0), size_t(19));
    QCOMPARE(sim_programMessage::unitEnd(message, 0, 19), size_t(13));
    // Only three of the five announced bytes have come, so the newline among them must not end the
    // message; npos says that it is still incomplete.
    QCOMPARE(sim_programMessage::messageEnd("DATA #15a\nb", 0), std::string::npos);
    // Inside a string "#9" is plain text and opens no block, so the newline at index 9 does end
    // the message.
    QCOMPARE(sim_programMessage::messageEnd("FUNC '#9'\n", 0), size_t(9));
}

// In every row a is 2 and b is 3, as expressions() supplies them.
void tst_simscpi::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("precedence") << "a + b * 2" << 8.0;
    QTest::newRow("parentheses") << "(a + b) * 2" << 10.0;
    // 3 - 2 - 1 is 0 from the left; grouped from the right it would be 3 - (2 - 1) = 2.
    QTest::newRow("left to right") << "b - a - 1" << 0.0;
    QTest::newRow("condition") << "a > b ? 1 : -1" << -1.0;
    // The inner condition belongs to the outer one's first branch: 2 < 3 selects it, 3 < 2 is
    // false, and the result is 2.
    QTest::newRow("nested condition") << "a < b ? b < a ? 1 : 2 : 3" << 2.0;
    // The four terms are 1, 0, 1 and 0.
    QTest::newRow("comparisons give 1 or 0") << "(a <= 2) + (a >= 3) + (a == 2) + (a != 2)" << 2.0;
    QTest::newRow("logic") << "!a || b && 0" << 0.0;
    QTest::newRow("unary minus") << "-a * -b" << 6.0;
    // min gives 2, and the product 3 * 2 is added to it.
    QTest::newRow("functions") << "min(a, b) + max(a, b) * abs(-a)" << 8.0;
    QTest::newRow("exponent in a number") << "1.5e3 / a" << 750.0;
    QTest::newRow("division by zero is infinite") << "a / 0" << HUGE_VAL;
}

void tst_simscpi::expressions()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // Names are turned into numbers once, while compiling, and a negative number means unknown.
    // evaluate() then asks for values by that number, so this mapping and the one below must
    // agree: 0 is a and 1 is b.
    const auto names = [](const std::string &name) { return name == "a" ? 0 : name == "b" ? 1 : -1; };
    sim_linkedExpression expression;
    std::string reason;
    QVERIFY2(sim_linkedExpression::compile(text.toStdString(), names, &expression, &reason), reason.c_str());
    QCOMPARE(expression.evaluate([](int name) { return name == 0 ? 2.0 : 3.0; }), value);
}

// The reasons are the beginnings of the expected messages; whatever follows them is not checked.
// Character positions count from 1, so the 'b' of "a b" is character 3.
void tst_simscpi::refusedExpressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown name") << "a + volts"
                                  << "refers to \"volts\", which is no value of this instrument";
    QTest::newRow("unknown function") << "sqrt(a)"
                                      << "unknown function \"sqrt\"";
    QTest::newRow("missing argument") << "min(a)"
                                      << "min() takes 2 arguments";
    QTest::newRow("unclosed parenthesis") << "(a + 1"
                                          << "a '(' is not closed";
    QTest::newRow("condition without else") << "a ? 1"
                                            << "a condition's '?' needs its ':'";
    QTest::newRow("trailing text") << "a b"
                                   << "unexpected 'b' at character 3";
    QTest::newRow("assignment") << "a = 1"
                                << "unexpected '=' at character 3";
    QTest::newRow("empty") << ""
                           << "the expression ends early";
    // Seventeen parentheses are one level more than allowed.
    QTest::newRow("too deep") << QString(17, '(') + "a" + QString(17, ')') << "nested deeper than 16 levels";
    // One letter and 1024 blanks make 1025 characters, so blanks count towards the length too.
    QTest::newRow("too long") << "a" + QString(1024, ' ') << "longer than 1024 characters";
}

void tst_simscpi::refusedExpressions()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const auto names = [](const std::string &name) { return name == "a" ? 0 : -1; };
    sim_linkedExpression expression;
    std::string why;
    QVERIFY(!sim_linkedExpression::compile(text.toStdString(), names, &expression, &why));
    QVERIFY2(QString::fromStdString(why).startsWith(reason), why.c_str());
    // A refused text must not leave a partly compiled expression behind.
    QVERIFY(expression.empty());
}

// Equal seeds must give equal sequences, value by value, and another seed a different one. The
// fixed seeds also make the statistics below come out the same on each run.
void tst_simscpi::noiseIsSeeded()
{
    sim_seededNoise first(7), second(7), other(8);
    double sum = 0, squares = 0;
    bool differs = false;
    for (int i = 0; i < 20000; ++i) {
        const double value = first.gaussian();
        QCOMPARE(second.gaussian(), value);
        // Once a difference is found, the short circuit stops drawing from other, which is enough
        // because one differing value settles the question.
        differs = differs || other.gaussian() != value;
        sum += value;
        squares += value * value;
    }
    QVERIFY(differs);
    // For 20000 values of unit variance the mean scatters by about 1/sqrt(20000) = 0.007 and the
    // mean square by about sqrt(2/20000) = 0.01. The tolerance of 0.05 is several times either,
    // yet still reveals a wrong offset or scale.
    QVERIFY(std::fabs(sum / 20000) < 0.05);
    QVERIFY(std::fabs(squares / 20000 - 1) < 0.05);
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_simscpi)
#include "tst_simscpi.moc"
