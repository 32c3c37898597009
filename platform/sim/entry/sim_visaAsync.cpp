// The asynchronous VISA entry points of the simulated installation: message transfers run
// on the library's I/O thread; block moves between spaces are done at once (VI_SUCCESS_SYNC),
// with their completion event all the same.
#include "objects/sim_installation.h"

ViStatus _VI_FUNC viReadAsync(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPJobId jobId)
{
    return sim_installation::instance().readAsync(vi, buf, cnt, jobId);
}

ViStatus _VI_FUNC viWriteAsync(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPJobId jobId)
{
    return sim_installation::instance().writeAsync(vi, buf, cnt, jobId);
}

ViStatus _VI_FUNC viTerminate(ViObject vi, ViUInt16 degree, ViJobId jobId)
{
    return sim_installation::instance().terminate(vi, degree, jobId);
}

ViStatus _VI_FUNC viMoveAsync(ViSession vi, ViUInt16 srcSpace, ViBusAddress srcOffset, ViUInt16 srcWidth,
                              ViUInt16 destSpace, ViBusAddress destOffset, ViUInt16 destWidth, ViBusSize srcLength,
                              ViPJobId jobId)
{
    return viMoveAsyncEx(vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset, destWidth, srcLength, jobId);
}

ViStatus _VI_FUNC viMoveAsyncEx(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset, ViUInt16 srcWidth,
                                ViUInt16 destSpace, ViBusAddress64 destOffset, ViUInt16 destWidth, ViBusSize srcLength,
                                ViPJobId jobId)
{
    if (jobId)
        *jobId = VI_NULL;
    const ViStatus status = viMoveEx(vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset, destWidth, srcLength);
    if (status == VI_ERROR_INV_OBJECT || status == VI_ERROR_NSUP_OPER)
        return status;
    sim_installation::instance().completeAtOnce(vi, "viMoveAsync", status, jobId);
    return VI_SUCCESS_SYNC;
}
