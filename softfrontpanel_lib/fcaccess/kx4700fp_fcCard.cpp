/*
 * Carries out register reads and writes, FIFO block transfers and the reset for one card slot by
 * calling function pointers found in the motherboard handle's block. A public call first checks
 * that the block exists and that the mode is valid, then uses the mode as an index into a table of
 * template instances, one per element width. The instance picks the operation for its width,
 * returns failure if that pointer is null, and otherwise makes the call through
 * kx4700fp_deviceCall. The handle is looked up afresh on each call, so it must stay valid as long
 * as the card object is used.
 */
#include "fcaccess/kx4700fp_fcCard.h"

#include "core/kx4700fp_deviceCall.h"
#include "fcaccess/kx4700fp_fifoBuffer.h"

namespace {

// What differs between the three element widths: the block's operations, their
// signature texts and whether they take the variant (the 16-bit ones do not).
template <typename Element> struct widthOperations;

template <> struct widthOperations<ViUInt16> {
    // These are pointers to members, not functions: they name an entry without needing a block,
    // and the templates below apply them with ->* to the block of the handle in use.
    static constexpr auto readRegister = &mbFcBlock_t::readRegister16;
    static constexpr auto writeRegister = &mbFcBlock_t::writeRegister16;
    static constexpr auto readFifo = &mbFcBlock_t::readFifo16;
    static constexpr auto writeFifo = &mbFcBlock_t::writeFifo16;
    static constexpr const char *readRegisterText = "readRegister16(common, slot, address:x, >value:x)";
    static constexpr const char *writeRegisterText = "writeRegister16(common, slot, address:x, value:x)";
    static constexpr const char *readFifoText = "readFifo16(common, slot, port:x, count, elements)";
    static constexpr const char *writeFifoText = "writeFifo16(common, slot, port:x, count, elements)";
    static ViUInt16 *view(kx4700fp_fifoBuffer &buffer) { return buffer.view16(); }
    // Accepts the variant as an unnamed parameter and drops it, so the templates below can pass
    // the same argument list for every width.
    template <typename Operation, typename... Arguments>
    static void call(const char *text, Operation operation, mbCommon_t *common, ViInt32, Arguments... arguments)
    {
        kx4700fp_deviceCall(text, operation, common, arguments...);
    }
};

// The 32- and 64-bit operations pass the mode's variant after the common object.
struct variantCall {
    template <typename Operation, typename... Arguments>
    static void call(const char *text, Operation operation, mbCommon_t *common, ViInt32 variant, Arguments... arguments)
    {
        kx4700fp_deviceCall(text, operation, common, variant, arguments...);
    }
};

template <> struct widthOperations<ViUInt32> : variantCall {
    static constexpr auto readRegister = &mbFcBlock_t::readRegister32;
    static constexpr auto writeRegister = &mbFcBlock_t::writeRegister32;
    static constexpr auto readFifo = &mbFcBlock_t::readFifo32;
    static constexpr auto writeFifo = &mbFcBlock_t::writeFifo32;
    static constexpr const char *readRegisterText = "readRegister32(common, variant, slot, address:x, >value:x)";
    static constexpr const char *writeRegisterText = "writeRegister32(common, variant, slot, address:x, value:x)";
    static constexpr const char *readFifoText = "readFifo32(common, variant, slot, port:x, count, elements)";
    static constexpr const char *writeFifoText = "writeFifo32(common, variant, slot, port:x, count, elements)";
    static ViUInt32 *view(kx4700fp_fifoBuffer &buffer) { return buffer.view32(); }
};

template <> struct widthOperations<ViUInt64> : variantCall {
    static constexpr auto readRegister = &mbFcBlock_t::readRegister64;
    static constexpr auto writeRegister = &mbFcBlock_t::writeRegister64;
    static constexpr auto readFifo = &mbFcBlock_t::readFifo64;
    static constexpr auto writeFifo = &mbFcBlock_t::writeFifo64;
    static constexpr const char *readRegisterText = "readRegister64(common, variant, slot, address:x, >value:x)";
    static constexpr const char *writeRegisterText = "writeRegister64(common, variant, slot, address:x, value:x)";
    static constexpr const char *readFifoText = "readFifo64(common, variant, slot, port:x, count, elements)";
    static constexpr const char *writeFifoText = "writeFifo64(common, variant, slot, port:x, count, elements)";
    static ViUInt64 *view(kx4700fp_fifoBuffer &buffer) { return buffer.view64(); }
};

// Where a call goes: the card's handle, slot and the mode's variant.
struct target {
    // Held by reference, so a target must not outlive the handle; the card methods build one as a
    // temporary for a single call.
    const mbHandle_t &handle;
    ViUInt16 slot;
    ViInt32 variant;
};

// One entry per access mode: the mode's width picks the operations, its variant goes with every call.
struct modeOperations {
    std::optional<qint64> (*readRegister)(const target &, ViUInt32 address);
    bool (*writeRegister)(const target &, ViUInt32 address, quint64 value);
    bool (*transfer)(const target &, bool toCard, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer);
};

// Relies on the caller having checked that the handle's block is not null. An empty result means
// no read took place, which keeps it distinct from a register that holds 0.
template <typename Element> std::optional<qint64> readRegisterOf(const target &to, ViUInt32 address)
{
    using ops = widthOperations<Element>;
    const auto operation = to.handle.fc->*ops::readRegister;
    if (!operation)
        return std::nullopt;
    Element result = 0;
    ops::call(ops::readRegisterText, operation, to.handle.common, to.variant, to.slot, address, &result);
    // The width handed over is 16, 32 or 64 bits, taken from the element type, because the result
    // is always a signed 64-bit number.
    return kx4700::signExtended(result, int(sizeof(Element) * 8));
}

template <typename Element> bool writeRegisterOf(const target &to, ViUInt32 address, quint64 value)
{
    using ops = widthOperations<Element>;
    const auto operation = to.handle.fc->*ops::writeRegister;
    if (!operation)
        return false;
    // The cast keeps only the low bits that fit the element: 0x12345 written in a 16-bit mode goes
    // out as 0x2345.
    ops::call(ops::writeRegisterText, operation, to.handle.common, to.variant, to.slot, address, Element(value));
    return true;
}

// The count is in elements, not bytes, and is passed on unchanged, so the caller must keep it
// within the buffer. For a buffer of 0x80000 bytes that is at most 0x40000 elements of 16 bits,
// 0x20000 of 32 bits or 0x10000 of 64 bits.
template <typename Element>
bool transferOf(const target &to, bool toCard, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer)
{
    using ops = widthOperations<Element>;
    // Both branches must have the same type, so the read and write FIFO entries of one width need
    // identical signatures.
    const auto operation = to.handle.fc->*(toCard ? ops::writeFifo : ops::readFifo);
    if (!operation)
        return false;
    ops::call(toCard ? ops::writeFifoText : ops::readFifoText, operation, to.handle.common, to.variant, to.slot, port,
              count, ops::view(buffer));
    return true;
}

template <typename Element> constexpr modeOperations operationsOf()
{
    return {&readRegisterOf<Element>, &writeRegisterOf<Element>, &transferOf<Element>};
}

// Indexed like kx4700::accessModes, whose widths they follow.
constexpr modeOperations modeTable[] = {operationsOf<ViUInt16>(), operationsOf<ViUInt32>(), operationsOf<ViUInt32>(),
                                        operationsOf<ViUInt64>(), operationsOf<ViUInt64>()};
// This checks the number of entries, not their order; a new mode needs its entry at the same index
// as in kx4700::accessModes.
static_assert(std::size(modeTable) == std::size_t(kx4700::accessModeCount), "one entry per access mode");

} // namespace

