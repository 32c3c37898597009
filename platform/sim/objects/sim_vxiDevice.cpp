/*
 * Routes accesses to one device to the part that decodes the space, under one lock. The public
 * calls that reach registers or memory contents take the lock, and the Locked methods count on it
 * being held, since the mutex is not recursive. A block move probes both ends of its range, then
 * uses the same single-access path for each element.
 */
#include "objects/sim_vxiDevice.h"

#include <limits>

sim_vxiDevice::sim_vxiDevice(const sim_deviceDesc &device, const sim_moduleDesc *module)
    : m_registers(device, module), m_memory(device.memorySpace ? std::make_unique<sim_vxiMemory>(device) : nullptr)
{
}

// Needs no lock: the memory pointer is const and the memory's size stays as constructed.
ViBusSize sim_vxiDevice::spaceSize(ViUInt16 space) const
{
    if (space == VI_A16_SPACE)
        return sim_vxiRegisters::size;
    return m_memory && m_memory->space() == space ? m_memory->size() : 0;
}

ViStatus sim_vxiDevice::access(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value, bool write)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return accessLocked(space, offset, width, value, write);
}

ViStatus sim_vxiDevice::accessLocked(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value, bool write)
{
    if (space != VI_A16_SPACE && m_memory && space == m_memory->space())
        return write ? m_memory->write(space, offset, width, *value) : m_memory->read(space, offset, width, value);
    // A space that is neither A16 nor the memory's also lands here, and the registers' check
    // refuses it.
    return write ? m_registers.write(space, offset, width, *value) : m_registers.read(space, offset, width, value);
}

// The range is one run of aligned elements: when its first and last elements are within reach,
// all of them are. Reading them changes nothing on the device.
ViStatus sim_vxiDevice::checkRangeLocked(ViUInt16 space, ViBusAddress offset, ViBusSize length, ViBusAddress step,
                                         int width)
{
    if (length == 0)
        return VI_SUCCESS;
    // Divides instead of multiplying, so the test itself cannot overflow. With offset 0x10, step 4
    // and length 3 the last element lies at 0x18.
    if (step && length - 1 > (std::numeric_limits<ViBusAddress>::max() - offset) / step)
        return VI_ERROR_INV_OFFSET;
    ViUInt64 unused = 0;
    const ViStatus first = accessLocked(space, offset, width, &unused, false);
    if (first != VI_SUCCESS || length == 1)
        return first;
    return accessLocked(space, offset + (length - 1) * step, width, &unused, false);
}

ViStatus sim_vxiDevice::move(ViUInt16 space, ViBusAddress offset, ViBusSize length, ViBusAddress step, int width,
                             bool write, const element_t &element)
{
    // Held across the element calls too, so element must not start another access or move on this
    // device.
    std::lock_guard<std::mutex> lock(m_mutex);
    const ViStatus range = checkRangeLocked(space, offset, length, step, width);
    if (range != VI_SUCCESS)
        return range;
    for (ViBusSize i = 0; i < length; ++i) {
        ViUInt64 value = 0;
        if (write)
            element(i, &value);
        const ViStatus status = accessLocked(space, offset + i * step, width, &value, write);
        if (status != VI_SUCCESS)
            return status;
        if (!write)
            element(i, &value);
    }
    return VI_SUCCESS;
}
