/*
 * Holds the interface's only body, a virtual destructor defined out of line.
 */
#include "core/kx4700fp_genMB.h"

kx4700fp_genMB::~kx4700fp_genMB() = default;
