#ifndef KX4700FP_MBCONNECTION_H
#define KX4700FP_MBCONNECTION_H

#include "kx4700.h"

class kx4700fp_genMB;

// What the motherboard window hands to its function-card tabs and panels when
// it builds them: they copy it once and nothing changes it afterwards.
struct kx4700fp_mbConnection {
    ViSession session = 0;
    int demoMode = 0;
    kx4700fp_genMB *model = nullptr;
    mbHandle_t *handle = nullptr;
};

#endif
