#ifndef KX4750FP_COMMANDLINE_H
#define KX4750FP_COMMANDLINE_H

#include "kx4700fp_connectRequest.h"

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
    enum class outcome { run, help, version, error };

    kx4750fp_commandLine();

    outcome parse(const QStringList &arguments);
    QString errorText() const { return m_error; }
    // Needs an application object (the toolkit reads the program name from it).
    QString helpText() const;

    kx4700fp_connectRequest connectRequest() const;
    // --trace, else KX4700FP_TRACE; empty: no trace.
    QString traceFile() const;

private:
    void addToolkitOptions();

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_resource;
    QCommandLineOption m_demo;
    QCommandLineOption m_trace;
    QString m_error;
};

#endif
