/*
 * Keeps a device's memory as a byte array and turns accesses of several widths into big-endian
 * byte runs. Reads and writes both pass check first, so a refused access changes neither the
 * memory nor the caller's value.
 */
#include "objects/sim_vxiMemory.h"

#include <algorithm>

sim_vxiMemory::sim_vxiMemory(const sim_deviceDesc &device)
    : m_space(device.memorySpace), m_bytes(static_cast<size_t>(device.memorySize), 0)
{
    // Shorter contents leave the rest zero; longer ones are cut to the memory's size.
    std::copy_n(device.memoryContents.begin(), std::min(device.memoryContents.size(), m_bytes.size()), m_bytes.begin());
}

ViStatus sim_vxiMemory::check(ViUInt16 space, ViBusAddress offset, int width) const
{
    if (space != m_space)
        return VI_ERROR_INV_SPACE;
    if (offset % static_cast<ViBusAddress>(width) != 0)
        return VI_ERROR_NSUP_ALIGN_OFFSET;
    // Subtracting after the first test avoids the overflow that offset + width could have.
    if (offset >= m_bytes.size() || m_bytes.size() - offset < static_cast<ViBusAddress>(width))
        return VI_ERROR_INV_OFFSET;
    return VI_SUCCESS;
}

ViStatus sim_vxiMemory::read(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value) const
{
    const ViStatus status = check(space, offset, width);
    if (status != VI_SUCCESS)
        return status;
    ViUInt64 result = 0;
    for (int i = 0; i < width; ++i)
        result = (result << 8) | m_bytes[static_cast<size_t>(offset) + static_cast<size_t>(i)];
    *value = result;
    return VI_SUCCESS;
}

ViStatus sim_vxiMemory::write(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 value)
{
    const ViStatus status = check(space, offset, width);
    if (status != VI_SUCCESS)
        return status;
    // Starts at the last byte, which takes the low bits: 0x1234 is stored as 0x12, 0x34.
    for (int i = width - 1; i >= 0; --i) {
        m_bytes[static_cast<size_t>(offset) + static_cast<size_t>(i)] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    return VI_SUCCESS;
}
