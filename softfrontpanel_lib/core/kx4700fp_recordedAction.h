#ifndef KX4700FP_RECORDEDACTION_H
#define KX4700FP_RECORDEDACTION_H

#include "core/kx4700fp_feedbackValue.h"
#include "visa.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <vector>

// One argument of a recorded device action, as the call's signature names it.
struct kx4700fp_recordedArgument {
    QByteArray name;
    // An output: value is what the call returned through it.
    bool out = false;
    // A number, or nothing the recording can replay (the common pointer, a handler).
    kx4700fp_feedbackValue value;
    // An element block (a FIFO transfer): its elements after the call, zero-extended.
    std::vector<quint64> block;
};

// A device action as the panel made it: operation, arguments with the values
// read back, the status the driver answered and the status line's words for it.
// Recorded actions become a program that makes the same calls again. An
// interrupt the driver delivered is kept among them as the operation
// "interrupt" with its group and line.
struct kx4700fp_recordedAction {
    QByteArray operation;
    std::vector<kx4700fp_recordedArgument> arguments;
    ViStatus status = VI_SUCCESS;
    QString words;
    // A call the panel repeats on a timer (the line monitor).
    bool polled = false;
    // How many identical polled calls this one stands for.
    int repeats = 1;

    const kx4700fp_recordedArgument *argument(const char *name) const
    {
        for (const kx4700fp_recordedArgument &argument : arguments) {
            if (argument.name == name)
                return &argument;
        }
        return nullptr;
    }
};

Q_DECLARE_METATYPE(kx4700fp_recordedAction)

#endif
