/*
 * Holds the state of one simulated module, started from its description: registers, FIFOs,
 * reference voltage, interrupt line, trigger lines, handlers and reset counts. The constructor
 * fills the block records that clients read and then sets the starting state; publishOperations
 * lets a filler complete those records. Register and FIFO operations check access mode, capability
 * and slot before they touch anything. Methods that use the changing state lock m_mutex, while the
 * helpers checkSlot, checkAccess, clearSlot and clearState leave the locking to their callers.
 */
#include "family/sim_module.h"

#include <cmath>
#include <cstring>

namespace {

// Beyond this a FIFO port counts as full and refuses further writes.
const size_t fifoDepth = 0x100000;

// Register and FIFO access modes as the capability word numbers them.
int accessMode(int width, int variant)
{
    return kx4700::accessModeOf(width, variant);
}

uint64_t truncated(uint64_t value, int width)
{
    return value & kx4700::widthMask(width);
}

// The relative part scales with the listed value and the absolute part covers a listed zero. For a
// listed 10 V, 10.000005 V matches and 10.00002 V does not.
bool sameVoltage(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 + 1e-6 * std::fabs(b);
}

} // namespace

sim_module::sim_module(std::string descriptor, const sim_moduleDesc &description)
    : m_descriptor(std::move(descriptor)), m_desc(description),
      m_triggers(description.triggerGroups, description.pulseMs)
{
    publishRecords();
    clearState();
}

void sim_module::publishRecords()
{
    m_deviceInfo.slotCount = m_desc.slotCount;
    m_deviceInfo.modelCode = m_desc.modelCode;
    // The length is that of the destination, so the description's array must hold at least as many
    // bytes.
    std::memcpy(m_deviceInfo.cardIds, m_desc.cardIds.data(), sizeof m_deviceInfo.cardIds);
    m_deviceInfo.broadcastMask = m_desc.broadcastMask;

    m_sys.version = 1;
    m_sys.capabilities = m_desc.sysCapabilities;
    m_fc.version = 1;
    m_fc.capabilities = m_desc.fcCapabilities;

    m_vrefCount = static_cast<ViInt32>(m_desc.vref.size());
    std::copy(m_desc.vref.begin(), m_desc.vref.end(), m_vrefValues);
    m_vref.version = 1;
    m_vref.valueCount = &m_vrefCount;
    m_vref.values = m_vrefValues;

    m_irq.version = 2;
    m_irq.flags = m_desc.irqFlags;
    // The record holds the address of the member, so a later selectIrqLine or reset shows through
    // it without publishing again.
    m_irq.currentLine = &m_currentIrqLine;

    ViInt32 groupMask = 0;
    for (int g = 0; g < KX4700_TRG_GROUP_COUNT; ++g) {
        m_groups[g] = m_desc.triggerGroups[static_cast<size_t>(g)];
        // A group counts as present if any of its three fields is set. If only groups 0 and 3 are,
        // the mask is 1 + 8 = 9.
        if (m_groups[g].flags || m_groups[g].lineCount || m_groups[g].mask)
            groupMask |= 1 << g;
    }
    m_trg.version = 1;
    m_trg.groupMask = groupMask;
    m_trg.groups = m_groups;
}

void sim_module::publishOperations(operationsFiller_t fill)
{
    // Only the first call that completes fills the records; later calls ignore their filler.
    // Concurrent callers wait until the filling is done, so none returns to half-filled blocks.
    std::call_once(m_operationsPublished, [&] { fill(&m_sys, &m_fc, &m_vref, &m_irq, &m_trg); });
}

ViStatus sim_module::fault(const std::string &operation) const
{
    // No lock is needed, since the methods here only read m_desc. An operation without an entry
    // has no fault.
    const auto it = m_desc.faults.find(operation);
    return it == m_desc.faults.end() ? VI_SUCCESS : it->second;
}

// The result points into this object, so it is valid only while the module lives. An unknown kind
// gives null.
void *sim_module::block(int kind)
{
    switch (kind) {
    case int(kx4700::blockKind::sys):
        return &m_sys;
    case int(kx4700::blockKind::fc):
        return &m_fc;
    case int(kx4700::blockKind::vref):
        return &m_vref;
    case int(kx4700::blockKind::irq):
        return &m_irq;
    case int(kx4700::blockKind::trg):
        return &m_trg;
    default:
        return nullptr;
    }
}

