/*
 * Supplies the 4750's own texts, driver calls and demo records through overrides of the family's
 * motherboard class. Opening, closing and the revision query go through kx4700fp_tracedCall with a
 * text that names the call and its arguments, while the other methods return fixed data. Both
 * version texts come from one constant.
 */
#include "kx4750_mb.h"

#include "core/kx4700fp_deviceCall.h"
#include "kx4750.h"
#include "kx4750_demoDescription.h"

namespace {
const char panelVersion[] = "4.3.1.12472";
} // namespace

kx4750_mb::kx4750_mb()
{
    modelNumber = 4750;
}

ViStatus kx4750_mb::initInstrument(ViConstRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session)
{
    // The text lists the arguments in the order they are passed, so a change to one needs the same
    // change in the other.
    return kx4700fp_tracedCall("kx4750_init(resourceName, idQuery, reset, >vi:x)", kx4750_init, resourceName, idQuery,
                               reset, session);
}

ViStatus kx4750_mb::closeInstrument(ViSession session)
{
    return kx4700fp_tracedCall("kx4750_close(vi:x)", kx4750_close, session);
}

mbHandle_t *kx4750_mb::demoHandle()
{
    return kx4750_demoDescription();
}

QString kx4750_mb::sfpVersion()
{
    return QString::fromLatin1(panelVersion);
}

QString kx4750_mb::modelDescription()
{
    return QStringLiteral("Low Performance Motherboard");
}

QString kx4750_mb::driverRevision()
{
    // The query's status is not looked at; a failed query leaves the buffer
    // as it was, so it starts out empty rather than undefined.
    ViChar revision[KX4750_REVISION_LEN] = {};
    kx4700fp_tracedCall("kx4750_revision_query(vi:x, >driverRevision:64, >instrumentRevision)", kx4750_revision_query,
                        ViSession(VI_NULL), static_cast<ViChar *>(revision), static_cast<ViChar *>(nullptr));
    // Reading stops at the buffer's end even if no terminator is found.
    return QString::fromLatin1(revision, static_cast<int>(qstrnlen(revision, sizeof revision)));
}

QString kx4750_mb::copyrightText()
{
    return QStringLiteral("\u00A9 2009-2026 Orvane Instruments");
}

QString kx4750_mb::versionText()
{
    return QString::fromLatin1(panelVersion);
}
