/*
 * Records published by the family's common library and instrument drivers for
 * one motherboard connection, and the common library's entry points.
 *
 * The panel reads these records at fixed offsets, so every member offset and
 * record size is pinned by static_assert below (64-bit layout).
 */
#ifndef KX4700_H
#define KX4700_H

#include <visa.h>

/* Entry points of the family libraries (the simulator exports them). */
#if defined(_WIN32)
#define KX4700_API __declspec(dllimport)
#else
#define KX4700_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mbCommon_t mbCommon_t;

/* Trigger group capability flags (mbTrgGroupInfo_t.flags) */
#define TRG_GROUP_SOURCE 0x1
#define TRG_GROUP_DEST 0x2
#define TRG_GROUP_CONTROL 0x4
#define TRG_GROUP_MONITOR 0x8

#define KX4700_TRG_GROUP_COUNT 16
#define KX4700_MAX_SLOTS 8
#define KX4700_STATUS_TEXT_LEN 1024
#define KX4700_REVISION_LEN 256

/* Function-card capability bits (mbFcBlock_t.capabilities) */
#define KX4700_FC_CAP_RESET 0x1
#define KX4700_FC_CAP_BROADCAST 0x80
/* bit 2 + mode: register access mode offered; bit 8 + mode: FIFO access mode */
#define KX4700_FC_CAP_REG_MODE(mode) (0x4u << (mode))
#define KX4700_FC_CAP_FIFO_MODE(mode) (0x100u << (mode))

/* The addresses at which a function card decodes its FIFO ports, lowest first (an initializer) */
#define KX4700_FIFO_PORTS {0x1000, 0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000}

/* Interrupt block flags (mbIrqBlock_t.flags) */
#define KX4700_IRQ_CAP_VXI_LINE 0x1

/* Trigger line drive modes */
#define KX4700_TRG_DEASSERT 0
#define KX4700_TRG_ASSERT 1
#define KX4700_TRG_PULSE 2

/* Family driver status codes (VXIplug&play instrument-specific range) */
#define KX4700_ERROR_SLOT_EMPTY ((ViStatus)(_VI_ERROR + 0x3FFC0800))
#define KX4700_ERROR_INVALID_SLOT ((ViStatus)(_VI_ERROR + 0x3FFC0801))
#define KX4700_ERROR_INVALID_VALUE ((ViStatus)(_VI_ERROR + 0x3FFC0802))
#define KX4700_ERROR_INVALID_GROUP ((ViStatus)(_VI_ERROR + 0x3FFC0803))
#define KX4700_ERROR_INVALID_LINE ((ViStatus)(_VI_ERROR + 0x3FFC0804))
#define KX4700_ERROR_ROUTE_NOT_ALLOWED ((ViStatus)(_VI_ERROR + 0x3FFC0805))
#define KX4700_ERROR_NOT_CONTROLLABLE ((ViStatus)(_VI_ERROR + 0x3FFC0806))
#define KX4700_ERROR_NOT_MONITORABLE ((ViStatus)(_VI_ERROR + 0x3FFC0807))
#define KX4700_ERROR_NOT_SUPPORTED ((ViStatus)(_VI_ERROR + 0x3FFC0808))
#define KX4700_ERROR_NOT_FAMILY_MODULE ((ViStatus)(_VI_ERROR + 0x3FFC0809))
#define KX4700_ERROR_CONFIGURATION ((ViStatus)(_VI_ERROR + 0x3FFC080A))
#define KX4700_ERROR_INVALID_MODE ((ViStatus)(_VI_ERROR + 0x3FFC080B))
#define KX4700_WARN_FIFO_SHORT ((ViStatus)0x3FFC0900)
#define KX4700_WARN_ROUTE_EXISTS ((ViStatus)0x3FFC0901)

