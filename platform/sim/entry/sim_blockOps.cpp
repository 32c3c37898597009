/*
 * Fills the operation tables of a motherboard with functions that turn a C call on the common
 * object into a call on the simulated module. An operation builds a sim_call from the module, its
 * own name and its integer arguments, stops if there is no module, does the work inside call.run
 * and passes the status through call.finish. Checks of buffers and counts come before run, so a
 * refused call still reaches finish but not the module. The functions are local to this source and
 * are reached through the pointers that fill stores.
 */
#include "entry/sim_blockOps.h"

#include "family/sim_call.h"
#include "family/sim_interrupts.h"
#include "family/sim_journal.h"
#include "family/sim_module.h"
#include "objects/sim_installation.h"

namespace {

// The most elements one FIFO transfer may move; larger counts are refused before the buffer is touched.
const ViUInt32 maxFifoCount = kx4700::fifoMaxCount;

// The block operations are entry points: they find their module through the installation.
std::shared_ptr<sim_module> moduleOf(const mbCommon_t *common)
{
    // May give null, which is why the operations test call.module() before anything else.
    return sim_installation::instance().moduleOf(common);
}

ViStatus resetMotherboard(mbCommon_t *common)
{
    sim_call call(moduleOf(common), "resetMotherboard", {});
    // Without a module the function returns directly, so neither run nor finish is called. The
    // other operations follow the same pattern.
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    // The status to hand on is the one that run returns, which need not be taken as the module's
    // own answer.
    return call.finish(call.run([&] { return call.module()->resetMotherboard(); }));
}

ViStatus resetCards(mbCommon_t *common, ViUInt16 slotMask, ViInt32 resetKind)
{
    sim_call call(moduleOf(common), "resetCards", {slotMask, resetKind});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    // The module receives the slot mask alone; resetKind goes into the call's arguments.
    return call.finish(call.run([&] { return call.module()->resetCards(slotMask); }));
}

// Shared by the three register widths. T is deduced from the value pointer and also sets the width
// passed to the module: ViUInt16 gives 2 * 8 = 16 bits.
template <typename T>
ViStatus readRegister(mbCommon_t *common, const char *operation, ViInt32 variant, ViUInt16 slot, ViUInt32 address,
                      T *value, std::vector<long long> args)
{
    sim_call call(moduleOf(common), operation, std::move(args));
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    // Tested before run, so a read without a destination does not reach the module's register.
    if (!value)
        return call.finish(VI_ERROR_USER_BUF);
    // The module delivers any width through one 64-bit variable, which is narrowed to T only after
    // success.
    uint64_t read = 0;
    const ViStatus status =
        call.run([&] { return call.module()->readRegister(int(sizeof(T) * 8), variant, slot, address, &read); });
    // Zero and positive statuses are successes or warnings and carry data. On an error the
    // caller's variable keeps its old value.
    if (status >= 0) {
        *value = static_cast<T>(read);
        call.setData({read});
    }
    return call.finish(status);
}

// Counterpart of readRegister: T, deduced from the value, selects the width, so a wrapper must
// pass its value in the exact type of its register.
template <typename T>
ViStatus writeRegister(mbCommon_t *common, const char *operation, ViInt32 variant, ViUInt16 slot, ViUInt32 address,
                       T value, std::vector<long long> args)
{
    sim_call call(moduleOf(common), operation, std::move(args));
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    return call.finish(
        call.run([&] { return call.module()->writeRegister(int(sizeof(T) * 8), variant, slot, address, value); }));
}

ViStatus readRegister16(mbCommon_t *common, ViUInt16 slot, ViUInt32 address, ViUInt16 *value)
{
    // The 16-bit operation has no variant parameter; the module is given 0, and the argument list
    // leaves it out.
    return readRegister(common, "readRegister16", 0, slot, address, value, {slot, address});
}

ViStatus readRegister32(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address, ViUInt32 *value)
{
    return readRegister(common, "readRegister32", variant, slot, address, value, {variant, slot, address});
}

ViStatus readRegister64(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address, ViUInt64 *value)
{
    return readRegister(common, "readRegister64", variant, slot, address, value, {variant, slot, address});
}

ViStatus writeRegister16(mbCommon_t *common, ViUInt16 slot, ViUInt32 address, ViUInt16 value)
{
    return writeRegister(common, "writeRegister16", 0, slot, address, value, {slot, address, value});
}

ViStatus writeRegister32(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address, ViUInt32 value)
{
    return writeRegister(common, "writeRegister32", variant, slot, address, value, {variant, slot, address, value});
}

ViStatus writeRegister64(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address, ViUInt64 value)
{
    // The argument list holds signed 64-bit numbers, and braces refuse an implicit conversion from
    // ViUInt64. The cast keeps the bits, so a value with all bits set is listed as -1, while the
    // module gets the unsigned value.
    return writeRegister(common, "writeRegister64", variant, slot, address, value,
                         {variant, slot, address, static_cast<long long>(value)});
}

ViStatus broadcastWrite(mbCommon_t *common, ViUInt32 cardMask, ViUInt32 address, ViUInt16 value)
{
    sim_call call(moduleOf(common), "broadcastWrite", {cardMask, address, value});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    return call.finish(call.run([&] { return call.module()->broadcastWrite(cardMask, address, value); }));
}

// Checks run in a fixed order: module, count, buffer. A count above the limit together with a null
// buffer is therefore answered with KX4700_ERROR_INVALID_VALUE.
template <typename T>
ViStatus readFifo(mbCommon_t *common, const char *operation, ViInt32 variant, ViUInt16 slot, ViUInt32 port,
                  ViUInt32 count, T *elements, std::vector<long long> args)
{
    sim_call call(moduleOf(common), operation, std::move(args));
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    if (count > maxFifoCount)
        return call.finish(KX4700_ERROR_INVALID_VALUE);
    // A null buffer is accepted for a count of 0, since no element is moved then.
    if (!elements && count > 0)
        return call.finish(VI_ERROR_USER_BUF);
    const ViStatus status =
        call.run([&] { return call.module()->readFifo(int(sizeof(T) * 8), variant, slot, port, count, elements); });
    // The buffer is summed only on success or a warning, because after an error it need not hold
    // data from the module. The count is in elements but the checksum length in bytes: 3 elements
    // of ViUInt32 make 12 bytes.
    if (status >= 0)
        call.setBlock(count, sim_blockChecksum(elements, std::size_t(count) * sizeof(T)));
    return call.finish(status);
}

template <typename T>
ViStatus writeFifo(mbCommon_t *common, const char *operation, ViInt32 variant, ViUInt16 slot, ViUInt32 port,
                   ViUInt32 count, const T *elements, std::vector<long long> args)
{
    sim_call call(moduleOf(common), operation, std::move(args));
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    if (count > maxFifoCount)
        return call.finish(KX4700_ERROR_INVALID_VALUE);
    if (!elements && count > 0)
        return call.finish(VI_ERROR_USER_BUF);
    const ViStatus status =
        call.run([&] { return call.module()->writeFifo(int(sizeof(T) * 8), variant, slot, port, count, elements); });
    // Unlike in readFifo, the block is described whatever the status, because the data came from
    // the caller and is complete even if the write failed.
    call.setBlock(count, sim_blockChecksum(elements, std::size_t(count) * sizeof(T)));
    return call.finish(status);
}

ViStatus readFifo16(mbCommon_t *common, ViUInt16 slot, ViUInt32 port, ViUInt32 count, ViUInt16 *elements)
{
    return readFifo(common, "readFifo16", 0, slot, port, count, elements, {slot, port, count});
}

ViStatus writeFifo16(mbCommon_t *common, ViUInt16 slot, ViUInt32 port, ViUInt32 count, ViUInt16 *elements)
{
    return writeFifo(common, "writeFifo16", 0, slot, port, count, elements, {slot, port, count});
}

// The 32- and 64-bit FIFO operations differ in their element width only; the
// journal and the faults know each width's operations by their own names.
template <typename T> struct wideFifoNames;
// The general template has no body, so using the wide functions with a type that has no names here
// fails to compile.
template <> struct wideFifoNames<ViUInt32> {
    static constexpr const char *read = "readFifo32";
    static constexpr const char *write = "writeFifo32";
};
template <> struct wideFifoNames<ViUInt64> {
    static constexpr const char *read = "readFifo64";
    static constexpr const char *write = "writeFifo64";
};

// Has the exact parameters of the table's wide read entry, so that fill can store an instantiation
// directly.
template <typename T>
ViStatus readWideFifo(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 port, ViUInt32 count, T *elements)
{
    return readFifo(common, wideFifoNames<T>::read, variant, slot, port, count, elements, {variant, slot, port, count});
}

template <typename T>
ViStatus writeWideFifo(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 port, ViUInt32 count, T *elements)
{
    return writeFifo(common, wideFifoNames<T>::write, variant, slot, port, count, elements,
                     {variant, slot, port, count});
}

ViStatus setReference(mbCommon_t *common, ViReal64 volts)
{
    sim_call call(moduleOf(common), "setReference", {});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    // The voltage is added separately because the constructor's list takes integers, and it is
    // added before run so that it is present when the work starts.
    call.addReal(volts);
    return call.finish(call.run([&] { return call.module()->setReference(volts); }));
}

ViStatus selectIrqLine(mbCommon_t *common, ViInt32 line)
{
    sim_call call(moduleOf(common), "selectIrqLine", {line});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    return call.finish(call.run([&] { return call.module()->selectIrqLine(line); }));
}

ViStatus installHandler(mbCommon_t *common, ViSession session, ViUInt16 group, ViUInt16 line, mbIrqHandler_t handler,
                        void *userData)
{
    sim_call call(moduleOf(common), "installHandler", {session, group, line});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    // Keeps the common object beside the handler and its user data, so that all three reach the
    // module as one value.
    const sim_module::handler_t installed{common, handler, userData};
    return call.finish(call.run([&] { return call.module()->installHandler(installed, group, line); }));
}

ViStatus uninstallHandler(mbCommon_t *common, ViUInt16 group, ViUInt16 line)
{
    sim_call call(moduleOf(common), "uninstallHandler", {group, line});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    return call.finish(call.run([&] { return call.module()->uninstallHandler(group, line); }));
}

ViStatus connectLines(mbCommon_t *common, ViUInt16 srcGroup, ViUInt16 srcLine, ViUInt16 destGroup, ViUInt16 destLine,
                      ViUInt16 connect)
{
    sim_call call(moduleOf(common), "connectLines", {srcGroup, srcLine, destGroup, destLine, connect});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    // Any nonzero connect makes the route and 0 removes it; the call's arguments keep the number
    // as given.
    return call.finish(
        call.run([&] { return call.module()->connectLines(srcGroup, srcLine, destGroup, destLine, connect != 0); }));
}

// The family's trigger groups that are the VXI backplane's trigger lines, and the VISA
// trigger identifier of their line 0.
constexpr ViUInt16 vxiTtlGroup = 4;
constexpr ViUInt16 vxiEclGroup = 5;

// A backplane line a module asserts or pulses is a trigger for the VXI sessions on that backplane.
void announceBackplaneTrigger(const std::shared_ptr<sim_module> &module, ViUInt16 group, ViUInt16 line, ViInt32 mode)
{
    const bool rising = mode == 1 || mode == 2;
    if (!rising || (group != vxiTtlGroup && group != vxiEclGroup) ||
        (group == vxiTtlGroup && line > VI_TRIG_TTL7 - VI_TRIG_TTL0) ||
        (group == vxiEclGroup && line > VI_TRIG_ECL1 - VI_TRIG_ECL0))
        return;
    sim_installation::instance().backplaneTriggered(
        module, static_cast<ViInt16>((group == vxiTtlGroup ? VI_TRIG_TTL0 : VI_TRIG_ECL0) + line));
}

ViStatus driveLine(mbCommon_t *common, ViUInt16 group, ViUInt16 line, ViInt32 mode, ViInt32 arg1, ViInt32 arg2)
{
    sim_call call(moduleOf(common), "driveLine", {group, line, mode, arg1, arg2});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    // Filled by the module during run with the lines whose interrupts are due.
    std::vector<sim_triggers::line_t> interrupts;
    const std::shared_ptr<sim_module> module = call.module();
    const ViStatus status = call.finish(call.run([&] { return module->driveLine(group, line, mode, &interrupts); }));
    // Interrupts are raised after finish, outside run, and before the backplane trigger is
    // announced.
    for (const sim_triggers::line_t &source : interrupts)
        sim_interrupts::instance().raise(module, source.first, source.second);
    // A warning counts as driven; after an error no trigger is announced.
    if (status >= VI_SUCCESS)
        announceBackplaneTrigger(module, group, line, mode);
    return status;
}

ViStatus readLineStates(mbCommon_t *common, ViUInt16 group, ViUInt32 *sourceStates, ViUInt32 *destStates)
{
    sim_call call(moduleOf(common), "readLineStates", {group});
    if (!call.module())
        return VI_ERROR_INV_OBJECT;
    ViUInt32 source = 0, dest = 0;
    const ViStatus status = call.run([&] { return call.module()->readLineStates(group, &source, &dest); });
    if (status >= 0) {
        // Either pointer may be null if the caller wants only one side; both values are still
        // given to the call.
        if (sourceStates)
            *sourceStates = source;
        if (destStates)
            *destStates = dest;
        call.setData({source, dest});
    }
    return call.finish(status);
}

} // namespace

