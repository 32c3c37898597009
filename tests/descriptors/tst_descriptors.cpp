#include "connection/kx4700fp_descriptors.h"

#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

#include <random>

// Holds no state: each test works on its row alone, so rows can be added or moved freely.
class tst_descriptors : public QObject
{
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void order_data();
    void order();
    void cyclicOrderSortsSafely();
    void defaultDescriptorPerModel_data();
    void defaultDescriptorPerModel();
    void fileLocation_data();
    void fileLocation();
};

// The prefix is the leading letters in upper case, the board the number right after them, the
// group the text before the first colon as it was written. The address is given as four numbers
// joined by full stops, with 0 for those that cannot be read.
void tst_descriptors::parts_data()
{
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("board");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("network");

    QTest::newRow("tcpip") << "TCPIP0::10.1.2.3::INSTR"
                           << "TCPIP" << 0 << "10.1.2.3"
                           << "TCPIP0" << true;
    QTest::newRow("vxi") << "VXI0::1::INSTR"
                         << "VXI" << 0 << "0.0.0.0"
                         << "VXI0" << false;
    QTest::newRow("lower-case tcpip") << "tcpip0::10.0.0.2::INSTR"
                                      << "TCPIP" << 0 << "10.0.0.2"
                                      << "tcpip0" << true;
    // The prefix ends at the hyphen, and no number follows directly, so the board is 0; the group
    // still keeps the full GPIB-VXI0.
    QTest::newRow("gpib-vxi") << "GPIB-VXI0::24::INSTR"
                              << "GPIB" << 0 << "0.0.0.0"
                              << "GPIB-VXI0" << false;
    QTest::newRow("board 12") << "VXI12::3::INSTR"
                              << "VXI" << 12 << "0.0.0.0"
                              << "VXI12" << false;
    QTest::newRow("no board number") << "TCPIP::10.0.0.1::INSTR"
                                     << "TCPIP" << 0 << "0.0.0.0"
                                     << "TCPIP" << true;
    QTest::newRow("host name") << "TCPIP1::lxi-a.lab::INSTR"
                               << "TCPIP" << 1 << "0.0.0.0"
                               << "TCPIP1" << true;
    // Reading stops at the first part that is no number, so the 4 after the x is lost as well.
    QTest::newRow("partial address") << "TCPIP0::10.7.x.4::INSTR"
                                     << "TCPIP" << 0 << "10.7.0.0"
                                     << "TCPIP0" << true;
    // A hyphen directly before digits is read as a minus sign, unlike the one in GPIB-VXI0.
    QTest::newRow("negative board") << "ASRL-3::INSTR"
                                    << "ASRL" << -3 << "0.0.0.0"
                                    << "ASRL-3" << false;
    // A number too large for an int becomes INT_MAX and does not wrap around; the group keeps the
    // digits as written.
    QTest::newRow("huge board clamps") << "VXI99999999999::1::INSTR"
                                       << "VXI" << INT_MAX << "0.0.0.0"
                                       << "VXI99999999999" << false;
    // The prefix has to begin at the first character, so a digit there leaves it empty and the
    // letters after it are not searched.
    QTest::newRow("leading digit") << "0VXI::1::INSTR"
                                   << "" << 0 << "0.0.0.0"
                                   << "0VXI" << false;
    QTest::newRow("leading colon") << "::INSTR"
                                   << "" << 0 << "0.0.0.0"
                                   << "" << false;
    QTest::newRow("no colon") << "USB0"
                              << "USB" << 0 << "0.0.0.0"
                              << "USB0" << false;
    QTest::newRow("empty") << ""
                           << "" << 0 << "0.0.0.0"
                           << "" << false;
    // TCPIP anywhere in the group is enough to count as network, though the prefix is VICP.
    QTest::newRow("tcpip inside") << "VICP-TCPIP::x::INSTR"
                                  << "VICP" << 0 << "0.0.0.0"
                                  << "VICP-TCPIP" << true;
    // Only the letters A to Z count for the prefix, so it ends before the ä, which the group
    // keeps.
    QTest::newRow("non-latin") << QString::fromUtf8("VXI\u00e40::1") << "VXI" << 0 << "0.0.0.0"
                               << QString::fromUtf8("VXI\u00e40") << false;
}

void tst_descriptors::parts()
{
    QFETCH(QString, descriptor);
    QFETCH(QString, prefix);
    QFETCH(int, board);
    QFETCH(QString, address);
    QFETCH(QString, group);
    QFETCH(bool, network);

    QCOMPARE(interfacePrefix(descriptor), prefix);
    QCOMPARE(boardNumber(descriptor), board);
    const auto numbers = networkAddressNumbers(descriptor);
    // Joining the four numbers lets a failed row show the whole address at once.
    QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]), address);
    QCOMPARE(interfaceGroup(descriptor), group);
    QCOMPARE(isNetworkDescriptor(descriptor), network);
}

