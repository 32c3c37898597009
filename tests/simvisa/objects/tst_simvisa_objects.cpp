// The simulated installation as a standard VISA library, through the VISA calls alone.
// Resource names and find lists: short forms, parsing, opening by every form of a name,
// searches with attribute conditions.
#include "simvisa_lab.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace simvisaLab;

namespace {

// Collects the names matching an expression. viFindRsrc delivers the first name itself and
// viFindNext each later one into the same buffer, so three matches take two further calls. The
// status goes out through the pointer, and a search without matches or with a bad expression
// yields an empty list. The names are copied before the find list is closed.
QStringList found(ViSession rm, const char *expression, ViStatus *status)
{
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN] = {};
    *status = viFindRsrc(rm, expression, &list, &count, name);
    QStringList names;
    for (ViUInt32 i = 0; i < count; ++i) {
        names << QString::fromLatin1(name);
        // The last match has no successor, so no call is made after it.
        if (i + 1 < count)
            viFindNext(list, name);
    }
    viClose(list);
    return names;
}

} // namespace

// Most tests pair a table of names or expressions with a body that runs one row. Searches go
// through found(), which returns names and status together; the alias tests swap the lab for a
// small bench of their own. Parsing and opening are judged separately throughout, because a name
// can be well formed without belonging to a described resource.
class tst_simvisa_objects : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row as well, which puts the lab back after a test that loaded another
    // description.
    void init() { loadLab(); }
    void cleanupTestCase() { kxsim::reset(); }

    void parseExpandsShortForms_data();
    void parseExpandsShortForms();
    void openTakesEveryFormOfAName();
    void searchWithAttributeConditions_data();
    void searchWithAttributeConditions();
    void deepConditionsAreBounded_data();
    void deepConditionsAreBounded();
    void aliasesOpenAndParseAsTheirResource();
    void describedNamesAreListedExpanded();
    void badAliasesAreRefused_data();
    void badAliasesAreRefused();
    void everyStatusOfTheHeaderHasItsText();
};

