/*
 * Starts this same test executable again with another scale factor, waits for it within the given
 * time and returns its exit state and output.
 */
#include "kxtest_scaledRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace kxtest {

ScaledRun runOwnTestsAtScale(const QString &scale, const QStringList &testFunctions, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // QtTest takes function names as arguments and runs just those.
    child.start(QCoreApplication::applicationFilePath(), testFunctions);
    ScaledRun run;
    run.finished = child.waitForFinished(timeoutMs);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.normalExit = run.finished && child.exitStatus() == QProcess::NormalExit;
    if (run.normalExit)
        run.exitCode = child.exitCode();
    // Read after a timeout too, so the output shows how far a killed child got.
    run.output = child.readAll();
    return run;
}

} // namespace kxtest
