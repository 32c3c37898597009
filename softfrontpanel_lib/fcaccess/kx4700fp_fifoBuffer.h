#ifndef KX4700FP_FIFOBUFFER_H
#define KX4700FP_FIFOBUFFER_H

#include "visa.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdlib>
#include <memory>

// The block buffer of one function-card tab: 0x80000 bytes owned by the tab for
// its whole life, starting on a 256-byte boundary, read as 16-, 32- or 64-bit
// elements. The bytes come zeroed from the system and only the initial pattern
// is written, so building the eight tabs touches a quarter of their 4 MiB.
// The driver gets a typed pointer to the aligned start; the panel itself reads
// and writes single elements by copying bytes, so no view ever aliases another.
class kx4700fp_fifoBuffer
{
public:
    static constexpr std::size_t byteCount = 0x80000;
    static constexpr std::size_t alignment = 256;

    // The first 0x10000 16-bit elements hold their own index, the rest is zero.
    kx4700fp_fifoBuffer();
    kx4700fp_fifoBuffer(const kx4700fp_fifoBuffer &) = delete;
    kx4700fp_fifoBuffer &operator=(const kx4700fp_fifoBuffer &) = delete;

    ViUInt16 *view16() { return reinterpret_cast<ViUInt16 *>(m_start); }
    ViUInt32 *view32() { return reinterpret_cast<ViUInt32 *>(m_start); }
    ViUInt64 *view64() { return reinterpret_cast<ViUInt64 *>(m_start); }
    const unsigned char *bytes() const { return m_start; }

    static int elementCount(int widthBits) { return int(byteCount * 8 / std::size_t(widthBits)); }

    // Element `index` of the view of that width (16, 32 or 64), sign-extended;
    // 0 for an index outside the buffer.
    qint64 element(int widthBits, int index) const;
    // Stores the low widthBits of value; an index outside the buffer is ignored.
    void setElement(int widthBits, int index, qint64 value);

private:
    struct freeStorage {
        void operator()(unsigned char *storage) const { std::free(storage); }
    };
    std::unique_ptr<unsigned char, freeStorage> m_storage;
    unsigned char *m_start;
};

#endif
