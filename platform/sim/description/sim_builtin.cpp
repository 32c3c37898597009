/*
 * Supplies a complete installation description as JSON text, assembled in memory so that no file
 * has to be read. The text is one object with a "resources" list, in the key vocabulary that the
 * parser behind sim_description::parse accepts, so a key added here must be known there too. The
 * reference voltages and trigger groups that two carriers have in common are kept once as a bare
 * fragment of object members and spliced into both module objects. The function holds no state and
 * builds a fresh string on each call; checking the text is left to the parser.
 */
#include "description/sim_builtin.h"

namespace {

// What every 4750 carrier has, whatever its firmware: the nine reference
// voltages and the trigger groups FC_A, FC_CLK, CCLK, VXI_TTL, VXI_ECL and IRQ.
const char *const model4750 = R"json("vref": [0, 4.5, 0.45, 0.045, 0.0045, -0.0045, -0.045, -0.45, -4.5],
        "triggerGroups": [
          {"group": 0, "flags": "0xF", "lineCount": 8, "mask": "0x31"},
          {"group": 2, "flags": "0x2", "lineCount": 8, "mask": "0x08"},
          {"group": 3, "flags": "0x1", "lineCount": 17, "mask": "0x19"},
          {"group": 4, "flags": "0xF", "lineCount": 8, "mask": "0x09"},
          {"group": 5, "flags": "0x9", "lineCount": 2, "mask": "0x09"},
          {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x31"}
        ])json";

} // namespace

// A small lab: a VXI mainframe with two 4750 carriers (one with early
// firmware that reports model code 0x0AC1) and a 4720 carrier, two LXI
// carriers of model 5120 on the network (one also reachable by host name),
// and two instruments that are not of the family.
std::string sim_builtin::descriptionText()
{
    // The first literal is wrapped in std::string because two plain character pointers cannot be
    // added; the later pieces then append to that string. The fragment lands between members of a
    // "module" object, so it must start with a key and end without a comma: the literal after it
    // supplies the comma. Hexadecimal values are written as strings because JSON numbers have no
    // such form, so "0x0AC1" stands for 2753. The text in "sameModuleAs" has to match the
    // descriptor of another entry, or parsing refuses the whole description.
    return std::string(R"json({
  "resources": [
    {
      "descriptor": "VXI0::16::INSTR", "interface": "VXI", "slot": 3, "logicalAddress": 16,
      "module": {
        "modelCode": 4750, "slotCount": 8,
        "cardIds": ["0x4751", "0x4752", 0, "0x4754", 0, 0, 0, 0],
        "fcCapabilities": "0x1FFD", "broadcastMask": "0x000B",
        "irqFlags": 7, "irqLine": 1,
        )json") + model4750 + R"json(,
        "instrumentRevision": "4750 carrier, firmware 2.0.3"
      }
    },
    {
      "descriptor": "VXI0::24::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 24,
      "module": {
        "modelCode": "0x0AC1", "slotCount": 8,
        "cardIds": [0, 0, "0x4753", 0, 0, 0, 0, 0],
        "fcCapabilities": "0x1F7D", "broadcastMask": 0,
        "irqFlags": 7, "irqLine": 2,
        )json" + model4750 + R"json(,
        "instrumentRevision": "4750 carrier, firmware 1.1.0"
      }
    },
    {
      "descriptor": "VXI0::32::INSTR", "interface": "VXI", "slot": 7, "logicalAddress": 32,
      "module": {
        "modelCode": 4720, "slotCount": 4,
        "cardIds": ["0x4721", 0, 0, "0x4721"],
        "fcCapabilities": "0x10D", "vref": [0, 2.5, -2.5],
        "irqFlags": 1, "irqLine": 3,
        "triggerGroups": [
          {"group": 0, "flags": "0xF", "lineCount": 4, "mask": "0x11"},
          {"group": 4, "flags": "0xF", "lineCount": 8, "mask": "0x01"},
          {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x11"}
        ]
      }
    },
    {
      "descriptor": "TCPIP0::192.168.10.21::inst0::INSTR", "interface": "TCPIP",
      "address": "192.168.10.21", "hostName": "lxi-5120-a.lab", "deviceName": "inst0", "openDelayMs": 300,
      "device": {"idn": "Zentrio,5120,SIM00021,1.4.0"},
      "module": {
        "modelCode": 5120, "slotCount": 4,
        "cardIds": ["0x5121", "0x5122", 0, 0],
        "fcCapabilities": "0x1FFD", "vref": [0, 1.0, -1.0],
        "irqFlags": 6, "irqLine": 0,
        "triggerGroups": [
          {"group": 0, "flags": "0xF", "lineCount": 4, "mask": "0x41"},
          {"group": 6, "flags": "0xF", "lineCount": 8, "mask": "0x01"},
          {"group": 7, "flags": "0x1", "lineCount": 3, "mask": 0},
          {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x41"}
        ]
      }
    },
    {
      "descriptor": "TCPIP0::lxi-5120-a.lab::inst0::INSTR", "interface": "TCPIP",
      "address": "192.168.10.21", "hostName": "lxi-5120-a.lab", "deviceName": "inst0", "openDelayMs": 250,
      "sameModuleAs": "TCPIP0::192.168.10.21::inst0::INSTR"
    },
    {
      "descriptor": "TCPIP0::192.168.10.22::inst0::INSTR", "interface": "TCPIP",
      "address": "192.168.10.22", "hostName": "lxi-5120-b.lab", "deviceName": "inst0", "openDelayMs": 200,
      "device": {"idn": "Zentrio,5120,SIM00022,1.4.0"},
      "module": {
        "modelCode": 5120, "slotCount": 2,
        "cardIds": [0, "0x5123"],
        "fcCapabilities": "0x1FFD", "vref": [0, 1.0, -1.0],
        "irqFlags": 6, "irqLine": 0,
        "triggerGroups": [
          {"group": 0, "flags": "0xF", "lineCount": 2, "mask": "0x41"},
          {"group": 6, "flags": "0xF", "lineCount": 8, "mask": "0x01"},
          {"group": 9, "flags": "0x2", "lineCount": 1, "mask": "0x41"}
        ]
      }
    },
    {"descriptor": "GPIB0::9::INSTR", "interface": "GPIB", "device": {"idn": "Simulated,Bench meter,0,1.0"}},
    {"descriptor": "ASRL1::INSTR", "interface": "ASRL"}
  ]
}
)json";
}
