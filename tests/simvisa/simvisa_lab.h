// The installation the simulator's VISA tests run on, one program per room of the simulator,
// and the few helpers every room uses.
#ifndef SIMVISA_LAB_H
#define SIMVISA_LAB_H

#include "kxsim.h"

#include <QString>
#include <QtTest>

#include <string>

namespace simvisaLab {

inline constexpr const char *lab = R"({"resources": [
  {"descriptor": "VXI0::16::INSTR", "slot": 3, "logicalAddress": 16,
   "device": {"manufacturerId": "0x123", "modelCode": "0x456", "manufacturerName": "Maker", "modelName": "Board"},
   "module": {"modelCode": 4750, "slotCount": 8, "cardIds": ["0x4751", 0, "0x4753"]}},
  {"descriptor": "VXI0::24::INSTR", "slot": 5, "logicalAddress": 24, "module": {"modelCode": 4720, "slotCount": 4}},
  {"descriptor": "TCPIP0::10.0.0.5::inst0::INSTR", "hostName": "lxi.lab",
   "device": {"idn": "Maker,5120,77,1.0"}, "module": {"modelCode": 5120}},
  {"descriptor": "TCPIP0::lxi.lab::inst0::INSTR", "sameModuleAs": "TCPIP0::10.0.0.5::inst0::INSTR"},
  {"descriptor": "GPIB0::9::INSTR"},
  {"descriptor": "ASRL1::INSTR"}
]})";

inline constexpr const char *vxiDevice = "VXI0::16::INSTR";
inline constexpr const char *network = "TCPIP0::10.0.0.5::inst0::INSTR";

// Puts the lab in force, as each test's init() does; a refusal fails the test.
inline void loadLab()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(lab, "<lab>", &error), error.c_str());
}

// A resource-manager session for the test, closed (with everything opened from it) when it goes.
class resourceManager
{
public:
    resourceManager() { viOpenDefaultRM(&session); }
    ~resourceManager() { viClose(session); }
    ViSession open(const char *name)
    {
        ViSession opened = VI_NULL;
        return viOpen(session, name, VI_NO_LOCK, 0, &opened) == VI_SUCCESS ? opened : VI_NULL;
    }
    ViSession session = VI_NULL;
};

inline QString textAttribute(ViSession session, ViAttr attribute)
{
    ViChar text[VI_FIND_BUFLEN] = {};
    return viGetAttribute(session, attribute, text) == VI_SUCCESS ? QString::fromLatin1(text) : QStringLiteral("-");
}

} // namespace simvisaLab

#endif
