// The register-based VISA entry points of the simulated installation: single
// accesses, block moves and mapped windows on the A16 configuration registers
// of the simulated VXI devices.
#include "sim_installation.h"

namespace {

// Reads one register whose width is the size of T, so the pointer type passed by the entry point
// selects an 8, 16, 32 or 64-bit access. The null check comes first, so a call with nowhere to put
// the result reaches no register.
template <typename T> ViStatus in(ViSession session, ViUInt16 space, ViBusAddress offset, T *value)
{
    if (!value)
        return VI_ERROR_USER_BUF;
    ViUInt64 read = 0;
    const ViStatus status =
        sim_installation::instance().registerRead(session, space, offset, static_cast<int>(sizeof(T)), &read);
    // Anything other than VI_SUCCESS, a warning included, leaves the caller's variable untouched.
    if (status == VI_SUCCESS)
        *value = static_cast<T>(read);
    return status;
}

// The counterpart of in(): the type of value alone sets the access width, so an entry point must
// pass its own parameter type and not a wider one.
template <typename T> ViStatus out(ViSession session, ViUInt16 space, ViBusAddress offset, T value)
{
    return sim_installation::instance().registerWrite(session, space, offset, static_cast<int>(sizeof(T)), value);
}

// Block moves step through consecutive registers, as with the default increment of 1.
template <typename T>
ViStatus moveIn(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize length, T *buffer)
{
    // A null buffer is accepted for a length of zero. The loop then does not run and the result is
    // VI_SUCCESS, without the session or the address space having been looked at.
    if (!buffer && length > 0)
        return VI_ERROR_USER_BUF;
    for (ViBusSize i = 0; i < length; ++i) {
        // The length counts elements, not bytes. Three 16-bit reads from offset 0x10 go to 0x10,
        // 0x12 and 0x14. The first failure ends the move, with the elements before it already
        // stored and the rest of the buffer unchanged.
        const ViStatus status = in(session, space, offset + i * sizeof(T), &buffer[i]);
        if (status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

template <typename T>
ViStatus moveOut(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize length, const T *buffer)
{
    if (!buffer && length > 0)
        return VI_ERROR_USER_BUF;
    for (ViBusSize i = 0; i < length; ++i) {
        // Writes are made one by one and are not undone: if the third fails, the first two
        // registers keep their new values and the caller gets the status of the third.
        const ViStatus status = out(session, space, offset + i * sizeof(T), buffer[i]);
        if (status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

// viPeek has no return value, so no status can be reported. The zero in read is what the caller
// receives if the installation stores nothing there.
template <typename T> void peek(ViSession session, ViAddr address, T *value)
{
    ViUInt64 read = 0;
    sim_installation::instance().peek(session, address, static_cast<int>(sizeof(T)), &read);
    // Tested after the access, unlike in in(): a null value still performs the peek and only drops
    // its result.
    if (value)
        *value = static_cast<T>(read);
}

template <typename T> void poke(ViSession session, ViAddr address, T value)
{
    sim_installation::instance().poke(session, address, static_cast<int>(sizeof(T)), value);
}

} // namespace

// The entry points from here on only fix the width: T is deduced from the type of value, here
// ViUInt8, so the parameter types decide which access is made.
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

// For the block moves T comes from the element type of buffer. The caller must provide length
// elements of that type, since the buffer's size cannot be checked here.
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
    // The access flag and the suggested address are unnamed and not passed on; the window's
    // address is delivered through the last argument.
    return sim_installation::instance().mapAddress(vi, space, offset, size, address);
}

// Takes no address, so the session alone identifies the window to be released.
ViStatus _VI_FUNC viUnmapAddress(ViSession vi)
{
    return sim_installation::instance().unmapAddress(vi);
}

// The address is handed on with the session for the installation to resolve; it must never be
// dereferenced here, because it does not point at register storage.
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
