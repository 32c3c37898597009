#ifndef SIM_MODULE_H
#define SIM_MODULE_H

#include "description/sim_resourceDesc.h"
#include "family/sim_fifo.h"
#include "family/sim_triggers.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

// One simulated motherboard: the records it publishes and the state its block
// operations work on.  Every session on the module shares this state; all
// members are safe to call from several threads.
class sim_module
{
public:
    struct handler_t {
        mbCommon_t *common = nullptr;
        mbIrqHandler_t handler = nullptr;
        void *userData = nullptr;
    };

    sim_module(std::string descriptor, const sim_moduleDesc &description);
    sim_module(const sim_module &) = delete;
    sim_module &operator=(const sim_module &) = delete;

    const std::string &descriptor() const { return m_descriptor; }
    const sim_moduleDesc &description() const { return m_desc; }
    // The status a fault makes this operation answer, 0 for none.
    ViStatus fault(const std::string &operation) const;

    mbDeviceInfo_t *deviceInfo() { return &m_deviceInfo; }
    // Block kinds of the common object's lookup: 0 system, 1 function card, 2 Vref, 3 IRQ, 4 trigger.
    void *block(int kind);
    // The blocks' operations are the library's C entry points, a room above the module: the
    // binding step that hands the module out fills them in, once for the module's life.
    using operationsFiller_t = void (*)(mbSysBlock_t *, mbFcBlock_t *, mbVrefBlock_t *, mbIrqBlock_t *, mbTrgBlock_t *);
    void publishOperations(operationsFiller_t fill);

    void resetState();
    ViStatus resetMotherboard();
    ViStatus resetCards(ViUInt16 slotMask);
    ViStatus readRegister(int width, int variant, int slot, ViUInt32 address, uint64_t *value);
    ViStatus writeRegister(int width, int variant, int slot, ViUInt32 address, uint64_t value);
    ViStatus broadcastWrite(ViUInt32 cardMask, ViUInt32 address, ViUInt16 value);
    // Elements of the given width (16, 32, 64) straight from and into the caller's
    // buffer; a short read fills the rest of the count with zeros.
    ViStatus readFifo(int width, int variant, int slot, ViUInt32 port, ViUInt32 count, void *elements);
    ViStatus writeFifo(int width, int variant, int slot, ViUInt32 port, ViUInt32 count, const void *elements);
    ViStatus setReference(double volts);
    ViStatus selectIrqLine(int line);
    ViStatus installHandler(const handler_t &handler, int group, int line);
    ViStatus uninstallHandler(int group, int line);
    void dropHandlersOf(const mbCommon_t *common);
    bool handlerFor(int group, int line, handler_t *handler) const;
    ViStatus connectLines(int srcGroup, int srcLine, int destGroup, int destLine, bool connect);
    ViStatus driveLine(int group, int line, int mode, std::vector<sim_triggers::line_t> *interrupts);
    ViStatus readLineStates(int group, ViUInt32 *sourceStates, ViUInt32 *destStates);

    bool registerValue(int slot, int width, int variant, ViUInt32 address, uint64_t *value) const;
    std::vector<uint64_t> fifoContents(int slot, ViUInt32 port) const;
    void setFifoContents(int slot, ViUInt32 port, const std::vector<uint64_t> &elements);
    double referenceVoltage() const;
    int motherboardResets() const;
    int cardResets(int slot) const;
    int irqLine() const;
    bool routeExists(int srcGroup, int srcLine, int destGroup, int destLine) const;
    ViUInt32 sourceLineStates(int group) const;
    ViUInt32 destLineStates(int group) const;
    bool handlerInstalled(int group, int line) const;

private:
    using registerKey = std::tuple<int, int, int, ViUInt32>; // slot, width, variant, address
    using fifoKey = std::pair<int, ViUInt32>;                // slot, port

    void publishRecords();
    void clearState();
    ViStatus checkAccess(int width, int variant, int slot, bool fifo) const;
    ViStatus checkSlot(int slot) const;
    void clearSlot(int slot);

    const std::string m_descriptor;
    const sim_moduleDesc m_desc;

    mbDeviceInfo_t m_deviceInfo{};
    mbSysBlock_t m_sys{};
    mbFcBlock_t m_fc{};
    mbVrefBlock_t m_vref{};
    mbIrqBlock_t m_irq{};
    mbTrgBlock_t m_trg{};
    mbTrgGroupInfo_t m_groups[KX4700_TRG_GROUP_COUNT]{};
    ViInt32 m_vrefCount = 0;
    ViReal64 m_vrefValues[64]{};
    ViUInt16 m_currentIrqLine = 0;
    std::once_flag m_operationsPublished;

    mutable std::mutex m_mutex;
    std::map<registerKey, uint64_t> m_registers;
    std::map<fifoKey, sim_fifo> m_fifos;
    double m_reference = 0.0;
    int m_motherboardResets = 0;
    int m_cardResets[KX4700_MAX_SLOTS]{};
    std::map<std::pair<int, int>, handler_t> m_handlers;
    sim_triggers m_triggers;
};

#endif
