#ifndef KXBENCH_MODULE_H
#define KXBENCH_MODULE_H

// The simulated module a benchmark times, opened the way the panel opens it.

#include "kx4750.h"
#include "kxsim.h"

#include <cstdio>
#include <string>

// A motherboard with one function card in slot 1 that can do every FIFO width.
const char *const kxbench_functionCardDescription = R"({
  "resources": [
    {"descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 0, "logicalAddress": 16,
     "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, 0, 0, 0, 0, 0, 0],
                "fcCapabilities": "0x1F7D"}}
  ]
})";

// Loads the description and opens resource in it. On failure it says why on
// standard error and returns false: the benchmark then has nothing to time.
inline bool kxbench_openModule(const char *description, const char *sourceName, const char *resource,
                               ViSession *session, mbHandle_t **handle)
{
    std::string error;
    if (!kxsim::loadDescriptionText(description, sourceName, &error)) {
        std::fprintf(stderr, "description refused: %s\n", error.c_str());
        return false;
    }
    *session = VI_NULL;
    *handle = nullptr;
    if (kx4750_init(resource, VI_TRUE, VI_FALSE, session) != VI_SUCCESS ||
        viGetAttribute(*session, VI_ATTR_USER_DATA, handle) != VI_SUCCESS || !*handle) {
        std::fprintf(stderr, "no simulated module\n");
        return false;
    }
    return true;
}

#endif
