#ifndef KX4700FP_IRQLOG_H
#define KX4700FP_IRQLOG_H

#include "kx4700.h"

#include <QDateTime>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

// The interrupt log shared by the interrupts panel (GUI thread) and the handler
// callback (the instrument driver's thread). One instance serves the process.

constexpr int irqRecordGroups = KX4700_TRG_GROUP_COUNT;
constexpr int irqRecordLines = 16;

// The user data handed to the driver with a handler: its address must never
// change, which is why the records live in a fixed process-wide table.
struct irqHandlerRecord_t {
    quint16 group = 0;
    quint16 line = 0;
};

struct irqLogEntry_t {
    // Milliseconds since the epoch: cheap to take on the driver's thread; the
    // local date and time is made only when the entry is shown.
    qint64 arrivalMs = 0;
    quint8 valid = 0;
    irqHandlerRecord_t record;

    QDateTime time() const { return QDateTime::fromMSecsSinceEpoch(arrivalMs); }
};

// The newest irqLogSize interrupts, kept as a ring so that an arrival costs one
// slot write and not a shift of the whole log. Every member function may be
// called from any thread.
class kx4700fp_irqLog
{
public:
    static constexpr int irqLogSize = 1024;

    kx4700fp_irqLog() = default;
    kx4700fp_irqLog(const kx4700fp_irqLog &) = delete;
    kx4700fp_irqLog &operator=(const kx4700fp_irqLog &) = delete;

    // Makes the record the newest entry and counts it in irqEventCount.
    void add(const irqHandlerRecord_t &record, qint64 arrivalMs);

    // Entry 0 is the newest, irqLogSize - 1 the oldest still kept.
    irqLogEntry_t entry(int index) const;

    // The valid entries, oldest first, and the value of irqEventCount that
    // belongs to exactly these entries.
    int snapshot(std::vector<irqLogEntry_t> &oldestFirst) const;

    // Marks every entry invalid and sets irqEventCount to 0.
    void clear();

private:
    mutable std::mutex m_mutex;
    std::array<irqLogEntry_t, irqLogSize> m_ring{};
    int m_newest = irqLogSize - 1; // ring index of entry 0
};

// irqHandlerRecords[group][line] holds its own group and line from the start, so an
// install hands out its address without writing it: a rewrite would race with a
// callback already running for the same line.
using irqHandlerTable_t = std::array<std::array<irqHandlerRecord_t, irqRecordLines>, irqRecordGroups>;
extern irqHandlerTable_t irqHandlerRecords;
extern kx4700fp_irqLog irqLog;
// Changed only together with irqLog, under its lock, so a snapshot's count always
// matches its entries; atomic so that the panel can see cheaply whether it changed.
// Atomic arithmetic wraps without undefined behaviour on a very long storm.
extern std::atomic<int> irqEventCount;
// The irqEventCount that the log view shows; the GUI thread's alone.
extern int irqShownCount;

// Handed to the driver at install; the driver calls it once per interrupt, on a
// thread of its own, with the installation's record as userData.
void irqHandlerCallback(mbCommon_t *common, void *userData);

#endif