// Takes no lock: the constructor calls it before the object is shared, and the two reset methods
// hold m_mutex already. Installed handlers and reset counts survive it.
void sim_module::clearState()
{
    m_registers = m_desc.registers;
    m_fifos.clear();
    m_reference = m_desc.vref.empty() ? 0.0 : m_desc.vref.front();
    m_currentIrqLine = m_desc.irqLine;
    m_triggers.clear();
}

void sim_module::resetState()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    clearState();
}

ViStatus sim_module::resetMotherboard()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_motherboardResets;
    // Calling resetState here would lock m_mutex a second time on the same thread, which
    // std::mutex does not allow.
    clearState();
    return VI_SUCCESS;
}

ViStatus sim_module::checkSlot(int slot) const
{
    if (slot < 1 || slot > m_desc.slotCount)
        return KX4700_ERROR_INVALID_SLOT;
    // Slots count from 1 and the array from 0, so slot 3 reads cardIds[2]; the range test above
    // must come first. An id of 0 marks an empty slot.
    if (m_desc.cardIds[static_cast<size_t>(slot - 1)] == 0)
        return KX4700_ERROR_SLOT_EMPTY;
    return VI_SUCCESS;
}

// The order of the tests decides which error a caller sees: a mode the module does not support is
// reported even if the slot is wrong too. Registers and FIFOs have separate capability bits for
// the same mode.
ViStatus sim_module::checkAccess(int width, int variant, int slot, bool fifo) const
{
    if (variant != 0 && variant != 1)
        return KX4700_ERROR_INVALID_MODE;
    const int mode = accessMode(width, variant);
    const ViUInt32 bit = fifo ? KX4700_FC_CAP_FIFO_MODE(mode) : KX4700_FC_CAP_REG_MODE(mode);
    if (!(static_cast<ViUInt32>(m_desc.fcCapabilities) & bit))
        return KX4700_ERROR_NOT_SUPPORTED;
    return checkSlot(slot);
}

void sim_module::clearSlot(int slot)
{
    for (auto it = m_registers.begin(); it != m_registers.end();)
        it = std::get<0>(it->first) == slot ? m_registers.erase(it) : std::next(it);
    // Everything of the slot was erased above, so registers a client added vanish, and those in
    // the description return to their starting values. The slot's FIFOs have no starting contents
    // and are simply removed.
    for (const auto &[key, value] : m_desc.registers) {
        if (std::get<0>(key) == slot)
            m_registers[key] = value;
    }
    for (auto it = m_fifos.begin(); it != m_fifos.end();)
        it = it->first.first == slot ? m_fifos.erase(it) : std::next(it);
}

// A mask naming a slot the motherboard lacks is refused whole; empty slots in it are skipped,
// but a mask that reaches no card at all is an error.
ViStatus sim_module::resetCards(ViUInt16 slotMask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!(m_desc.fcCapabilities & KX4700_FC_CAP_RESET))
        return KX4700_ERROR_NOT_SUPPORTED;
    // The shift leaves just the bits above the last slot. With 4 slots, mask 0x11 leaves 1 and is
    // refused before any card is reset.
    if (slotMask >> m_desc.slotCount)
        return KX4700_ERROR_INVALID_SLOT;
    bool any = false;
    for (int slot = 1; slot <= m_desc.slotCount; ++slot) {
        // Bit 0 stands for slot 1, so mask 0x05 selects slots 1 and 3.
        if (!(slotMask & (1u << (slot - 1))) || checkSlot(slot) != VI_SUCCESS)
            continue;
        any = true;
        ++m_cardResets[slot - 1];
        clearSlot(slot);
    }
    return any ? VI_SUCCESS : KX4700_ERROR_SLOT_EMPTY;
}

ViStatus sim_module::readRegister(int width, int variant, int slot, ViUInt32 address, uint64_t *value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *value = 0;
    // The output was zeroed first, so a refused read also leaves a defined value.
    const ViStatus status = checkAccess(width, variant, slot, false);
    if (status != VI_SUCCESS)
        return status;
    // Width and variant are part of the key: a value written with one width is not found by a read
    // with another at the same address. A register that holds nothing reads as 0 with success.
    const auto it = m_registers.find(registerKey{slot, width, variant, address});
    if (it != m_registers.end())
        *value = it->second;
    return VI_SUCCESS;
}

