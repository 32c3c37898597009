#ifndef KX4700FP_CONNECTREQUEST_H
#define KX4700FP_CONNECTREQUEST_H

#include <QString>

// How the panel is asked to connect when it starts (from its command line);
// the default asks the user "How to connect".
struct kx4700fp_connectRequest {
    bool demo = false;
    // Non-empty: connect to it at once, as if typed in "Enter Address", but
    // without adding it to the remembered descriptors. A failure asks the same
    // questions as a typed descriptor's.
    QString descriptor;
    // Set by a run nobody watches (--describe): a descriptor that cannot be
    // opened then ends the flow at once, with the reason written here, instead
    // of asking a question no one answers.
    QString *failureReason = nullptr;
};

#endif