void tst_simvisa_objects::parseExpandsShortForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("interfaceType");
    QTest::addColumn<int>("board");
    QTest::addColumn<QString>("resourceClass");
    QTest::addColumn<QString>("expanded");
    // Kept apart from the parse status, since a correct name for a missing device parses and then
    // fails to open.
    QTest::addColumn<int>("openStatus");
    // What the open session calls itself. It can differ from the expanded name: the GPIB row with
    // a secondary address expands to "GPIB0::9::0::INSTR" but opens "GPIB0::9::INSTR".
    QTest::addColumn<QString>("sessionName");
    // The three outcomes used below. Rows marked broken carry zeros and empty strings in the other
    // columns, which the test does not compare.
    const int present = VI_SUCCESS, absent = VI_ERROR_RSRC_NFOUND, broken = VI_ERROR_INV_RSRC_NAME;
    QTest::newRow("as described") << "VXI0::16::INSTR" << present << VI_INTF_VXI << 0 << "INSTR"
                                  << "VXI0::16::INSTR" << present << "VXI0::16::INSTR";
    QTest::newRow("board and class left out") << "VXI::16" << present << VI_INTF_VXI << 0 << "INSTR"
                                              << "VXI0::16::INSTR" << present << "VXI0::16::INSTR";
    QTest::newRow("other case") << "vxi0::16::instr" << present << VI_INTF_VXI << 0 << "INSTR"
                                << "VXI0::16::INSTR" << present << "VXI0::16::INSTR";
    // The missing device name is filled in as inst0 in front of the class.
    QTest::newRow("network, device name left out")
        << "TCPIP::10.0.0.5::INSTR" << present << VI_INTF_TCPIP << 0 << "INSTR"
        << "TCPIP0::10.0.0.5::inst0::INSTR" << present << "TCPIP0::10.0.0.5::inst0::INSTR";
    QTest::newRow("network, address only")
        << "TCPIP0::10.0.0.5" << present << VI_INTF_TCPIP << 0 << "INSTR"
        << "TCPIP0::10.0.0.5::inst0::INSTR" << present << "TCPIP0::10.0.0.5::inst0::INSTR";
    // The host name stays as written: expansion completes the parts of a name and does not turn
    // lxi.lab into an address.
    QTest::newRow("by host name") << "TCPIP::lxi.lab" << present << VI_INTF_TCPIP << 0 << "INSTR"
                                  << "TCPIP0::lxi.lab::inst0::INSTR" << present << "TCPIP0::lxi.lab::inst0::INSTR";
    QTest::newRow("GPIB") << "GPIB::9" << present << VI_INTF_GPIB << 0 << "INSTR"
                          << "GPIB0::9::INSTR" << present << "GPIB0::9::INSTR";
    // For a serial port the number is the board itself, so the board is 1 here, and no address
    // follows it.
    QTest::newRow("serial") << "ASRL1" << present << VI_INTF_ASRL << 1 << "INSTR"
                            << "ASRL1::INSTR" << present << "ASRL1::INSTR";
    // A device described without a secondary address answers at every one of them.
    QTest::newRow("GPIB secondary address, none described")
        << "GPIB0::9::0::INSTR" << present << VI_INTF_GPIB << 0 << "INSTR"
        << "GPIB0::9::0::INSTR" << present << "GPIB0::9::INSTR";
    // Well-formed names parse by their syntax whether or not the installation has them.
    QTest::newRow("other board") << "VXI1::16::INSTR" << present << VI_INTF_VXI << 1 << "INSTR"
                                 << "VXI1::16::INSTR" << absent << "";
    QTest::newRow("no such device") << "VXI0::99::INSTR" << present << VI_INTF_VXI << 0 << "INSTR"
                                    << "VXI0::99::INSTR" << absent << "";
    // From here to the socket row the resource classes are known to the parser, but the
    // installation describes none of these resources.
    QTest::newRow("backplane") << "VXI0::16::BACKPLANE" << present << VI_INTF_VXI << 0 << "BACKPLANE"
                               << "VXI0::16::BACKPLANE" << absent << "";
    QTest::newRow("memory access") << "vxi::memacc" << present << VI_INTF_VXI << 0 << "MEMACC"
                                   << "VXI0::MEMACC" << absent << "";
    QTest::newRow("servant") << "VXI0::SERVANT" << present << VI_INTF_VXI << 0 << "SERVANT"
                             << "VXI0::SERVANT" << absent << "";
    QTest::newRow("socket") << "TCPIP0::10.0.0.9::5025::SOCKET" << present << VI_INTF_TCPIP << 0 << "SOCKET"
                            << "TCPIP0::10.0.0.9::5025::SOCKET" << absent << "";
    QTest::newRow("address not a number") << "VXI0::x16::INSTR" << broken << 0 << 0 << ""
                                          << "" << broken << "";
    // Logical addresses are 8 bits wide, so 255 is the highest and 256 is already malformed.
    // Compare 99 above, which is in range and merely absent.
    QTest::newRow("logical address too big") << "VXI0::256::INSTR" << broken << 0 << 0 << ""
                                             << "" << broken << "";
    QTest::newRow("GPIB secondary too big") << "GPIB9::7::65535::INSTR" << broken << 0 << 0 << ""
                                            << "" << broken << "";
    QTest::newRow("unknown interface") << "FOO0::1::INSTR" << broken << 0 << 0 << ""
                                       << "" << broken << "";
    // The text ends in a single colon, which is neither a separator nor part of a valid address.
    QTest::newRow("lone colon") << "TCPIP0::10::9c0:" << broken << 0 << 0 << ""
                                << "" << broken << "";
    // Four colons are two separators with nothing between them.
    QTest::newRow("empty part") << "VXI0::::INSTR" << broken << 0 << 0 << ""
                                << "" << broken << "";
    // With the port left out, the address is followed directly by the class; there is no default
    // port to fill in as there is for inst0.
    QTest::newRow("socket needs a port") << "TCPIP0::10.0.0.5::SOCKET" << broken << 0 << 0 << ""
                                         << "" << broken << "";
}

