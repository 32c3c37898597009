#include "core/kx4700fp_messages.h"
#include "capture/kx4700fp_moduleCapture.h"
#include "core/kx4700fp_splashLabel.h"
#include "core/kx4700fp_trace.h"
#include "core/kx4700fp_userSettings.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kx4750fp_commandLine.h"
#include "kx4750fp_guiStartGuard.h"

#include <QApplication>
#include <QFile>
#include <QSplashScreen>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char programName[] = "kx4750fp";
const char organizationName[] = "Orvane";

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(kx4750fp_commandLine::argumentText(QByteArray(argv[i])));
    return arguments;
}

// Help or version text that did not reach standard output is a failure.
int writeToStandardOutput(const QByteArray &text)
{
    const bool written = std::fputs(text.constData(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", programName, std::strerror(error));
    return 1;
}

int describeModule(const kx4750fp_App &window, const QByteArray &file)
{
    QString error;
    if (!kx4700fp_moduleCapture::write(window.connection(), QFile::decodeName(file), &error)) {
        std::fprintf(stderr, "%s: cannot describe the module in \"%s\": %s\n", programName, file.constData(),
                     error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

// The file of a --describe run, and how the program ends otherwise: giving
// up on connecting leaves the file unwritten, which is a failure.
QByteArray describeTarget;
QString describeConnectFailure;
kx4700fp_exitFunction exitWithoutDescribing = nullptr;

void giveUpDescribing(int)
{
    const QByteArray reason = describeConnectFailure.isEmpty() ? QByteArray("no module was connected")
                                                               : describeConnectFailure.toLocal8Bit();
    std::fprintf(stderr, "%s: cannot describe the module in \"%s\": %s\n", programName, describeTarget.constData(),
                 reason.constData());
    exitWithoutDescribing(1);
}

// Runs the panel, or with a describe file only connects and writes the
// description; answers the exit status.
// The window records from the start; false when there is no module to record.
bool startRecording(kx4750fp_App &window, const QByteArray &file)
{
    if (file.isEmpty() || window.recordTo(QFile::decodeName(file)))
        return true;
    std::fprintf(stderr, "%s: nothing is recorded in \"%s\": no module is connected\n", programName, file.constData());
    return false;
}

bool finishRecording(kx4750fp_App &window, const QByteArray &file)
{
    if (file.isEmpty() || window.finishRecording())
        return true;
    std::fprintf(stderr, "%s: the recorded session was not saved in \"%s\"\n", programName, file.constData());
    return false;
}

int runPanel(int &argc, char **argv, kx4700fp_connectRequest request, const QByteArray &describeFile,
             const QByteArray &recordFile)
{
    kx4750fp_guiStartGuard startGuard;
    kx4700fp_app::noteStyleRequest(argc, argv);
    QApplication app(argc, argv);
    startGuard.release();
    kx4700fp_trace::reportFailuresTo(&app);
    kx4750_mb model;

    int status = 0;
    if (!describeFile.isEmpty()) {
        // Connects before anything is shown; giving up ends the process here.
        describeTarget = describeFile;
        // A module named on the command line that cannot be opened ends the run; with no
        // module named the connection questions are asked as usual.
        if (!request.descriptor.isEmpty())
            request.failureReason = &describeConnectFailure;
        exitWithoutDescribing = kx4700fp_setExitFunction(giveUpDescribing);
        const kx4750fp_App window(&model, request);
        kx4700fp_setExitFunction(exitWithoutDescribing);
        status = describeModule(window, describeFile);
    } else {
        auto splash = std::make_unique<QSplashScreen>(
            kx4700fp_splashLabel(1.0f, 20, model.modelNumber, false, model.copyrightText(), model.modelDescription()));
        splash->show();

        kx4750fp_App window(&model, request);
        bool recorded = startRecording(window, recordFile);
        window.show();
        splash->finish(&window);
        splash.reset();
        app.exec();
        recorded = finishRecording(window, recordFile) && recorded;
        status = recorded ? 0 : 1;
    }
    kx4700fp_trace::reportFailuresTo(nullptr);
    return status;
}

// Answers the exit status when the command line ends the program before the
// panel starts, -1 when the panel is to start.
int handleCommandLine(int argc, char **argv, kx4750fp_commandLine &commandLine)
{
    kx4700fp_userSettings::setIdentity({QLatin1String(organizationName), QLatin1String(programName)});
    QCoreApplication::setApplicationVersion(kx4750_mb().sfpVersion());
    switch (commandLine.parse(argumentList(argc, argv))) {
    case kx4750fp_commandLine::outcome::help: {
        // The toolkit reads the program name for the usage line from an application object.
        QCoreApplication textOnly(argc, argv);
        return writeToStandardOutput(commandLine.helpText().toLocal8Bit());
    }
    case kx4750fp_commandLine::outcome::version:
        return writeToStandardOutput(QByteArray(programName) + ' ' +
                                     QCoreApplication::applicationVersion().toLocal8Bit() + '\n');
    case kx4750fp_commandLine::outcome::error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", programName,
                     kx4750fp_commandLine::argumentBytes(commandLine.errorText()).constData(), programName);
        return 1;
    case kx4750fp_commandLine::outcome::run:
    case kx4750fp_commandLine::outcome::describe:
        break;
    }

    const QByteArray traceFile = commandLine.traceFile();
    QString error;
    if (!traceFile.isEmpty() && !kx4700fp_trace::start(traceFile, &error)) {
        std::fprintf(stderr, "%s: cannot write the trace to \"%s\": %s\n", programName, traceFile.constData(),
                     error.toLocal8Bit().constData());
        return 1;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    kx4750fp_commandLine commandLine;
    const int earlyStatus = handleCommandLine(argc, argv, commandLine);
    if (earlyStatus >= 0)
        return earlyStatus;

    // Earlier versions kept the window state under the organization and the
    // recent buffer files under the program's name alone.
    kx4700fp_userSettings::migrate({{QLatin1String(organizationName), QLatin1String(programName)},
                                    {QLatin1String(programName), QLatin1String(programName)}});
    Q_INIT_RESOURCE(kx4700fp);
    Q_INIT_RESOURCE(kx4750fp);
    const int status =
        runPanel(argc, argv, commandLine.connectRequest(), commandLine.describeFile(), commandLine.recordFile());
    Q_CLEANUP_RESOURCE(kx4750fp);
    Q_CLEANUP_RESOURCE(kx4700fp);
    const bool traceComplete = kx4700fp_trace::stop();
    return traceComplete ? status : 1;
}
