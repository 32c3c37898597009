#ifndef KXTEST_PROGRAMRUN_H
#define KXTEST_PROGRAMRUN_H

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kxtest {

// What the real program did in one run.
struct ProgramRun {
    bool finished = false; // within the 30 s a run may take
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1; // -1 unless it finished and exited normally
    QString out;
    QStringList errLines; // standard error without the toolkit's own chatter
};

// The real program, as a user starts it. Without answers it gets no display at
// all; with answers it runs offscreen and the preloaded helper clicks them.
ProgramRun runProgram(const QStringList &arguments, const QString &answers,
                      const QList<QPair<QString, QString>> &extraEnvironment = {});

} // namespace kxtest

#endif
