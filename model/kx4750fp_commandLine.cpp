/*
 * Turns the program's arguments into one outcome plus the values the start-up code asks for
 * afterwards. The constructor registers the options, parse checks a whole line, and the value
 * accessors read from the same parser, so they mean something only after parse. Arguments first
 * pass through argumentText, which keeps bytes that are not UTF-8 as lone surrogates, and file
 * names leave through argumentBytes, which restores them. The check on saved files relies on that
 * pairing to tell a UTF-8 name from any other.
 */
#include "kx4750fp_commandLine.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The toolkit's documented start-up options, with and without a value.
const char *const toolkitValueOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "session",
                                           "display",
                                           "geometry",
                                           "style",
                                           "stylesheet",
                                           "name",
                                           "title",
                                           "visual",
                                           "qmljsdebugger",
                                           "dialogs"};
// These take no value. Listed among the value options, one of them would swallow the argument
// after it.
const char *const toolkitFlagOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};

// The length of the well-formed UTF-8 sequence at bytes, 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
int utf8SequenceLength(const uchar *bytes, qsizetype left)
{
    // Needs at least one byte at bytes, since the lead is read before left is checked.
    const uchar lead = bytes[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    uint code = 0;
    // The lowest code point that needs this length; anything below it is an overlong form.
    uint smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop so that it cannot read past the end: E2 82 with left 2 wants 3 bytes
    // and gives 0.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes 0x03 << 6 |
        // 0x29 = 0xE9.
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    // C0 AF decodes to 0x2F, below 0x80, and is refused; ED A0 80 gives the surrogate 0xD800, and
    // F4 90 80 80 gives 0x110000, past the last code point.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Byte b is kept as U+DC00 + b. Bytes below 0x80 are complete UTF-8 by themselves and need no
// escape, so the range starts at 0x80.
constexpr ushort escapedByteBase = 0xDC00;

bool isEscapedByte(QChar c)
{
    return c.unicode() >= escapedByteBase + 0x80 && c.unicode() <= escapedByteBase + 0xFF;
}

// A VISA resource string is printable ASCII; anything else would reach the driver altered.
bool isPlainText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

} // namespace

kx4750fp_commandLine::kx4750fp_commandLine()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, tr("Shows this help and exits.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")}, tr("Shows the program's version and exits.")),
      m_resource(QStringLiteral("resource"),
                 tr("Connects to the module with this VISA resource descriptor at once, "
                    "as if typed in \"Enter Address\", without remembering it."),
                 QStringLiteral("descriptor")),
      m_demo(QStringLiteral("demo"), tr("Starts in demo mode, without a module.")),
      m_trace(QStringLiteral("trace"), tr("Writes a trace of every device call to file (- for standard error)."),
              QStringLiteral("file")),
      m_describe(QStringLiteral("describe"),
                 tr("Connects as usual, writes a simulator description of the module reached to file, and exits."),
                 QStringLiteral("file")),
      m_record(QStringLiteral("record"),
               tr("Records the device actions of the session as a C program, written to file when the "
                  "recording ends."),
               QStringLiteral("file.c"))
{
    m_parser.setApplicationDescription(tr("Zentrio 4750 Soft Front Panel"));
    // "-style fusion" is one option with a value, as the toolkit reads it, not five letters.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Added before the toolkit's options, because the parser refuses a name that is already taken.
    m_parser.addOptions({m_help, m_version, m_resource, m_demo, m_trace, m_describe, m_record});
    addToolkitOptions();
}

