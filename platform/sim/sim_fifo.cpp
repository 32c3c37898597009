/*
 * Copies the queue out of its ring, refills it, and grows the ring for push.
 */
#include "sim_fifo.h"

std::vector<uint64_t> sim_fifo::contents() const
{
    std::vector<uint64_t> elements;
    elements.reserve(m_size);
    // The mask wraps the index, which needs a power-of-two length.
    for (std::size_t i = 0; i < m_size; ++i)
        elements.push_back(m_ring[(m_head + i) & (m_ring.size() - 1)]);
    return elements;
}

void sim_fifo::assign(const std::vector<uint64_t> &elements)
{
    m_head = 0;
    m_size = 0;
    push(elements.data(), elements.size());
}

void sim_fifo::reserve(std::size_t count)
{
    if (count <= m_ring.size())
        return;
    // A first push of 3000 elements makes a ring of 4096.
    std::size_t capacity = std::max<std::size_t>(m_ring.size(), 1024);
    while (capacity < count)
        capacity *= 2;
    std::vector<uint64_t> ring(capacity);
    // Taken in queue order before the swap, so the head can restart at 0.
    const std::vector<uint64_t> queued = contents();
    std::copy(queued.begin(), queued.end(), ring.begin());
    m_ring.swap(ring);
    m_head = 0;
}
