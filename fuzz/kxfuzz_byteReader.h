#ifndef KXFUZZ_BYTEREADER_H
#define KXFUZZ_BYTEREADER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kxfuzz {

// Takes a fuzz input apart into the arguments of a sequence of calls. Past the
// end every number reads 0 and every text is empty, so any input is a valid run.
class byteReader
{
public:
    byteReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_at >= m_size; }
    template <typename T> T take()
    {
        T value{};
        const size_t count = sizeof value < m_size - m_at ? sizeof value : m_size - m_at;
        if (count > 0)
            std::memcpy(&value, m_data + m_at, count);
        m_at += count;
        return value;
    }
    // A text of up to maximum bytes: its length first, then the bytes.
    std::string text(size_t maximum)
    {
        const size_t length = take<uint8_t>() % (maximum + 1);
        const size_t count = length < m_size - m_at ? length : m_size - m_at;
        std::string result(reinterpret_cast<const char *>(m_data + m_at), count);
        m_at += count;
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace kxfuzz

#endif
