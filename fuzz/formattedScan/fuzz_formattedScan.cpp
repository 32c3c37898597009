// A device's answer is hostile input: the simulator's formatted scan on
// arbitrary bytes, with an arbitrary format.  Input: the format, a newline,
// then the text scanned.  Every argument a scan takes is a pointer, so each
// points to a buffer of its own, sized so that no conversion the format can
// name may write past it; the sanitizers see any byte that does.  A refused
// format writes nothing.

#include "kxfuzz_support.h"
#include "kxsim.h"
#include "visa.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t argumentCount = 24;
constexpr long largestNumber = 64;         // widths and counts in the formats tried
constexpr ViInt32 countArgumentValue = 16; // what a '#' count argument says fits

// Conversions take at most two arguments each; numbers bound what each may write.
bool isBounded(const std::string &format)
{
    if (static_cast<size_t>(std::count(format.begin(), format.end(), '%')) * 2 > argumentCount)
        return false;
    long number = 0;
    for (const char c : format) {
        number = std::isdigit(static_cast<unsigned char>(c)) ? number * 10 + (c - '0') : 0;
        if (number > largestNumber)
            return false;
    }
    return true;
}

ViSession openInstrument(ViSession *rm)
{
    ViSession session = VI_NULL;
    KXFUZZ_REQUIRE(viOpenDefaultRM(rm) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viOpen(*rm, "GPIB0::9::INSTR", VI_NO_LOCK, 0, &session) == VI_SUCCESS);
    return session;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t newline = input.find('\n');
    if (newline == std::string::npos)
        return 0;
    const std::string format = input.substr(0, newline);
    const std::string text = input.substr(newline + 1);
    if (format.find('\0') != std::string::npos || !isBounded(format))
        return 0;

    // Room for the widest conversion: a text as long as the input, or 64 elements of 16 bytes.
    const size_t slotSize = text.size() + 1 + largestNumber * 16;
    std::vector<std::unique_ptr<char[]>> slots;
    std::vector<std::string> before;
    for (size_t i = 0; i < argumentCount; ++i) {
        slots.emplace_back(new char[slotSize]());
        std::memcpy(slots.back().get(), &countArgumentValue, sizeof countArgumentValue);
        before.emplace_back(slots.back().get(), slotSize);
    }
    char *a[argumentCount];
    for (size_t i = 0; i < argumentCount; ++i)
        a[i] = slots[i].get();

    ViSession rm = VI_NULL;
    const ViSession session = openInstrument(&rm);
    const ViStatus status = viSScanf(session, reinterpret_cast<ViConstBuf>(text.c_str()), format.c_str(), a[0], a[1],
                                     a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14],
                                     a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23]);
    viClose(rm);

    // An answer that held none of what the format asks for is VI_ERROR_IO; what a scan
    // assigned before it stopped (a %n, say) may stay, as in C's scanf.
    const bool refused = status == VI_ERROR_INV_FMT || status == VI_ERROR_NSUP_FMT;
    KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_ERROR_IO || refused);
    if (refused)
        for (size_t i = 0; i < argumentCount; ++i)
            KXFUZZ_REQUIRE(std::memcmp(slots[i].get(), before[i].data(), slotSize) == 0);
    return 0;
}
