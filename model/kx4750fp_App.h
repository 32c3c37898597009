#ifndef KX4750FP_APP_H
#define KX4750FP_APP_H

#include "mainwindow/kx4700fp_AppMB.h"

// The 4750's main window: the family's motherboard window under the model's own class name.
class kx4750fp_App : public kx4700fp_AppMB
{
    Q_OBJECT
public:
    explicit kx4750fp_App(kx4700fp_genMB *model, const kx4700fp_connectRequest &request = {});
};

#endif
