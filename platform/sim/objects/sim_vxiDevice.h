#ifndef SIM_VXIDEVICE_H
#define SIM_VXIDEVICE_H

#include "objects/sim_vxiMemory.h"
#include "objects/sim_vxiRegisters.h"

#include <functional>
#include <memory>
#include <mutex>

// One simulated VXI device as its sessions reach it: its A16 configuration registers and its
// memory (if the description declares one), under the device's own lock. Every session on the
// device takes that lock for one access or for a whole block move; sessions on other devices never
// wait for it. It is a leaf: nothing else is taken while it is held.
class sim_vxiDevice
{
public:
    sim_vxiDevice(const sim_deviceDesc &device, const sim_moduleDesc *module);

    // How many bytes of the space the device decodes; 0 for a space it does not.
    ViBusSize spaceSize(ViUInt16 space) const;
    // One access: A16 reaches the configuration registers, the space of the memory the memory;
    // any other space answers VI_ERROR_INV_SPACE.
    ViStatus access(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value, bool write);
    // element(i, &value) hands the i-th element to a move out, or takes it from a move in.
    using element_t = std::function<void(ViBusSize index, ViUInt64 *value)>;
    // A block move of length elements from offset, step bytes apart (0: every element through the
    // one register at offset, as from a FIFO). The range is checked whole before the first element
    // moves, so a move that fails on its range moves none; the move is one transfer on the bus, and
    // no other session's access comes between its elements.
    ViStatus move(ViUInt16 space, ViBusAddress offset, ViBusSize length, ViBusAddress step, int width, bool write,
                  const element_t &element);

private:
    ViStatus accessLocked(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value, bool write);
    ViStatus checkRangeLocked(ViUInt16 space, ViBusAddress offset, ViBusSize length, ViBusAddress step, int width);

    std::mutex m_mutex;
    sim_vxiRegisters m_registers;
    const std::unique_ptr<sim_vxiMemory> m_memory; // null for a device without memory
};

#endif
