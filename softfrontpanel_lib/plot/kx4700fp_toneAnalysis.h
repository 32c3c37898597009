#ifndef KX4700FP_TONEANALYSIS_H
#define KX4700FP_TONEANALYSIS_H

#include "plot/kx4700fp_spectrum.h"

#include <QVector>

// The readout a digitizer's FFT gives of the largest tone in a spectrum: where it is, how
// large, and how clean. Pure computation on the amplitudes kx4700fp_spectrum gives.
//
// Powers are summed over each tone's main lobe and divided by the window's noise
// bandwidth, so a tone between two bins and broadband noise are both measured whole:
// - the tone is the largest bin away from the DC lobe; its frequency is the lobe's
//   power-weighted centre, in bins;
// - the harmonics 2 to 6 are looked for at multiples of that frequency, folded back
//   into the band where they pass half the rate;
// - the noise is every other bin: their median power, as the mean it stands for, taken
//   over the whole band.
class kx4700fp_toneAnalysis
{
public:
    static constexpr int harmonicCount = 5; // the 2nd to the 6th

    struct result {
        bool valid = false;   // false when there is no tone (too few bins, or none above zero)
        int peakBin = 0;      // the largest bin of the tone
        double frequency = 0; // in bins, between them where the tone lies between
        double amplitude = 0; // the tone's amplitude, in the values' unit
        double snrDb = 0;     // tone power to noise power
        double thdDb = 0;     // power of the harmonics to the tone's, in dBc
    };

    // `transformLength`: the length the amplitudes were worked out at (2 × bins - 2 or - 1);
    // `noiseBandwidth`: the window's, in bins (kx4700fp_spectrum::figures); `averaged`:
    // how many spectra the amplitudes are the power mean of.
    static result analyse(const QVector<double> &amplitudes, kx4700fp_spectrum::window kind, double noiseBandwidth,
                          int transformLength, int averaged = 1);
};

#endif
