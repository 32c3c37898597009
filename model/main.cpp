#include "kx4700fp_splashLabel.h"
#include "kx4700fp_trace.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"
#include "kx4750fp_commandLine.h"
#include "kx4750fp_guiStartGuard.h"

#include <QApplication>
#include <QSplashScreen>

#include <cstdio>
#include <memory>

namespace {

const char programName[] = "kx4750fp";

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void runPanel(int &argc, char **argv, const kx4700fp_connectRequest &request)
{
    kx4750fp_guiStartGuard startGuard;
    kx4700fp_app::noteStyleRequest(argc, argv);
    QApplication app(argc, argv);
    startGuard.release();
    kx4700fp_trace::reportFailuresTo(&app);
    kx4750_mb model;

    auto splash = std::make_unique<QSplashScreen>(
        kx4700fp_splashLabel(1.0f, 20, model.modelNumber, false, model.copyrightText(), model.modelDescription()));
    splash->show();

    // Connects before anything is shown; giving up ends the process here.
    kx4750fp_App window(&model, request);
    window.show();
    splash->finish(&window);
    splash.reset();

    app.exec();
    kx4700fp_trace::reportFailuresTo(nullptr);
}

// Answers the exit status when the command line ends the program before the
// panel starts, -1 when the panel is to start.
int handleCommandLine(int argc, char **argv, kx4750fp_commandLine &commandLine)
{
    QCoreApplication::setApplicationName(QLatin1String(programName));
    QCoreApplication::setApplicationVersion(kx4750_mb().sfpVersion());
    switch (commandLine.parse(argumentList(argc, argv))) {
    case kx4750fp_commandLine::outcome::help: {
        // The toolkit reads the program name for the usage line from an application object.
        QCoreApplication textOnly(argc, argv);
        std::fputs(commandLine.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    case kx4750fp_commandLine::outcome::version:
        std::printf("%s %s\n", programName, QCoreApplication::applicationVersion().toLocal8Bit().constData());
        return 0;
    case kx4750fp_commandLine::outcome::error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", programName,
                     commandLine.errorText().toLocal8Bit().constData(), programName);
        return 1;
    case kx4750fp_commandLine::outcome::run:
        break;
    }

    const QString traceFile = commandLine.traceFile();
    QString error;
    if (!traceFile.isEmpty() && !kx4700fp_trace::start(traceFile, &error)) {
        std::fprintf(stderr, "%s: cannot write the trace to \"%s\": %s\n", programName,
                     traceFile.toLocal8Bit().constData(), error.toLocal8Bit().constData());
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

    Q_INIT_RESOURCE(kx4700fp);
    Q_INIT_RESOURCE(kx4750fp);
    runPanel(argc, argv, commandLine.connectRequest());
    Q_CLEANUP_RESOURCE(kx4750fp);
    Q_CLEANUP_RESOURCE(kx4700fp);
    return kx4700fp_trace::stop() ? 0 : 1;
}