kx4700fp_fcCard::kx4700fp_fcCard(mbHandle_t *handle, int slot) : m_handle(handle), m_slot(slot) {}

mbFcBlock_t *kx4700fp_fcCard::block() const
{
    return m_handle ? m_handle->fc : nullptr;
}

ViInt32 kx4700fp_fcCard::capabilities() const
{
    const mbFcBlock_t *fc = block();
    return fc ? fc->capabilities : 0;
}

// Tests one bit per mode, counting upwards from firstModeBit, so the bits of a group must be
// adjacent and in mode order. If the bits for modes 0 and 3 are set, the result is {0, 3}; without
// a block the capabilities are 0 and the list is empty.
QVector<int> kx4700fp_fcCard::modesOffered(unsigned firstModeBit) const
{
    QVector<int> modes;
    for (int mode = 0; mode < kx4700::accessModeCount; ++mode) {
        if (quint32(capabilities()) & (firstModeBit << mode))
            modes.append(mode);
    }
    return modes;
}

QVector<int> kx4700fp_fcCard::registerModes() const
{
    return modesOffered(KX4700_FC_CAP_REG_MODE(0));
}

QVector<int> kx4700fp_fcCard::fifoModes() const
{
    return modesOffered(KX4700_FC_CAP_FIFO_MODE(0));
}

std::optional<qint64> kx4700fp_fcCard::readRegister(int mode, ViUInt32 address) const
{
    // Must come before the return below, which dereferences m_handle and indexes two tables with
    // the mode.
    if (!block() || !kx4700::isAccessMode(mode))
        return std::nullopt;
    return modeTable[mode].readRegister({*m_handle, ViUInt16(m_slot), kx4700::accessModes[mode].variant}, address);
}

bool kx4700fp_fcCard::writeRegister(int mode, ViUInt32 address, quint64 value) const
{
    if (!block() || !kx4700::isAccessMode(mode))
        return false;
    return modeTable[mode].writeRegister({*m_handle, ViUInt16(m_slot), kx4700::accessModes[mode].variant}, address,
                                         value);
}

// Shared path of readBlock() and writeBlock(), which differ only in toCard. True means the
// operation was present and was called; it does not carry the device's status.
bool kx4700fp_fcCard::transfer(int mode, bool toCard, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer) const
{
    if (!block() || !kx4700::isAccessMode(mode))
        return false;
    return modeTable[mode].transfer({*m_handle, ViUInt16(m_slot), kx4700::accessModes[mode].variant}, toCard, port,
                                    count, buffer);
}

bool kx4700fp_fcCard::readBlock(int mode, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer) const
{
    return transfer(mode, false, port, count, buffer);
}

bool kx4700fp_fcCard::writeBlock(int mode, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer) const
{
    return transfer(mode, true, port, count, buffer);
}

// Needs no access mode, so it bypasses the mode table and checks its own function pointer. Slot 1
// gives mask 0x0001, slot 3 gives 0x0004 and slot 16 gives 0x8000. With a slot outside that range
// the call is still made, with mask 0, and the result is true.
bool kx4700fp_fcCard::reset() const
{
    mbFcBlock_t *fc = block();
    if (!fc || !fc->resetCards)
        return false;
    // The mask has room for slots 1 to 16; any other slot selects no card.
    const ViUInt16 mask = (m_slot >= 1 && m_slot <= 16) ? ViUInt16(1u << (m_slot - 1)) : ViUInt16(0);
    kx4700fp_deviceCall("resetCards(common, slotMask:x, resetKind)", fc->resetCards, m_handle->common, mask,
                        ViInt32(2));
    return true;
}