void kx4750fp_commandLine::addToolkitOptions()
{
    for (const char *name : toolkitValueOptions) {
        // The value name makes the option take an argument. Without it, the "fusion" of "-style
        // fusion" would count as positional and be refused by parse.
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        m_parser.addOption(option);
    }
    for (const char *name : toolkitFlagOptions) {
        QCommandLineOption option{QString::fromLatin1(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        m_parser.addOption(option);
    }
}

kx4750fp_commandLine::outcome kx4750fp_commandLine::parse(const QStringList &arguments)
{
    m_error.clear();
    // A wrong line is refused before anything on it is acted on, --help and --version included.
    if (!m_parser.parse(arguments))
        m_error = m_parser.errorText();
    else if (!m_parser.positionalArguments().isEmpty())
        m_error = tr("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst());
    if (!m_error.isEmpty())
        return outcome::error;
    // Help wins over version when both are given, and both are answered before checkValues looks
    // at the option values.
    if (m_parser.isSet(m_help))
        return outcome::help;
    if (m_parser.isSet(m_version))
        return outcome::version;
    m_error = checkValues();
    if (!m_error.isEmpty())
        return outcome::error;
    return m_parser.isSet(m_describe) ? outcome::describe : outcome::run;
}

QString kx4750fp_commandLine::checkValues() const
{
    // A second one would silently win over the first.
    if (m_parser.values(m_resource).size() > 1)
        return tr("--resource may be given only once.");
    if (m_parser.isSet(m_resource)) {
        // Trimmed just as connectRequest does it, so the text checked is the text used.
        const QString descriptor = m_parser.value(m_resource).trimmed();
        if (descriptor.isEmpty())
            return tr("--resource needs a descriptor.");
        if (!isPlainText(descriptor))
            return tr("--resource needs a descriptor of plain ASCII text; this one holds other characters.");
        if (m_parser.isSet(m_demo))
            return tr("--resource and --demo exclude each other.");
    }
    // The name need not be UTF-8 here, since traceFile hands it on as bytes; the files checked
    // below must be.
    if (m_parser.isSet(m_trace) && m_parser.value(m_trace).isEmpty())
        return tr("--trace needs a file name.");
    for (const QCommandLineOption *option : {&m_describe, &m_record}) {
        const QString problem = checkSavedFile(*option);
        if (!problem.isEmpty())
            return problem;
    }
    if (m_parser.isSet(m_record) && m_parser.isSet(m_describe))
        return tr("--record and --describe exclude each other.");
    return QString();
}

// A file the panel writes from a module's session: saved through the toolkit,
// which takes a name only as text, and with nothing to write in demo mode.
QString kx4750fp_commandLine::checkSavedFile(const QCommandLineOption &option) const
{
    if (!m_parser.isSet(option))
        return QString();
    const QString name = QStringLiteral("--") + option.names().constFirst();
    const QString file = m_parser.value(option);
    if (file.isEmpty())
        return tr("%1 needs a file name.").arg(name);
    // An escaped byte makes the two differ: E9 is held as U+DCE9, which argumentBytes turns back
    // into E9, while toUtf8 has no encoding for a lone surrogate and puts a replacement there.
    if (argumentBytes(file) != file.toUtf8())
        return tr("%1 needs a file name in UTF-8.").arg(name);
    if (m_parser.isSet(m_demo))
        return tr("%1 and --demo exclude each other.").arg(name);
    return QString();
}

QString kx4750fp_commandLine::helpText() const
{
    return m_parser.helpText() + tr("\nEnvironment:\n"
                                    "  KX4700FP_TRACE=file     Like --trace, when --trace is not given.\n"
                                    "  KX4700_SIM_CONFIG=file  The simulated installation's description.\n"
                                    "\nThe toolkit's own options (-style, -platform, -display, ...) are "
                                    "accepted too.\n");
}

kx4700fp_connectRequest kx4750fp_commandLine::connectRequest() const
{
    kx4700fp_connectRequest request;
    request.demo = m_parser.isSet(m_demo);
    request.descriptor = m_parser.value(m_resource).trimmed();
    return request;
}

QByteArray kx4750fp_commandLine::traceFile() const
{
    // The option wins over the environment; checkValues has already refused an empty name for it.
    if (m_parser.isSet(m_trace))
        return argumentBytes(m_parser.value(m_trace));
    return qgetenv("KX4700FP_TRACE");
}

QByteArray kx4750fp_commandLine::describeFile() const
{
    return argumentBytes(m_parser.value(m_describe));
}

QByteArray kx4750fp_commandLine::recordFile() const
{
    return argumentBytes(m_parser.value(m_record));
}

QString kx4750fp_commandLine::argumentText(const QByteArray &bytes)
{
    // fromUtf8 replaces malformed bytes, so a text that encodes back to the same bytes lost
    // nothing and needs no escapes.
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        return text;
    QString escaped;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(data + i, bytes.size() - i);
        if (length == 0) {
            // Only one byte is consumed, so decoding resumes at the very next one: 61 FF 62
            // becomes a, U+DCFF, b, and the cut sequence E2 82 becomes U+DCE2, U+DC82.
            escaped += QChar(ushort(escapedByteBase + data[i]));
            ++i;
            continue;
        }
        escaped += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return escaped;
}

QByteArray kx4750fp_commandLine::argumentBytes(const QString &text)
{
    QByteArray bytes;
    // Start of the ordinary text not yet written out; it is encoded in whole runs so that
    // surrogate pairs stay together.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low surrogate right after a high one is half of a character, not a byte.
        const bool pairEnd = i > 0 && text.at(i - 1).isHighSurrogate();
        // U+1F480 is the pair D83D DC80: its second half falls in the escape range but belongs to
        // the character, so it stays in the run.
        if (!isEscapedByte(text.at(i)) || pairEnd)
            continue;
        bytes += text.mid(runStart, i - runStart).toUtf8();
        bytes += char(text.at(i).unicode() - escapedByteBase);
        runStart = i + 1;
    }
    bytes += text.mid(runStart).toUtf8();
    return bytes;
}
