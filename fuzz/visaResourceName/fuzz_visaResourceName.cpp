// Resource names through viParseRsrc, viParseRsrcEx and viOpen: the three agree on whether
// a text is a well-formed name, the parsers agree with each other, the expanded name reaches
// what the text reaches, and a session opened on it tells the interface the parser found.

#include "kxfuzz_support.h"
#include "kxfuzz_visaLab.h"

#include <cstring>
#include <string>

namespace {

ViStatus openStatus(ViSession rm, const char *name, ViUInt16 *interfaceType)
{
    ViSession session = VI_NULL;
    const ViStatus status = viOpen(rm, name, VI_NO_LOCK, 0, &session);
    if (status >= VI_SUCCESS) {
        KXFUZZ_REQUIRE(viGetAttribute(session, VI_ATTR_INTF_TYPE, interfaceType) == VI_SUCCESS);
        KXFUZZ_REQUIRE(viClose(session) == VI_SUCCESS);
    } else {
        KXFUZZ_REQUIRE(session == VI_NULL);
    }
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string name(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
    kxfuzz::resourceManager rm;
    ViUInt16 type = 0xFFFF, board = 0xFFFF, typeEx = 0xFFFF, boardEx = 0xFFFF;
    ViChar resourceClass[VI_FIND_BUFLEN], expanded[VI_FIND_BUFLEN], alias[VI_FIND_BUFLEN];
    const ViStatus parsed = viParseRsrc(rm.session(), name.c_str(), &type, &board);
    const ViStatus parsedEx =
        viParseRsrcEx(rm.session(), name.c_str(), &typeEx, &boardEx, resourceClass, expanded, alias);
    KXFUZZ_REQUIRE(parsed == parsedEx);
    KXFUZZ_REQUIRE(parsed == VI_SUCCESS || parsed == VI_ERROR_INV_RSRC_NAME || parsed == VI_ERROR_RSRC_NFOUND);

    ViUInt16 openedType = 0;
    const ViStatus opened = openStatus(rm.session(), name.c_str(), &openedType);
    // A name the parsers refuse by its syntax is refused by viOpen for the same reason.
    KXFUZZ_REQUIRE((parsed == VI_ERROR_INV_RSRC_NAME) == (opened == VI_ERROR_INV_RSRC_NAME));
    if (parsed != VI_SUCCESS)
        return 0;
    KXFUZZ_REQUIRE(type == typeEx && board == boardEx);
    KXFUZZ_REQUIRE(strnlen(expanded, sizeof expanded) < sizeof expanded);
    KXFUZZ_REQUIRE(strnlen(resourceClass, sizeof resourceClass) > 0);

    // The expanded name is well-formed and reaches the same resource, when it fits VISA's
    // name buffer whole (a longer one is cut there, as the standard's buffer size has it).
    if (strnlen(expanded, sizeof expanded) == sizeof expanded - 1)
        return 0;
    ViUInt16 expandedType = 0;
    const ViStatus openedExpanded = openStatus(rm.session(), expanded, &expandedType);
    KXFUZZ_REQUIRE(openedExpanded == opened);
    if (opened >= VI_SUCCESS)
        KXFUZZ_REQUIRE(openedType == type && expandedType == type);
    return 0;
}
