// Register I/O with any space, offset, width and count, on VXI and other sessions and on
// handles that are not sessions: every call answers one of the register statuses, a
// success reaches only the 64 configuration bytes at an aligned offset, and no access
// goes past the caller's buffer (AddressSanitizer watches buffers of exactly the count).

#include "kxfuzz_byteReader.h"
#include "kxfuzz_support.h"
#include "kxfuzz_visaLab.h"

#include <vector>

namespace {

constexpr ViBusAddress registerBytes = 64;

// One list serves single accesses, block moves and maps, so a status new to any of them must be
// added here or the first call that answers it aborts the run.
void requireRegisterStatus(ViStatus status)
{
    KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_ERROR_INV_SPACE || status == VI_ERROR_INV_OFFSET ||
                   status == VI_ERROR_NSUP_ALIGN_OFFSET || status == VI_ERROR_NSUP_OPER ||
                   status == VI_ERROR_INV_OBJECT || status == VI_ERROR_USER_BUF || status == VI_ERROR_INV_WIDTH ||
                   status == VI_ERROR_WINDOW_MAPPED || status == VI_ERROR_WINDOW_NMAPPED ||
                   status == VI_ERROR_INV_SIZE || status == VI_ERROR_INV_PARAMETER);
}

// A success is an aligned access inside the A16 registers of the VXI device.
void requireInside(ViStatus status, bool onDevice, ViUInt16 space, ViBusAddress64 offset, ViBusAddress64 bytes,
                   unsigned width)
{
    // A block of count 0 or a map of size 0 touches no register, so its success is accepted with
    // any space and offset.
    if (status != VI_SUCCESS || bytes == 0)
        return;
    KXFUZZ_REQUIRE(onDevice && space == VI_A16_SPACE);
    // The offset is tested before the subtraction, which would otherwise wrap for offsets past 64.
    // Four bytes at 60 pass, as 4 are left; three 4-byte elements at 56 fail, as 12 exceeds 8.
    KXFUZZ_REQUIRE(offset % width == 0 && offset < registerBytes && bytes <= registerBytes - offset);
}

// One access of T's width, through the 32-bit or the 64-bit offset form.
template <typename T> ViStatus single(ViSession s, bool write, ViUInt16 space, ViBusAddress64 offset, bool wide)
{
    T value = T(0x5A);
    // Loses nothing when it is used: without the wide form the caller draws the offset from a
    // single byte, 0 to 255.
    const ViBusAddress narrow = ViBusAddress(offset);
    // Only the branch for T's size is compiled; in the others &value would have the wrong pointer
    // type.
    if constexpr (sizeof(T) == 1)
        return write ? (wide ? viOut8Ex(s, space, offset, value) : viOut8(s, space, narrow, value))
                     : (wide ? viIn8Ex(s, space, offset, &value) : viIn8(s, space, narrow, &value));
    else if constexpr (sizeof(T) == 2)
        return write ? (wide ? viOut16Ex(s, space, offset, value) : viOut16(s, space, narrow, value))
                     : (wide ? viIn16Ex(s, space, offset, &value) : viIn16(s, space, narrow, &value));
    else if constexpr (sizeof(T) == 4)
        return write ? (wide ? viOut32Ex(s, space, offset, value) : viOut32(s, space, narrow, value))
                     : (wide ? viIn32Ex(s, space, offset, &value) : viIn32(s, space, narrow, &value));
    else
        return write ? (wide ? viOut64Ex(s, space, offset, value) : viOut64(s, space, narrow, value))
                     : (wide ? viIn64Ex(s, space, offset, &value) : viIn64(s, space, narrow, &value));
}

template <typename T>
ViStatus block(ViSession s, bool write, ViUInt16 space, ViBusAddress offset, ViBusSize count, bool nullBuffer)
{
    // The elements start at zero, so a block write sends zeros. With count 0, data() may itself be
    // null.
    std::vector<T> buffer(static_cast<size_t>(count));
    T *elements = nullBuffer ? nullptr : buffer.data();
    if constexpr (sizeof(T) == 1)
        return write ? viMoveOut8(s, space, offset, count, elements) : viMoveIn8(s, space, offset, count, elements);
    else if constexpr (sizeof(T) == 2)
        return write ? viMoveOut16(s, space, offset, count, elements) : viMoveIn16(s, space, offset, count, elements);
    else if constexpr (sizeof(T) == 4)
        return write ? viMoveOut32(s, space, offset, count, elements) : viMoveIn32(s, space, offset, count, elements);
    else
        return write ? viMoveOut64(s, space, offset, count, elements) : viMoveIn64(s, space, offset, count, elements);
}

// Turns the width known at run time into the type that single needs. The caller passes 1, 2, 4 or
// 8, so the default case means 8.
ViStatus singleOfWidth(unsigned width, ViSession session, bool write, ViUInt16 space, ViBusAddress64 offset, bool wide)
{
    switch (width) {
    case 1:
        return single<ViUInt8>(session, write, space, offset, wide);
    case 2:
        return single<ViUInt16>(session, write, space, offset, wide);
    case 4:
        return single<ViUInt32>(session, write, space, offset, wide);
    default:
        return single<ViUInt64>(session, write, space, offset, wide);
    }
}

