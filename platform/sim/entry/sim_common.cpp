// The family's common library on the simulated installation.
#include "description/sim_statusTable.h"
#include "entry/sim_blockOps.h"
#include "family/sim_call.h"
#include "family/sim_module.h"
#include "objects/sim_installation.h"

#include <cstdio>

ViStatus kx4700_revision_query(ViChar revision[KX4700_REVISION_LEN])
{
    if (!revision)
        return VI_ERROR_USER_BUF;
    std::snprintf(revision, KX4700_REVISION_LEN, "4700 family common library 3.2.0 (simulated installation)");
    return VI_SUCCESS;
}

ViStatus kx4700_attach(ViSession session, mbHandle_t *record)
{
    sim_installation &installation = sim_installation::instance();
    sim_resourceDesc resource;
    std::shared_ptr<sim_module> module;
    // An unknown session is refused before any sim_call exists. A known one may still have no
    // module, which is tested further down.
    if (!installation.sessionResource(session, &resource, &module))
        return VI_ERROR_INV_OBJECT;
    sim_call call(module, resource.descriptor, "attach", {session});
    if (!record)
        return call.finish(VI_ERROR_USER_BUF);
    if (!module)
        return call.finish(KX4700_ERROR_NOT_FAMILY_MODULE);
    if (resource.attachBusy)
        return call.finish(VI_ERROR_RSRC_BUSY);
    // The body does nothing, but run still decides the status, and the record is bound only if
    // that is not an error.
    const ViStatus status = call.run([] { return VI_SUCCESS; });
    if (status >= 0)
        record->common = installation.bind(session, module, false, sim_blockOps::fill);
    return call.finish(status);
}

void kx4700_detach(mbHandle_t *record)
{
    if (!record || !record->common)
        return;
    sim_installation::instance().unbind(record->common);
    // Cleared so that a second detach of the same record returns at the first test.
    record->common = nullptr;
}

ViStatus kx4700_error_message(ViStatus status, ViChar message[KX4700_STATUS_TEXT_LEN])
{
    if (!message)
        return VI_ERROR_USER_BUF;
    const char *text = sim_statusTable::textOf(status);
    if (!text) {
        // The cast prints the bit pattern, so a status of -1 reads 0xFFFFFFFF.
        std::snprintf(message, KX4700_STATUS_TEXT_LEN, "Unknown status 0x%08X", static_cast<unsigned>(status));
        return VI_WARN_UNKNOWN_STATUS;
    }
    // Only a refused configuration has a stored reason to add; for any other status the string
    // stays empty and the table's sentence stands alone.
    const std::string refusal =
        status == KX4700_ERROR_CONFIGURATION ? sim_installation::instance().configurationError() : std::string();
    if (refusal.empty())
        std::snprintf(message, KX4700_STATUS_TEXT_LEN, "%s", text);
    else
        std::snprintf(message, KX4700_STATUS_TEXT_LEN, "%s %s", text, refusal.c_str());
    return VI_SUCCESS;
}