void tst_simvisa_objects::parseExpandsShortForms()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    resourceManager rm;
    const QByteArray text = name.toLatin1();
    ViUInt16 type = 0, board = 0;
    // The alias buffer starts with a letter, so the later test for an empty string proves that the
    // call cleared it.
    ViChar resourceClass[VI_FIND_BUFLEN] = {}, expanded[VI_FIND_BUFLEN] = {}, alias[VI_FIND_BUFLEN] = {'x'};
    QCOMPARE(int(viParseRsrcEx(rm.session, text.constData(), &type, &board, resourceClass, expanded, alias)), status);
    ViUInt16 shortType = 0, shortBoard = 0;
    // The short call must agree with the extended one on status, type and board for all rows.
    QCOMPARE(int(viParseRsrc(rm.session, text.constData(), &shortType, &shortBoard)), status);
    ViSession session = VI_NULL;
    // Opening is tried for broken names too, which must fail with the same error as parsing them.
    QTEST(int(viOpen(rm.session, text.constData(), VI_NO_LOCK, 0, &session)), "openStatus");
    // After a failed parse the output values have no meaning to compare.
    if (status != VI_SUCCESS)
        return;
    QTEST(int(type), "interfaceType");
    QTEST(int(board), "board");
    QCOMPARE(int(shortType), int(type));
    QCOMPARE(int(shortBoard), int(board));
    QTEST(QString::fromLatin1(resourceClass), "resourceClass");
    QTEST(QString::fromLatin1(expanded), "expanded");
    QCOMPARE(alias[0], '\0');
    // Rows that parse but name an absent device leave the session at VI_NULL, and there is no
    // attribute to read.
    if (session != VI_NULL)
        QTEST(textAttribute(session, VI_ATTR_RSRC_NAME), "sessionName");
}

void tst_simvisa_objects::openTakesEveryFormOfAName()
{
    resourceManager rm;
    ViUInt16 type = 0, board = 0;
    // Parsing needs an open resource manager session, even though the name itself is valid.
    QCOMPARE(viParseRsrc(VI_NULL, vxiDevice, &type, &board), VI_ERROR_INV_OBJECT);
    const ViSession full = rm.open(vxiDevice);
    const ViSession shortForm = rm.open("VXI::16");
    // Two opens of one device give two distinct sessions, whichever spelling was used.
    QVERIFY(full && shortForm && full != shortForm);
    ViInt16 slot = 0;
    QCOMPARE(viGetAttribute(shortForm, VI_ATTR_SLOT, &slot), VI_SUCCESS);
    // The slot comes from the description, so reading it through the short name shows that the
    // session reached the described device.
    QCOMPARE(slot, ViInt16(3));
}

void tst_simvisa_objects::searchWithAttributeConditions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("number") << "?*INSTR{VI_ATTR_SLOT==3}" << int(VI_SUCCESS) << QStringList{"VXI0::16::INSTR"};
    QTest::newRow("hexadecimal") << "?*{VI_ATTR_MANF_ID == 0x123}" << int(VI_SUCCESS) << QStringList{"VXI0::16::INSTR"};
    // The device at logical address 16 sits in slot 3 and passes the first condition, but 16 >= 24
    // fails, which leaves VXI0::24.
    QTest::newRow("greater, and") << "VXI?*{VI_ATTR_SLOT > 2 && VI_ATTR_VXI_LA >= 24}" << int(VI_SUCCESS)
                                  << QStringList{"VXI0::24::INSTR"};
    // In VISA's interface types 1 is GPIB, 2 is VXI and 4 is serial. The negated group drops the
    // VXI devices, and the network ones meet neither alternative.
    QTest::newRow("or, grouping, not")
        << "?*{!(VI_ATTR_INTF_TYPE==2) && (VI_ATTR_INTF_TYPE==1 || VI_ATTR_INTF_TYPE==4)}" << int(VI_SUCCESS)
        << QStringList{"GPIB0::9::INSTR", "ASRL1::INSTR"};
    // Both network resources report the host name lxi.lab, including the one whose own name holds
    // the address.
    QTest::newRow("text") << "TCPIP?*{VI_ATTR_TCPIP_HOSTNAME==\"lxi.lab\"}" << int(VI_SUCCESS)
                          << QStringList{"TCPIP0::10.0.0.5::inst0::INSTR", "TCPIP0::lxi.lab::inst0::INSTR"};
    // All resources in the lab are of class INSTR, so the expression is valid and simply finds
    // nothing; that is a different status from a malformed one.
    QTest::newRow("text differs") << "?*{VI_ATTR_RSRC_CLASS!=\"INSTR\"}" << int(VI_ERROR_RSRC_NFOUND) << QStringList{};
    // Only the two VXI devices have a slot. The others are left out although the condition is an
    // inequality: a missing attribute makes a comparison false, not true.
    QTest::newRow("absent attribute never matches")
        << "?*{VI_ATTR_SLOT!=99}" << int(VI_SUCCESS) << QStringList{"VXI0::16::INSTR", "VXI0::24::INSTR"};
    QTest::newRow("unknown attribute") << "?*{VI_ATTR_NOTHING==1}" << int(VI_ERROR_INV_EXPR) << QStringList{};
    QTest::newRow("value missing") << "?*{VI_ATTR_SLOT==}" << int(VI_ERROR_INV_EXPR) << QStringList{};
    QTest::newRow("brace not closed") << "?*{VI_ATTR_SLOT==3" << int(VI_ERROR_INV_EXPR) << QStringList{};
    // Text can be compared for equality or difference, but it has no order.
    QTest::newRow("text ordered") << "?*{VI_ATTR_RSRC_CLASS<\"X\"}" << int(VI_ERROR_INV_EXPR) << QStringList{};
    // The condition only narrows a name pattern, so it cannot stand without one.
    QTest::newRow("condition alone") << "{VI_ATTR_SLOT==3}" << int(VI_ERROR_INV_EXPR) << QStringList{};
}

