/*
 * Helpers shared by the test programs: scratch user settings, recorded exits, fixture paths, text
 * helpers and capture of standard output. The settings folder is set up during static
 * initialization, while exits are recorded only once catchExit() has been called. The exit
 * counters belong to the whole process and carry over between test functions until
 * resetExitCalls().
 */
#include "kxtest_support.h"

#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_userSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Outside the namespace because Q_INIT_RESOURCE declares a global function and cannot be used
// inside one.
static void kxtestInitLibraryResources()
{
    Q_INIT_RESOURCE(kx4700fp);
    Q_INIT_RESOURCE(kx4750fp);
}

namespace kxtest {

namespace {

// The program's own settings identity, as its entry point sets it.
struct scratchUserConfig {
    scratchUserConfig()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        kx4700fp_userSettings::setIdentity({QStringLiteral("Orvane"), QStringLiteral("kx4750fp")});
    }
    QTemporaryDir folder;
};

scratchUserConfig &userConfig()
{
    // Built at the first call, so it is ready even if another file's static initialization asks
    // for it first.
    static scratchUserConfig config;
    return config;
}

// Before main(), so not even a test's first window reads the real user's settings.
[[maybe_unused]] const bool userConfigRedirected = (userConfig(), true);

int exitCallCount = 0;
int exitStatus = -1;
// Unlike a real exit this returns, so the code after the exit call goes on running.
void recordExit(int status)
{
    ++exitCallCount;
    exitStatus = status;
}
} // namespace

void initResources()
{
    kxtestInitLibraryResources();
}

void catchExit()
{
    kx4700fp_setExitFunction(recordExit);
}

int exitCalls()
{
    return exitCallCount;
}

int lastExitStatus()
{
    return exitStatus;
}

void resetExitCalls()
{
    exitCallCount = 0;
    exitStatus = -1;
}

QString fixture(const QString &name)
{
    return QDir(QStringLiteral(KXTEST_FIXTURES)).filePath(name);
}

QString userConfigFolder()
{
    return userConfig().folder.path();
}

QString withoutMnemonic(const QString &text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the '&' and takes the next character as it is: "&File" gives "File" and "A && B"
        // gives "A & B". An '&' at the very end is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

StdoutCapture::StdoutCapture()
{
    // Text still buffered from before must reach the real output, not the capture file.
    std::fflush(stdout);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kxtest-stdout-XXXXXX"));
    // The QTemporaryFile object ends with this constructor, but the file must last until the
    // destructor removes it.
    file.setAutoRemove(false);
    file.open();
    m_path = file.fileName();
    file.close();
    m_captureFd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_TRUNC);
    m_savedFd = ::dup(STDOUT_FILENO);
    ::dup2(m_captureFd, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    // Flushed while the redirection still holds; otherwise the rest of the captured text would
    // appear on the real output.
    std::fflush(stdout);
    ::dup2(m_savedFd, STDOUT_FILENO);
    ::close(m_savedFd);
    ::close(m_captureFd);
    QFile::remove(m_path);
}

QString StdoutCapture::text()
{
    // Brings the file up to date. Each call reads it from the start, so a second call returns the
    // earlier text again.
    std::fflush(stdout);
    QFile file(m_path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace kxtest
