// The register-based VISA entry points of the simulated installation: single
// accesses, block moves and mapped windows on the A16 configuration registers
// of the simulated VXI devices.
#include "objects/sim_installation.h"

#include <vector>

namespace {

// Turns the typed VISA register calls into a few calls on the shared installation that take a
// width in bytes and a 64-bit value. The templates get the width from the caller's value or
// pointer type, so the entry points differ only in their signatures. Forms with 64-bit offsets
// first check that the offset fits ViBusAddress and then join the ordinary path. Mapped windows
// are used through peek and poke, which have no status to return, and viMove copies between two
// places with widths chosen at run time.
template <typename T> ViStatus in(ViSession session, ViUInt16 space, ViBusAddress offset, T *value)
{
    if (!value)
        return VI_ERROR_USER_BUF;
    ViUInt64 read = 0;
    const ViStatus status =
        sim_installation::instance().registerRead(session, space, offset, static_cast<int>(sizeof(T)), &read);
    // On failure the caller's variable keeps its old value. The cast loses nothing that was asked
    // for, since only sizeof(T) bytes were requested.
    if (status == VI_SUCCESS)
        *value = static_cast<T>(read);
    return status;
}

// T comes from the value's type: a ViUInt16 makes a two-byte write. Changing an entry point's
// parameter type would therefore change the bus access.
template <typename T> ViStatus out(ViSession session, ViUInt16 space, ViBusAddress offset, T value)
{
    return sim_installation::instance().registerWrite(session, space, offset, static_cast<int>(sizeof(T)), value);
}

// A block move is one call on the device: its range is checked whole before its first element
// moves, so that a move failing on its range changes no byte, neither of the caller's buffer nor
// of the device, and no other session's access comes between its elements.
template <typename T>
ViStatus moveIn(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize length, T *buffer)
{
    // A null buffer is accepted for an empty move, as no element will be stored.
    if (!buffer && length > 0)
        return VI_ERROR_USER_BUF;
    // The false selects the direction from device to caller. The function is given each element's
    // index and value, and narrows the value to the buffer's type.
    return sim_installation::instance().registerMove(
        session, space, offset, length, static_cast<int>(sizeof(T)), false,
        [buffer](ViBusSize index, ViUInt64 *value) { buffer[index] = static_cast<T>(*value); });
}

// The counterpart of moveIn: true selects the direction to the device, and the function supplies
// each element by index, widened to 64 bits.
template <typename T>
ViStatus moveOut(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize length, const T *buffer)
{
    if (!buffer && length > 0)
        return VI_ERROR_USER_BUF;
    return sim_installation::instance().registerMove(
        session, space, offset, length, static_cast<int>(sizeof(T)), true,
        [buffer](ViBusSize index, ViUInt64 *value) { *value = buffer[index]; });
}

// Since viPeek returns nothing, a failure cannot be reported; read starts at 0, so the caller gets
// a defined value even if the access supplies none.
template <typename T> void peek(ViSession session, ViAddr address, T *value)
{
    ViUInt64 read = 0;
    sim_installation::instance().peek(session, address, static_cast<int>(sizeof(T)), &read);
    // The access has already been made at this point; with a null pointer only its result is
    // dropped.
    if (value)
        *value = static_cast<T>(read);
}

template <typename T> void poke(ViSession session, ViAddr address, T value)
{
    sim_installation::instance().poke(session, address, static_cast<int>(sizeof(T)), value);
}

} // namespace