void tst_simvisa_objects::searchWithAttributeConditions()
{
    QFETCH(QString, expression);
    QFETCH(int, status);
    resourceManager rm;
    ViStatus result = VI_SUCCESS;
    // found() sets the result as it runs, so the status comparison has to come after this line.
    QTEST(found(rm.session, expression.toLatin1().constData(), &result), "names");
    QCOMPARE(int(result), status);
}

void tst_simvisa_objects::deepConditionsAreBounded_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<int>("status");
    const QByteArray slot3("VI_ATTR_SLOT==3");
    const int limit = 64; // nesting a client may rely on
    // 64 opening and 64 closing parentheses around one comparison must still be accepted.
    QTest::newRow("groups at the limit") << "?*{" + QByteArray(limit, '(') + slot3 + QByteArray(limit, ')') + "}"
                                         << int(VI_SUCCESS);
    QTest::newRow("20000 groups") << "?*{" + QByteArray(20000, '(') + slot3 + QByteArray(20000, ')') + "}"
                                  << int(VI_ERROR_INV_EXPR);
    // An even number of negations cancels out, so the condition still selects slot 3.
    QTest::newRow("even negations at the limit") << "?*{" + QByteArray(limit, '!') + slot3 + "}" << int(VI_SUCCESS);
    // Also an even number, so the refusal is due to depth alone and not to the truth of the
    // condition.
    QTest::newRow("60000 negations") << "?*{" + QByteArray(60000, '!') + slot3 + "}" << int(VI_ERROR_INV_EXPR);
    // A chain stays at one level however long it is: 100001 comparisons joined by && are not
    // nesting and must be accepted.
    QTest::newRow("100000 operands") << "?*{" + slot3 + QByteArray("&&" + slot3).repeated(100000) + "}"
                                     << int(VI_SUCCESS);
    // Every alternative but the last is false, so the device in slot 3 is found only if evaluation
    // gets to the end of the chain.
    QTest::newRow("100000 alternatives") << "?*{" + QByteArray("VI_ATTR_SLOT==9||").repeated(100000) + slot3 + "}"
                                         << int(VI_SUCCESS);
}

// Each of these once overflowed the stack; the ones accepted find the one device in slot 3.
void tst_simvisa_objects::deepConditionsAreBounded()
{
    QFETCH(QByteArray, expression);
    QFETCH(int, status);
    resourceManager rm;
    ViStatus result = VI_SUCCESS;
    const QStringList names = found(rm.session, expression.constData(), &result);
    QCOMPARE(int(result), status);
    QCOMPARE(names, status == VI_SUCCESS ? QStringList{vxiDevice} : QStringList{});
}

namespace {

// A bench whose names are written as people write them: short forms, and aliases.
constexpr const char *aliasedBench = R"({"resources": [
  {"descriptor": "VXI::1::INSTR", "alias": "board"},
  {"descriptor": "tcpip::10.0.0.7::INSTR", "alias": "gen", "device": {"idn": "Maker,G1,1,1.0"}},
  {"descriptor": "GPIB0::9::INSTR"}
]})";

// Takes the place of the lab that init loaded; afterwards only the three resources of this bench
// can be found.
void loadAliasedBench()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(aliasedBench, "<bench>", &error), error.c_str());
}

} // namespace

