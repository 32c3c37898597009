/*
 * Takes instrument descriptors apart and orders them, and supplies the default descriptor and the
 * path of the descriptor file. One tolerant parser feeds the prefix, board and address queries and
 * the ordering: it reports no error, and what it cannot read stays empty or zero. The group and
 * network tests work on the raw text instead, so they can disagree with the parsed prefix.
 */
#include "connection/kx4700fp_descriptors.h"

#include <QByteArray>
#include <QStandardPaths>

#include <climits>

const char exampleHostAddress[] = "192.168.0.100";
const char defaultVxiDescriptor[] = "VXI0::1::INSTR";

namespace {

// The longest interface prefix taken into account, as VISA's 256-byte find buffer allows.
constexpr int maxPrefixLength = 255;

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a decimal integer the way a "%d" conversion does (leading white space,
// optional sign, digits), clamped instead of overflowing. Advances pos past it;
// false, pos unchanged, when no digit follows.
bool readInt(const QByteArray &text, int &pos, int &value)
{
    int i = pos;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i]))
        return false;
    long long magnitude = 0;
    // Stopping at 2147483648, one above INT_MAX, keeps the product within range for any number of
    // digits and still lets INT_MIN through; "99999999999" gives 2147483647.
    for (; i < text.size() && isDigit(text[i]); ++i)
        magnitude = std::min<long long>(magnitude * 10 + (text[i] - '0'), 1LL + INT_MAX);
    const long long signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
    pos = i;
    return true;
}

bool readLiteral(const QByteArray &text, int &pos, const char *literal)
{
    const QByteArray expected(literal);
    if (text.mid(pos, expected.size()) != expected)
        return false;
    pos += expected.size();
    return true;
}

int prefixLength(const QByteArray &text)
{
    int length = 0;
    while (length < text.size() && length < maxPrefixLength && isAsciiLetter(text[length]))
        ++length;
    return length;
}

struct parsedDescriptor {
    QByteArray prefix;
    int board = 0;
    std::array<int, 4> address{};
};

parsedDescriptor parse(const QString &descriptor)
{
    const QByteArray text = descriptor.toLatin1();
    parsedDescriptor parsed;
    int pos = prefixLength(text);
    parsed.prefix = text.left(pos).toUpper();
    // The order matters: the board is read for every prefix, so "GPIB3::5" gives board 3, and only
    // TCPIP goes on to the address.
    if (!readInt(text, pos, parsed.board) || parsed.prefix != "TCPIP" || !readLiteral(text, pos, "::"))
        return parsed;
    // Numbers read before a mismatch are kept: "TCPIP0::10.1.host" gives 10, 1, 0, 0.
    for (int n = 0; n < 4; ++n) {
        if ((n > 0 && !readLiteral(text, pos, ".")) || !readInt(text, pos, parsed.address[n]))
            break;
    }
    return parsed;
}

bool isBoardOrderedPrefix(const QByteArray &prefix)
{
    static const char *const prefixes[] = {"VXI", "GPIB", "SOCKET", "BACKPLANE", "PXI", "ASRL"};
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&prefix](const char *candidate) { return prefix == candidate; });
}

} // namespace

QString interfacePrefix(const QString &descriptor)
{
    return QString::fromLatin1(parse(descriptor).prefix);
}

int boardNumber(const QString &descriptor)
{
    return parse(descriptor).board;
}

std::array<int, 4> networkAddressNumbers(const QString &descriptor)
{
    return parse(descriptor).address;
}

QString interfaceGroup(const QString &descriptor)
{
    return descriptor.section(QLatin1Char(':'), 0, 0);
}

bool isNetworkDescriptor(const QString &descriptor)
{
    return descriptor.toUpper().contains(QLatin1String("TCPIP"));
}

bool descriptorLessThan(const QString &a, const QString &b)
{
    const parsedDescriptor left = parse(a);
    const parsedDescriptor right = parse(b);
    if (left.prefix != right.prefix)
        return a < b;
    if (left.prefix == "TCPIP") {
        const std::array<int, 5> leftKey{left.board, left.address[0], left.address[1], left.address[2],
                                         left.address[3]};
        const std::array<int, 5> rightKey{right.board, right.address[0], right.address[1], right.address[2],
                                          right.address[3]};
        return leftKey < rightKey;
    }
    // Only the board counts here: "VXI0::1::INSTR" and "VXI0::2::INSTR" are equivalent, neither
    // less than the other, so this order must not be used to tell descriptors apart.
    if (isBoardOrderedPrefix(left.prefix))
        return left.board < right.board;
    return a < b;
}

QString defaultDescriptor(int modelNumber)
{
    // The number is padded with blanks to four places before the test: 5120 matches, while 514
    // becomes " 514" and gets the VXI default.
    if (QStringLiteral("%1").arg(modelNumber, 4).startsWith(QLatin1String("51")))
        return QStringLiteral("TCPIP::%1::INSTR").arg(QLatin1String(exampleHostAddress));
    return QLatin1String(defaultVxiDescriptor);
}

QString descriptorFilePath()
{
    QString base = qEnvironmentVariable("ALLUSERSPROFILE");
#ifdef Q_OS_WIN
    if (base.isEmpty())
        base = QStringLiteral("c:\\vxipnp");
    return base + QStringLiteral("\\Orvane\\DefaultInstrDescr.ini");
#else
    // An unset variable and an empty one both lead to the fallback.
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/Orvane/DefaultInstrDescr.ini");
#endif
}
