#ifndef KXTEST_SUPPORT_H
#define KXTEST_SUPPORT_H

#include <QString>
#include <QStringList>

class QComboBox;

namespace kxtest {

// Registers the compiled-in pictures and licence texts, as start-up does.
void initResources();

// Replaces the process exit of the panel (error box Yes, a given-up connection)
// by one that records the status and returns; exitCalls() counts the calls.
void catchExit();
int exitCalls();
int lastExitStatus();
void resetExitCalls();

// The folder that stands for the user's own configuration in this test process:
// the panel's per-user settings (window places, open panels) go there, never
// into the real user's. Set up before main() runs; programs a test starts get
// it as XDG_CONFIG_HOME.
QString userConfigFolder();

// Path of a file below tests/fixtures.
QString fixture(const QString &name);

// A control's text as it reads on screen: the mnemonic marks taken out ("&&" is one "&").
QString withoutMnemonic(const QString &text);

// The texts of a combo box's items, in list order.
QStringList itemTexts(const QComboBox *box);

// Captures what the panel prints on standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    QString text(); // everything printed so far
private:
    int m_savedFd = -1;
    int m_captureFd = -1;
    QString m_path;
};

} // namespace kxtest

#endif
