/*
 * Writes a call's status to standard error, and looks up the KX4700FP_TRACE switch once per
 * process.
 */
#include "kx4700fp_deviceCall.h"

#include <cstdio>

bool kx4700fp_deviceTraceEnabled()
{
    static const bool enabled = std::getenv("KX4700FP_TRACE") != nullptr;
    return enabled;
}

void kx4700fp_traceDeviceCall(const char *operation, ViStatus status)
{
    std::fprintf(stderr, "%s -> 0x%08X\n", operation, static_cast<unsigned>(status));
}
