/*
 * The subset of the VISA I/O library that the soft front panel and the family
 * libraries call.  Types, status codes and attribute identifiers carry the
 * standard VISA names and values; only VI_ATTR_USER_DATA uses the identifier
 * under which the family drivers publish their handle.
 */
#ifndef KX_VISA_H
#define KX_VISA_H

#include <stdint.h>

#if defined(_WIN32)
#define KX_VISA_API __declspec(dllimport)
#else
#define KX_VISA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t ViUInt32;
typedef int32_t ViInt32;
typedef uint16_t ViUInt16;
typedef int16_t ViInt16;
typedef uint8_t ViUInt8;
typedef int8_t ViInt8;
typedef uint64_t ViUInt64;
typedef int64_t ViInt64;
typedef char ViChar;
typedef unsigned char ViByte;
typedef ViUInt16 ViBoolean;
typedef double ViReal64;
typedef void *ViAddr;
typedef ViChar *ViString;
typedef const ViChar *ViConstString;
typedef ViString ViRsrc;
typedef ViConstString ViConstRsrc;
typedef ViInt32 ViStatus;
typedef ViUInt32 ViObject;
typedef ViObject ViSession;
typedef ViObject ViFindList;
typedef ViUInt32 ViAttr;
typedef ViUInt64 ViAttrState;
typedef ViUInt32 ViAccessMode;

typedef ViSession *ViPSession;
typedef ViUInt32 *ViPUInt32;
typedef ViFindList *ViPFindList;

#define VI_NULL 0
#define VI_TRUE 1
#define VI_FALSE 0
#define VI_FIND_BUFLEN 256
#define VI_NO_LOCK 0u
#define VI_TMO_IMMEDIATE 0u

#define _VI_ERROR ((ViStatus)0x80000000u)

/* Completion and warning codes */
#define VI_SUCCESS ((ViStatus)0)
#define VI_WARN_NSUP_ID_QUERY ((ViStatus)0x3FFC0101)
#define VI_WARN_NSUP_RESET ((ViStatus)0x3FFC0102)
#define VI_WARN_UNKNOWN_STATUS ((ViStatus)0x3FFF0085)

/* Error codes */
#define VI_ERROR_SYSTEM_ERROR ((ViStatus)(_VI_ERROR + 0x3FFF0000))
#define VI_ERROR_INV_OBJECT ((ViStatus)(_VI_ERROR + 0x3FFF000E))
#define VI_ERROR_RSRC_LOCKED ((ViStatus)(_VI_ERROR + 0x3FFF000F))
#define VI_ERROR_INV_EXPR ((ViStatus)(_VI_ERROR + 0x3FFF0010))
#define VI_ERROR_RSRC_NFOUND ((ViStatus)(_VI_ERROR + 0x3FFF0011))
#define VI_ERROR_INV_RSRC_NAME ((ViStatus)(_VI_ERROR + 0x3FFF0012))
#define VI_ERROR_TMO ((ViStatus)(_VI_ERROR + 0x3FFF0015))
#define VI_ERROR_ATTR_READONLY ((ViStatus)(_VI_ERROR + 0x3FFF001B))
#define VI_ERROR_NSUP_ATTR ((ViStatus)(_VI_ERROR + 0x3FFF001D))
#define VI_ERROR_NSUP_OPER ((ViStatus)(_VI_ERROR + 0x3FFF0067))
#define VI_ERROR_RSRC_BUSY ((ViStatus)(_VI_ERROR + 0x3FFF0072))
#define VI_ERROR_INV_PARAMETER ((ViStatus)(_VI_ERROR + 0x3FFF0078))
#define VI_ERROR_USER_BUF ((ViStatus)(_VI_ERROR + 0x3FFF0071))

/* Instrument driver codes (VXIplug&play) */
#define VI_ERROR_PARAMETER1 ((ViStatus)(_VI_ERROR + 0x3FFC0001))
#define VI_ERROR_PARAMETER2 ((ViStatus)(_VI_ERROR + 0x3FFC0002))
#define VI_ERROR_PARAMETER3 ((ViStatus)(_VI_ERROR + 0x3FFC0003))
#define VI_ERROR_PARAMETER4 ((ViStatus)(_VI_ERROR + 0x3FFC0004))
#define VI_ERROR_PARAMETER5 ((ViStatus)(_VI_ERROR + 0x3FFC0005))
#define VI_ERROR_FAIL_ID_QUERY ((ViStatus)(_VI_ERROR + 0x3FFC0011))
#define VI_ERROR_INV_RESPONSE ((ViStatus)(_VI_ERROR + 0x3FFC0012))

/* Attributes */
#define VI_ATTR_RSRC_NAME ((ViAttr)0xBFFF0002u)
#define VI_ATTR_USER_DATA ((ViAttr)0x3FFF000Au)
#define VI_ATTR_TMO_VALUE ((ViAttr)0x3FFF001Au)
#define VI_ATTR_VXI_LA ((ViAttr)0x3FFF00D5u)
#define VI_ATTR_SLOT ((ViAttr)0x3FFF00E8u)
#define VI_ATTR_INTF_TYPE ((ViAttr)0x3FFF0171u)
#define VI_ATTR_INTF_NUM ((ViAttr)0x3FFF0176u)
#define VI_ATTR_TCPIP_ADDR ((ViAttr)0xBFFF0195u)
#define VI_ATTR_TCPIP_HOSTNAME ((ViAttr)0xBFFF0196u)
#define VI_ATTR_TCPIP_DEVICE_NAME ((ViAttr)0xBFFF0199u)

/* Interface types (VI_ATTR_INTF_TYPE) */
#define VI_INTF_GPIB 1
#define VI_INTF_VXI 2
#define VI_INTF_GPIB_VXI 3
#define VI_INTF_ASRL 4
#define VI_INTF_PXI 5
#define VI_INTF_TCPIP 6
#define VI_INTF_USB 7

KX_VISA_API ViStatus viOpenDefaultRM(ViPSession rmSession);
KX_VISA_API ViStatus viFindRsrc(ViSession rmSession, ViConstString expression, ViPFindList findList,
                                ViPUInt32 count, ViChar description[]);
KX_VISA_API ViStatus viFindNext(ViFindList findList, ViChar description[]);
KX_VISA_API ViStatus viOpen(ViSession rmSession, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout,
                            ViPSession session);
KX_VISA_API ViStatus viClose(ViObject object);
KX_VISA_API ViStatus viGetAttribute(ViObject object, ViAttr attribute, void *state);
KX_VISA_API ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState state);
KX_VISA_API ViStatus viStatusDesc(ViObject object, ViStatus status, ViChar description[]);

#ifdef __cplusplus
}
#endif

#endif
