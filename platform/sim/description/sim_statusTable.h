#ifndef SIM_STATUSTABLE_H
#define SIM_STATUSTABLE_H

#include "kx4700.h"

#include <string>

// Names and texts of every status the simulated installation answers.
class sim_statusTable
{
public:
    // The text of a known status, or null.
    static const char *textOf(ViStatus status);
    static bool codeOf(const std::string &name, ViStatus *status);
};

#endif
