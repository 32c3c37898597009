/*
 * Builds one set of linked motherboard records in static storage and hands out a pointer to its
 * handle. The first call fills the records, and later calls return the same pointer. The handle
 * points to the blocks, and some of those point on to the file-level tables, so a reader reaches
 * everything from the handle.
 */
#include "kx4750_demoDescription.h"

namespace {

ViInt32 vrefCount = 9;
// vrefCount has to equal the number of entries here, because the block carries only a pointer to
// each.
ViReal64 vrefValues[] = {0.0, 4.5, 0.45, 0.045, 0.0045, -0.0045, -0.045, -0.45, -4.5};
ViUInt16 vxiIrqLine = 1;

mbTrgGroupInfo_t trgGroups[KX4700_TRG_GROUP_COUNT] = {
    {TRG_GROUP_SOURCE | TRG_GROUP_DEST | TRG_GROUP_CONTROL | TRG_GROUP_MONITOR, 8, 0x31}, // 0
    {0, 0, 0},                                                                            // 1
    {TRG_GROUP_DEST, 8, 0x08},                                                            // 2
    {TRG_GROUP_SOURCE, 17, 0x19},                                                         // 3
    {TRG_GROUP_SOURCE | TRG_GROUP_DEST | TRG_GROUP_CONTROL | TRG_GROUP_MONITOR, 8, 0x09}, // 4
    {TRG_GROUP_SOURCE | TRG_GROUP_MONITOR, 2, 0x09},                                      // 5
    {0, 0, 0},                                                                            // 6
    {0, 0, 0},                                                                            // 7
    {0, 0, 0},                                                                            // 8
    {TRG_GROUP_DEST, 1, 0x31},                                                            // 9
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
};

// The handle holds pointers to its sibling members, so a copy of this struct would still point
// into the original.
struct DemoRecords {
    mbHandle_t handle{};
    mbCommon_t common{};
    mbDeviceInfo_t deviceInfo{};
    mbSysBlock_t sys{};
    mbFcBlock_t fc{};
    mbVrefBlock_t vref{};
    mbIrqBlock_t irq{};
    mbTrgBlock_t trg{};
};

// Everything not set here stays zero, every operation pointer null.
void describe(DemoRecords &demo)
{
    demo.deviceInfo.slotCount = KX4700_MAX_SLOTS;
    demo.common.deviceInfo = &demo.deviceInfo;

    demo.sys.version = 1;
    demo.sys.capabilities = 7;

    demo.fc.version = 1;
    // Card reset, and register and FIFO access in single width only; no broadcast.
    demo.fc.capabilities = KX4700_FC_CAP_RESET | KX4700_FC_CAP_REG_MODE(0) | KX4700_FC_CAP_FIFO_MODE(0);

    demo.vref.version = 1;
    demo.vref.valueCount = &vrefCount;
    demo.vref.values = vrefValues;

    demo.irq.version = 2;
    demo.irq.flags = 7;
    demo.irq.currentLine = &vxiIrqLine;

    demo.trg.version = 1;
    // Bit n stands for row n of trgGroups: 0x23D has bits 0, 2, 3, 4, 5 and 9 set, the rows that
    // are not all zero. Change both together.
    demo.trg.groupMask = 0x23D;
    demo.trg.groups = trgGroups;

    demo.handle.common = &demo.common;
    demo.handle.modelNumber = 4750;
    demo.handle.sys = &demo.sys;
    demo.handle.fc = &demo.fc;
    demo.handle.vref = &demo.vref;
    demo.handle.irq = &demo.irq;
    demo.handle.trg = &demo.trg;
}

DemoRecords *makeDemoRecords()
{
    static DemoRecords demo;
    describe(demo);
    return &demo;
}

} // namespace

mbHandle_t *kx4750_demoDescription()
{
    // Initialised on the first call only, so this function does not write the records again once
    // they are handed out.
    static DemoRecords *const demo = makeDemoRecords();
    return &demo->handle;
}
