#ifndef KX4700FP_DEVICECALL_H
#define KX4700FP_DEVICECALL_H

#include "kx4700fp_messages.h"

#include <cstdlib>

// The one path through which the panel calls a device operation: it calls,
// traces the call when KX4700FP_TRACE is set, reports a non-zero status by the
// status rule and hands the status back so the caller carries on as it must.
// Demo-mode and missing-block checks stay with the callers.
void kx4700fp_traceDeviceCall(const char *operation, ViStatus status);
bool kx4700fp_deviceTraceEnabled();

template <typename Operation, typename... Arguments>
ViStatus kx4700fp_deviceCall(const char *name, Operation operation, Arguments... arguments)
{
    const ViStatus status = operation(arguments...);
    if (kx4700fp_deviceTraceEnabled())
        kx4700fp_traceDeviceCall(name, status);
    reportDriverStatus(status);
    return status;
}

#endif
