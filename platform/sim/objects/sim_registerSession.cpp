/*
 * Passes register and block accesses on to the shared device and keeps one mapped window for the
 * session. Mapping checks the range against the device's space and hands out the address of a
 * buffer; peek and poke turn an address in that buffer back into a device offset and go to the
 * device, not to the buffer's bytes. The window's state is read and changed under the session's
 * lock, while plain accesses and moves touch none of it and do not take that lock.
 */
#include "objects/sim_registerSession.h"

#include <cstdint>

sim_registerSession::sim_registerSession(ViSession resourceManager, int resource,
                                         std::shared_ptr<const sim_description> description,
                                         std::shared_ptr<sim_resourceLock> resourceLock,
                                         std::shared_ptr<sim_vxiDevice> device)
    : sim_session(resourceManager, resource, std::move(description), std::move(resourceLock)),
      m_device(std::move(device))
{
}

bool sim_registerSession::stateValueLocked(ViAttr attribute, sim_attributeValue *value) const
{
    value->isText = false;
    switch (attribute) {
    case VI_ATTR_WIN_ACCESS:
        value->number = m_window.empty() ? VI_NMAPPED : VI_USE_OPERS;
        return true;
    case VI_ATTR_WIN_BASE_ADDR:
    case VI_ATTR_WIN_SIZE:
        value->number = static_cast<long long>(attribute == VI_ATTR_WIN_SIZE ? m_window.size() : m_windowBase);
        // Without a window there is no base or size to report, so both attributes count as absent.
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
    return m_device->access(space, offset, width, value, write);
}

ViStatus sim_registerSession::move(ViUInt16 space, ViBusAddress offset, ViBusSize length, ViBusAddress step, int width,
                                   bool write, const sim_vxiDevice::element_t &element)
{
    return m_device->move(space, offset, length, step, width, write, element);
}

ViStatus sim_registerSession::map(ViUInt16 space, ViBusAddress offset, ViBusSize size, ViAddr *address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_window.empty())
        return VI_ERROR_WINDOW_MAPPED;
    const ViBusSize decoded = m_device->spaceSize(space);
    if (decoded == 0)
        return VI_ERROR_INV_SPACE;
    if (offset >= decoded)
        return VI_ERROR_INV_OFFSET;
    // The offset is already known to be below decoded, so the subtraction cannot wrap. In a space
    // of 0x40 bytes, offset 0x30 leaves room for at most 0x10.
    if (size == 0 || size > decoded - offset)
        return VI_ERROR_INV_SIZE;
    // The buffer is not resized until unmap, so the address handed out stays good for as long as
    // the window is mapped.
    m_window.assign(static_cast<size_t>(size), 0xFF);
    m_windowSpace = space;
    m_windowBase = offset;
    *address = m_window.data();
    return VI_SUCCESS;
}

ViStatus sim_registerSession::unmap()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_window.empty())
        return VI_ERROR_WINDOW_NMAPPED;
    m_window.clear();
    m_window.shrink_to_fit();
    return VI_SUCCESS;
}

bool sim_registerSession::windowOffsetLocked(ViAddr address, int width, ViBusAddress *offset) const
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    const auto base = reinterpret_cast<uintptr_t>(m_window.data());
    // The whole access must fit, not just its first byte. In a window of 0x10 bytes based at 0x20,
    // a 2-byte access at position 0x0E gives offset 0x2E, while one at 0x0F is refused.
    if (m_window.empty() || at < base || at - base + static_cast<uintptr_t>(width) > m_window.size())
        return false;
    *offset = m_windowBase + (at - base);
    return true;
}

void sim_registerSession::peek(ViAddr address, int width, ViUInt64 *value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ViBusAddress offset = 0;
    if (!windowOffsetLocked(address, width, &offset) ||
        m_device->access(m_windowSpace, offset, width, value, false) != VI_SUCCESS)
        *value = ~ViUInt64(0) >> (64 - 8 * width);
}

void sim_registerSession::poke(ViAddr address, int width, ViUInt64 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ViBusAddress offset = 0;
    if (windowOffsetLocked(address, width, &offset))
        m_device->access(m_windowSpace, offset, width, &value, true);
}