void tst_simvisa_objects::aliasesOpenAndParseAsTheirResource()
{
    loadAliasedBench();
    resourceManager rm;
    // The board starts at 7, so the 0 expected below must have been written by the call.
    ViUInt16 type = 0, board = 7;
    ViChar resourceClass[VI_FIND_BUFLEN] = {}, expanded[VI_FIND_BUFLEN] = {}, alias[VI_FIND_BUFLEN] = {};
    // Aliases are matched without regard to case, while the alias handed back is spelt as in the
    // description, "gen".
    QCOMPARE(viParseRsrcEx(rm.session, "GEN", &type, &board, resourceClass, expanded, alias), VI_SUCCESS);
    QCOMPARE(type, ViUInt16(VI_INTF_TCPIP));
    QCOMPARE(board, ViUInt16(0));
    QCOMPARE(QByteArray(resourceClass), QByteArray("INSTR"));
    QCOMPARE(QByteArray(expanded), QByteArray("TCPIP0::10.0.0.7::inst0::INSTR"));
    QCOMPARE(QByteArray(alias), QByteArray("gen"));
    // The resource's own name tells its alias too.
    QCOMPARE(viParseRsrcEx(rm.session, "TCPIP::10.0.0.7", &type, &board, resourceClass, expanded, alias), VI_SUCCESS);
    QCOMPARE(QByteArray(alias), QByteArray("gen"));
    QCOMPARE(viParseRsrc(rm.session, "board", &type, &board), VI_SUCCESS);
    QCOMPARE(type, ViUInt16(VI_INTF_VXI));
    // A word that is neither an alias nor a resource name is reported as malformed, not as absent.
    QCOMPARE(viParseRsrc(rm.session, "nobody", &type, &board), VI_ERROR_INV_RSRC_NAME);

    const ViSession byAlias = rm.open("gen");
    QVERIFY(byAlias);
    // The session goes by its full resource name; the alias serves only to find it.
    QCOMPARE(textAttribute(byAlias, VI_ATTR_RSRC_NAME), QStringLiteral("TCPIP0::10.0.0.7::inst0::INSTR"));
    ViChar answer[64] = {};
    // %t reads up to END, so the closing newline of the answer is part of the text.
    QCOMPARE(viQueryf(byAlias, "*IDN?\n", "%t", answer), VI_SUCCESS);
    QCOMPARE(QByteArray(answer), QByteArray("Maker,G1,1,1.0\n"));
    const ViSession board1 = rm.open("board");
    QVERIFY(board1);
    QCOMPARE(textAttribute(board1, VI_ATTR_RSRC_NAME), QStringLiteral("VXI0::1::INSTR"));
}

void tst_simvisa_objects::describedNamesAreListedExpanded()
{
    loadAliasedBench();
    resourceManager rm;
    ViStatus status = VI_SUCCESS;
    // The order is that of the description, and the short forms written there appear completed.
    QCOMPARE(found(rm.session, "?*", &status),
             QStringList({"VXI0::1::INSTR", "TCPIP0::10.0.0.7::inst0::INSTR", "GPIB0::9::INSTR"}));
    QCOMPARE(found(rm.session, "VXI0::1::INSTR", &status), QStringList({"VXI0::1::INSTR"}));
    QCOMPARE(found(rm.session, "gen", &status), QStringList()); // a search matches names, never aliases
    QCOMPARE(status, VI_ERROR_RSRC_NFOUND);
}