// Each row gives the answer for both directions; false in both means that the two count as equal,
// even where their texts differ.
void tst_descriptors::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aBeforeB");
    QTest::addColumn<bool>("bBeforeA");

    // The third number decides, 0 against 1, so the larger last number 9 does not matter.
    QTest::newRow("address, third number") << "TCPIP0::10.0.0.9::INSTR"
                                           << "TCPIP0::10.0.1.2::INSTR" << true << false;
    QTest::newRow("board before address") << "TCPIP0::10.0.1.2::INSTR"
                                          << "TCPIP1::10.0.0.1::INSTR" << true << false;
    QTest::newRow("board before address 2") << "TCPIP0::10.0.0.9::INSTR"
                                            << "TCPIP1::10.0.0.1::INSTR" << true << false;
    QTest::newRow("first difference decides") << "TCPIP0::9.0.0.6::INSTR"
                                              << "TCPIP0::10.0.0.5::INSTR" << true << false;
    QTest::newRow("numeric, not text") << "TCPIP0::10.0.0.10::INSTR"
                                       << "TCPIP0::10.0.0.9::INSTR" << false << true;
    QTest::newRow("lower-case tcpip with upper") << "tcpip0::10.0.0.2::INSTR"
                                                 << "TCPIP0::10.0.0.3::INSTR" << true << false;
    QTest::newRow("same address") << "TCPIP0::10.0.0.2::INSTR"
                                  << "TCPIP0::10.0.0.2::inst0::INSTR" << false << false;
    QTest::newRow("no board number is all zero") << "TCPIP::10.0.0.1::INSTR"
                                                 << "TCPIP0::0.0.0.1::INSTR" << true << false;
    QTest::newRow("no board number equals host") << "TCPIP::10.0.0.1::INSTR"
                                                 << "TCPIP0::lxi.lab::INSTR" << false << false;
    // Only the board counts for VXI; the 7 and 2 after it are not compared.
    QTest::newRow("vxi same mainframe") << "VXI0::7::INSTR"
                                        << "VXI0::2::INSTR" << false << false;
    QTest::newRow("vxi0 before vxi1") << "VXI0::7::INSTR"
                                      << "VXI1::2::INSTR" << true << false;
    // GPIB-VXI1 has the prefix GPIB and board 0, so it comes before board 1 of GPIB despite the 1
    // in its own text.
    QTest::newRow("gpib-vxi reads board 0") << "GPIB-VXI1::24::INSTR"
                                            << "GPIB1::3::INSTR" << true << false;
    QTest::newRow("pxi by board") << "PXI2::1::INSTR"
                                  << "PXI10::1::INSTR" << true << false;
    QTest::newRow("asrl equal") << "ASRL1::INSTR"
                                << "ASRL1::xyz::INSTR" << false << false;
    // USB descriptors are compared as whole texts, so the board decides here only because it is
    // the first character that differs.
    QTest::newRow("usb0 against usb1: text") << "USB1::0x1::INSTR"
                                             << "USB0::0x2::INSTR" << false << true;
    QTest::newRow("usb text within board") << "USB0::0x2::INSTR"
                                           << "USB0::0x1::INSTR" << false << true;
    QTest::newRow("empty prefixes: text") << "1::b"
                                          << "1::a" << false << true;
    QTest::newRow("empty prefix against letters") << "0VXI::1::INSTR"
                                                  << "ASRL1::INSTR" << true << false;
    // The digit 0 comes before the colon in character order, so the right side is first.
    QTest::newRow("colon and digit: text") << "::INSTR"
                                           << "0::INSTR" << false << true;
    // With different prefixes the board has no say: ASRL9 stands before GPIB0.
    QTest::newRow("asrl before gpib") << "ASRL9::INSTR"
                                      << "GPIB0::1::INSTR" << true << false;
    QTest::newRow("gpib before tcpip") << "GPIB9::1::INSTR"
                                       << "TCPIP0::1.1.1.1::INSTR" << true << false;
    QTest::newRow("tcpip before vxi") << "TCPIP9::1.1.1.1::INSTR"
                                      << "VXI0::1::INSTR" << true << false;
    // By text the capital V would put VXI1 first; the prefixes match without regard to case, so
    // board 0 wins.
    QTest::newRow("mixed case, by board") << "vxi0::1::INSTR"
                                          << "VXI1::1::INSTR" << true << false;
    QTest::newRow("identical") << "VXI0::1::INSTR"
                               << "VXI0::1::INSTR" << false << false;
}

void tst_descriptors::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aBeforeB);
    QFETCH(bool, bBeforeA);
    // Asking both ways catches a comparison that claims each of two descriptors to be before the
    // other.
    QCOMPARE(descriptorLessThan(a, b), aBeforeB);
    QCOMPARE(descriptorLessThan(b, a), bBeforeA);
}