typedef struct mbDeviceInfo_t {
    ViUInt8 reserved000[0x100];
    ViInt32 slotCount;                     /* +0x100 */
    ViUInt16 modelCode;                    /* +0x104 */
    ViUInt16 cardIds[KX4700_MAX_SLOTS];    /* +0x106, slot 1 first, 0 = empty */
    ViUInt8 reserved116[0x25C - 0x116];
    ViUInt16 broadcastMask;                /* +0x25C, initial broadcast mask */
    ViUInt16 reserved25E;
} mbDeviceInfo_t;

/* Block lookup of the common object: (common, block kind, instance) */
typedef void *(*mbBlockLookup_t)(mbCommon_t *common, ViInt32 kind, ViInt32 instance);

struct mbCommon_t {
    mbDeviceInfo_t *deviceInfo;   /* +0x00 */
    void *reserved08[7];
    mbBlockLookup_t blockLookup;  /* +0x40; (common, 0, 1) answers the system block */
    void *reserved48;
};

/* System block operations */
typedef ViStatus (*mbResetMotherboard_t)(mbCommon_t *common);

typedef struct mbSysBlock_t {
    ViInt32 version;                        /* +0x00 */
    ViInt32 capabilities;                   /* +0x04 */
    void *reserved08;
    void *reserved10;
    mbResetMotherboard_t resetMotherboard;  /* +0x18 */
    void *reserved20[9];
} mbSysBlock_t;

/* Function-card block operations */
typedef ViStatus (*mbResetCards_t)(mbCommon_t *common, ViUInt16 slotMask, ViInt32 resetKind);
typedef ViStatus (*mbReadRegister16_t)(mbCommon_t *common, ViUInt16 slot, ViUInt32 address, ViUInt16 *value);
typedef ViStatus (*mbReadRegister32_t)(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address,
                                       ViUInt32 *value);
typedef ViStatus (*mbReadRegister64_t)(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address,
                                       ViUInt64 *value);
typedef ViStatus (*mbWriteRegister16_t)(mbCommon_t *common, ViUInt16 slot, ViUInt32 address, ViUInt16 value);
typedef ViStatus (*mbWriteRegister32_t)(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address,
                                        ViUInt32 value);
typedef ViStatus (*mbWriteRegister64_t)(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 address,
                                        ViUInt64 value);
typedef ViStatus (*mbBroadcastWrite_t)(mbCommon_t *common, ViUInt32 cardMask, ViUInt32 address, ViUInt16 value);
typedef ViStatus (*mbFifo16_t)(mbCommon_t *common, ViUInt16 slot, ViUInt32 port, ViUInt32 count,
                               ViUInt16 *elements);
typedef ViStatus (*mbFifo32_t)(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 port,
                               ViUInt32 count, ViUInt32 *elements);
typedef ViStatus (*mbFifo64_t)(mbCommon_t *common, ViInt32 variant, ViUInt16 slot, ViUInt32 port,
                               ViUInt32 count, ViUInt64 *elements);

typedef struct mbFcBlock_t {
    ViInt32 version;                        /* +0x00 */
    ViInt32 capabilities;                   /* +0x04 */
    mbResetCards_t resetCards;              /* +0x08 */
    void *reserved10;
    void *reserved18;
    mbReadRegister16_t readRegister16;      /* +0x20 */
    mbReadRegister32_t readRegister32;      /* +0x28 */
    mbReadRegister64_t readRegister64;      /* +0x30 */
    mbWriteRegister16_t writeRegister16;    /* +0x38 */
    mbWriteRegister32_t writeRegister32;    /* +0x40 */
    mbWriteRegister64_t writeRegister64;    /* +0x48 */
    mbBroadcastWrite_t broadcastWrite;      /* +0x50 */
    mbFifo16_t readFifo16;                  /* +0x58 */
    mbFifo16_t writeFifo16;                 /* +0x60 */
    mbFifo32_t readFifo32;                  /* +0x68 */
    mbFifo32_t writeFifo32;                 /* +0x70 */
    mbFifo64_t readFifo64;                  /* +0x78 */
    mbFifo64_t writeFifo64;                 /* +0x80 */
    void *reserved88[7];
} mbFcBlock_t;

