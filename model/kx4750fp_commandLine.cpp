#include "kx4750fp_commandLine.h"

#include <QCoreApplication>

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
const char *const toolkitFlagOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};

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
              QStringLiteral("file"))
{
    m_parser.setApplicationDescription(tr("Zentrio 4750 Soft Front Panel"));
    // "-style fusion" is one option with a value, as the toolkit reads it, not five letters.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOptions({m_help, m_version, m_resource, m_demo, m_trace});
    addToolkitOptions();
}

void kx4750fp_commandLine::addToolkitOptions()
{
    for (const char *name : toolkitValueOptions) {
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
    const bool parsed = m_parser.parse(arguments);
    // Asking for help or the version wins over anything else on the line.
    if (m_parser.isSet(m_help))
        return outcome::help;
    if (m_parser.isSet(m_version))
        return outcome::version;
    if (!parsed) {
        m_error = m_parser.errorText();
        return outcome::error;
    }
    if (!m_parser.positionalArguments().isEmpty()) {
        m_error = tr("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst());
        return outcome::error;
    }
    if (m_parser.isSet(m_resource) && m_parser.value(m_resource).trimmed().isEmpty()) {
        m_error = tr("--resource needs a descriptor.");
        return outcome::error;
    }
    if (m_parser.isSet(m_resource) && m_parser.isSet(m_demo)) {
        m_error = tr("--resource and --demo exclude each other.");
        return outcome::error;
    }
    if (m_parser.isSet(m_trace) && m_parser.value(m_trace).isEmpty()) {
        m_error = tr("--trace needs a file name.");
        return outcome::error;
    }
    return outcome::run;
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

QString kx4750fp_commandLine::traceFile() const
{
    if (m_parser.isSet(m_trace))
        return m_parser.value(m_trace);
    return qEnvironmentVariable("KX4700FP_TRACE");
}
