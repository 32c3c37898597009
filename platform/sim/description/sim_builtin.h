#ifndef SIM_BUILTIN_H
#define SIM_BUILTIN_H

#include <string>

// The installation simulated when KX4700_SIM_CONFIG names no description.
class sim_builtin
{
public:
    static std::string descriptionText();
};

#endif
