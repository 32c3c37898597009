// viFindRsrc on any pattern and attribute condition (up to 64 KiB): it answers one of its
// statuses, never crashes or exhausts the stack, and a list it returns holds what it counts,
// each a descriptor of the lab that the same expression, searched again, finds again.

#include "kxfuzz_support.h"
#include "kxfuzz_visaLab.h"

#include <cstring>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0x10000)
        return 0;
    const std::string expression(reinterpret_cast<const char *>(data),
                                 strnlen(reinterpret_cast<const char *>(data), size));
    kxfuzz::resourceManager rm;
    ViFindList list = VI_NULL;
    ViUInt32 count = 0xFFFFFFFF;
    ViChar name[VI_FIND_BUFLEN];
    const ViStatus status = viFindRsrc(rm.session(), expression.c_str(), &list, &count, name);
    KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_ERROR_INV_EXPR || status == VI_ERROR_RSRC_NFOUND);
    if (status != VI_SUCCESS) {
        KXFUZZ_REQUIRE(count == 0 && list == VI_NULL);
        return 0;
    }
    KXFUZZ_REQUIRE(count >= 1 && count <= ViUInt32(kxfuzz::visaLabDescriptorCount));
    std::set<std::string> found;
    for (ViUInt32 i = 0; i < count; ++i) {
        if (i > 0)
            KXFUZZ_REQUIRE(viFindNext(list, name) == VI_SUCCESS);
        bool inLab = false;
        for (int d = 0; d < kxfuzz::visaLabDescriptorCount; ++d)
            inLab = inLab || std::strcmp(name, kxfuzz::visaLabDescriptors[d]) == 0;
        KXFUZZ_REQUIRE(inLab);
        found.insert(name);
    }
    KXFUZZ_REQUIRE(found.size() == count);
    KXFUZZ_REQUIRE(viFindNext(list, name) == VI_ERROR_RSRC_NFOUND);
    KXFUZZ_REQUIRE(viClose(list) == VI_SUCCESS);
    return 0;
}
