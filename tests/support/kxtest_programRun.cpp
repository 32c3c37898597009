/*
 * Runs the built program in a child process and gathers what it did. runProgram prepares the
 * environment, waits for the end and fills a ProgramRun, with the error output passed through
 * programErrLines. The answers text selects the mode: when it is empty, neither the offscreen
 * platform nor the preloaded helper is set up.
 */
#include "kxtest_programRun.h"

#include "kxtest_support.h"

#include <QProcessEnvironment>

namespace kxtest {

namespace {

// Order matters: inherited variables are removed first and the extra ones inserted last, so a
// caller can override any setting made here.
QProcessEnvironment programEnvironment(const QString &answers, const QList<QPair<QString, QString>> &extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KX4700FP_TRACE"})
        environment.remove(QLatin1String(name));
    // AddressSanitizer stops a program at startup when another library is loaded ahead of its
    // runtime, as LD_PRELOAD does; this turns that check off.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    environment.insert(QStringLiteral("KX4700_SIM_CONFIG"), QString());
    // Sends the child's settings to the same scratch folder this test process uses, not to the
    // real user's.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), userConfigFolder());
    if (!answers.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KXTEST_AUTOANSWER_LIBRARY));
        environment.insert(QStringLiteral("KXTEST_AUTO_ANSWER"), answers);
    }
    for (const auto &variable : extra)
        environment.insert(variable.first, variable.second);
    return environment;
}

QStringList programErrLines(const QString &err)
{
    QStringList lines;
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The toolkit's own chatter on an offscreen platform is not the program's.
        if (!line.startsWith(QLatin1String("QStandardPaths:")) && !line.contains(QLatin1String("propagateSizeHints")))
            lines << line;
    }
    return lines;
}

} // namespace

ProgramRun runProgram(const QStringList &arguments, const QString &answers,
                      const QList<QPair<QString, QString>> &extraEnvironment)
{
    QProcess program;
    program.setProcessEnvironment(programEnvironment(answers, extraEnvironment));
    program.start(QStringLiteral(KXTEST_PROGRAM), arguments);
    ProgramRun run;
    // Also false when the program could not be started. The result then keeps its defaults, with
    // exit code -1 and no output.
    if (!program.waitForFinished(30000)) {
        program.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        program.waitForFinished();
        return run;
    }
    run.finished = true;
    run.exitStatus = program.exitStatus();
    // Qt defines an exit code only for a normal exit, so a crash leaves it at -1.
    if (program.exitStatus() == QProcess::NormalExit)
        run.exitCode = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.errLines = programErrLines(QString::fromLocal8Bit(program.readAllStandardError()));
    return run;
}

} // namespace kxtest