/* Voltage-reference block operations */
typedef ViStatus (*mbSetReference_t)(mbCommon_t *common, ViReal64 volts);

typedef struct mbVrefBlock_t {
    ViInt32 version;                        /* +0x00 */
    ViInt32 capabilities;                   /* +0x04 */
    ViInt32 *valueCount;                    /* +0x08 */
    ViReal64 *values;                       /* +0x10, volts */
    mbSetReference_t setReference;          /* +0x18 */
    void *reserved20;
} mbVrefBlock_t;

/* Interrupt handler: called by the driver on a thread of its own, once per
 * interrupt, with the user data given at installation as second argument. */
typedef void (*mbIrqHandler_t)(mbCommon_t *common, void *userData);

typedef ViStatus (*mbSelectIrqLine_t)(mbCommon_t *common, ViInt32 line);
typedef ViStatus (*mbInstallHandler_t)(mbCommon_t *common, ViSession session, ViUInt16 group, ViUInt16 line,
                                       mbIrqHandler_t handler, void *userData);
typedef ViStatus (*mbUninstallHandler_t)(mbCommon_t *common, ViUInt16 group, ViUInt16 line);

typedef struct mbIrqBlock_t {
    ViInt32 version;                        /* +0x00 */
    ViInt32 flags;                          /* +0x04, bit 0: VXI IRQ line selectable */
    ViUInt16 *currentLine;                  /* +0x08, 0 none, 1..7 */
    mbSelectIrqLine_t selectIrqLine;        /* +0x10 */
    mbInstallHandler_t installHandler;      /* +0x18 */
    void *reserved20;
    mbUninstallHandler_t uninstallHandler;  /* +0x28 */
    void *reserved30[2];
} mbIrqBlock_t;

typedef struct mbTrgGroupInfo_t {
    ViInt32 flags;      /* TRG_GROUP_* */
    ViInt32 lineCount;  /* 0 or less: no lines */
    ViUInt32 mask;      /* destination: routable source groups; group 3: existing clock lines */
} mbTrgGroupInfo_t;

/* Trigger block operations */
typedef ViStatus (*mbConnectLines_t)(mbCommon_t *common, ViUInt16 srcGroup, ViUInt16 srcLine, ViUInt16 destGroup,
                                     ViUInt16 destLine, ViUInt16 connect);
typedef ViStatus (*mbDriveLine_t)(mbCommon_t *common, ViUInt16 group, ViUInt16 line, ViInt32 mode, ViInt32 arg1,
                                  ViInt32 arg2);
typedef ViStatus (*mbReadLineStates_t)(mbCommon_t *common, ViUInt16 group, ViUInt32 *sourceStates,
                                       ViUInt32 *destStates);

typedef struct mbTrgBlock_t {
    ViInt32 version;                        /* +0x00 */
    ViInt32 groupMask;                      /* +0x04, groups with a non-zero record */
    mbTrgGroupInfo_t *groups;               /* +0x08, sixteen records */
    mbConnectLines_t connectLines;          /* +0x10 */
    mbDriveLine_t driveLine;                /* +0x18 */
    mbReadLineStates_t readLineStates;      /* +0x20 */
    void *reserved28[2];
} mbTrgBlock_t;

typedef struct mbHandle_t {
    mbCommon_t *common;       /* +0x00, first argument of every block operation */
    ViUInt16 reserved08;      /* +0x08 */
    ViUInt16 pad0A;
    ViSession rmSession;      /* +0x0C */
    ViInt32 modelNumber;      /* +0x10 */
    ViUInt16 reserved14;      /* +0x14 */
    ViUInt8 pad16[10];
    mbSysBlock_t *sys;        /* +0x20 */
    mbFcBlock_t *fc;          /* +0x28 */
    mbVrefBlock_t *vref;      /* +0x30 */
    mbIrqBlock_t *irq;        /* +0x38 */
    mbTrgBlock_t *trg;        /* +0x40 */
} mbHandle_t;

