#ifndef SIM_FIFO_H
#define SIM_FIFO_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// One FIFO port of a function card: elements of any width, queued as 64-bit
// values in a ring. Blocks move in at most two contiguous runs, and the ring's
// storage grows by doubling, so a transfer copies without per-element
// bookkeeping and a port that is never used costs nothing.
class sim_fifo
{
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    template <typename T> void push(const T *elements, std::size_t count)
    {
        reserve(m_size + count);
        std::size_t done = 0;
        while (done < count) {
            const std::size_t at = (m_head + m_size) & (m_ring.size() - 1);
            const std::size_t run = std::min(count - done, m_ring.size() - at);
            std::copy(elements + done, elements + done + run, m_ring.begin() + std::ptrdiff_t(at));
            m_size += run;
            done += run;
        }
    }

    // Takes up to count elements, each cut to T; returns how many there were.
    template <typename T> std::size_t pop(T *out, std::size_t count)
    {
        const std::size_t taken = std::min(count, m_size);
        std::size_t done = 0;
        while (done < taken) {
            const std::size_t run = std::min(taken - done, m_ring.size() - m_head);
            const uint64_t *from = m_ring.data() + m_head;
            for (std::size_t i = 0; i < run; ++i)
                out[done + i] = static_cast<T>(from[i]);
            m_head = (m_head + run) & (m_ring.size() - 1);
            m_size -= run;
            done += run;
        }
        return taken;
    }

    std::vector<uint64_t> contents() const;
    void assign(const std::vector<uint64_t> &elements);

private:
    void reserve(std::size_t count);

    std::vector<uint64_t> m_ring; // empty or a power of two long
    std::size_t m_head = 0;
    std::size_t m_size = 0;
};

#endif
