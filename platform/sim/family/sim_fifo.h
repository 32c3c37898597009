#ifndef SIM_FIFO_H
#define SIM_FIFO_H

#include <cstddef>
#include <cstdint>
#include <vector>

// One FIFO port of a function card, as a ring of elements. The ring holds its
// elements in the width they were written in (widened when a wider write joins
// them), so a block of one width moves in and out with at most two memcpy
// calls; a read of another width cuts or widens each element. The storage
// grows by doubling, so a port that is never used costs nothing.
class sim_fifo
{
public:
    // The port addresses a function card decodes; any other address reaches no FIFO.
    static bool isPort(uint32_t address);

    std::size_t size() const { return m_size; }

    // Elements of width bytes each (2, 4 or 8), as the caller's buffer holds them.
    void push(const void *elements, std::size_t count, std::size_t width);
    // Takes up to count elements, each cut or widened to width bytes; returns how many there were.
    std::size_t pop(void *out, std::size_t count, std::size_t width);

    std::vector<uint64_t> contents() const;
    void assign(const std::vector<uint64_t> &elements);

private:
    std::size_t capacity() const { return m_bytes / m_width; }
    unsigned char *place(std::size_t index) const { return m_ring + (index & (capacity() - 1)) * m_width; }
    // Room for count elements of the given width, keeping the queued ones.
    void reshape(std::size_t count, std::size_t width);

    std::vector<unsigned char> m_storage;
    unsigned char *m_ring = nullptr; // inside m_storage, see reshape()
    std::size_t m_bytes = 0;         // 0, or a power of two
    std::size_t m_width = 8;         // bytes per queued element
    std::size_t m_head = 0;
    std::size_t m_size = 0;
};

#endif
