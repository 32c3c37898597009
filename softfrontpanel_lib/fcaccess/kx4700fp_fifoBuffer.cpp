/*
 * Keeps a block of raw bytes and gives access to it as 16-, 32- or 64-bit elements. The
 * constructor allocates zeroed storage, finds the aligned start inside it and copies in the index
 * pattern; reads and writes then check width and index, turn the index into a byte offset and copy
 * the bytes. All widths share the same bytes, so a write in one view shows in the others.
 */
#include "fcaccess/kx4700fp_fifoBuffer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>

namespace {

bool validElement(int widthBits, int index)
{
    // The width is tested first because elementCount divides by it, and a width of 0 must not get
    // that far.
    return (widthBits == 16 || widthBits == 32 || widthBits == 64) && index >= 0 &&
           index < kx4700fp_fifoBuffer::elementCount(widthBits);
}

// Signed element types, so that loading sign-extends.
template <typename Element> qint64 load(const unsigned char *place)
{
    Element value;
    std::memcpy(&value, place, sizeof value);
    return value;
}

// The first 0x10000 16-bit elements of a new buffer, built once for every tab.
const std::array<std::uint16_t, 0x10000> &initialPattern()
{
    static const std::array<std::uint16_t, 0x10000> pattern = [] {
        std::array<std::uint16_t, 0x10000> elements{};
        std::iota(elements.begin(), elements.end(), std::uint16_t(0));
        return elements;
    }();
    return pattern;
}

template <typename Element> void store(unsigned char *place, qint64 value)
{
    // The conversion keeps the low bits: -1 stored at 16 bits becomes 0xFFFF, which element()
    // reads back as -1.
    const Element element = Element(quint64(value));
    std::memcpy(place, &element, sizeof element);
}

} // namespace

kx4700fp_fifoBuffer::kx4700fp_fifoBuffer()
    : m_storage(static_cast<unsigned char *>(std::calloc(byteCount + alignment - 1, 1)))
{
    if (!m_storage)
        qFatal("no memory for a FIFO buffer");
    void *start = m_storage.get();
    std::size_t space = byteCount + alignment - 1;
    // Aligning skips at most 255 bytes, which the extra alignment - 1 bytes cover. m_storage keeps
    // the address calloc returned, the one that free needs.
    m_start = static_cast<unsigned char *>(std::align(alignment, byteCount, start, space));
    Q_ASSERT(m_start);

    const auto &pattern = initialPattern();
    std::memcpy(m_start, pattern.data(), sizeof pattern);
}

qint64 kx4700fp_fifoBuffer::element(int widthBits, int index) const
{
    if (!validElement(widthBits, index))
        return 0;
    const unsigned char *place = m_start + std::size_t(index) * std::size_t(widthBits / 8);
    switch (widthBits) {
    case 16:
        return load<std::int16_t>(place);
    case 32:
        return load<std::int32_t>(place);
    default:
        return load<std::int64_t>(place);
    }
}

void kx4700fp_fifoBuffer::setElement(int widthBits, int index, qint64 value)
{
    if (!validElement(widthBits, index))
        return;
    unsigned char *place = m_start + std::size_t(index) * std::size_t(widthBits / 8);
    switch (widthBits) {
    case 16:
        store<std::uint16_t>(place, value);
        break;
    case 32:
        store<std::uint32_t>(place, value);
        break;
    default:
        store<std::uint64_t>(place, value);
        break;
    }
}
