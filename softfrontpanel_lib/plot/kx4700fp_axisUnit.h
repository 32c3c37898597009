#ifndef KX4700FP_AXISUNIT_H
#define KX4700FP_AXISUNIT_H

#include <QString>

// The unit an axis of time or frequency is labelled in, chosen by the largest value it
// shows so that its labels have few digits: s, ms, µs, ns; Hz, kHz, MHz, GHz.
struct kx4700fp_axisUnit {
    QString symbol;
    double perUnit = 1.0; // base units (s, Hz) per unit

    static kx4700fp_axisUnit forTime(double largestSeconds);
    static kx4700fp_axisUnit forFrequency(double largestHertz);

    // A value in the base unit written in this one: "40.96 ms".
    QString text(double value, int precision = 6) const;
};

#endif