// The tables must exist, as no pointer is tested. kx4700_attach passes this function to the
// installation's bind.
void sim_blockOps::fill(mbSysBlock_t *sys, mbFcBlock_t *fc, mbVrefBlock_t *vref, mbIrqBlock_t *irq, mbTrgBlock_t *trg)
{
    sys->resetMotherboard = resetMotherboard;

    fc->resetCards = resetCards;
    fc->readRegister16 = readRegister16;
    fc->readRegister32 = readRegister32;
    fc->readRegister64 = readRegister64;
    fc->writeRegister16 = writeRegister16;
    fc->writeRegister32 = writeRegister32;
    fc->writeRegister64 = writeRegister64;
    fc->broadcastWrite = broadcastWrite;
    // The read and write entries of one FIFO width have the same signature, so the compiler would
    // not notice if they were exchanged.
    fc->readFifo16 = readFifo16;
    fc->writeFifo16 = writeFifo16;
    fc->readFifo32 = readWideFifo<ViUInt32>;
    fc->writeFifo32 = writeWideFifo<ViUInt32>;
    fc->readFifo64 = readWideFifo<ViUInt64>;
    fc->writeFifo64 = writeWideFifo<ViUInt64>;

    vref->setReference = setReference;

    irq->selectIrqLine = selectIrqLine;
    irq->installHandler = installHandler;
    irq->uninstallHandler = uninstallHandler;

    trg->connectLines = connectLines;
    trg->driveLine = driveLine;
    trg->readLineStates = readLineStates;
}
