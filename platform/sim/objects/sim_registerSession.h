#ifndef SIM_REGISTERSESSION_H
#define SIM_REGISTERSESSION_H

#include "objects/sim_session.h"
#include "objects/sim_vxiDevice.h"

#include <memory>
#include <vector>

// An INSTR session on a register-based VXI device: its configuration registers in A16, its
// memory (if the device has any) in its own space, and the one window viMapAddress maps.
// It takes no messages: a clear, a serial poll and a software trigger are not its operations.
// The window is the session's (under its lock), the registers and memory the device's (under
// the device's lock, taken after the session's).
class sim_registerSession : public sim_session
{
public:
    sim_registerSession(ViSession resourceManager, int resource, std::shared_ptr<const sim_description> description,
                        std::shared_ptr<sim_resourceLock> resourceLock, std::shared_ptr<sim_vxiDevice> device);

    sim_registerSession *registerBased() override { return this; }
    ViStatus clear() override { return VI_ERROR_NSUP_OPER; }
    ViStatus readStatusByte(ViUInt16 *) override { return VI_ERROR_NSUP_OPER; }
    ViStatus memoryAllocate(ViBusSize size) const override;
    // Nothing was ever allocated, so no offset names an allocation.
    ViStatus memoryFree() const override { return VI_ERROR_WINDOW_NMAPPED; }

    // One access to the device, and a block move (see sim_vxiDevice).
    ViStatus access(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value, bool write);
    ViStatus move(ViUInt16 space, ViBusAddress offset, ViBusSize length, ViBusAddress step, int width, bool write,
                  const sim_vxiDevice::element_t &element);
    ViStatus map(ViUInt16 space, ViBusAddress offset, ViBusSize size, ViAddr *address);
    ViStatus unmap();
    // Peek and poke have no status: outside the mapped window a peek reads all ones and a poke is lost.
    void peek(ViAddr address, int width, ViUInt64 *value);
    void poke(ViAddr address, int width, ViUInt64 value);

protected:
    bool stateValueLocked(ViAttr attribute, sim_attributeValue *value) const override;

private:
    // The offset in the window's space the address stands for; false outside the window.
    bool windowOffsetLocked(ViAddr address, int width, ViBusAddress *offset) const;

    const std::shared_ptr<sim_vxiDevice> m_device;
    std::vector<unsigned char> m_window; // stands for the mapped registers
    ViUInt16 m_windowSpace = VI_A16_SPACE;
    ViBusAddress m_windowBase = 0;
};

#endif
