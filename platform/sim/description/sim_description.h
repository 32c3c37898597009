#ifndef SIM_DESCRIPTION_H
#define SIM_DESCRIPTION_H

#include "description/sim_resourceDesc.h"

#include <string>
#include <vector>

// A parsed and checked installation description.  Parsing refuses the whole
// text at the first impossible value, with a message naming the source, the
// place (JSON path or line:column) and the reason.
class sim_description
{
public:
    static bool parse(const std::string &text, const std::string &sourceName, sim_description *out, std::string *error);

    // Index of the resource with this descriptor (compared case-insensitively), -1 if none.
    int indexOf(const std::string &descriptor) const;
    // What descriptors are compared by: two that differ only in case are the same.
    static std::string descriptorKey(const std::string &descriptor);
    // The module a resource reaches (its own or that of the resource it aliases), or null.
    const sim_moduleDesc *moduleOf(int index) const;
    // What the resource's device tells a client: as described, what it leaves unset from the
    // resource whose module it shares, then the simulator's defaults for the module it reaches.
    sim_deviceDesc deviceOf(int index) const;

    // Manufacturer ID the simulator gives devices whose description names none (its own choice,
    // outside any assigned range it claims).
    static constexpr ViUInt16 simulatedManufacturerId = 0xF5E;

    std::vector<sim_resourceDesc> resources;
    std::string sourceName;

    static const std::vector<std::string> &operationNames();
};

#endif
