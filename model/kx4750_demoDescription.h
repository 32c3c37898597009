#ifndef KX4750_DEMODESCRIPTION_H
#define KX4750_DEMODESCRIPTION_H

#include "kx4700.h"

// The built-in description of a model 4750 that demo mode shows: eight empty
// slots, the model's voltage references and trigger groups, and no operations
// (every operation pointer is null).  It lives for the whole run; readers only
// read it, although the record types are not const.
mbHandle_t *kx4750_demoDescription();

#endif
