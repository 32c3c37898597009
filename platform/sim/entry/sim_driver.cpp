// The model 4750 instrument driver on the simulated installation.
#include "kx4750.h"

#include "entry/sim_blockOps.h"
#include "family/sim_call.h"
#include "family/sim_module.h"
#include "objects/sim_installation.h"

#include <cstdio>

namespace {

// The codes a 4750 identifies itself with: its number, and the code of early firmware.
bool is4750(ViUInt16 modelCode)
{
    return modelCode == 4750 || modelCode == 0x0AC1;
}

} // namespace

// Opens a resource manager session of its own, opens the instrument through it, checks what was
// found, and only then binds the driver to the session. The caller's handle is zeroed first and
// set last, so it stays 0 on each failure.
ViStatus kx4750_init(ViConstRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViPSession session)
{
    if (!session)
        return VI_ERROR_INV_PARAMETER;
    *session = 0;
    sim_installation &installation = sim_installation::instance();
    // A std::string must not be built from a null pointer, so a null name is recorded as an empty
    // one.
    const std::string name = resourceName ? resourceName : "";
    ViSession rm = 0;
    ViStatus status = installation.openResourceManager(&rm);
    // Nothing is open yet, so the call is finished without the clean-up that later failures need.
    if (status < 0)
        return sim_call(nullptr, name, "init", {idQuery, reset}).finish(status);
    ViSession opened = 0;
    // Negative codes are errors and positive ones are successes with a remark, which is why the
    // tests here compare with 0 and not with VI_SUCCESS.
    const ViStatus openStatus = installation.open(rm, resourceName, &opened);
    sim_resourceDesc resource;
    std::shared_ptr<sim_module> module;
    if (openStatus >= 0)
        installation.sessionResource(opened, &resource, &module);
    sim_call call(module, name, "init", {idQuery, reset});
    const auto fail = [&](ViStatus failure) {
        // Closing the manager session also closes the instrument session opened through it, so one
        // close covers failures before and after the open.
        installation.close(rm);
        return call.finish(failure);
    };
    if (openStatus < 0)
        return fail(openStatus);
    if (!module)
        return fail(KX4700_ERROR_NOT_FAMILY_MODULE);
    if (resource.attachBusy)
        return fail(VI_ERROR_RSRC_BUSY);
    // With idQuery off, a family module of another model code is accepted.
    if (idQuery && !is4750(module->description().modelCode))
        return fail(VI_ERROR_FAIL_ID_QUERY);
    status = call.run([&] {
        if (reset)
            module->resetState();
        return VI_SUCCESS;
    });
    if (status < 0)
        return fail(status);
    // A remark from the open, kept in openStatus, reaches the caller unless the run step has one
    // of its own.
    if (status == VI_SUCCESS)
        status = openStatus;
    // Binding comes after the last step that can fail, and before driverHandle is asked for below.
    installation.bind(opened, module, true, sim_blockOps::fill);
    if (module->description().publishHandle)
        installation.setAttribute(opened, VI_ATTR_USER_DATA,
                                  reinterpret_cast<uintptr_t>(installation.driverHandle(opened)));
    *session = opened;
    return call.finish(status);
}

ViStatus kx4750_revision_query(ViSession session, ViChar driverRevision[], ViChar instrumentRevision[])
{
    if (!driverRevision)
        return VI_ERROR_USER_BUF;
    // The driver's own revision is written before the session is looked at, so it is available
    // even when the session turns out to be invalid.
    std::snprintf(driverRevision, KX4750_REVISION_LEN, "4750 instrument driver 2.1.4 (simulated)");
    if (!instrumentRevision)
        return VI_SUCCESS;
    // Emptied first, so that the error return below leaves a terminated string.
    instrumentRevision[0] = '\0';
    sim_installation &installation = sim_installation::instance();
    sim_resourceDesc resource;
    std::shared_ptr<sim_module> module;
    if (!installation.driverHandle(session) || !installation.sessionResource(session, &resource, &module) || !module)
        return VI_ERROR_INV_OBJECT;
    const std::string &given = module->description().instrumentRevision;
    // Without a revision in the description, one is made from the model code: 4750 gives "model
    // code 0x128E, firmware 1.4.2".
    if (given.empty())
        std::snprintf(instrumentRevision, KX4750_REVISION_LEN, "model code 0x%04X, firmware 1.4.2",
                      module->description().modelCode);
    else
        std::snprintf(instrumentRevision, KX4750_REVISION_LEN, "%s", given.c_str());
    return VI_SUCCESS;
}

// A fault on close is answered, but the session is released all the same:
// a driver cannot keep a session its caller has let go of.
ViStatus kx4750_close(ViSession session)
{
    sim_installation &installation = sim_installation::instance();
    sim_resourceDesc resource;
    std::shared_ptr<sim_module> module;
    if (!installation.driverHandle(session) || !installation.sessionResource(session, &resource, &module))
        return VI_ERROR_INV_OBJECT;
    sim_call call(module, resource.descriptor, "close", {session});
    const ViStatus status = call.run([] { return VI_SUCCESS; });
    // The parent is the manager session that kx4750_init opened. Closing it takes the instrument
    // session along, whereas closing the instrument session alone would leave the manager open.
    installation.close(installation.parentOf(session));
    return call.finish(status);
}
