/*
 * Models the register block as separate 16-bit values and builds the other access widths from
 * them. Reads and writes go through check, then are split or joined into calls of readRegister and
 * writeRegister, which expect even offsets. The ID, device type and motherboard values are set at
 * construction and stay fixed; only control, offset and scratch change on a write.
 */
#include "objects/sim_vxiRegisters.h"

namespace {

constexpr ViUInt16 registerBasedClass = 0xC000; // ID bits 15-14: 11
constexpr ViUInt16 a16Only = 0x3000;            // ID bits 13-12: 11
constexpr ViUInt16 a16AndA24 = 0x0000;          // ID bits 13-12: 00
constexpr ViUInt16 a16AndA32 = 0x1000;          // ID bits 13-12: 01
constexpr ViUInt16 noRequiredMemory = 0xF000;   // device type bits 15-12

constexpr unsigned idRegister = 0x00;
constexpr unsigned deviceTypeRegister = 0x02;
constexpr unsigned statusControlRegister = 0x04;
constexpr unsigned offsetRegister = 0x06;
constexpr unsigned familyModelCodeRegister = 0x08;
constexpr unsigned slotCountRegister = 0x0A;
constexpr unsigned firstCardIdRegister = 0x0C;
constexpr unsigned scratchRegister = 0x20;

// Status bits: control's reset (0), sysfail inhibit (1) and A24/A32 enable (15) read back;
// passed (2) and ready (3) hold while the device is not in reset; MODID* (14) and the
// device-dependent bits read as undriven ones.
constexpr ViUInt16 controlBits = 0x8003;
constexpr ViUInt16 resetBit = 0x0001;
constexpr ViUInt16 passedAndReady = 0x000C;
constexpr ViUInt16 undrivenBits = 0x7FF0;

ViUInt16 addressSpaceBits(const sim_deviceDesc &device)
{
    switch (device.memorySpace) {
    case VI_A24_SPACE:
        return a16AndA24;
    case VI_A32_SPACE:
        return a16AndA32;
    // Also taken by a device that has no memory.
    default:
        return a16Only;
    }
}

// The required-memory field m: the device decodes 2^(23 - m) bytes of A24 or 2^(31 - m) of A32.
ViUInt16 requiredMemoryBits(const sim_deviceDesc &device)
{
    if (!device.memorySpace || device.memorySize == 0)
        return noRequiredMemory;
    // Finds the largest power of two not above the size, so other sizes are reported rounded down.
    // 1 MiB of A24 gives log2 20, m = 3 and the bits 0x3000.
    int log2 = 0;
    while ((ViBusSize(1) << (log2 + 1)) <= device.memorySize)
        ++log2;
    const int m = (device.memorySpace == VI_A24_SPACE ? 23 : 31) - log2;
    return static_cast<ViUInt16>((m & 0xF) << 12);
}

} // namespace

// The low twelve bits of both words come from the description, where an absent number counts as 0.
// A manufacturer ID of 0x123 on a device with A32 memory gives the ID 0xD123.
sim_vxiRegisters::sim_vxiRegisters(const sim_deviceDesc &device, const sim_moduleDesc *module)
    : m_id(static_cast<ViUInt16>(registerBasedClass | addressSpaceBits(device) |
                                 (device.manufacturerId.value_or(0) & 0x0FFF))),
      m_deviceType(static_cast<ViUInt16>(requiredMemoryBits(device) | (device.modelCode.value_or(0) & 0x0FFF)))
{
    // Without a module these registers stay 0.
    if (module) {
        m_familyModelCode = module->modelCode;
        m_slotCount = static_cast<ViUInt16>(module->slotCount);
        m_cardIds = module->cardIds;
    }
}

