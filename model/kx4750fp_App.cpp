/*
 * Passes the model and the connect request on to the base window.
 */
#include "kx4750fp_App.h"

kx4750fp_App::kx4750fp_App(kx4700fp_genMB *model, const kx4700fp_connectRequest &request)
    : kx4700fp_AppMB(model, request)
{
}
