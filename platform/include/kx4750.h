/*
 * Entry points of the model 4750 instrument driver.  After kx4750_init the
 * driver publishes its mbHandle_t (kx4700.h) as the session's VI_ATTR_USER_DATA.
 */
#ifndef KX4750_H
#define KX4750_H

#include "kx4700.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KX4750_REVISION_LEN 64

KX4700_API ViStatus kx4750_init(ViConstRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViPSession session);
KX4700_API ViStatus kx4750_revision_query(ViSession session, ViChar driverRevision[],
                                           ViChar instrumentRevision[]);
KX4700_API ViStatus kx4750_close(ViSession session);

#ifdef __cplusplus
}
#endif

#endif
