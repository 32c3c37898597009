#ifndef SIM_REGISTERSESSION_H
#define SIM_REGISTERSESSION_H

#include "objects/sim_session.h"

#include <memory>
#include <vector>

class sim_vxiMemory;
class sim_vxiRegisters;

// An INSTR session on a register-based VXI device: its configuration registers in A16, its
// memory (if the device has any) in its own space, and the one window viMapAddress maps.
// It takes no messages: a clear, a serial poll and a software trigger are not its operations.
class sim_registerSession : public sim_session
{
public:
    sim_registerSession(ViSession resourceManager, int resource, std::shared_ptr<sim_vxiRegisters> registers,
                        std::shared_ptr<sim_vxiMemory> memory);

    sim_registerSession *registerBased() override { return this; }
    bool stateValue(ViAttr attribute, sim_attributeValue *value) const override;
    ViStatus clear() override { return VI_ERROR_NSUP_OPER; }
    ViStatus readStatusByte(ViUInt16 *) override { return VI_ERROR_NSUP_OPER; }
    ViStatus memoryAllocate(ViBusSize size) const override;
    // Nothing was ever allocated, so no offset names an allocation.
    ViStatus memoryFree() const override { return VI_ERROR_WINDOW_NMAPPED; }

    // One access to the device: A16 reaches its configuration registers, the space of its
    // memory the memory; any other space answers VI_ERROR_INV_SPACE.
    ViStatus access(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value, bool write);
    ViStatus map(ViUInt16 space, ViBusAddress offset, ViBusSize size, ViAddr *address);
    ViStatus unmap();
    // Peek and poke have no status: outside the mapped window a peek reads all ones and a poke is lost.
    void peek(ViAddr address, int width, ViUInt64 *value);
    void poke(ViAddr address, int width, ViUInt64 value);

private:
    // How many bytes of the space the device decodes; 0 for a space it does not.
    ViBusSize spaceSize(ViUInt16 space) const;
    // The offset in the window's space the address stands for; false outside the window.
    bool windowOffset(ViAddr address, int width, ViBusAddress *offset) const;

    const std::shared_ptr<sim_vxiRegisters> m_registers;
    const std::shared_ptr<sim_vxiMemory> m_memory; // null for a device without memory
    std::vector<unsigned char> m_window;           // stands for the mapped registers
    ViUInt16 m_windowSpace = VI_A16_SPACE;
    ViBusAddress m_windowBase = 0;
};

#endif
