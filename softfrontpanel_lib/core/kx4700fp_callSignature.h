#ifndef KX4700FP_CALLSIGNATURE_H
#define KX4700FP_CALLSIGNATURE_H

#include <QByteArray>

#include <vector>

// The signature text a device call is made with, e.g.
// "readRegister16(common, slot, address:x, >value:x)", read into its parts:
// ":x" shows a number in hex; ">" marks a pointer through which the call
// returns a value (":x" or, for text, ":N" with the buffer's size); ":attr"
// shows a VISA attribute id by its name. The trace and the status-line words
// both read it from here.
class kx4700fp_callSignature
{
public:
    struct argument {
        QByteArray name;
        bool hex = false;
        bool attribute = false;
        bool out = false;
        int textSize = 0;
    };

    QByteArray operation;
    std::vector<argument> arguments;

    static kx4700fp_callSignature parse(const char *signature);
    // The signature is a string literal: it is parsed once per thread and
    // looked up by its address afterwards.
    static const kx4700fp_callSignature &of(const char *signature);
};

#endif
