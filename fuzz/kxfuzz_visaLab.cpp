/*
 * Loads four fixed instruments once per process and wraps a resource-manager session that checks
 * for leaks when it ends.
 */
#include "kxfuzz_visaLab.h"

#include "kxfuzz_support.h"
#include "kxsim.h"

namespace kxfuzz {

// Keep these in step with the lab text below: search results are compared with this list and their
// number with its length.
const char *const visaLabDescriptors[] = {"VXI0::16::INSTR", "TCPIP0::10.0.0.5::inst0::INSTR", "GPIB0::9::INSTR",
                                          "ASRL1::INSTR"};
const int visaLabDescriptorCount = sizeof visaLabDescriptors / sizeof *visaLabDescriptors;

void ensureVisaLab()
{
    static bool loaded = false;
    if (loaded)
        return;
    const char *const lab = R"({"resources": [
      {"descriptor": "VXI0::16::INSTR", "slot": 3, "logicalAddress": 16, "module": {"modelCode": 4750}},
      {"descriptor": "TCPIP0::10.0.0.5::inst0::INSTR", "device": {"idn": "Maker,5120,77,1.0"}},
      {"descriptor": "GPIB0::9::INSTR", "device": {"idn": "Maker,488,1,1.0"}},
      {"descriptor": "ASRL1::INSTR"}
    ]})";
    std::string error;
    KXFUZZ_REQUIRE(kxsim::loadDescriptionText(lab, "lab.json", &error));
    loaded = true;
}

resourceManager::resourceManager()
{
    ensureVisaLab();
    KXFUZZ_REQUIRE(viOpenDefaultRM(&m_session) == VI_SUCCESS);
}

resourceManager::~resourceManager()
{
    // Closing the manager must also close what was opened through it, or the count stays above
    // zero.
    viClose(m_session);
    KXFUZZ_REQUIRE(kxsim::openSessionCount() == 0);
}

} // namespace kxfuzz
