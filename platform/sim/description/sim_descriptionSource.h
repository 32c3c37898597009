#ifndef SIM_DESCRIPTIONSOURCE_H
#define SIM_DESCRIPTIONSOURCE_H

#include "description/sim_description.h"

#include <string>

// A description read from somewhere, or the reason it was refused.
struct sim_loadedDescription {
    sim_description description;
    std::string error; // empty: accepted
};

// Where an installation description comes from: a text, a file, or the one in
// force by default (the file KX4700_SIM_CONFIG names, else the built-in lab).
class sim_descriptionSource
{
public:
    static sim_loadedDescription fromText(const std::string &text, const std::string &sourceName);
    static sim_loadedDescription fromFile(const std::string &path);
    static sim_loadedDescription fromEnvironment();
};

#endif
