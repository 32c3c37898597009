// The VISA lock entry points of the simulated installation (locks hold within this process).
#include "objects/sim_installation.h"

ViStatus _VI_FUNC viLock(ViSession vi, ViAccessMode lockType, ViUInt32 timeout, ViConstKeyId requestedKey,
                         ViChar accessKey[])
{
    return sim_installation::instance().lock(vi, lockType, timeout, requestedKey, accessKey);
}

ViStatus _VI_FUNC viUnlock(ViSession vi)
{
    return sim_installation::instance().unlock(vi);
}
