#ifndef SIM_RESOURCEDESC_H
#define SIM_RESOURCEDESC_H

#include "instrument/sim_instrumentDesc.h"
#include "kx4700.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// What the description says about one family motherboard.
struct sim_moduleDesc {
    ViUInt16 modelCode = 4750;
    int slotCount = 8;
    std::array<ViUInt16, KX4700_MAX_SLOTS> cardIds{};
    ViInt32 sysCapabilities = 7;
    ViInt32 fcCapabilities = 0x1FFD;
    std::vector<double> vref;
    ViInt32 irqFlags = 7;
    ViUInt16 irqLine = 1;
    std::array<mbTrgGroupInfo_t, KX4700_TRG_GROUP_COUNT> triggerGroups{};
    ViUInt16 broadcastMask = 0;
    bool publishHandle = true;
    // Long enough for the panel's monitor, which reads every 100 ms, to see it.
    int pulseMs = 300;
    std::string instrumentRevision;
    std::map<std::string, ViStatus> faults; // operation name -> status it answers
    // Registers that hold a value from the start and again after every reset:
    // (slot, width, variant, address) -> value, cut to the width.
    std::map<std::tuple<int, int, int, ViUInt32>, uint64_t> registers;
};

// What a device tells any VISA client about itself: the VXI configuration
// registers and attributes (manufacturer ID, model code) and the *IDN? answer.
// Unset fields take defaults from the module the resource reaches.
struct sim_deviceDesc {
    std::optional<ViUInt16> manufacturerId; // 12 bits
    std::optional<ViUInt16> modelCode;      // 12 bits
    std::string manufacturerName;
    std::string modelName;
    std::string idn;
    // A24 or A32 memory the device decodes besides its A16 registers; memorySpace 0 for none.
    ViUInt16 memorySpace = 0;
    ViBusSize memorySize = 0;
    std::vector<unsigned char> memoryContents; // from offset 0; the rest reads 0
};

// One VISA resource of the installation.
struct sim_resourceDesc {
    std::string descriptor; // expanded as VISA lists it, when it is a VISA resource name
    bool socket = false;    // a TCPIP SOCKET resource name, seen as the description is read
    std::string alias;      // a second name viOpen and viParseRsrc take, as from VISA's alias files
    ViUInt16 interfaceType = VI_INTF_VXI;
    std::optional<ViInt16> slot;
    std::optional<ViInt16> logicalAddress;
    std::string address;
    std::string hostName;
    std::string deviceName;
    int openDelayMs = 0;
    bool busy = false;
    bool attachBusy = false;
    bool intfTypeReadable = true;
    std::string sameModuleAs; // descriptor of the resource whose module this one reaches too
    int moduleOwner = -1;     // index of the resource that owns the module reached, -1 for none
    std::optional<sim_moduleDesc> module;
    sim_deviceDesc device;
    sim_instrumentDesc instrument; // instruments that are not VXI devices

    // VXI devices, reached directly or through a GPIB-VXI bridge, have configuration registers.
    bool isVxiDevice() const { return interfaceType == VI_INTF_VXI || interfaceType == VI_INTF_GPIB_VXI; }
};

#endif