ViStatus blockOfWidth(unsigned width, ViSession session, bool write, ViUInt16 space, ViBusAddress offset,
                      ViBusSize count, bool nullBuffer)
{
    switch (width) {
    case 1:
        return block<ViUInt8>(session, write, space, offset, count, nullBuffer);
    case 2:
        return block<ViUInt16>(session, write, space, offset, count, nullBuffer);
    case 4:
        return block<ViUInt32>(session, write, space, offset, count, nullBuffer);
    default:
        return block<ViUInt64>(session, write, space, offset, count, nullBuffer);
    }
}

} // namespace

// Each round takes an operation byte, a target, a space and an offset, then whatever its kind of
// call needs. The order of the takes gives stored inputs their meaning: moving one makes the same
// bytes exercise different calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kxfuzz::byteReader input(data, size);
    kxfuzz::resourceManager rm;
    ViSession device = VI_NULL, other = VI_NULL, closed = VI_NULL;
    KXFUZZ_REQUIRE(viOpen(rm.session(), "VXI0::16::INSTR", VI_NO_LOCK, 0, &device) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viOpen(rm.session(), "TCPIP0::10.0.0.5::inst0::INSTR", VI_NO_LOCK, 0, &other) == VI_SUCCESS);
    // A second session on the same device, closed at once, gives a handle that was valid but no
    // longer is.
    KXFUZZ_REQUIRE(viOpen(rm.session(), "VXI0::16::INSTR", VI_NO_LOCK, 0, &closed) == VI_SUCCESS);
    viClose(closed);
    // A round begun on the last byte runs on zeros. The input 0x00 alone reads 8 bits from the
    // device in space 0 at offset 0.
    for (int calls = 0; calls < 64 && !input.atEnd(); ++calls) {
        const uint8_t operation = input.take<uint8_t>();
        const uint8_t target = input.take<uint8_t>() % 5;
        const ViSession session = target == 0   ? device
                                  : target == 1 ? other
                                  : target == 2 ? closed
                                  : target == 3 ? rm.session()
                                                : input.take<ViSession>();
        // Compares handles rather than targets, because a handle taken raw from the input may
        // happen to equal the device's.
        const bool onDevice = session == device;
        // A byte divisible by 6, 43 of the 256 values, leads to an arbitrary space; the others
        // keep A16, where an access can succeed.
        const ViUInt16 space = input.take<uint8_t>() % 6 == 0 ? input.take<ViUInt16>() : ViUInt16(VI_A16_SPACE);
        // The top two bits choose 1, 2, 4 or 8 bytes. Operation 0x81 gives 1 << 2, so width 4, and
        // 0x81 % 4 is 1, a single write at a one-byte offset.
        const unsigned width = 1u << (operation >> 6);
        const bool wideOffset = operation & 0x20;
        const ViBusAddress64 offset = wideOffset ? input.take<ViBusAddress64>() : input.take<uint8_t>();
        switch (operation % 4) {
        case 0:
        case 1: {
            const bool write = operation % 4 == 1;
            const ViStatus status = singleOfWidth(width, session, write, space, offset, wideOffset);
            requireRegisterStatus(status);
            requireInside(status, onDevice, space, offset, width, width);
            break;
        }
        case 2: {
            // Counts run from 0 to 79, so even blocks of single bytes can be longer than the 64
            // registers.
            const ViBusSize count = input.take<uint8_t>() % 80;
            const bool nullBuffer = input.take<uint8_t>() % 8 == 0;
            // The low two bits already chose a block move, so bit 0x10 gives the direction: 0x52
            // writes 2-byte elements and 0x42 reads them.
            const ViStatus status =
                blockOfWidth(width, session, operation & 0x10, space, ViBusAddress(offset), count, nullBuffer);
            requireRegisterStatus(status);
            if (nullBuffer && count > 0 && session != closed)
                KXFUZZ_REQUIRE(status != VI_SUCCESS);
            // Checks the offset after the same cast as in the call, since ViBusAddress may be
            // narrower than the 64 bits drawn.
            requireInside(status, onDevice, space, ViBusAddress(offset), ViBusAddress64(count) * width, width);
            break;
        }
        default: {
            const ViBusSize mapSize = input.take<uint8_t>();
            // Should a refused map leave this null, the sum below is still defined, being
            // unsigned: a step of -1 wraps to the highest address.
            ViAddr window = nullptr;
            ViStatus status = viMapAddress(session, space, ViBusAddress(offset), mapSize, VI_FALSE, VI_NULL, &window);
            requireRegisterStatus(status);
            // The map size is in bytes, so width 1 lets any offset pass the alignment test.
            requireInside(status, onDevice, space, ViBusAddress(offset), mapSize, 1);
            // Peeks and pokes anywhere: inside the window they reach registers, outside nothing.
            const uintptr_t at = reinterpret_cast<uintptr_t>(window) + input.take<int8_t>();
            // The poke sends back what the peek stored, or this 0 if it stored nothing.
            ViUInt16 value = 0;
            viPeek16(session, reinterpret_cast<ViAddr>(at), &value);
            viPoke16(session, reinterpret_cast<ViAddr>(at), value);
            // A window left mapped would make later maps on this session answer
            // VI_ERROR_WINDOW_MAPPED.
            if (status == VI_SUCCESS)
                KXFUZZ_REQUIRE(viUnmapAddress(session) == VI_SUCCESS);
            break;
        }
        }
    }
    // The sessions still open are closed by rm's destructor, which then requires that none is
    // left.
    return 0;
}