ViStatus sim_module::writeRegister(int width, int variant, int slot, ViUInt32 address, uint64_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ViStatus status = checkAccess(width, variant, slot, false);
    if (status != VI_SUCCESS)
        return status;
    m_registers[registerKey{slot, width, variant, address}] = truncated(value, width);
    return VI_SUCCESS;
}

ViStatus sim_module::broadcastWrite(ViUInt32 cardMask, ViUInt32 address, ViUInt16 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!(m_desc.fcCapabilities & KX4700_FC_CAP_BROADCAST))
        return KX4700_ERROR_NOT_SUPPORTED;
    bool any = false;
    for (int slot = 1; slot <= m_desc.slotCount; ++slot) {
        // Unlike resetCards, this ignores bits beyond the last slot. With 4 occupied slots, mask
        // 0x12 writes slot 2 and drops bit 4.
        if (!(cardMask & (1u << (slot - 1))) || checkSlot(slot) != VI_SUCCESS)
            continue;
        any = true;
        // Stored as a 16-bit, variant 0 register, so only a read with that width and variant
        // returns it.
        m_registers[registerKey{slot, 16, 0, address}] = value;
    }
    return any ? VI_SUCCESS : KX4700_ERROR_SLOT_EMPTY;
}

ViStatus sim_module::readFifo(int width, int variant, int slot, ViUInt32 port, ViUInt32 count, void *elements)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ViStatus status = checkAccess(width, variant, slot, true);
    if (status != VI_SUCCESS)
        return status;
    if (!sim_fifo::isPort(port))
        return KX4700_ERROR_INVALID_VALUE;
    const std::size_t bytes = std::size_t(width / 8);
    // find is used instead of the index operator so that reading an unused port does not create a
    // FIFO.
    const auto it = m_fifos.find(fifoKey{slot, port});
    const std::size_t taken = it == m_fifos.end() ? 0 : it->second.pop(elements, count, bytes);
    if (taken == count)
        return VI_SUCCESS;
    // The rest of the caller's buffer is zeroed, so no stale data remains. If 10 elements of 16
    // bits are wanted and 6 are queued, 8 bytes are cleared from byte 12 on. The 6 elements are
    // consumed although the status is a warning.
    std::memset(static_cast<unsigned char *>(elements) + taken * bytes, 0, (count - taken) * bytes);
    return KX4700_WARN_FIFO_SHORT;
}

ViStatus sim_module::writeFifo(int width, int variant, int slot, ViUInt32 port, ViUInt32 count, const void *elements)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ViStatus status = checkAccess(width, variant, slot, true);
    if (status != VI_SUCCESS)
        return status;
    if (!sim_fifo::isPort(port))
        return KX4700_ERROR_INVALID_VALUE;
    sim_fifo &fifo = m_fifos[fifoKey{slot, port}];
    // The limit counts elements, not bytes, and a write is taken whole or not at all. With 1048570
    // queued, 6 more fit and 7 are refused, leaving the queue as it was.
    if (fifo.size() + count > fifoDepth)
        return KX4700_ERROR_INVALID_VALUE;
    fifo.push(elements, count, std::size_t(width / 8));
    return VI_SUCCESS;
}

ViStatus sim_module::setReference(double volts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (double listed : m_desc.vref)
        if (sameVoltage(volts, listed)) {
            // The listed value is stored, not the requested one, so referenceVoltage returns an
            // exact entry of the list. The first match wins.
            m_reference = listed;
            return VI_SUCCESS;
        }
    return KX4700_ERROR_INVALID_VALUE;
}

ViStatus sim_module::selectIrqLine(int line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!(m_desc.irqFlags & KX4700_IRQ_CAP_VXI_LINE))
        return KX4700_ERROR_NOT_SUPPORTED;
    if (line < 0 || line > 7)
        return KX4700_ERROR_INVALID_VALUE;
    m_currentIrqLine = static_cast<ViUInt16>(line);
    return VI_SUCCESS;
}

