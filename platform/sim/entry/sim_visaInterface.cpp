// The interface-specific VISA entry points. The simulated installation has instrument
// sessions only (no GPIB INTFC, VXI BACKPLANE or SERVANT, PXI or USB RAW sessions), so
// what those classes alone perform answers VI_ERROR_NSUP_OPER, as the standard has an
// instrument session answer it.
#include "objects/sim_installation.h"

ViStatus _VI_FUNC viGpibControlREN(ViSession vi, ViUInt16 mode)
{
    return sim_installation::instance().gpibControlRen(vi, mode);
}

ViStatus _VI_FUNC viGpibControlATN(ViSession vi, ViUInt16)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viGpibSendIFC(ViSession vi)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viGpibCommand(ViSession vi, ViConstBuf, ViUInt32, ViPUInt32 retCnt)
{
    if (retCnt)
        *retCnt = 0;
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viGpibPassControl(ViSession vi, ViUInt16, ViUInt16)
{
    return sim_installation::instance().unsupported(vi);
}

// Word-serial commands need a message-based VXI device; the simulated ones are register-based.
ViStatus _VI_FUNC viVxiCommandQuery(ViSession vi, ViUInt16, ViUInt32, ViPUInt32)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viAssertUtilSignal(ViSession vi, ViUInt16)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viAssertIntrSignal(ViSession vi, ViInt16, ViUInt32)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viMapTrigger(ViSession vi, ViInt16, ViInt16, ViUInt16)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viUnmapTrigger(ViSession vi, ViInt16, ViInt16)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viUsbControlOut(ViSession vi, ViInt16, ViInt16, ViUInt16, ViUInt16, ViUInt16, ViConstBuf)
{
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viUsbControlIn(ViSession vi, ViInt16, ViInt16, ViUInt16, ViUInt16, ViUInt16, ViPBuf, ViPUInt16 retCnt)
{
    if (retCnt)
        *retCnt = 0;
    return sim_installation::instance().unsupported(vi);
}

ViStatus _VI_FUNC viPxiReserveTriggers(ViSession vi, ViInt16, ViAInt16, ViAInt16, ViPInt16)
{
    return sim_installation::instance().unsupported(vi);
}