/* Common library entry points */
KX4700_API ViStatus kx4700_revision_query(ViChar revision[KX4700_REVISION_LEN]);
KX4700_API ViStatus kx4700_attach(ViSession session, mbHandle_t *record);
KX4700_API void kx4700_detach(mbHandle_t *record);
KX4700_API ViStatus kx4700_error_message(ViStatus status, ViChar message[KX4700_STATUS_TEXT_LEN]);

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
#include <cstddef>
static_assert(offsetof(mbHandle_t, common) == 0x00, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, reserved08) == 0x08, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, rmSession) == 0x0C, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, modelNumber) == 0x10, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, reserved14) == 0x14, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, sys) == 0x20, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, fc) == 0x28, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, vref) == 0x30, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, irq) == 0x38, "mbHandle_t layout");
static_assert(offsetof(mbHandle_t, trg) == 0x40, "mbHandle_t layout");

static_assert(sizeof(mbCommon_t) == 80, "mbCommon_t size");
static_assert(offsetof(mbCommon_t, deviceInfo) == 0x00, "mbCommon_t layout");
static_assert(offsetof(mbCommon_t, blockLookup) == 0x40, "mbCommon_t layout");

static_assert(offsetof(mbDeviceInfo_t, slotCount) == 0x100, "mbDeviceInfo_t layout");
static_assert(offsetof(mbDeviceInfo_t, modelCode) == 0x104, "mbDeviceInfo_t layout");
static_assert(offsetof(mbDeviceInfo_t, cardIds) == 0x106, "mbDeviceInfo_t layout");
static_assert(offsetof(mbDeviceInfo_t, broadcastMask) == 0x25C, "mbDeviceInfo_t layout");

static_assert(sizeof(mbSysBlock_t) == 104, "mbSysBlock_t size");
static_assert(offsetof(mbSysBlock_t, capabilities) == 0x04, "mbSysBlock_t layout");
static_assert(offsetof(mbSysBlock_t, resetMotherboard) == 0x18, "mbSysBlock_t layout");

static_assert(sizeof(mbFcBlock_t) == 192, "mbFcBlock_t size");
static_assert(offsetof(mbFcBlock_t, capabilities) == 0x04, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, resetCards) == 0x08, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, readRegister16) == 0x20, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, readRegister32) == 0x28, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, readRegister64) == 0x30, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, writeRegister16) == 0x38, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, writeRegister32) == 0x40, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, writeRegister64) == 0x48, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, broadcastWrite) == 0x50, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, readFifo16) == 0x58, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, writeFifo16) == 0x60, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, readFifo32) == 0x68, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, writeFifo32) == 0x70, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, readFifo64) == 0x78, "mbFcBlock_t layout");
static_assert(offsetof(mbFcBlock_t, writeFifo64) == 0x80, "mbFcBlock_t layout");

static_assert(sizeof(mbVrefBlock_t) == 40, "mbVrefBlock_t size");
static_assert(offsetof(mbVrefBlock_t, valueCount) == 0x08, "mbVrefBlock_t layout");
static_assert(offsetof(mbVrefBlock_t, values) == 0x10, "mbVrefBlock_t layout");
static_assert(offsetof(mbVrefBlock_t, setReference) == 0x18, "mbVrefBlock_t layout");

static_assert(sizeof(mbIrqBlock_t) == 64, "mbIrqBlock_t size");
static_assert(offsetof(mbIrqBlock_t, flags) == 0x04, "mbIrqBlock_t layout");
static_assert(offsetof(mbIrqBlock_t, currentLine) == 0x08, "mbIrqBlock_t layout");
static_assert(offsetof(mbIrqBlock_t, selectIrqLine) == 0x10, "mbIrqBlock_t layout");
static_assert(offsetof(mbIrqBlock_t, installHandler) == 0x18, "mbIrqBlock_t layout");
static_assert(offsetof(mbIrqBlock_t, uninstallHandler) == 0x28, "mbIrqBlock_t layout");