ViStatus sim_vxiRegisters::check(ViUInt16 space, ViBusAddress offset, int width)
{
    if (space != VI_A16_SPACE)
        return VI_ERROR_INV_SPACE;
    if (offset % static_cast<ViBusAddress>(width) != 0)
        return VI_ERROR_NSUP_ALIGN_OFFSET;
    // The first test keeps the subtraction from wrapping. A 4-byte access at 0x3C just fits, one
    // at 0x40 is refused.
    if (offset >= size || size - offset < static_cast<ViBusAddress>(width))
        return VI_ERROR_INV_OFFSET;
    return VI_SUCCESS;
}

ViStatus sim_vxiRegisters::read(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value) const
{
    const ViStatus status = check(space, offset, width);
    if (status != VI_SUCCESS)
        return status;
    const unsigned start = static_cast<unsigned>(offset);
    if (width == 1) {
        // The even address holds the high byte: a word of 0x7FFC at 0x04 reads as 0x7F there and
        // as 0xFC at 0x05.
        const ViUInt16 word = readRegister(start & ~1u);
        *value = (start & 1u) ? (word & 0xFFu) : (word >> 8);
        return VI_SUCCESS;
    }
    ViUInt64 result = 0;
    // The lowest register ends up in the highest bits: four bytes from 0x00 give the ID above the
    // device type.
    for (unsigned i = 0; i < static_cast<unsigned>(width); i += 2)
        result = (result << 16) | readRegister(start + i);
    *value = result;
    return VI_SUCCESS;
}

ViStatus sim_vxiRegisters::write(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 value)
{
    const ViStatus status = check(space, offset, width);
    if (status != VI_SUCCESS)
        return status;
    const unsigned start = static_cast<unsigned>(offset);
    if (width == 1) {
        const unsigned aligned = start & ~1u;
        // The other byte keeps what was written last, not what the status shows.
        const ViUInt16 kept = aligned == statusControlRegister ? m_control : readRegister(aligned);
        // Writing 0x01 to 0x05 while control holds 0x8000 thus stores 0x8001.
        const ViUInt16 byte = static_cast<ViUInt16>(value & 0xFFu);
        writeRegister(aligned, static_cast<ViUInt16>((start & 1u) ? ((kept & 0xFF00u) | byte)
                                                                  : ((kept & 0x00FFu) | (byte << 8))));
        return VI_SUCCESS;
    }
    // Goes from the last register to the first, as the low word belongs to the highest offset.
    // Four bytes written at 0x04 reach the offset register before control.
    for (int i = width - 2; i >= 0; i -= 2) {
        writeRegister(start + static_cast<unsigned>(i), static_cast<ViUInt16>(value & 0xFFFFu));
        value >>= 16;
    }
    return VI_SUCCESS;
}

ViUInt16 sim_vxiRegisters::readRegister(unsigned offset) const
{
    switch (offset) {
    case idRegister:
        return m_id;
    case deviceTypeRegister:
        return m_deviceType;
    case statusControlRegister:
        // With control 0 this reads 0x7FFC; with only the reset bit set, 0x7FF1.
        return static_cast<ViUInt16>((m_control & controlBits) | undrivenBits |
                                     ((m_control & resetBit) ? 0 : passedAndReady));
    case offsetRegister:
        return m_offset;
    case familyModelCodeRegister:
        return m_familyModelCode;
    case slotCountRegister:
        return m_slotCount;
    case scratchRegister:
        return m_scratch;
    default:
        // Each slot takes two bytes, so 0x0E gives index 1, the second card.
        if (offset >= firstCardIdRegister && offset < firstCardIdRegister + 2 * KX4700_MAX_SLOTS)
            return m_cardIds[(offset - firstCardIdRegister) / 2];
        return 0;
    }
}

void sim_vxiRegisters::writeRegister(unsigned offset, ViUInt16 value)
{
    switch (offset) {
    case statusControlRegister:
        m_control = static_cast<ViUInt16>(value & controlBits);
        break;
    case offsetRegister:
        m_offset = value;
        break;
    case scratchRegister:
        m_scratch = value;
        break;
    default:
        break; // read-only or unassigned
    }
}
