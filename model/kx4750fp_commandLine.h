#ifndef KX4750FP_COMMANDLINE_H
#define KX4750FP_COMMANDLINE_H

#include "connection/kx4700fp_connectRequest.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

// The program's command line. It is read before any application object
// exists, so --help, --version and a wrong option need neither a display nor
// VISA. The toolkit's own options (-style, -platform, -display, ...) are known
// here only to be let through: the application object reads them itself.
class kx4750fp_commandLine
{
    Q_DECLARE_TR_FUNCTIONS(kx4750fp_commandLine)

public:
    enum class outcome { run, describe, help, version, error };

    kx4750fp_commandLine();

    // Arguments as argumentText gives them, the program's name first.
    outcome parse(const QStringList &arguments);
    QString errorText() const { return m_error; }
    // Needs an application object (the toolkit reads the program name from it).
    QString helpText() const;

    kx4700fp_connectRequest connectRequest() const;
    // --trace, else KX4700FP_TRACE, as the bytes given; empty: no trace.
    QByteArray traceFile() const;
    // --describe: where the connected module's simulator description goes.
    QByteArray describeFile() const;
    // --record: where the recorded session's C program goes; empty: not recorded at start.
    QByteArray recordFile() const;

    // An argument's bytes as text without losing any: valid UTF-8 is read as
    // UTF-8, every other byte as a lone surrogate (U+DC80 to U+DCFF), which
    // argumentBytes turns back into that byte. A file name so keeps its bytes.
    static QString argumentText(const QByteArray &bytes);
    static QByteArray argumentBytes(const QString &text);

private:
    void addToolkitOptions();
    QString checkValues() const;
    QString checkSavedFile(const QCommandLineOption &option) const;

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_resource;
    QCommandLineOption m_demo;
    QCommandLineOption m_trace;
    QCommandLineOption m_describe;
    QCommandLineOption m_record;
    QString m_error;
};

#endif