static_assert(sizeof(mbTrgBlock_t) == 56, "mbTrgBlock_t size");
static_assert(offsetof(mbTrgBlock_t, groupMask) == 0x04, "mbTrgBlock_t layout");
static_assert(offsetof(mbTrgBlock_t, groups) == 0x08, "mbTrgBlock_t layout");
static_assert(offsetof(mbTrgBlock_t, connectLines) == 0x10, "mbTrgBlock_t layout");
static_assert(offsetof(mbTrgBlock_t, driveLine) == 0x18, "mbTrgBlock_t layout");
static_assert(offsetof(mbTrgBlock_t, readLineStates) == 0x20, "mbTrgBlock_t layout");

static_assert(sizeof(mbTrgGroupInfo_t) == 12, "mbTrgGroupInfo_t size");
static_assert(offsetof(mbTrgGroupInfo_t, lineCount) == 4, "mbTrgGroupInfo_t layout");
static_assert(offsetof(mbTrgGroupInfo_t, mask) == 8, "mbTrgGroupInfo_t layout");
#endif

#ifdef __cplusplus
#include <cstdint>

/* The family's facts for C++ callers: the panel and the simulator read them here. */
namespace kx4700 {

/* The blocks a common object answers through blockLookup(common, kind, instance). */
enum class blockKind : ViInt32 { sys = 0, fc = 1, vref = 2, irq = 3, trg = 4 };

/* A register or FIFO access mode: the element's width in bits and the variant
 * the 32- and 64-bit operations take (the Height modes pass 1). The capability
 * bits KX4700_FC_CAP_REG_MODE(mode) and KX4700_FC_CAP_FIFO_MODE(mode) number them. */
struct accessMode {
    const char *name;
    int widthBits;
    ViInt32 variant;
};

inline constexpr accessMode accessModes[] = {
    {"Single Width", 16, 0}, {"Double Width", 32, 0}, {"Double Height", 32, 1},
    {"Quadro Width", 64, 0}, {"Quadro Height", 64, 1},
};
inline constexpr int accessModeCount = int(sizeof accessModes / sizeof accessModes[0]);

constexpr bool isAccessMode(int mode)
{
    return mode >= 0 && mode < accessModeCount;
}

/* The mode with this width and variant, or -1; the 16-bit operations take no variant. */
constexpr int accessModeOf(int widthBits, ViInt32 variant)
{
    for (int mode = 0; mode < accessModeCount; ++mode) {
        if (accessModes[mode].widthBits == widthBits && (widthBits == 16 || accessModes[mode].variant == variant))
            return mode;
    }
    return -1;
}

inline constexpr ViUInt32 fifoPorts[] = KX4700_FIFO_PORTS;
inline constexpr int fifoPortCount = int(sizeof fifoPorts / sizeof fifoPorts[0]);
/* The most elements one block transfer moves, in every width. */
inline constexpr ViUInt32 fifoMaxCount = 0x10000;

/* The bits an element of the width holds (1 to 64 bits). */
constexpr std::uint64_t widthMask(int widthBits)
{
    return widthBits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << widthBits) - 1;
}

/* The element's bits read as a signed number of the width. */
constexpr std::int64_t signExtended(std::uint64_t bits, int widthBits)
{
    const int unused = 64 - widthBits;
    return unused <= 0 ? std::int64_t(bits) : std::int64_t(bits << unused) >> unused;
}

static_assert(accessModeOf(32, 1) == 2 && accessModeOf(16, 1) == 0 && accessModeOf(8, 0) == -1, "mode table");
static_assert(widthMask(16) == 0xFFFF && signExtended(0x8000, 16) == -0x8000 && signExtended(0x7FFF, 16) == 0x7FFF,
              "width helpers");
static_assert(signExtended(~std::uint64_t(0), 64) == -1, "width helpers");

} // namespace kx4700
#endif

#endif
