#include "objects/sim_registerSession.h"

#include "objects/sim_vxiMemory.h"
#include "objects/sim_vxiRegisters.h"

#include <cstdint>

sim_registerSession::sim_registerSession(ViSession resourceManager, int resource,
                                         std::shared_ptr<sim_vxiRegisters> registers,
                                         std::shared_ptr<sim_vxiMemory> memory)
    : sim_session(resourceManager, resource), m_registers(std::move(registers)), m_memory(std::move(memory))
{
}

bool sim_registerSession::stateValue(ViAttr attribute, sim_attributeValue *value) const
{
    value->isText = false;
    switch (attribute) {
    case VI_ATTR_WIN_ACCESS:
        value->number = m_window.empty() ? VI_NMAPPED : VI_USE_OPERS;
        return true;
    case VI_ATTR_WIN_BASE_ADDR:
    case VI_ATTR_WIN_SIZE:
        value->number = static_cast<long long>(attribute == VI_ATTR_WIN_SIZE ? m_window.size() : m_windowBase);
        return !m_window.empty();
    default:
        return false;
    }
}

ViStatus sim_registerSession::memoryAllocate(ViBusSize size) const
{
    // The simulated devices export no shared memory.
    return size == 0 ? VI_ERROR_INV_SIZE : VI_ERROR_MEM_NSHARED;
}

ViStatus sim_registerSession::access(ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value, bool write)
{
    if (space != VI_A16_SPACE && m_memory && space == m_memory->space())
        return write ? m_memory->write(space, offset, width, *value) : m_memory->read(space, offset, width, value);
    return write ? m_registers->write(space, offset, width, *value) : m_registers->read(space, offset, width, value);
}

ViBusSize sim_registerSession::spaceSize(ViUInt16 space) const
{
    if (space == VI_A16_SPACE)
        return sim_vxiRegisters::size;
    return m_memory && m_memory->space() == space ? m_memory->size() : 0;
}

ViStatus sim_registerSession::map(ViUInt16 space, ViBusAddress offset, ViBusSize size, ViAddr *address)
{
    if (!m_window.empty())
        return VI_ERROR_WINDOW_MAPPED;
    const ViBusSize decoded = spaceSize(space);
    if (decoded == 0)
        return VI_ERROR_INV_SPACE;
    if (offset >= decoded)
        return VI_ERROR_INV_OFFSET;
    if (size == 0 || size > decoded - offset)
        return VI_ERROR_INV_SIZE;
    m_window.assign(static_cast<size_t>(size), 0xFF);
    m_windowSpace = space;
    m_windowBase = offset;
    *address = m_window.data();
    return VI_SUCCESS;
}

ViStatus sim_registerSession::unmap()
{
    if (m_window.empty())
        return VI_ERROR_WINDOW_NMAPPED;
    m_window.clear();
    m_window.shrink_to_fit();
    return VI_SUCCESS;
}

bool sim_registerSession::windowOffset(ViAddr address, int width, ViBusAddress *offset) const
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    const auto base = reinterpret_cast<uintptr_t>(m_window.data());
    if (m_window.empty() || at < base || at - base + static_cast<uintptr_t>(width) > m_window.size())
        return false;
    *offset = m_windowBase + (at - base);
    return true;
}

void sim_registerSession::peek(ViAddr address, int width, ViUInt64 *value)
{
    ViBusAddress offset = 0;
    if (!windowOffset(address, width, &offset) || access(m_windowSpace, offset, width, value, false) != VI_SUCCESS)
        *value = ~ViUInt64(0) >> (64 - 8 * width);
}

void sim_registerSession::poke(ViAddr address, int width, ViUInt64 value)
{
    ViBusAddress offset = 0;
    if (windowOffset(address, width, &offset))
        access(m_windowSpace, offset, width, &value, true);
}
