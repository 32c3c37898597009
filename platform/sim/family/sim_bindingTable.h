#ifndef SIM_BINDINGTABLE_H
#define SIM_BINDINGTABLE_H

#include "kx4700.h"

#include <map>
#include <memory>
#include <vector>

class sim_module;

// One common object handed out by attach or by the driver's init, tied to an
// instrument session and the module it reaches.
struct sim_binding {
    mbCommon_t common{};
    ViSession session = 0;
    std::shared_ptr<sim_module> module;
    std::unique_ptr<mbHandle_t> handle; // the driver's published handle; null for attach records
    bool live = true;                   // false once its session is closed
};

// The common objects in circulation, by the address the caller holds.  Not
// thread-safe: the installation's lock guards it.
class sim_bindingTable
{
public:
    using freed_t = std::vector<std::unique_ptr<sim_binding>>;

    // A new binding whose block lookup goes through lookup; with a handle laid out for the driver.
    static std::unique_ptr<sim_binding> make(ViSession session, const std::shared_ptr<sim_module> &module,
                                             bool withHandle, mbBlockLookup_t lookup);

    mbCommon_t *add(std::unique_ptr<sim_binding> binding);
    // The live binding of a common object, or null.
    const sim_binding *live(const mbCommon_t *common) const;
    // The live driver handle published for a session, or null.
    mbHandle_t *handleOf(ViSession session) const;
    // The session is closed: its bindings go dead and lose their interrupt handlers; the
    // driver's own handles leave the table into freed (attach records stay until detached).
    void sessionClosed(ViSession session, freed_t *freed);
    // Detach: the attach record leaves the table; null for driver handles and unknown objects.
    std::unique_ptr<sim_binding> takeAttachRecord(const mbCommon_t *common);

private:
    std::map<const mbCommon_t *, std::unique_ptr<sim_binding>> m_bindings;
};

#endif
