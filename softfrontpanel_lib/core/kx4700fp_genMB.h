#ifndef KX4700FP_GENMB_H
#define KX4700FP_GENMB_H

#include "kx4700.h"

#include <QString>

// Everything the family's shared panel library knows about one motherboard
// model reaches it through this interface; the library never names a model.
class kx4700fp_genMB
{
public:
    virtual ~kx4700fp_genMB();

    virtual ViStatus initInstrument(ViConstRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                                    ViSession *session) = 0;
    virtual ViStatus closeInstrument(ViSession session) = 0;
    // The model's built-in description, shown in demo mode; only ever read.
    virtual mbHandle_t *demoHandle() = 0;
    virtual QString sfpVersion() = 0;
    virtual QString modelDescription() = 0;
    virtual QString driverRevision() = 0;
    virtual QString copyrightText() = 0;

    // 0 means "not set"; a model sets it in its constructor and nothing changes it afterwards.
    int modelNumber = 0;
};

#endif
