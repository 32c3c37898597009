#ifndef SIM_VXIMEMORY_H
#define SIM_VXIMEMORY_H

#include "description/sim_resourceDesc.h"

#include <vector>

// The A24 or A32 memory of one simulated VXI device, as its description declares it (size
// and initial contents), addressed from the device's memory base. Multi-byte accesses are
// big-endian as on the VXI bus. Not thread-safe: the device's lock (sim_vxiDevice) guards it.
class sim_vxiMemory
{
public:
    explicit sim_vxiMemory(const sim_deviceDesc &device);

    ViUInt16 space() const { return m_space; }
    ViBusSize size() const { return m_bytes.size(); }
    // VI_ERROR_INV_SPACE for another space, VI_ERROR_NSUP_ALIGN_OFFSET for a misaligned
    // offset, VI_ERROR_INV_OFFSET past the memory.
    ViStatus read(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value) const;
    ViStatus write(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 value);

private:
    ViStatus check(ViUInt16 space, ViBusAddress offset, int width) const;

    ViUInt16 m_space;
    std::vector<unsigned char> m_bytes;
};

#endif
