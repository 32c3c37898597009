// The simulator's description reader on arbitrary text: a refusal reads
// "fuzz.json: <place>: <reason>" with both parts present and no NUL to cut it, and an accepted
// description lists only descriptors that VISA can hand out whole.

#include "kxfuzz_support.h"
#include "kxsim.h"
#include "visa.h"

#include <cstring>
#include <string>

namespace {

void checkRefusal(const std::string &error)
{
    const std::string source = "fuzz.json: ";
    KXFUZZ_REQUIRE(error.compare(0, source.size(), source) == 0);
    KXFUZZ_REQUIRE(error.find('\0') == std::string::npos);
    // The place starts right after the source (odd keys in it are quoted), and a
    // reason follows it.
    KXFUZZ_REQUIRE(error.size() > source.size() && error[source.size()] != ':' && error[source.size()] != ' ');
    const size_t placeEnd = error.find(": ", source.size() + 1);
    KXFUZZ_REQUIRE(placeEnd != std::string::npos && error.size() > placeEnd + 2);
}

// Every descriptor found names its resource: opening it never answers "not found".
// Descriptions that delay opens or fault them on purpose are only listed.
void checkFoundDescriptors(bool tryOpening)
{
    ViSession rm = VI_NULL;
    KXFUZZ_REQUIRE(viOpenDefaultRM(&rm) == VI_SUCCESS);
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar buffer[VI_FIND_BUFLEN] = {};
    ViStatus status = viFindRsrc(rm, "?*INSTR", &list, &count, buffer);
    while (status == VI_SUCCESS && count > 0) {
        const size_t length = strnlen(buffer, sizeof buffer);
        KXFUZZ_REQUIRE(length > 0 && length < sizeof buffer);
        if (tryOpening) {
            ViSession session = VI_NULL;
            const ViStatus opened = viOpen(rm, buffer, VI_NULL, 0, &session);
            KXFUZZ_REQUIRE(opened != VI_ERROR_RSRC_NFOUND && opened != VI_ERROR_INV_RSRC_NAME);
            if (opened >= VI_SUCCESS)
                viClose(session);
        }
        --count;
        status = viFindNext(list, buffer);
    }
    if (list != VI_NULL)
        viClose(list);
    viClose(rm);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::string error;
    if (kxsim::loadDescriptionText(text, "fuzz.json", &error)) {
        KXFUZZ_REQUIRE(error.empty());
        // JSON escapes could spell those keys in other letters.
        checkFoundDescriptors(text.find("openDelayMs") == std::string::npos &&
                              text.find("viOpen") == std::string::npos && text.find('\\') == std::string::npos);
    } else {
        checkRefusal(error);
    }
    kxsim::reset();
    return 0;
}
