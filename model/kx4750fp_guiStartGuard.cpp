/*
 * Puts a message handler in place while the application object is built, and takes it out again in
 * release. Messages in the qt.qpa categories are held meanwhile, a fatal message ends the process
 * with a single line, and others pass straight through. The handler is a plain function, so its
 * state is file-level and serves one guard at a time.
 */
#include "kx4750fp_guiStartGuard.h"

#include "core/kx4700fp_trace.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QVector>

#include <cstdio>
#include <cstdlib>

namespace {

struct heldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QVector<heldMessage> heldMessages;
bool watching = false;

void watchHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    if (type == QtFatalMsg) {
        // The first held message gives the reason, not the fatal text itself.
        const QString reason = heldMessages.isEmpty() ? QString() : heldMessages.constFirst().text;
        std::fprintf(stderr, "%s\n", kx4750fp_guiStartGuard::failureText(reason).toLocal8Bit().constData());
        // _Exit runs no destructors or exit handlers, so the trace has to be stopped by hand
        // first.
        kx4700fp_trace::stop();
        std::_Exit(1);
    }
    if (category.startsWith("qt.qpa")) {
        heldMessages.append({type, category, text});
        return;
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

kx4750fp_guiStartGuard::kx4750fp_guiStartGuard()
{
    heldMessages.clear();
    previousHandler = qInstallMessageHandler(watchHandler);
    watching = true;
}

kx4750fp_guiStartGuard::~kx4750fp_guiStartGuard()
{
    release();
}

void kx4750fp_guiStartGuard::release()
{
    // The destructor calls this again after an explicit release, and that second call must do
    // nothing.
    if (!watching)
        return;
    watching = false;
    // Restored before the replay, so that a message raised during it goes to the earlier handler
    // and does not grow the list being walked.
    qInstallMessageHandler(previousHandler);
    for (const heldMessage &message : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

QString kx4750fp_guiStartGuard::failureText(const QString &platformMessage)
{
    const QString reason =
        platformMessage.trimmed().isEmpty() ? QStringLiteral("no display is available") : platformMessage.trimmed();
    return QStringLiteral("kx4750fp: cannot start the graphical interface: %1 "
                          "(set DISPLAY, or start with -platform offscreen)")
        .arg(reason);
}
