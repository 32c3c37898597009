#ifndef KX4700FP_FIFOSAMPLERATE_H
#define KX4700FP_FIFOSAMPLERATE_H

// The sample rate a card slot's buffer was taken at, as the user gave it for the plot's
// time and frequency axes; remembered per slot in the user's own settings. 0 is none.
class kx4700fp_fifoSampleRate
{
public:
    static double of(int slot);
    static void set(int slot, double hertz);
};

#endif
