#ifndef KX4700FP_PARSEDNUMBER_H
#define KX4700FP_PARSEDNUMBER_H

#include <QtGlobal>

// A number as buffer files and fills write it: an optional sign, an optional
// "0x" for hexadecimal, digits. What a negative or a too-large number means is
// left to the reader: a file refuses a negative hexadecimal, a fill takes it.
struct kx4700fp_parsedNumber {
    bool negative = false;
    bool hexadecimal = false;
    quint64 magnitude = 0;
    // The digits are fine but more than 64 bits hold.
    bool outOfRange = false;

    // The whole of [begin, end) must be the number; false if it is not one.
    static bool parse(const char *begin, const char *end, kx4700fp_parsedNumber *number);
};

#endif
