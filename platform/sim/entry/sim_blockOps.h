#ifndef SIM_BLOCKOPS_H
#define SIM_BLOCKOPS_H

#include "kx4700.h"

// The operation tables of the five blocks: C entry points that find the
// module behind the common object, journal the call and forward it.
class sim_blockOps
{
public:
    static void fill(mbSysBlock_t *sys, mbFcBlock_t *fc, mbVrefBlock_t *vref, mbIrqBlock_t *irq, mbTrgBlock_t *trg);
};

#endif