// Handlers can only be installed for source lines whose group may be routed to the IRQ group.
ViStatus sim_module::installHandler(const handler_t &handler, int group, int line)
{
    if (group < 0 || group >= KX4700_TRG_GROUP_COUNT)
        return KX4700_ERROR_INVALID_GROUP;
    const mbTrgGroupInfo_t &info = m_desc.triggerGroups[static_cast<size_t>(group)];
    if (line < 0 || line >= info.lineCount)
        return KX4700_ERROR_INVALID_LINE;
    // The IRQ group's mask has one bit for each group that may be routed to it, so group 2 needs
    // bit value 4.
    if (!(info.flags & TRG_GROUP_SOURCE) || !(m_desc.triggerGroups[sim_triggers::irqGroup].mask & (1u << group)))
        return KX4700_ERROR_ROUTE_NOT_ALLOWED;
    if (!handler.handler)
        return VI_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> lock(m_mutex);
    // One handler is kept per line; installing another replaces it without an error.
    m_handlers[{group, line}] = handler;
    return VI_SUCCESS;
}

ViStatus sim_module::uninstallHandler(int group, int line)
{
    if (group < 0 || group >= KX4700_TRG_GROUP_COUNT)
        return KX4700_ERROR_INVALID_GROUP;
    if (line < 0 || line >= m_desc.triggerGroups[static_cast<size_t>(group)].lineCount)
        return KX4700_ERROR_INVALID_LINE;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Erasing a line that has no handler does nothing, and the call still succeeds.
    m_handlers.erase({group, line});
    return VI_SUCCESS;
}

// A delivery that has already copied its handler can still run after this returns;
// sim_interrupts::waitIdle waits for it to end.
void sim_module::dropHandlersOf(const mbCommon_t *common)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_handlers.begin(); it != m_handlers.end();)
        it = it->second.common == common ? m_handlers.erase(it) : std::next(it);
}

// Gives out a copy, so the caller runs the handler after m_mutex is released and the handler may
// use the module again. On false the output is untouched.
bool sim_module::handlerFor(int group, int line, handler_t *handler) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_handlers.find({group, line});
    if (it == m_handlers.end())
        return false;
    *handler = it->second;
    return true;
}

ViStatus sim_module::connectLines(int srcGroup, int srcLine, int destGroup, int destLine, bool connect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_triggers.connect(srcGroup, srcLine, destGroup, destLine, connect);
}

// Nothing is raised here: the list is passed to m_triggers for the caller to act on once the lock
// is released.
ViStatus sim_module::driveLine(int group, int line, int mode, std::vector<sim_triggers::line_t> *interrupts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_triggers.drive(group, line, mode, interrupts);
}

ViStatus sim_module::readLineStates(int group, ViUInt32 *sourceStates, ViUInt32 *destStates)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_triggers.read(group, sourceStates, destStates);
}

// The return value tells a register that holds 0 from one that holds nothing. No capability or
// slot is checked, unlike in readRegister.
bool sim_module::registerValue(int slot, int width, int variant, ViUInt32 address, uint64_t *value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_registers.find(registerKey{slot, width, width == 16 ? 0 : variant, address});
    *value = it == m_registers.end() ? 0 : it->second;
    return it != m_registers.end();
}

// Copies the queued elements without consuming them, where readFifo removes what it returns.
std::vector<uint64_t> sim_module::fifoContents(int slot, ViUInt32 port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_fifos.find(fifoKey{slot, port});
    return it == m_fifos.end() ? std::vector<uint64_t>() : it->second.contents();
}

void sim_module::setFifoContents(int slot, ViUInt32 port, const std::vector<uint64_t> &elements)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An address that is no FIFO port is ignored without notice; otherwise the new elements
    // replace the queued ones.
    if (sim_fifo::isPort(port))
        m_fifos[fifoKey{slot, port}].assign(elements);
}

double sim_module::referenceVoltage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reference;
}

int sim_module::motherboardResets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_motherboardResets;
}

int sim_module::cardResets(int slot) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The range test keeps the index inside the array; a slot outside it reports 0 resets.
    return slot >= 1 && slot <= KX4700_MAX_SLOTS ? m_cardResets[slot - 1] : 0;
}

int sim_module::irqLine() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentIrqLine;
}

bool sim_module::routeExists(int srcGroup, int srcLine, int destGroup, int destLine) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_triggers.routeExists(srcGroup, srcLine, destGroup, destLine);
}

ViUInt32 sim_module::sourceLineStates(int group) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_triggers.sourceStates(group);
}

ViUInt32 sim_module::destLineStates(int group) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_triggers.destStates(group);
}

bool sim_module::handlerInstalled(int group, int line) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handlers.count({group, line}) != 0;
}
