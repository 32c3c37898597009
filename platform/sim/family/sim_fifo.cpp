#include "family/sim_fifo.h"

#include "kx4700.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

uint64_t load(const unsigned char *place, std::size_t width)
{
    switch (width) {
    case 2: {
        uint16_t value;
        std::memcpy(&value, place, sizeof value);
        return value;
    }
    case 4: {
        uint32_t value;
        std::memcpy(&value, place, sizeof value);
        return value;
    }
    default: {
        uint64_t value;
        std::memcpy(&value, place, sizeof value);
        return value;
    }
    }
}

void store(unsigned char *place, std::size_t width, uint64_t value)
{
    switch (width) {
    case 2: {
        const uint16_t element = uint16_t(value);
        std::memcpy(place, &element, sizeof element);
        break;
    }
    case 4: {
        const uint32_t element = uint32_t(value);
        std::memcpy(place, &element, sizeof element);
        break;
    }
    default:
        std::memcpy(place, &value, sizeof value);
        break;
    }
}

// Copies count elements between widths, cutting or zero-extending each.
void copyElements(unsigned char *to, std::size_t toWidth, const unsigned char *from, std::size_t fromWidth,
                  std::size_t count)
{
    if (toWidth == fromWidth) {
        std::memcpy(to, from, count * toWidth);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        store(to + i * toWidth, toWidth, load(from + i * fromWidth, fromWidth));
}

// The family's cards decode their FIFO ports at fixed addresses. Keeping to them
// bounds what a client can make the simulator allocate.
constexpr uint32_t portAddresses[] = KX4700_FIFO_PORTS;

} // namespace

bool sim_fifo::isPort(uint32_t address)
{
    return std::find(std::begin(portAddresses), std::end(portAddresses), address) != std::end(portAddresses);
}

void sim_fifo::push(const void *elements, std::size_t count, std::size_t width)
{
    if (m_size == 0)
        m_head = 0;
    const std::size_t stored = m_size == 0 ? width : std::max(width, m_width);
    reshape(m_size + count, stored);
    const auto *from = static_cast<const unsigned char *>(elements);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t at = (m_head + m_size) & (capacity() - 1);
        const std::size_t run = std::min(count - done, capacity() - at);
        copyElements(place(at), m_width, from + done * width, width, run);
        m_size += run;
        done += run;
    }
}

std::size_t sim_fifo::pop(void *out, std::size_t count, std::size_t width)
{
    const std::size_t taken = std::min(count, m_size);
    auto *to = static_cast<unsigned char *>(out);
    std::size_t done = 0;
    while (done < taken) {
        const std::size_t at = m_head & (capacity() - 1);
        const std::size_t run = std::min(taken - done, capacity() - at);
        copyElements(to + done * width, width, place(at), m_width, run);
        m_head += run;
        m_size -= run;
        done += run;
    }
    return taken;
}

std::vector<uint64_t> sim_fifo::contents() const
{
    std::vector<uint64_t> elements(m_size);
    for (std::size_t i = 0; i < m_size; ++i)
        elements[i] = load(place(m_head + i), m_width);
    return elements;
}

void sim_fifo::assign(const std::vector<uint64_t> &elements)
{
    m_size = 0;
    push(elements.data(), elements.size(), sizeof(uint64_t));
}

void sim_fifo::reshape(std::size_t count, std::size_t width)
{
    if (width == m_width && count <= capacity())
        return;
    if (m_size == 0 && count * width <= m_bytes) {
        m_width = width;
        m_head = 0;
        return;
    }
    std::size_t bytes = std::max<std::size_t>(m_bytes, 4096);
    while (bytes < count * width)
        bytes *= 2;
    // The ring starts half a page past a page boundary. Large buffers of the
    // callers sit at a fixed small offset into a page, and a copy between two
    // buffers at the same offset into their pages runs several times slower on
    // common processors (their loads and stores alias in 4 KiB).
    const std::size_t page = 4096;
    std::vector<unsigned char> storage(bytes + 2 * page);
    const auto address = reinterpret_cast<std::uintptr_t>(storage.data());
    unsigned char *ring = storage.data() + ((page - address % page) % page) + page / 2;
    for (std::size_t i = 0; i < m_size; ++i)
        store(ring + i * width, width, load(place(m_head + i), m_width));
    m_storage.swap(storage);
    m_ring = ring;
    m_bytes = bytes;
    m_width = width;
    m_head = 0;
}