// "VXI1" < "XYZ0" < "vxi0" by text, but "vxi0" < "VXI1" by board number: no strict
// weak order exists, which makes an introsort run past the range it sorts.
void tst_descriptors::cyclicOrderSortsSafely()
{
    const QStringList cycle = {QStringLiteral("VXI1::1::INSTR"), QStringLiteral("XYZ0::1::INSTR"),
                               QStringLiteral("vxi0::1::INSTR")};
    // These three checks make sure that the circle really exists; if the comparison changes so
    // that it no longer does, the test says so here.
    QVERIFY(descriptorLessThan(cycle[0], cycle[1]));
    QVERIFY(descriptorLessThan(cycle[1], cycle[2]));
    QVERIFY(descriptorLessThan(cycle[2], cycle[0]));

    // A fixed seed gives the same list on each run, so a failure can be repeated.
    std::mt19937 random(4750);
    QStringList descriptors;
    // There are 2000 entries but at most 160 different texts, 40 of each kind, so the list is full
    // of duplicates and of the circle above.
    for (int n = 0; n < 2000; ++n) {
        const int board = int(random() % 40);
        switch (random() % 4) {
        case 0:
            descriptors << QStringLiteral("VXI%1::1::INSTR").arg(board);
            break;
        case 1:
            descriptors << QStringLiteral("vxi%1::1::INSTR").arg(board);
            break;
        case 2:
            descriptors << QStringLiteral("XYZ%1::1::INSTR").arg(board);
            break;
        default:
            descriptors << QStringLiteral("TCPIP%1::10.0.0.%2::INSTR").arg(board % 2).arg(board);
        }
    }
    QStringList sorted = descriptors;
    // The second argument tells how to get the descriptor from an item; here the item is the
    // descriptor itself.
    sortByDescriptor(sorted, [](const QString &descriptor) { return descriptor; });

    // In a circle no single order is right, so only the content is checked: sorted as plain text,
    // both lists must match, which shows that no entry was lost, doubled or altered.
    QStringList expected = descriptors;
    expected.sort();
    QStringList actual = sorted;
    actual.sort();
    QCOMPARE(actual, expected);
}

// Numbers that begin with 51, such as 5100 and 51234, get the network default, the others the VXI
// one. A bare 51 counts as padded in front and so does not begin with 51.
void tst_descriptors::defaultDescriptorPerModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("expected");
    QTest::newRow("4750") << 4750 << "VXI0::1::INSTR";
    QTest::newRow("4700") << 4700 << "VXI0::1::INSTR";
    QTest::newRow("5100") << 5100 << "TCPIP::192.168.0.100::INSTR";
    QTest::newRow("51, padded") << 51 << "VXI0::1::INSTR";
    QTest::newRow("51234") << 51234 << "TCPIP::192.168.0.100::INSTR";
    QTest::newRow("0") << 0 << "VXI0::1::INSTR";
}

void tst_descriptors::defaultDescriptorPerModel()
{
    QFETCH(int, model);
    QFETCH(QString, expected);
    QCOMPARE(defaultDescriptor(model), expected);
    // Does not depend on the row: the example address held as a constant must stay the one used in
    // the network default.
    QVERIFY(defaultDescriptor(5100).contains(QLatin1String(exampleHostAddress)));
}

void tst_descriptors::fileLocation_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("expected");

    // Asked of the system at run time, so the expected path fits the machine and user that run the
    // test.
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QTest::newRow("set") << true << QByteArray("/srv/profile") << "/srv/profile/Orvane/DefaultInstrDescr.ini";
    QTest::newRow("unset") << false << QByteArray() << fallback + "/Orvane/DefaultInstrDescr.ini";
    // A variable that is set but empty is treated like one that is not set; otherwise the path
    // would begin at the root, as /Orvane.
    QTest::newRow("empty") << true << QByteArray() << fallback + "/Orvane/DefaultInstrDescr.ini";
}

void tst_descriptors::fileLocation()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, profile);
    QFETCH(QString, expected);

    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether it
    // was set has to be kept separately to restore it exactly.
    const bool wasSet = qEnvironmentVariableIsSet("ALLUSERSPROFILE");
    const QByteArray saved = qgetenv("ALLUSERSPROFILE");
    if (set)
        qputenv("ALLUSERSPROFILE", profile);
    else
        qunsetenv("ALLUSERSPROFILE");
    // The path is taken while the variable is changed, but compared only after it is restored: a
    // failed QCOMPARE returns at once and would leave the changed value to the rows that follow.
    const QString path = descriptorFilePath();
    if (wasSet)
        qputenv("ALLUSERSPROFILE", saved);
    else
        qunsetenv("ALLUSERSPROFILE");

    QCOMPARE(path, expected);
}

// Runs with a QCoreApplication and no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_descriptors)
#include "tst_descriptors.moc"
