#ifndef KX4750_MB_H
#define KX4750_MB_H

#include "core/kx4700fp_genMB.h"

// Model 4750, the "Low Performance Motherboard": its texts, its instrument
// driver's session entry points and its built-in demo description.
class kx4750_mb : public kx4700fp_genMB
{
public:
    kx4750_mb();

    ViStatus initInstrument(ViConstRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session) override;
    ViStatus closeInstrument(ViSession session) override;
    mbHandle_t *demoHandle() override;
    QString sfpVersion() override;
    QString modelDescription() override;
    QString driverRevision() override;
    QString copyrightText() override;
    virtual QString versionText();
};

#endif
