/*
 * Keeps the newest interrupts in a ring that the driver's thread fills and the GUI thread reads.
 * The callback turns its userData into a record, adds it with the arrival time and, while a
 * session is recorded, notes it there too. One mutex guards the ring, its newest index and each
 * change of the count.
 */
#include "interrupts/kx4700fp_irqLog.h"

#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_sessionRecorder.h"

namespace {

constexpr irqHandlerTable_t recordTable()
{
    irqHandlerTable_t table{};
    for (int group = 0; group < irqRecordGroups; ++group)
        for (int line = 0; line < irqRecordLines; ++line)
            table[group][line] = {static_cast<quint16>(group), static_cast<quint16>(line)};
    return table;
}

} // namespace

irqHandlerTable_t irqHandlerRecords = recordTable();
std::atomic<int> irqEventCount{0};
int irqShownCount = 0;
kx4700fp_irqLog irqLog;

void kx4700fp_irqLog::add(const irqHandlerRecord_t &record, qint64 arrivalMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_newest starts at 1023, so the first arrival goes to (1023 + 1) % 1024 = slot 0; a full
    // ring overwrites its oldest entry.
    m_newest = (m_newest + 1) % irqLogSize;
    irqLogEntry_t &entry = m_ring[m_newest];
    entry.arrivalMs = arrivalMs;
    entry.valid = 1;
    entry.record = record;
    irqEventCount.fetch_add(1, std::memory_order_relaxed);
}

irqLogEntry_t kx4700fp_irqLog::entry(int index) const
{
    if (index < 0 || index >= irqLogSize)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ring[(m_newest - index + irqLogSize) % irqLogSize];
}

int kx4700fp_irqLog::snapshot(std::vector<irqLogEntry_t> &oldestFirst) const
{
    oldestFirst.clear();
    oldestFirst.reserve(irqLogSize);
    // Locked only after the memory is reserved, so an arriving interrupt does not wait for an
    // allocation.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int age = irqLogSize - 1; age >= 0; --age) {
        // Adding irqLogSize keeps the index from going negative: newest 2 and age 5 give 1021.
        const irqLogEntry_t &entry = m_ring[(m_newest - age + irqLogSize) % irqLogSize];
        if (entry.valid)
            oldestFirst.push_back(entry);
    }
    return irqEventCount.load(std::memory_order_relaxed);
}

void kx4700fp_irqLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_newest stays where it is: entries are found by their distance from it, wherever the ring
    // goes on.
    for (irqLogEntry_t &entry : m_ring)
        entry.valid = 0;
    irqEventCount.store(0, std::memory_order_relaxed);
}

void irqHandlerCallback(mbCommon_t *common, void *userData)
{
    if (!userData)
        return;
    const auto &record = *static_cast<const irqHandlerRecord_t *>(userData);
    // The driver calls in: the trace line shows the group and line its record names.
    kx4700fp_tracedCall(
        "irqHandlerCallback(common, userData, group, line)",
        [&record](mbCommon_t *, void *, quint16, quint16) { irqLog.add(record, QDateTime::currentMSecsSinceEpoch()); },
        common, userData, record.group, record.line);
    if (Q_UNLIKELY(kx4700fp_sessionRecorder::recording()))
        kx4700fp_sessionRecorder::noteInterrupt(record.group, record.line);
}
