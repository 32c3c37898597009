#ifndef KXFUZZ_VISALAB_H
#define KXFUZZ_VISALAB_H

#include "visa.h"

namespace kxfuzz {

// The installation the VISA-layer targets run on: a VXI device with a module, a network
// instrument that answers *IDN?, GPIB and serial instruments, none with an open delay.
// Loaded on the first call; later calls only close what an earlier input left open.
void ensureVisaLab();

// A resource-manager session that closes itself and all it opened.
class resourceManager
{
public:
    resourceManager();
    ~resourceManager();
    resourceManager(const resourceManager &) = delete;
    resourceManager &operator=(const resourceManager &) = delete;

    ViSession session() const { return m_session; }

private:
    ViSession m_session = VI_NULL;
};

// The descriptors of the lab, and how many there are.
extern const char *const visaLabDescriptors[];
extern const int visaLabDescriptorCount;

} // namespace kxfuzz

#endif
