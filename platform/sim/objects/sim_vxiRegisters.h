#ifndef SIM_VXIREGISTERS_H
#define SIM_VXIREGISTERS_H

#include "description/sim_resourceDesc.h"

#include <array>

// The A16 configuration registers of one simulated VXI device, 64 bytes at the
// device's logical address, laid out as the VXI standard does:
//   0x00 ID (device class, address space, manufacturer ID)
//   0x02 device type (required memory, model code)
//   0x04 status on read, control on write
//   0x06 offset
// and in the device-dependent part the simulator's own motherboard registers:
//   0x08 family model code, 0x0A slot count, 0x0C..0x1A card ID of slots 1..8
//   (read-only), 0x20 a scratch register; the rest reads 0 and ignores writes.
// Registers are 16 bits wide and big-endian, as on the VXI bus; 8-, 32- and
// 64-bit accesses take the bytes of neighbouring registers.  Not thread-safe:
// the device's lock (sim_vxiDevice) guards it.
class sim_vxiRegisters
{
public:
    static constexpr ViBusSize size = 0x40;

    sim_vxiRegisters(const sim_deviceDesc &device, const sim_moduleDesc *module);

    // VI_ERROR_INV_SPACE outside A16, VI_ERROR_NSUP_ALIGN_OFFSET for a misaligned
    // offset, VI_ERROR_INV_OFFSET past the 64 bytes.
    ViStatus read(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value) const;
    ViStatus write(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 value);

private:
    static ViStatus check(ViUInt16 space, ViBusAddress offset, int width);
    ViUInt16 readRegister(unsigned offset) const;
    void writeRegister(unsigned offset, ViUInt16 value);

    ViUInt16 m_id = 0;
    ViUInt16 m_deviceType = 0;
    ViUInt16 m_control = 0;
    ViUInt16 m_offset = 0;
    ViUInt16 m_scratch = 0;
    ViUInt16 m_familyModelCode = 0;
    ViUInt16 m_slotCount = 0;
    std::array<ViUInt16, KX4700_MAX_SLOTS> m_cardIds{};
};

#endif
