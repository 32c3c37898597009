/*
 * Builds the records that tie a common object to a session and a module, and finds them again by
 * that object's address. A record comes from make and is owned by the table once add has taken it.
 * It leaves through sessionClosed, if it carries a driver handle, or through takeAttachRecord, if
 * it does not. A closed session's attach records stay in the table, marked dead, so a later detach
 * can still find them.
 */
#include "family/sim_bindingTable.h"

#include "family/sim_module.h"

#include <cstring>

std::unique_ptr<sim_binding> sim_bindingTable::make(ViSession session, const std::shared_ptr<sim_module> &module,
                                                    bool withHandle, mbBlockLookup_t lookup)
{
    auto binding = std::make_unique<sim_binding>();
    binding->session = session;
    binding->module = module;
    binding->common.deviceInfo = module->deviceInfo();
    binding->common.blockLookup = lookup;
    if (withHandle) {
        binding->handle = std::make_unique<mbHandle_t>();
        mbHandle_t &handle = *binding->handle;
        std::memset(&handle, 0, sizeof handle);
        handle.common = &binding->common;
        handle.modelNumber = 4750;
        // The block pointers lead into the module object itself; binding->module keeps it alive
        // for as long as the record exists.
        handle.sys = static_cast<mbSysBlock_t *>(module->block(int(kx4700::blockKind::sys)));
        handle.fc = static_cast<mbFcBlock_t *>(module->block(int(kx4700::blockKind::fc)));
        handle.vref = static_cast<mbVrefBlock_t *>(module->block(int(kx4700::blockKind::vref)));
        handle.irq = static_cast<mbIrqBlock_t *>(module->block(int(kx4700::blockKind::irq)));
        handle.trg = static_cast<mbTrgBlock_t *>(module->block(int(kx4700::blockKind::trg)));
    }
    return binding;
}

mbCommon_t *sim_bindingTable::add(std::unique_ptr<sim_binding> binding)
{
    mbCommon_t *common = &binding->common;
    // The key is an address inside the record. Moving the unique_ptr leaves the record where it is
    // on the heap, so the key stays valid.
    m_bindings[common] = std::move(binding);
    return common;
}

const sim_binding *sim_bindingTable::live(const mbCommon_t *common) const
{
    const auto it = m_bindings.find(common);
    return it != m_bindings.end() && it->second->live ? it->second.get() : nullptr;
}

mbHandle_t *sim_bindingTable::handleOf(ViSession session) const
{
    for (const auto &entry : m_bindings)
        if (entry.second->session == session && entry.second->live && entry.second->handle)
            return entry.second->handle.get();
    return nullptr;
}

void sim_bindingTable::sessionClosed(ViSession session, freed_t *freed)
{
    for (auto binding = m_bindings.begin(); binding != m_bindings.end();) {
        sim_binding &bound = *binding->second;
        if (bound.session != session || !bound.live) {
            ++binding;
            continue;
        }
        bound.live = false;
        // Handlers are matched by the address of the common object, so they are dropped while the
        // record still exists.
        bound.module->dropHandlersOf(&bound.common);
        if (bound.handle) {
            // The caller receives the record instead of having it destroyed here, and so decides
            // when the memory that a running handler may still use goes away.
            freed->push_back(std::move(binding->second));
            binding = m_bindings.erase(binding);
        } else {
            ++binding;
        }
    }
}

std::unique_ptr<sim_binding> sim_bindingTable::takeAttachRecord(const mbCommon_t *common)
{
    const auto it = m_bindings.find(common);
    // The live flag is not tested, so an attach record can be taken after its session has closed.
    if (it == m_bindings.end() || it->second->handle)
        return nullptr;
    std::unique_ptr<sim_binding> binding = std::move(it->second);
    m_bindings.erase(it);
    return binding;
}
