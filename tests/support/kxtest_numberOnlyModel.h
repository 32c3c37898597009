#ifndef KXTEST_NUMBERONLYMODEL_H
#define KXTEST_NUMBERONLYMODEL_H

#include "core/kx4700fp_genMB.h"

// A model object of any number that cannot open anything: for the parts of
// the panel that read only the model number.
class kxtest_numberOnlyModel : public kx4700fp_genMB
{
public:
    explicit kxtest_numberOnlyModel(int number) { modelNumber = number; }
    ViStatus initInstrument(ViConstRsrc, ViBoolean, ViBoolean, ViSession *) override { return VI_ERROR_NSUP_OPER; }
    ViStatus closeInstrument(ViSession) override { return VI_ERROR_NSUP_OPER; }
    mbHandle_t *demoHandle() override { return nullptr; }
    QString sfpVersion() override { return QString(); }
    QString modelDescription() override { return QString(); }
    QString driverRevision() override { return QString(); }
    QString copyrightText() override { return QString(); }
};

#endif