// The pointer type alone selects the width: ViPUInt8 makes T one byte, and the calls below go to
// 2, 4 and 8 bytes in the same way.
ViStatus _VI_FUNC viIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt8 value)
{
    return in(vi, space, offset, value);
}
ViStatus _VI_FUNC viIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt16 value)
{
    return in(vi, space, offset, value);
}
ViStatus _VI_FUNC viIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt32 value)
{
    return in(vi, space, offset, value);
}
ViStatus _VI_FUNC viIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt64 value)
{
    return in(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt8 value)
{
    return out(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt16 value)
{
    return out(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt32 value)
{
    return out(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt64 value)
{
    return out(vi, space, offset, value);
}

// The length counts elements and not bytes: 4 elements cover 4 bytes here and 16 in viMoveIn32.
ViStatus _VI_FUNC viMoveIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buffer)
{
    return moveIn(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buffer)
{
    return moveIn(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buffer)
{
    return moveIn(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buffer)
{
    return moveIn(vi, space, offset, length, buffer);
}
// The VISA array type is not const, but moveOut takes it as const and only reads from it.
ViStatus _VI_FUNC viMoveOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buffer)
{
    return moveOut(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buffer)
{
    return moveOut(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buffer)
{
    return moveOut(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buffer)
{
    return moveOut(vi, space, offset, length, buffer);
}

// Access is always through viPeek/viPoke: the address handed out stands for the window
// and is not the registers themselves (VI_ATTR_WIN_ACCESS would be VI_USE_OPERS).
ViStatus _VI_FUNC viMapAddress(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize size, ViBoolean, ViAddr,
                               ViPAddr address)
{
    // The access flag and the suggested address are left unnamed and have no effect; the
    // installation alone chooses the address.
    return sim_installation::instance().mapAddress(vi, space, offset, size, address);
}

// No address is needed, because a VISA session has at most one window mapped at a time.
ViStatus _VI_FUNC viUnmapAddress(ViSession vi)
{
    return sim_installation::instance().unmapAddress(vi);
}

// The session goes along with the address, since the address only stands for a window and cannot
// be read directly.
void _VI_FUNC viPeek8(ViSession vi, ViAddr address, ViPUInt8 value)
{
    peek(vi, address, value);
}
void _VI_FUNC viPeek16(ViSession vi, ViAddr address, ViPUInt16 value)
{
    peek(vi, address, value);
}
void _VI_FUNC viPeek32(ViSession vi, ViAddr address, ViPUInt32 value)
{
    peek(vi, address, value);
}
void _VI_FUNC viPeek64(ViSession vi, ViAddr address, ViPUInt64 value)
{
    peek(vi, address, value);
}
void _VI_FUNC viPoke8(ViSession vi, ViAddr address, ViUInt8 value)
{
    poke(vi, address, value);
}
void _VI_FUNC viPoke16(ViSession vi, ViAddr address, ViUInt16 value)
{
    poke(vi, address, value);
}
void _VI_FUNC viPoke32(ViSession vi, ViAddr address, ViUInt32 value)
{
    poke(vi, address, value);
}
void _VI_FUNC viPoke64(ViSession vi, ViAddr address, ViUInt64 value)
{
    poke(vi, address, value);
}

// The 64-bit offset forms reach the same registers; offsets past the register space
// answer VI_ERROR_INV_OFFSET as the 32-bit ones do.
namespace {

// Checks by converting and comparing. Where ViBusAddress has 32 bits, 0x100000010 becomes 0x10,
// differs from the original and is refused; without the check the access would reach the wrong
// register. Where it has 64 bits, each offset passes. The narrowed value is stored in both cases
// and may be used only after true.
bool narrowOffset(ViBusAddress64 offset, ViBusAddress *narrow)
{
    *narrow = static_cast<ViBusAddress>(offset);
    return *narrow == offset;
}

// The offset is judged before the pointer, so an offset that does not fit together with a null
// pointer answers VI_ERROR_INV_OFFSET and not VI_ERROR_USER_BUF.
template <typename T> ViStatus inEx(ViSession session, ViUInt16 space, ViBusAddress64 offset, T *value)
{
    ViBusAddress narrow = 0;
    return narrowOffset(offset, &narrow) ? in(session, space, narrow, value) : VI_ERROR_INV_OFFSET;
}

template <typename T> ViStatus outEx(ViSession session, ViUInt16 space, ViBusAddress64 offset, T value)
{
    ViBusAddress narrow = 0;
    return narrowOffset(offset, &narrow) ? out(session, space, narrow, value) : VI_ERROR_INV_OFFSET;
}

// Only the starting offset is checked for fit here; whether the whole range lies within the
// registers is left to the block move.
template <typename T>
ViStatus moveInEx(ViSession session, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, T *buffer)
{
    ViBusAddress narrow = 0;
    return narrowOffset(offset, &narrow) ? moveIn(session, space, narrow, length, buffer) : VI_ERROR_INV_OFFSET;
}

template <typename T>
ViStatus moveOutEx(ViSession session, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, const T *buffer)
{
    ViBusAddress narrow = 0;
    return narrowOffset(offset, &narrow) ? moveOut(session, space, narrow, length, buffer) : VI_ERROR_INV_OFFSET;
}

// The VISA width constants are byte counts, 1, 2, 4 and 8. That lets move use them as access size
// and as step between elements, so any other number must be refused first.
bool isWidth(ViUInt16 width)
{
    return width == VI_WIDTH_8 || width == VI_WIDTH_16 || width == VI_WIDTH_32 || width == VI_WIDTH_64;
}

// viMove: length elements of the source width from one place to another, element by
// element through the registers; a destination of another width takes each element cut
// or widened, as a bus transfer of that width would.
ViStatus move(ViSession session, ViUInt16 sourceSpace, ViBusAddress64 source, ViUInt16 sourceWidth,
              ViUInt16 destinationSpace, ViBusAddress64 destination, ViUInt16 destinationWidth, ViBusSize length)
{
    if (!isWidth(sourceWidth) || !isWidth(destinationWidth))
        return VI_ERROR_INV_WIDTH;
    sim_installation &installation = sim_installation::instance();
    // Bounded by the register space: a read past its end fails before the next one.
    std::vector<ViUInt64> elements;
    // All elements are read before the first is written. A failing read therefore leaves the
    // destination unchanged, and overlapping ranges still copy the original values. A length of 0
    // makes no access and succeeds.
    for (ViBusSize i = 0; i < length; ++i) {
        ViUInt64 element = 0;
        // Each side advances by its own width. Copying 16-bit elements to a 32-bit destination
        // takes element 3 from source + 6 and puts it at destination + 12.
        const ViStatus status =
            installation.registerRead(session, sourceSpace, source + i * sourceWidth, sourceWidth, &element);
        if (status != VI_SUCCESS)
            return status;
        elements.push_back(element);
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        // Each write is a call of its own, unlike in a block move: if one fails, the elements
        // before it stay written, and another session may get in between.
        const ViStatus status = installation.registerWrite(
            session, destinationSpace, destination + i * destinationWidth, destinationWidth, elements[i]);
        if (status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

} // namespace

// Apart from the offset check, this and the following forms behave as their namesakes without Ex,
// down to the null checks.
ViStatus _VI_FUNC viIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt8 value)
{
    return inEx(vi, space, offset, value);
}
ViStatus _VI_FUNC viIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt16 value)
{
    return inEx(vi, space, offset, value);
}
ViStatus _VI_FUNC viIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt32 value)
{
    return inEx(vi, space, offset, value);
}
ViStatus _VI_FUNC viIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt64 value)
{
    return inEx(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt8 value)
{
    return outEx(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt16 value)
{
    return outEx(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt32 value)
{
    return outEx(vi, space, offset, value);
}
ViStatus _VI_FUNC viOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt64 value)
{
    return outEx(vi, space, offset, value);
}

// The 64-bit form widens only the start offset; length keeps its type and still counts elements.
ViStatus _VI_FUNC viMoveIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buffer)
{
    return moveInEx(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt16 buffer)
{
    return moveInEx(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt32 buffer)
{
    return moveInEx(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt64 buffer)
{
    return moveInEx(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buffer)
{
    return moveOutEx(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt16 buffer)
{
    return moveOutEx(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt32 buffer)
{
    return moveOutEx(vi, space, offset, length, buffer);
}
ViStatus _VI_FUNC viMoveOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt64 buffer)
{
    return moveOutEx(vi, space, offset, length, buffer);
}

// The offsets can only widen on their way into move, so no fit check is needed.
ViStatus _VI_FUNC viMove(ViSession vi, ViUInt16 srcSpace, ViBusAddress srcOffset, ViUInt16 srcWidth, ViUInt16 destSpace,
                         ViBusAddress destOffset, ViUInt16 destWidth, ViBusSize srcLength)
{
    return move(vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset, destWidth, srcLength);
}

// viMoveAsyncEx runs its transfer through this call. It returns an invalid session or an
// unsupported operation directly and reports other results, a refused width included, by the
// completion event.
ViStatus _VI_FUNC viMoveEx(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset, ViUInt16 srcWidth,
                           ViUInt16 destSpace, ViBusAddress64 destOffset, ViUInt16 destWidth, ViBusSize srcLength)
{
    return move(vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset, destWidth, srcLength);
}

// The access flag and suggested address are handed to viMapAddress, which ignores them.
ViStatus _VI_FUNC viMapAddressEx(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize size, ViBoolean access,
                                 ViAddr suggested, ViPAddr address)
{
    ViBusAddress narrow = 0;
    return narrowOffset(offset, &narrow) ? viMapAddress(vi, space, narrow, size, access, suggested, address)
                                         : VI_ERROR_INV_OFFSET;
}

ViStatus _VI_FUNC viMemAlloc(ViSession vi, ViBusSize size, ViPBusAddress offset)
{
    ViBusAddress64 wide = 0;
    // A null pointer is passed on as null and not hidden behind the local variable, so the
    // installation can see it. The store below relies on such a call not answering VI_SUCCESS.
    const ViStatus status = sim_installation::instance().memoryAllocate(vi, size, offset ? &wide : nullptr);
    if (status == VI_SUCCESS)
        *offset = static_cast<ViBusAddress>(wide);
    return status;
}

ViStatus _VI_FUNC viMemAllocEx(ViSession vi, ViBusSize size, ViPBusAddress64 offset)
{
    return sim_installation::instance().memoryAllocate(vi, size, offset);
}

// The offset is ignored; the installation is given only the session, so the result does not depend
// on which address is named.
ViStatus _VI_FUNC viMemFree(ViSession vi, ViBusAddress)
{
    return sim_installation::instance().memoryFree(vi);
}

ViStatus _VI_FUNC viMemFreeEx(ViSession vi, ViBusAddress64)
{
    return sim_installation::instance().memoryFree(vi);
}
