#ifndef KXTEST_SCALEDRUN_H
#define KXTEST_SCALEDRUN_H

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kxtest {

// What a run of this test program at another scale did.
struct ScaledRun {
    bool finished = false; // within the time it was given
    bool normalExit = false;
    int exitCode = -1;
    QByteArray output; // standard output and error together
};

// Runs some of this test program's own functions again in a child process with
// QT_SCALE_FACTOR set: the toolkit reads the scale once, when the application
// object is made, so a second scale needs a process of its own.
ScaledRun runOwnTestsAtScale(const QString &scale, const QStringList &testFunctions, int timeoutMs);

} // namespace kxtest

#endif