// Each row holds the inside of a resources array and the beginning of the message it must cause,
// including the index of the entry at fault.
void tst_simvisa_objects::badAliasesAreRefused_data()
{
    QTest::addColumn<QString>("resources");
    QTest::addColumn<QString>("reason");
    // An alias that reads as a resource name would leave open which of the two is meant.
    QTest::newRow("a resource name") << R"({"descriptor": "VXI0::1::INSTR", "alias": "GPIB0::3"})"
                                     << "resources[0].alias: \"GPIB0::3\" must hold";
    QTest::newRow("empty") << R"({"descriptor": "VXI0::1::INSTR", "alias": ""})"
                           << "resources[0].alias: must hold 1 to 255 characters";
    // "gen" and "GEN" clash because case does not count, and the later entry is the one reported.
    QTest::newRow("twice") << R"({"descriptor": "VXI0::1::INSTR", "alias": "gen"},
                               {"descriptor": "VXI0::2::INSTR", "alias": "GEN"})"
                           << "resources[1].alias: \"GEN\" names another resource already";
    // Aliases must also differ from the descriptors of other resources, again without regard to
    // case.
    QTest::newRow("another's descriptor") << R"({"descriptor": "bench", "interface": "TCPIP"},
                                               {"descriptor": "VXI0::2::INSTR", "alias": "Bench"})"
                                          << "resources[1].alias: \"Bench\" names another resource already";
    // "TCPIP0::" and "::INSTR" take 8 + 7 = 15 characters, so 240 letters make a descriptor of
    // exactly 255 as written. Expansion adds the 7 characters of "inst0::" and gives 262.
    const std::string longHost(255 - 15, 'h');
    QTest::newRow("expands too long") << QString::fromStdString(R"({"descriptor": "TCPIP0::)" + longHost + R"(::INSTR"})")
                                      << "resources[0].descriptor: \"TCPIP0::" + QString::fromStdString(longHost) +
                                             "::INSTR\" expands to 262 characters, more than 255";
    // Two ways of writing one name are one resource.
    QTest::newRow("same name twice") << R"({"descriptor": "VXI::1"}, {"descriptor": "vxi0::1::instr"})"
                                     << "resources[1].descriptor: duplicate descriptor";
}

void tst_simvisa_objects::badAliasesAreRefused()
{
    QFETCH(QString, resources);
    QFETCH(QString, reason);
    std::string error;
    const std::string description = "{\"resources\": [" + resources.toStdString() + "]}";
    QVERIFY(!kxsim::loadDescriptionText(description, "bench.json", &error));
    // Messages start with the source name passed to the loader. Comparing by contains lets a row
    // quote only the start of a longer message.
    QVERIFY2(QString::fromStdString(error).contains("bench.json: " + reason), error.c_str());
}

// Every status the header names, read from the header itself, has a text of its own.
void tst_simvisa_objects::everyStatusOfTheHeaderHasItsText()
{
    QFile header(QStringLiteral(KXTEST_VISA_HEADER));
    QVERIFY2(header.open(QIODevice::ReadOnly), KXTEST_VISA_HEADER);
    // Captures the name, the optional _VI_ERROR term and the number of each status definition.
    // Success and warning codes lack the middle part, which is how they are told apart from
    // errors.
    const QRegularExpression status(
        QStringLiteral(R"(#define\s+(VI_(?:SUCCESS|WARN|ERROR)\w*)\s+\(\(ViStatus\)\((_VI_ERROR\s*\+\s*)?(0x[0-9A-Fa-f]+|0)L\)\))"));
    int codes = 0;
    for (auto match = status.globalMatch(QString::fromLatin1(header.readAll())); match.hasNext();) {
        const QRegularExpressionMatch code = match.next();
        bool ok = false;
        // The error term stands for the top bit, which makes error codes negative as ViStatus. An
        // offset of 0x3FFF0000 thus becomes 0xBFFF0000.
        const quint32 errorBit = code.captured(2).isEmpty() ? 0 : 0x80000000u;
        // Base 0 lets the prefix decide, so both "0x3FFF0000" and a plain "0" convert.
        const auto value = static_cast<ViStatus>(errorBit | code.captured(3).toUInt(&ok, 0));
        QVERIFY(ok);
        ViChar text[VI_FIND_BUFLEN] = {};
        QVERIFY2(viStatusDesc(VI_NULL, value, text) == VI_SUCCESS, qPrintable(code.captured(1)));
        QVERIFY2(!QByteArray(text).startsWith("Unknown status"), qPrintable(code.captured(1)));
        ++codes;
    }
    // Guards against an empty pass: if the pattern stopped matching the header, the loop would
    // check nothing and succeed.
    QVERIFY2(codes >= 100, "the header's status codes were not found");
    ViChar text[VI_FIND_BUFLEN] = {};
    QCOMPARE(viStatusDesc(VI_NULL, VI_ERROR_INV_FMT, text), VI_SUCCESS);
    QCOMPARE(QByteArray(text), QByteArray("A format specifier in the format string is invalid."));
    // A code unknown to the library still gets a call that completes, but with a warning instead
    // of success.
    QCOMPARE(viStatusDesc(VI_NULL, ViStatus(0xBFFF7777), text), VI_WARN_UNKNOWN_STATUS);
}

QTEST_GUILESS_MAIN(tst_simvisa_objects)
#include "tst_simvisa_objects.moc"
