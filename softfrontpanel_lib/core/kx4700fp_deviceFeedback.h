#ifndef KX4700FP_DEVICEFEEDBACK_H
#define KX4700FP_DEVICEFEEDBACK_H

#include "core/kx4700fp_feedbackValue.h"
#include "core/kx4700fp_recordedAction.h"
#include "visa.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <initializer_list>

// The words the status line shows for the outcome of a device action ("Wrote
// 0xBEEF to register 0x10 of card 3"). They are made on the one path every
// device call takes, from the call's signature text and its arguments, and
// announced by a signal that the window receives queued: a call from a worker
// thread reaches the status line on the window's thread, and no panel slot
// writes the status line itself. Calls without words (attribute reads, the
// monitor's polled reads) announce nothing. Off until someone listens.
class kx4700fp_deviceFeedback : public QObject
{
    Q_OBJECT
public:
    static kx4700fp_deviceFeedback *instance();
    static bool listening() { return s_listeners.load(std::memory_order_relaxed) > 0; }
    // Counted: each listen() is matched by one stopListening().
    static void listen();
    static void stopListening();

    // The words for one finished call; empty for a call that has none.
    static QString describe(const char *signature, ViStatus status,
                            std::initializer_list<kx4700fp_feedbackValue> arguments);
    // Announces the action's words, and the action itself for whoever turns it into code.
    static void post(const kx4700fp_recordedAction &action);

    // A reference voltage as the reference list shows it.
    static QString referenceText(double volts);

signals:
    // failed: the call answered an error (a negative status).
    void actionReported(const QString &text, bool failed);
    // The same action with its arguments and results, announced after actionReported.
    void actionRecorded(const kx4700fp_recordedAction &action);

private:
    kx4700fp_deviceFeedback();
    static std::atomic<int> s_listeners;
};

#endif
