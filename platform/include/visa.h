/*
 * The simulator's VISA header: the part of the VISA I/O library that the soft
 * front panel, the family libraries and the simulated installation use, with
 * the standard names, values, types and calling convention, written by us.
 * A build against a vendor's VISA (KX4700FP_VISA_INCLUDE_DIR) puts the
 * vendor's visa.h in front of this one; the panel then never sees it.
 */
#ifndef KX_VISA_H
#define KX_VISA_H

#if defined(_WIN64) || defined(__LP64__) || defined(_LP64)
/* Every choice in this header that depends on address width hangs on this macro. Win64 needs its
   own test because its long stays at 32 bits, so it doesn't define the LP64 macros. If none of the
   three is defined, the 32-bit branches below apply. */
#define KX_VISA_ENV_IS_64_BIT 1
#endif

/* Calling convention and pointer qualifiers as the standard names them. */
#if defined(_WIN32)
#define _VI_FAR
/* On 32-bit Windows the callee pops the arguments under __stdcall, so caller and library must
   agree on it or the stack is left unbalanced. On x64 the compiler accepts the keyword and ignores
   it. */
#define _VI_FUNC __stdcall
/* The variadic operations, such as viPrintf and viScanf, use this form because only the caller
   knows how many arguments it pushed and therefore has to remove them itself. */
#define _VI_FUNCC __cdecl
/* Event handlers are called by the library, so a function passed to viInstallHandler must be
   declared with this marker to match ViHndlr. A plain C function has a different type on 32-bit
   Windows. */
#define _VI_FUNCH __stdcall
/* The explicit keyword matters for ViInt8: whether plain char is signed depends on the compiler,
   while signed char holds -128 to 127 everywhere. */
#define _VI_SIGNED signed
#else
#define _VI_FAR
#define _VI_FUNC
#define _VI_FUNCC
#define _VI_FUNCH
#define _VI_SIGNED signed
#endif
/* This is the lowest 32-bit value, -2147483648. It is written as a subtraction because 2147483648
   doesn't fit a 32-bit long, and C applies the minus sign only after typing the number. Adding a
   code keeps the sum negative, which is what marks it as an error. */
#define _VI_ERROR (-2147483647L - 1)
/* The star comes last so that the macro follows the pointed-to type: "ViUInt32 _VI_PTR" reads as
   "ViUInt32 *". */
#define _VI_PTR _VI_FAR *

/* The simulator exports its entry points; a vendor's header has no such marker. */
#if defined(_WIN32)
#define KX_VISA_API __declspec(dllimport)
#else
/* Default visibility keeps these symbols reachable from other modules even when the code is
   compiled with hidden visibility. */
#define KX_VISA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
typedef unsigned __int64 ViUInt64;
typedef _VI_SIGNED __int64 ViInt64;
#else
/* long long has 64 bits on both 32- and 64-bit systems, unlike long. On 64-bit Linux uint64_t is
   usually unsigned long, which has the same size but is a different type, so a pointer to one
   doesn't convert to ViPUInt64 without a cast in C++. */
typedef unsigned long long ViUInt64;
typedef _VI_SIGNED long long ViInt64;
#endif
#define _VI_INT64_UINT64_DEFINED

/* 32-bit integers are "long" wherever long has 32 bits (Windows, 32-bit systems). */
#if defined(KX_VISA_ENV_IS_64_BIT) && !defined(_WIN32)
typedef unsigned int ViUInt32;
/* Where long has 64 bits, using it here would double the size of each 32-bit field and break the
   layouts pinned in kx4700.h; mbTrgGroupInfo_t, for example, must stay at 12 bytes for its three
   members. */
typedef _VI_SIGNED int ViInt32;
#else
typedef unsigned long ViUInt32;
/* Although it has the same size as int here, long is a distinct type: overloads, templates and
   printf formats (%ld instead of %d) treat it differently from the int used on 64-bit Unix
   systems. */
typedef _VI_SIGNED long ViInt32;
#endif
/* Values of this type are promoted to int in arithmetic, so 0xFFFF + 1 gives 65536 and wraps to 0
   only when it is stored back into a ViUInt16. */
typedef unsigned short ViUInt16;
typedef _VI_SIGNED short ViInt16;
typedef unsigned char ViUInt8;
typedef _VI_SIGNED char ViInt8;
/* Plain char is used so that string literals and the C string functions work without casts; raw
   data goes through the unsigned ViByte. */
typedef char ViChar;
typedef unsigned char ViByte;
/* This untyped pointer carries both mapped window addresses and the user handle that is given to
   an event handler. */
typedef void _VI_PTR ViAddr;
typedef float ViReal32;
typedef double ViReal64;

typedef ViUInt64 _VI_PTR ViPUInt64;
typedef ViInt64 _VI_PTR ViPInt64;
typedef ViUInt32 _VI_PTR ViPUInt32;
typedef ViInt32 _VI_PTR ViPInt32;
typedef ViUInt16 _VI_PTR ViPUInt16;
typedef ViInt16 _VI_PTR ViPInt16;
typedef ViUInt8 _VI_PTR ViPUInt8;
typedef ViInt8 _VI_PTR ViPInt8;
typedef ViChar _VI_PTR ViPChar;
typedef ViByte _VI_PTR ViPByte;
typedef ViAddr _VI_PTR ViPAddr;
/* The ViA names are the same pointer types as the ViP names. The different spelling tells the
   reader that the parameter points to an array of elements, as in the viMoveIn and viMoveOut
   operations, and not to a single result. */
typedef ViUInt64 _VI_PTR ViAUInt64;
typedef ViUInt32 _VI_PTR ViAUInt32;
typedef ViUInt16 _VI_PTR ViAUInt16;
typedef ViUInt8 _VI_PTR ViAUInt8;
typedef ViInt16 _VI_PTR ViAInt16;

/* A boolean takes two bytes. A variable that receives a boolean attribute through viGetAttribute
   must therefore be a ViBoolean; a one-byte C++ bool would be overrun. */
typedef ViUInt16 ViBoolean;
typedef ViBoolean _VI_PTR ViPBoolean;
typedef ViPChar ViString;
/* Parameters of this type accept string literals. ViString points to writable characters, so
   passing a literal to it is an error in current C++. */
typedef const ViChar _VI_PTR ViConstString;
typedef ViString ViRsrc;
typedef ViConstString ViConstRsrc;
typedef ViPByte ViBuf;
typedef ViPByte ViPBuf;
typedef const ViByte _VI_PTR ViConstBuf;
typedef ViString ViKeyId;
typedef ViConstString ViConstKeyId;
typedef ViPChar ViPKeyId;

/* The sign carries the verdict: below zero is an error, zero is plain success, and above zero is a
   success with extra information or a warning. Test for failure with "status < VI_SUCCESS",
   because "status != VI_SUCCESS" would also reject the positive codes. */
typedef ViInt32 ViStatus;
typedef ViUInt32 ViVersion;
/* Sessions, events and find lists are all aliases of this one 32-bit handle type. That lets
   viClose take any of them, but it also means that the compiler doesn't notice when one kind is
   passed in place of another. */
typedef ViUInt32 ViObject;
typedef ViObject ViSession;
typedef ViSession _VI_PTR ViPSession;
typedef ViUInt32 ViAttr;
typedef ViUInt32 ViAccessMode;
typedef ViUInt32 ViEventType;
typedef ViEventType _VI_PTR ViPEventType;
typedef ViUInt32 ViEventFilter;
typedef ViObject ViEvent;
typedef ViEvent _VI_PTR ViPEvent;
typedef ViObject ViFindList;
typedef ViFindList _VI_PTR ViPFindList;
typedef ViUInt32 ViJobId;
typedef ViJobId _VI_PTR ViPJobId;

#if defined(KX_VISA_ENV_IS_64_BIT)
/* An attribute value is passed to viSetAttribute by value, so this type has to be wide enough for
   a pointer. With 32 bits, the address stored under VI_ATTR_USER_DATA would lose its upper half in
   a 64-bit process. */
typedef ViUInt64 ViAttrState;
typedef ViUInt64 ViBusAddress;
typedef ViUInt64 ViBusSize;
#else
/* In a 32-bit process a pointer fits here, and offsets beyond 4 GB need the Ex operations with
   ViBusAddress64. */
typedef ViUInt32 ViAttrState;
typedef ViUInt32 ViBusAddress;
typedef ViUInt32 ViBusSize;
#endif
typedef ViAttrState _VI_PTR ViPAttrState;
typedef ViBusAddress _VI_PTR ViPBusAddress;
/* This type has 64 bits in every build, whereas ViBusAddress follows the process. In a 64-bit
   build the two are the same type. */
typedef ViUInt64 ViBusAddress64;
typedef ViBusAddress64 _VI_PTR ViPBusAddress64;

/* The userHandle argument is the value registered with viInstallHandler, which is how a plain C
   function finds its object. The event handle belongs to the library and is meant for use during
   the call; the handler should not close it. */
typedef ViStatus(_VI_FUNCH _VI_PTR ViHndlr)(ViSession vi, ViEventType eventType, ViEvent event, ViAddr userHandle);

/* A plain 0 works both as a null pointer and as a null handle, so the same name serves pointer
   parameters and ViObject values. */
#define VI_NULL 0
#define VI_TRUE 1
#define VI_FALSE 0
/* The search operations receive a description buffer without a length, so the caller must provide
   at least this many characters, terminator included. */
#define VI_FIND_BUFLEN 256
/* The version is packed as 12 bits major, 12 bits minor and 8 bits sub-minor: 0x00500800 splits
   into 0x005, 0x008 and 0x00, which is 5.8.0. */
#define VI_SPEC_VERSION 0x00500800UL

/* Access modes and lock types */
#define VI_NO_LOCK 0
#define VI_EXCLUSIVE_LOCK 1
#define VI_SHARED_LOCK 2
/* This is a separate bit from the lock values 1 and 2, so it can be combined with a lock in the
   access mode of viOpen. */
#define VI_LOAD_CONFIG 4

#define VI_TMO_IMMEDIATE 0L
/* Timeouts are counted in milliseconds, and the largest 32-bit value is reserved for waiting
   without limit. A computed timeout must stay below it: 0xFFFFFFFE is still a finite wait of about
   49.7 days. */
#define VI_TMO_INFINITE 0xFFFFFFFFUL

/* Completion and warning codes; typed as ViStatus, the standard values. */
#define VI_SUCCESS ((ViStatus)(0L))
/* The event was already enabled for at least one of the requested mechanisms. Like the other
   positive codes it is no failure, so a comparison for equality with VI_SUCCESS would misjudge it. */
#define VI_SUCCESS_EVENT_EN ((ViStatus)(0x3FFF0002L))
#define VI_SUCCESS_EVENT_DIS ((ViStatus)(0x3FFF0003L))
#define VI_SUCCESS_QUEUE_EMPTY ((ViStatus)(0x3FFF0004L))
#define VI_SUCCESS_TERM_CHAR ((ViStatus)(0x3FFF0005L))
/* The read stopped because the requested number of bytes had arrived, so more of the message may
   be waiting. A caller that wants the whole message reads again while it gets this code. */
#define VI_SUCCESS_MAX_CNT ((ViStatus)(0x3FFF0006L))
/* The session was opened and has to be closed later, even though the device did not respond. */
#define VI_SUCCESS_DEV_NPRESENT ((ViStatus)(0x3FFF007DL))
/* An event was delivered and at least one more of the requested type is still queued, so the
   caller can go on collecting without waiting. */
#define VI_SUCCESS_QUEUE_NEMPTY ((ViStatus)(0x3FFF0080L))
#define VI_WARN_NULL_OBJECT ((ViStatus)(0x3FFF0082L))
#define VI_WARN_NSUP_ATTR_STATE ((ViStatus)(0x3FFF0084L))
#define VI_WARN_UNKNOWN_STATUS ((ViStatus)(0x3FFF0085L))
/* The session already held a lock and now holds one more level. Locks are counted, so each
   successful viLock needs its own viUnlock before the resource is released. */
#define VI_SUCCESS_NESTED_SHARED ((ViStatus)(0x3FFF0099L))
#define VI_SUCCESS_NESTED_EXCLUSIVE ((ViStatus)(0x3FFF009AL))
/* Codes with 0x3FFC in the upper half belong to instrument drivers and those with 0x3FFF to VISA
   itself. The family codes in kx4700.h, from 0x3FFC0800 on, use the driver range too. */
#define VI_WARN_NSUP_ID_QUERY ((ViStatus)(0x3FFC0101L))
#define VI_WARN_NSUP_RESET ((ViStatus)(0x3FFC0102L))

/* Error codes */
#define VI_ERROR_SYSTEM_ERROR ((ViStatus)(_VI_ERROR + 0x3FFF0000L))
#define VI_ERROR_INV_OBJECT ((ViStatus)(_VI_ERROR + 0x3FFF000EL))
#define VI_ERROR_RSRC_LOCKED ((ViStatus)(_VI_ERROR + 0x3FFF000FL))
#define VI_ERROR_INV_EXPR ((ViStatus)(_VI_ERROR + 0x3FFF0010L))
/* viFindRsrc returns this when nothing matches and viFindNext when the list is used up, so during
   a search it is often a normal end and not a fault. */
#define VI_ERROR_RSRC_NFOUND ((ViStatus)(_VI_ERROR + 0x3FFF0011L))
#define VI_ERROR_INV_RSRC_NAME ((ViStatus)(_VI_ERROR + 0x3FFF0012L))
#define VI_ERROR_INV_ACC_MODE ((ViStatus)(_VI_ERROR + 0x3FFF0013L))
/* Worked through: 0x3FFF0015 is 1073676309, and added to -2147483648 it gives -1073807339. Seen as
   unsigned bits this is 0xBFFF0015, the form often shown in logs. */
#define VI_ERROR_TMO ((ViStatus)(_VI_ERROR + 0x3FFF0015L))
#define VI_ERROR_CLOSING_FAILED ((ViStatus)(_VI_ERROR + 0x3FFF0016L))
#define VI_ERROR_INV_DEGREE ((ViStatus)(_VI_ERROR + 0x3FFF001BL))
#define VI_ERROR_INV_JOB_ID ((ViStatus)(_VI_ERROR + 0x3FFF001CL))
#define VI_ERROR_NSUP_ATTR ((ViStatus)(_VI_ERROR + 0x3FFF001DL))
#define VI_ERROR_NSUP_ATTR_STATE ((ViStatus)(_VI_ERROR + 0x3FFF001EL))
#define VI_ERROR_ATTR_READONLY ((ViStatus)(_VI_ERROR + 0x3FFF001FL))
#define VI_ERROR_INV_LOCK_TYPE ((ViStatus)(_VI_ERROR + 0x3FFF0020L))
#define VI_ERROR_INV_ACCESS_KEY ((ViStatus)(_VI_ERROR + 0x3FFF0021L))
#define VI_ERROR_INV_EVENT ((ViStatus)(_VI_ERROR + 0x3FFF0026L))
#define VI_ERROR_INV_MECH ((ViStatus)(_VI_ERROR + 0x3FFF0027L))
/* Enabling the handler mechanism before a handler is installed for that event leads to this error,
   so viInstallHandler has to come before viEnableEvent. */
#define VI_ERROR_HNDLR_NINSTALLED ((ViStatus)(_VI_ERROR + 0x3FFF0028L))
#define VI_ERROR_INV_HNDLR_REF ((ViStatus)(_VI_ERROR + 0x3FFF0029L))
#define VI_ERROR_INV_CONTEXT ((ViStatus)(_VI_ERROR + 0x3FFF002AL))
#define VI_ERROR_NENABLED ((ViStatus)(_VI_ERROR + 0x3FFF002FL))
#define VI_ERROR_ABORT ((ViStatus)(_VI_ERROR + 0x3FFF0030L))
/* A bus error means that the register access itself failed on the bus, for example because nothing
   answered at that address. */
#define VI_ERROR_BERR ((ViStatus)(_VI_ERROR + 0x3FFF0038L))
#define VI_ERROR_INV_SETUP ((ViStatus)(_VI_ERROR + 0x3FFF003AL))
#define VI_ERROR_ALLOC ((ViStatus)(_VI_ERROR + 0x3FFF003CL))
#define VI_ERROR_IO ((ViStatus)(_VI_ERROR + 0x3FFF003EL))
#define VI_ERROR_INV_SPACE ((ViStatus)(_VI_ERROR + 0x3FFF004EL))
#define VI_ERROR_INV_OFFSET ((ViStatus)(_VI_ERROR + 0x3FFF0051L))
#define VI_ERROR_INV_WIDTH ((ViStatus)(_VI_ERROR + 0x3FFF0052L))
#define VI_ERROR_NSUP_OFFSET ((ViStatus)(_VI_ERROR + 0x3FFF0054L))
#define VI_ERROR_WINDOW_NMAPPED ((ViStatus)(_VI_ERROR + 0x3FFF0057L))
#define VI_ERROR_NLISTENERS ((ViStatus)(_VI_ERROR + 0x3FFF005FL))
#define VI_ERROR_NSUP_OPER ((ViStatus)(_VI_ERROR + 0x3FFF0067L))
#define VI_ERROR_NSUP_ALIGN_OFFSET ((ViStatus)(_VI_ERROR + 0x3FFF0070L))
#define VI_ERROR_USER_BUF ((ViStatus)(_VI_ERROR + 0x3FFF0071L))
#define VI_ERROR_RSRC_BUSY ((ViStatus)(_VI_ERROR + 0x3FFF0072L))
#define VI_ERROR_NSUP_WIDTH ((ViStatus)(_VI_ERROR + 0x3FFF0076L))
#define VI_ERROR_INV_PARAMETER ((ViStatus)(_VI_ERROR + 0x3FFF0078L))
#define VI_ERROR_INV_SIZE ((ViStatus)(_VI_ERROR + 0x3FFF007BL))
/* A session has one mapped window at a time. A second viMapAddress gives this error until
   viUnmapAddress has released the first window. */
#define VI_ERROR_WINDOW_MAPPED ((ViStatus)(_VI_ERROR + 0x3FFF0080L))
#define VI_ERROR_NIMPL_OPER ((ViStatus)(_VI_ERROR + 0x3FFF0081L))
#define VI_ERROR_INV_LENGTH ((ViStatus)(_VI_ERROR + 0x3FFF0083L))
#define VI_ERROR_INV_MODE ((ViStatus)(_VI_ERROR + 0x3FFF0091L))
#define VI_ERROR_LIBRARY_NFOUND ((ViStatus)(_VI_ERROR + 0x3FFF009EL))
#define VI_ERROR_CONN_LOST ((ViStatus)(_VI_ERROR + 0x3FFF00A6L))

/* Instrument driver codes (VXIplug&play) */
#define VI_ERROR_PARAMETER1 ((ViStatus)(_VI_ERROR + 0x3FFC0001L))
/* The number is the position in the driver function's parameter list, counted from 1. For
   kx4750_init, position 2 is idQuery. */
#define VI_ERROR_PARAMETER2 ((ViStatus)(_VI_ERROR + 0x3FFC0002L))
#define VI_ERROR_PARAMETER3 ((ViStatus)(_VI_ERROR + 0x3FFC0003L))
#define VI_ERROR_PARAMETER4 ((ViStatus)(_VI_ERROR + 0x3FFC0004L))
#define VI_ERROR_PARAMETER5 ((ViStatus)(_VI_ERROR + 0x3FFC0005L))
#define VI_ERROR_FAIL_ID_QUERY ((ViStatus)(_VI_ERROR + 0x3FFC0011L))
#define VI_ERROR_INV_RESPONSE ((ViStatus)(_VI_ERROR + 0x3FFC0012L))

/* Attributes */
#define VI_ATTR_RSRC_CLASS (0xBFFF0001UL)
/* Bit 31 separates the attribute kinds here: identifiers starting with 0xBFFF return text or an
   array into a caller's buffer, while those starting with 0x3FFF return a single value. Passing
   the address of an integer for a 0xBFFF attribute would overwrite memory behind it. */
#define VI_ATTR_RSRC_NAME (0xBFFF0002UL)
#define VI_ATTR_RSRC_IMPL_VERSION (0x3FFF0003UL)
#define VI_ATTR_RSRC_LOCK_STATE (0x3FFF0004UL)
#define VI_ATTR_MAX_QUEUE_LENGTH (0x3FFF0005UL)
#define VI_ATTR_USER_DATA_32 (0x3FFF0007UL)
#define VI_ATTR_USER_DATA_64 (0x3FFF000AUL)
#define VI_ATTR_SEND_END_EN (0x3FFF0016UL)
/* The character set here ends a read only while VI_ATTR_TERMCHAR_EN is true; setting one without
   the other has no such effect. */
#define VI_ATTR_TERMCHAR (0x3FFF0018UL)
/* This is the I/O timeout of a session in milliseconds. It is independent of the timeout argument
   of viOpen, which concerns waiting for a lock. */
#define VI_ATTR_TMO_VALUE (0x3FFF001AUL)
#define VI_ATTR_IO_PROT (0x3FFF001CUL)
#define VI_ATTR_SUPPRESS_END_EN (0x3FFF0036UL)
#define VI_ATTR_TERMCHAR_EN (0x3FFF0038UL)
#define VI_ATTR_MANF_NAME (0xBFFF0072UL)
#define VI_ATTR_MODEL_NAME (0xBFFF0077UL)
#define VI_ATTR_RM_SESSION (0x3FFF00C4UL)
#define VI_ATTR_VXI_LA (0x3FFF00D5UL)
#define VI_ATTR_MANF_ID (0x3FFF00D9UL)
#define VI_ATTR_MEM_SPACE (0x3FFF00DEUL)
#define VI_ATTR_MODEL_CODE (0x3FFF00DFUL)
#define VI_ATTR_SLOT (0x3FFF00E8UL)
#define VI_ATTR_INTF_INST_NAME (0xBFFF00E9UL)
#define VI_ATTR_RSRC_SPEC_VERSION (0x3FFF0170UL)
#define VI_ATTR_INTF_TYPE (0x3FFF0171UL)
#define VI_ATTR_RSRC_MANF_NAME (0xBFFF0174UL)
#define VI_ATTR_RSRC_MANF_ID (0x3FFF0175UL)
#define VI_ATTR_INTF_NUM (0x3FFF0176UL)
#define VI_ATTR_TCPIP_ADDR (0xBFFF0195UL)
#define VI_ATTR_TCPIP_HOSTNAME (0xBFFF0196UL)
#define VI_ATTR_TCPIP_PORT (0x3FFF0197UL)
#define VI_ATTR_TCPIP_DEVICE_NAME (0xBFFF0199UL)
#define VI_ATTR_TCPIP_NODELAY (0x3FFF019AUL)
#define VI_ATTR_TCPIP_KEEPALIVE (0x3FFF019BUL)
#define VI_ATTR_EVENT_TYPE (0x3FFF4010UL)
#if defined(KX_VISA_ENV_IS_64_BIT)
/* The driver publishes the address of its mbHandle_t through this attribute, so the 64-bit
   identifier must be the one used in a 64-bit process. Code should use this neutral name and read
   the value into a pointer-sized variable. */
#define VI_ATTR_USER_DATA VI_ATTR_USER_DATA_64
#else
#define VI_ATTR_USER_DATA VI_ATTR_USER_DATA_32
#endif

/* Events and event mechanisms */
#define VI_EVENT_IO_COMPLETION (0x3FFF2009UL)
#define VI_EVENT_TRIG (0xBFFF200AUL)
#define VI_EVENT_SERVICE_REQ (0x3FFF200BUL)
#define VI_EVENT_CLEAR (0x3FFF200DUL)
#define VI_EVENT_EXCEPTION (0xBFFF200EUL)
#define VI_EVENT_VXI_SIGP (0x3FFF2020UL)
#define VI_EVENT_VXI_VME_INTR (0xBFFF2021UL)
/* This is a wildcard for operations on events that are already enabled, such as viDisableEvent and
   viDiscardEvents. It names no event of its own, so it can't be used to install a handler. */
#define VI_ALL_ENABLED_EVENTS (0x3FFF7FFFUL)
/* The mechanisms are single bits that can be combined: VI_QUEUE | VI_HNDLR is 3 and delivers an
   event both to the queue and to the handler. */
#define VI_QUEUE 1
#define VI_HNDLR 2
/* Events are held back for the handler until VI_HNDLR is enabled. The two are alternative states
   of the same mechanism and must not be requested together. */
#define VI_SUSPEND_HNDLR 4
#define VI_ALL_MECH 0xFFFF

/* Interface types (VI_ATTR_INTF_TYPE) */
#define VI_INTF_GPIB 1
#define VI_INTF_VXI 2
#define VI_INTF_GPIB_VXI 3
#define VI_INTF_ASRL 4
#define VI_INTF_PXI 5
#define VI_INTF_TCPIP 6
#define VI_INTF_USB 7

/* Address spaces, widths and the like */
#define VI_LOCAL_SPACE 0
#define VI_A16_SPACE 1
#define VI_A24_SPACE 2
#define VI_A32_SPACE 3
#define VI_A64_SPACE 4
#define VI_OPAQUE_SPACE 0xFFFF
/* The unknown markers are negative, so the attribute has to be read into a signed variable. In a
   ViUInt16 the same bits would read as 65535 and never compare equal to -1. */
#define VI_UNKNOWN_LA -1
#define VI_UNKNOWN_SLOT -1
#define VI_UNKNOWN_LEVEL -1
/* Each width code equals the number of bytes in one element, so a byte count is the element count
   times the code: 10 elements of VI_WIDTH_32 take 40 bytes. */
#define VI_WIDTH_8 1
#define VI_WIDTH_16 2
#define VI_WIDTH_32 4
#define VI_WIDTH_64 8
#define VI_PROT_NORMAL 1

/* The rest of the standard's completion, warning and error codes */
#define VI_SUCCESS_TRIG_MAPPED ((ViStatus)(0x3FFF007EL))
/* This code is meant as the return value of an event handler: it stops the remaining handlers
   installed for the same event from being called. */
#define VI_SUCCESS_NCHAIN ((ViStatus)(0x3FFF0098L))
/* An asynchronous operation was carried out synchronously. The call itself still succeeded, so
   callers must treat it like the normal successful start. */
#define VI_SUCCESS_SYNC ((ViStatus)(0x3FFF009BL))
#define VI_WARN_QUEUE_OVERFLOW ((ViStatus)(0x3FFF000CL))
#define VI_WARN_CONFIG_NLOADED ((ViStatus)(0x3FFF0077L))
#define VI_WARN_EXT_FUNC_NIMPL ((ViStatus)(0x3FFF00A9L))
#define VI_ERROR_QUEUE_OVERFLOW ((ViStatus)(_VI_ERROR + 0x3FFF002DL))
#define VI_ERROR_RAW_WR_PROT_VIOL ((ViStatus)(_VI_ERROR + 0x3FFF0034L))
#define VI_ERROR_RAW_RD_PROT_VIOL ((ViStatus)(_VI_ERROR + 0x3FFF0035L))
#define VI_ERROR_OUTP_PROT_VIOL ((ViStatus)(_VI_ERROR + 0x3FFF0036L))
#define VI_ERROR_INP_PROT_VIOL ((ViStatus)(_VI_ERROR + 0x3FFF0037L))
#define VI_ERROR_IN_PROGRESS ((ViStatus)(_VI_ERROR + 0x3FFF0039L))
#define VI_ERROR_QUEUE_ERROR ((ViStatus)(_VI_ERROR + 0x3FFF003BL))
#define VI_ERROR_INV_MASK ((ViStatus)(_VI_ERROR + 0x3FFF003DL))
#define VI_ERROR_INV_FMT ((ViStatus)(_VI_ERROR + 0x3FFF003FL))
#define VI_ERROR_NSUP_FMT ((ViStatus)(_VI_ERROR + 0x3FFF0041L))
#define VI_ERROR_LINE_IN_USE ((ViStatus)(_VI_ERROR + 0x3FFF0042L))
#define VI_ERROR_NSUP_MODE ((ViStatus)(_VI_ERROR + 0x3FFF0046L))
#define VI_ERROR_SRQ_NOCCURRED ((ViStatus)(_VI_ERROR + 0x3FFF004AL))
#define VI_ERROR_NSUP_VAR_WIDTH ((ViStatus)(_VI_ERROR + 0x3FFF0055L))
#define VI_ERROR_RESP_PENDING ((ViStatus)(_VI_ERROR + 0x3FFF0059L))
#define VI_ERROR_NCIC ((ViStatus)(_VI_ERROR + 0x3FFF0060L))
#define VI_ERROR_NSYS_CNTLR ((ViStatus)(_VI_ERROR + 0x3FFF0061L))
#define VI_ERROR_INTR_PENDING ((ViStatus)(_VI_ERROR + 0x3FFF0068L))
#define VI_ERROR_ASRL_PARITY ((ViStatus)(_VI_ERROR + 0x3FFF006AL))
#define VI_ERROR_ASRL_FRAMING ((ViStatus)(_VI_ERROR + 0x3FFF006BL))
#define VI_ERROR_ASRL_OVERRUN ((ViStatus)(_VI_ERROR + 0x3FFF006CL))
#define VI_ERROR_TRIG_NMAPPED ((ViStatus)(_VI_ERROR + 0x3FFF006EL))
#define VI_ERROR_INV_PROT ((ViStatus)(_VI_ERROR + 0x3FFF0079L))
#define VI_ERROR_SESN_NLOCKED ((ViStatus)(_VI_ERROR + 0x3FFF009CL))
#define VI_ERROR_MEM_NSHARED ((ViStatus)(_VI_ERROR + 0x3FFF009DL))
#define VI_ERROR_NSUP_INTR ((ViStatus)(_VI_ERROR + 0x3FFF009FL))
#define VI_ERROR_INV_LINE ((ViStatus)(_VI_ERROR + 0x3FFF00A0L))
#define VI_ERROR_FILE_ACCESS ((ViStatus)(_VI_ERROR + 0x3FFF00A1L))
#define VI_ERROR_FILE_IO ((ViStatus)(_VI_ERROR + 0x3FFF00A2L))
#define VI_ERROR_NSUP_LINE ((ViStatus)(_VI_ERROR + 0x3FFF00A3L))
#define VI_ERROR_NSUP_MECH ((ViStatus)(_VI_ERROR + 0x3FFF00A4L))
#define VI_ERROR_INTF_NUM_NCONFIG ((ViStatus)(_VI_ERROR + 0x3FFF00A5L))
#define VI_ERROR_MACHINE_NAVAIL ((ViStatus)(_VI_ERROR + 0x3FFF00A7L))
#define VI_ERROR_NPERMISSION ((ViStatus)(_VI_ERROR + 0x3FFF00A8L))

/* The rest of the standard's attributes */
#define VI_ATTR_FDC_CHNL (0x3FFF000DUL)
#define VI_ATTR_FDC_MODE (0x3FFF000FUL)
#define VI_ATTR_FDC_GEN_SIGNAL_EN (0x3FFF0011UL)
#define VI_ATTR_FDC_USE_PAIR (0x3FFF0013UL)
#define VI_ATTR_GPIB_READDR_EN (0x3FFF001BUL)
#define VI_ATTR_DMA_ALLOW_EN (0x3FFF001EUL)
#define VI_ATTR_ASRL_BAUD (0x3FFF0021UL)
#define VI_ATTR_ASRL_DATA_BITS (0x3FFF0022UL)
#define VI_ATTR_ASRL_PARITY (0x3FFF0023UL)
#define VI_ATTR_ASRL_STOP_BITS (0x3FFF0024UL)
#define VI_ATTR_ASRL_FLOW_CNTRL (0x3FFF0025UL)
#define VI_ATTR_DEST_ACCESS_PRIV (0x3FFF0039UL)
#define VI_ATTR_DEST_BYTE_ORDER (0x3FFF003AUL)
#define VI_ATTR_SRC_ACCESS_PRIV (0x3FFF003CUL)
#define VI_ATTR_SRC_BYTE_ORDER (0x3FFF003DUL)
#define VI_ATTR_SRC_INCREMENT (0x3FFF0040UL)
#define VI_ATTR_DEST_INCREMENT (0x3FFF0041UL)
#define VI_ATTR_WIN_ACCESS_PRIV (0x3FFF0045UL)
#define VI_ATTR_WIN_BYTE_ORDER (0x3FFF0047UL)
#define VI_ATTR_GPIB_ATN_STATE (0x3FFF0057UL)
#define VI_ATTR_GPIB_ADDR_STATE (0x3FFF005CUL)
#define VI_ATTR_GPIB_CIC_STATE (0x3FFF005EUL)
#define VI_ATTR_GPIB_NDAC_STATE (0x3FFF0062UL)
#define VI_ATTR_GPIB_SRQ_STATE (0x3FFF0067UL)
#define VI_ATTR_GPIB_SYS_CNTRL_STATE (0x3FFF0068UL)
#define VI_ATTR_GPIB_HS488_CBL_LEN (0x3FFF0069UL)
#define VI_ATTR_CMDR_LA (0x3FFF006BUL)
#define VI_ATTR_VXI_DEV_CLASS (0x3FFF006CUL)
#define VI_ATTR_MAINFRAME_LA (0x3FFF0070UL)
#define VI_ATTR_VXI_VME_INTR_STATUS (0x3FFF008BUL)
#define VI_ATTR_VXI_TRIG_STATUS (0x3FFF008DUL)
#define VI_ATTR_VXI_VME_SYSFAIL_STATE (0x3FFF0094UL)
#define VI_ATTR_WIN_BASE_ADDR_32 (0x3FFF0098UL)
#define VI_ATTR_WIN_SIZE (0x3FFF009AUL)
/* The 32- and 64-bit forms are separate attributes because viGetAttribute writes a value of the
   attribute's own size. The neutral names further down choose the one that matches ViBusAddress. */
#define VI_ATTR_WIN_BASE_ADDR_64 (0x3FFF009BUL)
#define VI_ATTR_ASRL_AVAIL_NUM (0x3FFF00ACUL)
#define VI_ATTR_MEM_BASE_32 (0x3FFF00ADUL)
#define VI_ATTR_ASRL_CTS_STATE (0x3FFF00AEUL)
#define VI_ATTR_ASRL_DCD_STATE (0x3FFF00AFUL)
#define VI_ATTR_ASRL_DISCARD_NULL (0x3FFF00B0UL)
#define VI_ATTR_ASRL_DSR_STATE (0x3FFF00B1UL)
#define VI_ATTR_ASRL_DTR_STATE (0x3FFF00B2UL)
#define VI_ATTR_ASRL_END_IN (0x3FFF00B3UL)
#define VI_ATTR_ASRL_END_OUT (0x3FFF00B4UL)
#define VI_ATTR_ASRL_REPLACE_CHAR (0x3FFF00BEUL)
#define VI_ATTR_ASRL_RI_STATE (0x3FFF00BFUL)
#define VI_ATTR_ASRL_RTS_STATE (0x3FFF00C0UL)
#define VI_ATTR_ASRL_XON_CHAR (0x3FFF00C1UL)
#define VI_ATTR_ASRL_XOFF_CHAR (0x3FFF00C2UL)
#define VI_ATTR_WIN_ACCESS (0x3FFF00C3UL)
#define VI_ATTR_MEM_BASE_64 (0x3FFF00D0UL)
#define VI_ATTR_MEM_SIZE_64 (0x3FFF00D1UL)
#define VI_ATTR_MEM_SIZE_32 (0x3FFF00DDUL)
#define VI_ATTR_IMMEDIATE_SERV (0x3FFF0100UL)
#define VI_ATTR_INTF_PARENT_NUM (0x3FFF0101UL)
#define VI_ATTR_GPIB_PRIMARY_ADDR (0x3FFF0172UL)
#define VI_ATTR_GPIB_SECONDARY_ADDR (0x3FFF0173UL)
#define VI_ATTR_TRIG_ID (0x3FFF0177UL)
#define VI_ATTR_GPIB_REN_STATE (0x3FFF0181UL)
#define VI_ATTR_GPIB_UNADDR_EN (0x3FFF0184UL)
#define VI_ATTR_DEV_STATUS_BYTE (0x3FFF0189UL)
#define VI_ATTR_FILE_APPEND_EN (0x3FFF0192UL)
#define VI_ATTR_VXI_TRIG_SUPPORT (0x3FFF0194UL)
#define VI_ATTR_4882_COMPLIANT (0x3FFF019FUL)
#define VI_ATTR_USB_INTFC_NUM (0x3FFF01A1UL)
#define VI_ATTR_USB_BULK_OUT_PIPE (0x3FFF01A2UL)
#define VI_ATTR_USB_BULK_IN_PIPE (0x3FFF01A3UL)
#define VI_ATTR_USB_INTR_IN_PIPE (0x3FFF01A4UL)
#define VI_ATTR_USB_CLASS (0x3FFF01A5UL)
#define VI_ATTR_USB_SUBCLASS (0x3FFF01A6UL)
#define VI_ATTR_USB_PROTOCOL (0x3FFF01A7UL)
#define VI_ATTR_USB_ALT_SETTING (0x3FFF01A8UL)
#define VI_ATTR_USB_END_IN (0x3FFF01A9UL)
#define VI_ATTR_USB_NUM_INTFCS (0x3FFF01AAUL)
#define VI_ATTR_USB_NUM_PIPES (0x3FFF01ABUL)
#define VI_ATTR_USB_BULK_OUT_STATUS (0x3FFF01ACUL)
#define VI_ATTR_USB_BULK_IN_STATUS (0x3FFF01ADUL)
#define VI_ATTR_USB_INTR_IN_STATUS (0x3FFF01AEUL)
#define VI_ATTR_USB_MAX_INTR_SIZE (0x3FFF01AFUL)
#define VI_ATTR_USB_CTRL_PIPE (0x3FFF01B0UL)
#define VI_ATTR_ASRL_CONNECTED (0x3FFF01BBUL)
#define VI_ATTR_ASRL_BREAK_STATE (0x3FFF01BCUL)
#define VI_ATTR_ASRL_BREAK_LEN (0x3FFF01BDUL)
#define VI_ATTR_ASRL_ALLOW_TRANSMIT (0x3FFF01BEUL)
#define VI_ATTR_ASRL_WIRE_MODE (0x3FFF01BFUL)
#define VI_ATTR_PXI_DEV_NUM (0x3FFF0201UL)
#define VI_ATTR_PXI_FUNC_NUM (0x3FFF0202UL)
#define VI_ATTR_PXI_BUS_NUM (0x3FFF0205UL)
#define VI_ATTR_PXI_CHASSIS (0x3FFF0206UL)
#define VI_ATTR_PXI_SLOT_LBUS_LEFT (0x3FFF0208UL)
#define VI_ATTR_PXI_SLOT_LBUS_RIGHT (0x3FFF0209UL)
#define VI_ATTR_PXI_TRIG_BUS (0x3FFF020AUL)
#define VI_ATTR_PXI_STAR_TRIG_BUS (0x3FFF020BUL)
#define VI_ATTR_PXI_STAR_TRIG_LINE (0x3FFF020CUL)
#define VI_ATTR_PXI_SRC_TRIG_BUS (0x3FFF020DUL)
#define VI_ATTR_PXI_DEST_TRIG_BUS (0x3FFF020EUL)
#define VI_ATTR_PXI_MEM_TYPE_BAR0 (0x3FFF0211UL)
#define VI_ATTR_PXI_MEM_TYPE_BAR1 (0x3FFF0212UL)
#define VI_ATTR_PXI_MEM_TYPE_BAR2 (0x3FFF0213UL)
#define VI_ATTR_PXI_MEM_TYPE_BAR3 (0x3FFF0214UL)
#define VI_ATTR_PXI_MEM_TYPE_BAR4 (0x3FFF0215UL)
#define VI_ATTR_PXI_MEM_TYPE_BAR5 (0x3FFF0216UL)
/* The identifiers run in step with the BAR number: base address n is 0x3FFF0221 + n in the 32-bit
   form and 0x3FFF0228 + n in the 64-bit form, so BAR 3 gives 0x3FFF0224 and 0x3FFF022B. */
#define VI_ATTR_PXI_MEM_BASE_BAR0_32 (0x3FFF0221UL)
#define VI_ATTR_PXI_MEM_BASE_BAR1_32 (0x3FFF0222UL)
#define VI_ATTR_PXI_MEM_BASE_BAR2_32 (0x3FFF0223UL)
#define VI_ATTR_PXI_MEM_BASE_BAR3_32 (0x3FFF0224UL)
#define VI_ATTR_PXI_MEM_BASE_BAR4_32 (0x3FFF0225UL)
#define VI_ATTR_PXI_MEM_BASE_BAR5_32 (0x3FFF0226UL)
#define VI_ATTR_PXI_MEM_BASE_BAR0_64 (0x3FFF0228UL)
#define VI_ATTR_PXI_MEM_BASE_BAR1_64 (0x3FFF0229UL)
#define VI_ATTR_PXI_MEM_BASE_BAR2_64 (0x3FFF022AUL)
#define VI_ATTR_PXI_MEM_BASE_BAR3_64 (0x3FFF022BUL)
#define VI_ATTR_PXI_MEM_BASE_BAR4_64 (0x3FFF022CUL)
#define VI_ATTR_PXI_MEM_BASE_BAR5_64 (0x3FFF022DUL)
/* Sizes follow the same pattern as the base addresses, 0x10 higher: 0x3FFF0231 + n for 32 bits and
   0x3FFF0238 + n for 64 bits. */
#define VI_ATTR_PXI_MEM_SIZE_BAR0_32 (0x3FFF0231UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR1_32 (0x3FFF0232UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR2_32 (0x3FFF0233UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR3_32 (0x3FFF0234UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR4_32 (0x3FFF0235UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR5_32 (0x3FFF0236UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR0_64 (0x3FFF0238UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR1_64 (0x3FFF0239UL)
#define VI_ATTR_PXI_MEM_SIZE_BAR2_64 (0x3FFF023AUL)
#define VI_ATTR_PXI_MEM_SIZE_BAR3_64 (0x3FFF023BUL)
#define VI_ATTR_PXI_MEM_SIZE_BAR4_64 (0x3FFF023CUL)
#define VI_ATTR_PXI_MEM_SIZE_BAR5_64 (0x3FFF023DUL)
#define VI_ATTR_PXI_IS_EXPRESS (0x3FFF0240UL)
#define VI_ATTR_PXI_SLOT_LWIDTH (0x3FFF0241UL)
#define VI_ATTR_PXI_MAX_LWIDTH (0x3FFF0242UL)
#define VI_ATTR_PXI_ACTUAL_LWIDTH (0x3FFF0243UL)
#define VI_ATTR_PXI_DSTAR_BUS (0x3FFF0244UL)
#define VI_ATTR_PXI_DSTAR_SET (0x3FFF0245UL)
#define VI_ATTR_TCPIP_HISLIP_OVERLAP_EN (0x3FFF0300UL)
#define VI_ATTR_TCPIP_HISLIP_VERSION (0x3FFF0301UL)
#define VI_ATTR_TCPIP_HISLIP_MAX_MESSAGE_KB (0x3FFF0302UL)
#define VI_ATTR_TCPIP_IS_HISLIP (0x3FFF0303UL)
#define VI_ATTR_JOB_ID (0x3FFF4006UL)
#define VI_ATTR_SIGP_STATUS_ID (0x3FFF4011UL)
#define VI_ATTR_RECV_TRIG_ID (0x3FFF4012UL)
#define VI_ATTR_INTR_STATUS_ID (0x3FFF4023UL)
#define VI_ATTR_STATUS (0x3FFF4025UL)
#define VI_ATTR_RET_COUNT_32 (0x3FFF4026UL)
#define VI_ATTR_BUFFER (0x3FFF4027UL)
#define VI_ATTR_RET_COUNT_64 (0x3FFF4028UL)
#define VI_ATTR_RECV_INTR_LEVEL (0x3FFF4041UL)
#define VI_ATTR_VXI_TRIG_LINES_EN (0x3FFF4043UL)
#define VI_ATTR_VXI_TRIG_DIR (0x3FFF4044UL)
#define VI_ATTR_GPIB_RECV_CIC_STATE (0x3FFF4193UL)
#define VI_ATTR_USB_RECV_INTR_SIZE (0x3FFF41B0UL)
#define VI_ATTR_PXI_RECV_INTR_SEQ (0x3FFF4240UL)
#define VI_ATTR_PXI_RECV_INTR_DATA (0x3FFF4241UL)
#define VI_ATTR_USB_SERIAL_NUM (0xBFFF01A0UL)
#define VI_ATTR_PXI_SLOTPATH (0xBFFF0207UL)
#define VI_ATTR_OPER_NAME (0xBFFF4042UL)
#define VI_ATTR_RECV_TCPIP_ADDR (0xBFFF4198UL)
#define VI_ATTR_USB_RECV_INTR_DATA (0xBFFF41B1UL)

/* Attributes whose identifier follows the width of addresses, as VI_ATTR_USER_DATA does */
#if defined(KX_VISA_ENV_IS_64_BIT)
#define VI_ATTR_WIN_BASE_ADDR VI_ATTR_WIN_BASE_ADDR_64
/* The variable that receives such an attribute should be a ViBusAddress or ViBusSize, because
   these types change width under the same condition as the names chosen here. */
#define VI_ATTR_MEM_BASE VI_ATTR_MEM_BASE_64
#define VI_ATTR_MEM_SIZE VI_ATTR_MEM_SIZE_64
#define VI_ATTR_PXI_MEM_BASE_BAR0 VI_ATTR_PXI_MEM_BASE_BAR0_64
#define VI_ATTR_PXI_MEM_BASE_BAR1 VI_ATTR_PXI_MEM_BASE_BAR1_64
#define VI_ATTR_PXI_MEM_BASE_BAR2 VI_ATTR_PXI_MEM_BASE_BAR2_64
#define VI_ATTR_PXI_MEM_BASE_BAR3 VI_ATTR_PXI_MEM_BASE_BAR3_64
#define VI_ATTR_PXI_MEM_BASE_BAR4 VI_ATTR_PXI_MEM_BASE_BAR4_64
#define VI_ATTR_PXI_MEM_BASE_BAR5 VI_ATTR_PXI_MEM_BASE_BAR5_64
#define VI_ATTR_PXI_MEM_SIZE_BAR0 VI_ATTR_PXI_MEM_SIZE_BAR0_64
#define VI_ATTR_PXI_MEM_SIZE_BAR1 VI_ATTR_PXI_MEM_SIZE_BAR1_64
#define VI_ATTR_PXI_MEM_SIZE_BAR2 VI_ATTR_PXI_MEM_SIZE_BAR2_64
#define VI_ATTR_PXI_MEM_SIZE_BAR3 VI_ATTR_PXI_MEM_SIZE_BAR3_64
#define VI_ATTR_PXI_MEM_SIZE_BAR4 VI_ATTR_PXI_MEM_SIZE_BAR4_64
#define VI_ATTR_PXI_MEM_SIZE_BAR5 VI_ATTR_PXI_MEM_SIZE_BAR5_64
#define VI_ATTR_RET_COUNT VI_ATTR_RET_COUNT_64
#else
/* This branch must define the same set of neutral names as the one above; a name added to only one
   of them would break builds of the other width. */
#define VI_ATTR_WIN_BASE_ADDR VI_ATTR_WIN_BASE_ADDR_32
#define VI_ATTR_MEM_BASE VI_ATTR_MEM_BASE_32
#define VI_ATTR_MEM_SIZE VI_ATTR_MEM_SIZE_32
#define VI_ATTR_PXI_MEM_BASE_BAR0 VI_ATTR_PXI_MEM_BASE_BAR0_32
#define VI_ATTR_PXI_MEM_BASE_BAR1 VI_ATTR_PXI_MEM_BASE_BAR1_32
#define VI_ATTR_PXI_MEM_BASE_BAR2 VI_ATTR_PXI_MEM_BASE_BAR2_32
#define VI_ATTR_PXI_MEM_BASE_BAR3 VI_ATTR_PXI_MEM_BASE_BAR3_32
#define VI_ATTR_PXI_MEM_BASE_BAR4 VI_ATTR_PXI_MEM_BASE_BAR4_32
#define VI_ATTR_PXI_MEM_BASE_BAR5 VI_ATTR_PXI_MEM_BASE_BAR5_32
#define VI_ATTR_PXI_MEM_SIZE_BAR0 VI_ATTR_PXI_MEM_SIZE_BAR0_32
#define VI_ATTR_PXI_MEM_SIZE_BAR1 VI_ATTR_PXI_MEM_SIZE_BAR1_32
#define VI_ATTR_PXI_MEM_SIZE_BAR2 VI_ATTR_PXI_MEM_SIZE_BAR2_32
#define VI_ATTR_PXI_MEM_SIZE_BAR3 VI_ATTR_PXI_MEM_SIZE_BAR3_32
#define VI_ATTR_PXI_MEM_SIZE_BAR4 VI_ATTR_PXI_MEM_SIZE_BAR4_32
#define VI_ATTR_PXI_MEM_SIZE_BAR5 VI_ATTR_PXI_MEM_SIZE_BAR5_32
#define VI_ATTR_RET_COUNT VI_ATTR_RET_COUNT_32
#endif

/* The rest of the standard's events */
#define VI_EVENT_GPIB_CIC (0x3FFF2012UL)
#define VI_EVENT_GPIB_TALK (0x3FFF2013UL)
#define VI_EVENT_GPIB_LISTEN (0x3FFF2014UL)
#define VI_EVENT_VXI_VME_SYSFAIL (0x3FFF201DUL)
#define VI_EVENT_VXI_VME_SYSRESET (0x3FFF201EUL)
#define VI_EVENT_PXI_INTR (0x3FFF2022UL)
#define VI_EVENT_TCPIP_CONNECT (0x3FFF2036UL)
#define VI_EVENT_USB_INTR (0x3FFF2037UL)

/* Values of attributes and operation parameters */
#define VI_ANY_HNDLR 0
/* From here on the constants are grouped by number and not by use, so many unrelated names share a
   value. Each one has a meaning only with its own attribute or parameter, and the compiler won't
   notice a mix-up. */
#define VI_ASRL_END_NONE 0
#define VI_ASRL_FLOW_NONE 0
#define VI_ASRL_PAR_NONE 0
#define VI_ASRL_WIRE_485_4 0
#define VI_ASSERT_USE_ASSIGNED 0
#define VI_BIG_ENDIAN 0
#define VI_DATA_PRIV 0
#define VI_GPIB_ATN_DEASSERT 0
#define VI_GPIB_HS488_DISABLED 0
#define VI_GPIB_REN_DEASSERT 0
#define VI_GPIB_UNADDRESSED 0
#define VI_PXI_ADDR_NONE 0
#define VI_PXI_LBUS_NONE 0
#define VI_STATE_UNASSERTED 0
#define VI_TRIG_PROT_DEFAULT 0
#define VI_TRIG_TTL0 0
#define VI_USB_END_NONE 0
#define VI_USB_PIPE_READY 0
#define VI_VXI_CLASS_MEMORY 0
#define VI_ASRL_END_LAST_BIT 1
#define VI_ASRL_FLOW_XON_XOFF 1
#define VI_ASRL_PAR_ODD 1
#define VI_ASRL_WIRE_485_2_DTR_ECHO 1
#define VI_ASSERT_IRQ1 1
#define VI_DATA_NPRIV 1
#define VI_FDC_NORMAL 1
#define VI_GPIB_ATN_ASSERT 1
#define VI_GPIB_REN_ASSERT 1
#define VI_GPIB_TALKER 1
#define VI_LITTLE_ENDIAN 1
/* No window is mapped in this state of VI_ATTR_WIN_ACCESS; the other two states are VI_USE_OPERS
   and VI_DEREF_ADDR. */
#define VI_NMAPPED 1
#define VI_NORMAL 1
#define VI_PXI_ADDR_MEM 1
#define VI_STATE_ASSERTED 1
#define VI_TRIG_PROT_ON 1
#define VI_TRIG_TTL1 1
#define VI_USB_PIPE_STALLED 1
#define VI_UTIL_ASSERT_SYSRESET 1
#define VI_VXI_CLASS_EXTENDED 1
#define VI_ASRL_END_TERMCHAR 2
#define VI_ASRL_FLOW_RTS_CTS 2
#define VI_ASRL_PAR_EVEN 2
#define VI_ASRL_WIRE_485_2_DTR_CTRL 2
#define VI_ASSERT_IRQ2 2
#define VI_FDC 2
#define VI_FDC_STREAM 2
#define VI_GPIB_ATN_DEASSERT_HANDSHAKE 2
#define VI_GPIB_LISTENER 2
#define VI_GPIB_REN_DEASSERT_GTL 2
#define VI_PROG_PRIV 2
#define VI_PROT_FDC 2
#define VI_PXI_ADDR_IO 2
#define VI_TRIG_PROT_OFF 2
#define VI_TRIG_TTL2 2
/* The mapped address may be used only through the viPeek and viPoke operations; reading it as an
   ordinary pointer is not allowed in this state. */
#define VI_USE_OPERS 2
#define VI_UTIL_ASSERT_SYSFAIL 2
#define VI_VXI_CLASS_MESSAGE 2
#define VI_VXI_RESP16 2
#define VI_ASRL_END_BREAK 3
#define VI_ASRL_PAR_MARK 3
#define VI_ASRL_WIRE_485_2_AUTO 3
#define VI_ASSERT_IRQ3 3
/* Only when VI_ATTR_WIN_ACCESS reports this value may the address from viMapAddress be
   dereferenced directly as a C pointer. */
#define VI_DEREF_ADDR 3
#define VI_GPIB_ATN_ASSERT_IMMEDIATE 3
#define VI_GPIB_REN_ASSERT_ADDRESS 3
#define VI_HS488 3
#define VI_PROG_NPRIV 3
#define VI_PROT_HS488 3
#define VI_PXI_ADDR_CFG 3
#define VI_TRIG_TTL3 3
#define VI_UTIL_DEASSERT_SYSFAIL 3
#define VI_VXI_CLASS_REGISTER 3
#define VI_ASRL488 4
#define VI_ASRL_FLOW_DTR_DSR 4
#define VI_ASRL_PAR_SPACE 4
#define VI_ASSERT_IRQ4 4
#define VI_BLCK_PRIV 4
#define VI_GPIB_REN_ASSERT_LLO 4
#define VI_PROT_4882_STRS 4
#define VI_TRIG_TTL4 4
#define VI_USB_END_SHORT 4
#define VI_VXI_CLASS_OTHER 4
#define VI_VXI_RESP32 4
#define VI_ASSERT_IRQ5 5
#define VI_BLCK_NPRIV 5
#define VI_GPIB_REN_ASSERT_ADDRESS_LLO 5
#define VI_PROT_USBTMC_VENDOR 5
#define VI_TRIG_PROT_SYNC 5
#define VI_TRIG_TTL5 5
#define VI_USB_END_SHORT_OR_COUNT 5
#define VI_ASSERT_IRQ6 6
#define VI_D64_PRIV 6
#define VI_GPIB_REN_ADDRESS_GTL 6
#define VI_TRIG_PROT_RESERVE 6
#define VI_TRIG_TTL6 6
#define VI_ASSERT_IRQ7 7
#define VI_D64_NPRIV 7
#define VI_TRIG_PROT_UNRESERVE 7
#define VI_TRIG_TTL7 7
#define VI_D64_2EVME 8
#define VI_INTF_RIO 8
#define VI_TRIG_ECL0 8
#define VI_D64_SST160 9
#define VI_INTF_FIREWIRE 9
#define VI_PXI_ALLOC_SPACE 9
#define VI_TRIG_ECL1 9
/* Stop bits are given in tenths so that one and a half can be written as an integer: 10, 15 and 20
   stand for 1, 1.5 and 2. */
#define VI_ASRL_STOP_ONE 10
#define VI_D64_SST267 10
#define VI_PXI_CFG_SPACE 10
#define VI_TRIG_ECL2 10
#define VI_D64_SST320 11
#define VI_PXI_BAR0_SPACE 11
#define VI_TRIG_ECL3 11
#define VI_PXI_BAR1_SPACE 12
#define VI_TRIG_ECL4 12
#define VI_PXI_BAR2_SPACE 13
#define VI_TRIG_ECL5 13
#define VI_PXI_BAR3_SPACE 14
/* Slots 1 to 12 have consecutive values, so slot n is 13 + n: slot 1 gives 14 and slot 12 gives
   25. */
#define VI_TRIG_STAR_SLOT1 14
#define VI_ASRL_STOP_ONE5 15
#define VI_PXI_BAR4_SPACE 15
#define VI_TRIG_STAR_SLOT2 15
#define VI_PXI_BAR5_SPACE 16
#define VI_TRIG_STAR_SLOT3 16
#define VI_TRIG_STAR_SLOT4 17
#define VI_TRIG_STAR_SLOT5 18
#define VI_TRIG_STAR_SLOT6 19
#define VI_ASRL_STOP_TWO 20
#define VI_TRIG_STAR_SLOT7 20
#define VI_TRIG_STAR_SLOT8 21
#define VI_TRIG_STAR_SLOT9 22
#define VI_TRIG_STAR_SLOT10 23
#define VI_TRIG_STAR_SLOT11 24
#define VI_TRIG_STAR_SLOT12 25
#define VI_TRIG_STAR_INSTR 26
#define VI_TRIG_PANEL_IN 27
#define VI_TRIG_PANEL_OUT 28
#define VI_TRIG_STAR_VXI0 29
#define VI_TRIG_STAR_VXI1 30
#define VI_TRIG_STAR_VXI2 31
#define VI_TRIG_TTL8 32
#define VI_TRIG_TTL9 33
#define VI_TRIG_TTL10 34
#define VI_TRIG_TTL11 35
#define VI_ASRL_IN_BUF_DISCARD 64
#define VI_ASRL_OUT_BUF_DISCARD 128
#define VI_ASRL_WIRE_232_DTE 128
#define VI_ASRL_WIRE_232_DCE 129
#define VI_ASRL_WIRE_232_AUTO 130
#define VI_VXI_CMD16 (0x200)
/* The combined modes are sums of a command size and a response size: 0x200 + 2 is a 16-bit command
   with a 16-bit response, and 0x400 + 4 is 32 bits both ways. */
#define VI_VXI_CMD16_RESP16 (0x202)
#define VI_PXI_LBUS_STAR_TRIG_BUS_0 (0x3E8)
#define VI_PXI_LBUS_STAR_TRIG_BUS_1 (0x3E9)
#define VI_PXI_LBUS_STAR_TRIG_BUS_2 (0x3EA)
#define VI_PXI_LBUS_STAR_TRIG_BUS_3 (0x3EB)
#define VI_PXI_LBUS_STAR_TRIG_BUS_4 (0x3EC)
#define VI_PXI_LBUS_STAR_TRIG_BUS_5 (0x3ED)
#define VI_PXI_LBUS_STAR_TRIG_BUS_6 (0x3EE)
#define VI_PXI_LBUS_STAR_TRIG_BUS_7 (0x3EF)
#define VI_PXI_LBUS_STAR_TRIG_BUS_8 (0x3F0)
#define VI_PXI_LBUS_STAR_TRIG_BUS_9 (0x3F1)
#define VI_VXI_CMD32 (0x400)
#define VI_VXI_CMD32_RESP16 (0x402)
#define VI_VXI_CMD32_RESP32 (0x404)
#define VI_PXI_STAR_TRIG_CONTROLLER (0x585)
#define VI_PXI_LBUS_SCXI (0x7D0)
/* Zero is a usable secondary address, so the absence of one needs a value of its own, here the
   largest 16-bit number. */
#define VI_NO_SEC_ADDR (0xFFFF)
#define VI_TRIG_ALL (-2)
#define VI_ASSERT_SIGNAL (-1)
#define VI_GPIB_HS488_NIMPL (-1)
#define VI_PXI_LBUS_UNKNOWN (-1)
/* This state is negative, so the variable that receives a line state must be signed for the
   comparison to work. */
#define VI_STATE_UNKNOWN (-1)
#define VI_TRIG_SW (-1)
#define VI_USB_PIPE_STATE_UNKNOWN (-1)

/* Resource manager and sessions */
KX_VISA_API ViStatus _VI_FUNC viOpenDefaultRM(ViPSession vi);
/* The call delivers the first match in desc and the total in retCnt. With a count of 3, two calls
   of viFindNext fetch the others. The find list is an object of its own and has to be released
   with viClose. */
KX_VISA_API ViStatus _VI_FUNC viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList vi, ViPUInt32 retCnt,
                                         ViChar _VI_FAR desc[]);
/* Each call overwrites desc with the next match, so the caller must use or copy a name before it
   asks for another. */
KX_VISA_API ViStatus _VI_FUNC viFindNext(ViFindList vi, ViChar _VI_FAR desc[]);
/* The name is analysed without opening a session to the device, so it can be checked before
   viOpen. */
KX_VISA_API ViStatus _VI_FUNC viParseRsrc(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType,
                                          ViPUInt16 intfNum);
KX_VISA_API ViStatus _VI_FUNC viParseRsrcEx(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType,
                                            ViPUInt16 intfNum, ViChar _VI_FAR rsrcClass[],
                                            ViChar _VI_FAR expandedUnaliasedName[], ViChar _VI_FAR aliasIfExists[]);
/* The timeout covers waiting for a lock requested through mode, not later reads and writes. On
   failure there is no session to close. */
KX_VISA_API ViStatus _VI_FUNC viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout,
                                     ViPSession vi);
/* Closing the resource manager session also closes the sessions, find lists and events opened
   through it. It should therefore be closed last, after the instrument sessions that still need
   it. */
KX_VISA_API ViStatus _VI_FUNC viClose(ViObject vi);
/* The untyped pointer hides the size from the compiler: the call writes a value of the attribute's
   own type. The variable must match that type exactly, for instance ViUInt16 or ViBoolean for
   two-byte attributes, or neighbouring memory is overwritten. */
KX_VISA_API ViStatus _VI_FUNC viGetAttribute(ViObject vi, ViAttr attrName, void _VI_PTR attrValue);
/* Unlike in viGetAttribute, the value itself is passed here, not its address. A pointer stored as
   user data needs a cast to ViAttrState. */
KX_VISA_API ViStatus _VI_FUNC viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue);
/* There is no length parameter, so desc must hold at least 256 characters. For a code that it
   can't interpret, the call returns VI_WARN_UNKNOWN_STATUS. */
KX_VISA_API ViStatus _VI_FUNC viStatusDesc(ViObject vi, ViStatus status, ViChar _VI_FAR desc[]);

/* Events */
KX_VISA_API ViStatus _VI_FUNC viEnableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism,
                                            ViEventFilter context);
KX_VISA_API ViStatus _VI_FUNC viDisableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism);
/* Disabling an event stops new ones but leaves those already queued; this call removes them, so a
   later wait doesn't pick up stale events. */
KX_VISA_API ViStatus _VI_FUNC viDiscardEvents(ViSession vi, ViEventType eventType, ViUInt16 mechanism);

/* Message-based I/O */
KX_VISA_API ViStatus _VI_FUNC viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
/* The count decides how much is sent, not a terminating zero, so binary data may contain zeros.
   For text, pass the string length without the terminator. */
KX_VISA_API ViStatus _VI_FUNC viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);

/* Register-based I/O */
KX_VISA_API ViStatus _VI_FUNC viIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt8 val8);
/* The offset is in bytes even for wider elements: consecutive 16-bit registers lie at offsets 0, 2
   and 4. For an instrument session it is relative to the device's own region in the given space. */
KX_VISA_API ViStatus _VI_FUNC viIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt16 val16);
KX_VISA_API ViStatus _VI_FUNC viIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt32 val32);
KX_VISA_API ViStatus _VI_FUNC viIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt64 val64);
KX_VISA_API ViStatus _VI_FUNC viOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt8 val8);
KX_VISA_API ViStatus _VI_FUNC viOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt16 val16);
KX_VISA_API ViStatus _VI_FUNC viOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt32 val32);
KX_VISA_API ViStatus _VI_FUNC viOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt64 val64);
/* The length counts elements, not bytes. With viMoveIn32 a length of 4 fills 16 bytes, so the
   buffer must be sized for the element type. */
KX_VISA_API ViStatus _VI_FUNC viMoveIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                        ViAUInt8 buf8);
KX_VISA_API ViStatus _VI_FUNC viMoveIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                         ViAUInt16 buf16);
KX_VISA_API ViStatus _VI_FUNC viMoveIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                         ViAUInt32 buf32);
KX_VISA_API ViStatus _VI_FUNC viMoveIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                         ViAUInt64 buf64);
/* By default the device offset advances with each element. To feed a FIFO at one fixed address,
   VI_ATTR_DEST_INCREMENT must first be set to 0; VI_ATTR_SRC_INCREMENT does the same for the
   viMoveIn operations. */
KX_VISA_API ViStatus _VI_FUNC viMoveOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                         ViAUInt8 buf8);
KX_VISA_API ViStatus _VI_FUNC viMoveOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                          ViAUInt16 buf16);
KX_VISA_API ViStatus _VI_FUNC viMoveOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                          ViAUInt32 buf32);
KX_VISA_API ViStatus _VI_FUNC viMoveOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                          ViAUInt64 buf64);
/* The returned address belongs to the session's window and stays usable until viUnmapAddress or
   the closing of the session. Check VI_ATTR_WIN_ACCESS before using it as a plain pointer. */
KX_VISA_API ViStatus _VI_FUNC viMapAddress(ViSession vi, ViUInt16 mapSpace, ViBusAddress mapOffset, ViBusSize mapSize,
                                           ViBoolean access, ViAddr suggested, ViPAddr address);
KX_VISA_API ViStatus _VI_FUNC viUnmapAddress(ViSession vi);
/* The peek and poke operations return nothing, so a failed access is not reported by the call.
   They need an address inside a window mapped earlier with viMapAddress. */
KX_VISA_API void _VI_FUNC viPeek8(ViSession vi, ViAddr address, ViPUInt8 val8);
KX_VISA_API void _VI_FUNC viPeek16(ViSession vi, ViAddr address, ViPUInt16 val16);
KX_VISA_API void _VI_FUNC viPeek32(ViSession vi, ViAddr address, ViPUInt32 val32);
KX_VISA_API void _VI_FUNC viPeek64(ViSession vi, ViAddr address, ViPUInt64 val64);
KX_VISA_API void _VI_FUNC viPoke8(ViSession vi, ViAddr address, ViUInt8 val8);
KX_VISA_API void _VI_FUNC viPoke16(ViSession vi, ViAddr address, ViUInt16 val16);
KX_VISA_API void _VI_FUNC viPoke32(ViSession vi, ViAddr address, ViUInt32 val32);
KX_VISA_API void _VI_FUNC viPoke64(ViSession vi, ViAddr address, ViUInt64 val64);

/* Operations common to every resource */
KX_VISA_API ViStatus _VI_FUNC viTerminate(ViObject vi, ViUInt16 degree, ViJobId jobId);
/* The two keys matter for shared locks: sessions that present the same key share access. For an
   exclusive lock both key arguments are VI_NULL. The timeout limits the wait for another holder. */
KX_VISA_API ViStatus _VI_FUNC viLock(ViSession vi, ViAccessMode lockType, ViUInt32 timeout, ViConstKeyId requestedKey,
                                     ViChar _VI_FAR accessKey[]);
KX_VISA_API ViStatus _VI_FUNC viUnlock(ViSession vi);
/* Events arrive here only if VI_QUEUE was enabled for them beforehand. When outContext is given,
   the caller owns the returned event and must close it with viClose; otherwise its resources pile
   up. */
KX_VISA_API ViStatus _VI_FUNC viWaitOnEvent(ViSession vi, ViEventType inEventType, ViUInt32 timeout,
                                            ViPEventType outEventType, ViPEvent outContext);
/* Several handlers can be installed for one event type, and the most recently installed one is
   called first. The userHandle is passed through unchanged, so the object it points to must
   outlive the installation. */
KX_VISA_API ViStatus _VI_FUNC viInstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler,
                                               ViAddr userHandle);
/* Handler and userHandle together identify the installation, so both must equal the values given
   to viInstallHandler; the same function registered with two handles counts as two entries. */
KX_VISA_API ViStatus _VI_FUNC viUninstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler,
                                                 ViAddr userHandle);

/* Basic I/O besides viRead and viWrite */
KX_VISA_API ViStatus _VI_FUNC viReadAsync(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPJobId jobId);
KX_VISA_API ViStatus _VI_FUNC viReadToFile(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt);
/* The call may return before the data has been sent, so the buffer must stay valid and unchanged
   until VI_EVENT_IO_COMPLETION reports the end. The job id ties that event to this request. */
KX_VISA_API ViStatus _VI_FUNC viWriteAsync(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPJobId jobId);
KX_VISA_API ViStatus _VI_FUNC viWriteFromFile(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt);
KX_VISA_API ViStatus _VI_FUNC viAssertTrigger(ViSession vi, ViUInt16 protocol);
/* The result is a 16-bit variable, but the status byte occupies only its low 8 bits. */
KX_VISA_API ViStatus _VI_FUNC viReadSTB(ViSession vi, ViPUInt16 status);
KX_VISA_API ViStatus _VI_FUNC viClear(ViSession vi);

/* Register-based I/O with 64-bit offsets, block moves between spaces, shared memory */
KX_VISA_API ViStatus _VI_FUNC viIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt8 val8);
/* The Ex forms differ from the plain ones in the offset type alone. They make a difference in a
   32-bit process, where ViBusAddress can't express an offset above 4 GB. */
KX_VISA_API ViStatus _VI_FUNC viIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt16 val16);
KX_VISA_API ViStatus _VI_FUNC viIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt32 val32);
KX_VISA_API ViStatus _VI_FUNC viIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt64 val64);
KX_VISA_API ViStatus _VI_FUNC viOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt8 val8);
KX_VISA_API ViStatus _VI_FUNC viOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt16 val16);
KX_VISA_API ViStatus _VI_FUNC viOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt32 val32);
KX_VISA_API ViStatus _VI_FUNC viOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt64 val64);
KX_VISA_API ViStatus _VI_FUNC viMoveIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                          ViAUInt8 buf8);
KX_VISA_API ViStatus _VI_FUNC viMoveIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                           ViAUInt16 buf16);
KX_VISA_API ViStatus _VI_FUNC viMoveIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                           ViAUInt32 buf32);
KX_VISA_API ViStatus _VI_FUNC viMoveIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                           ViAUInt64 buf64);
KX_VISA_API ViStatus _VI_FUNC viMoveOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                           ViAUInt8 buf8);
KX_VISA_API ViStatus _VI_FUNC viMoveOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                            ViAUInt16 buf16);
KX_VISA_API ViStatus _VI_FUNC viMoveOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                            ViAUInt32 buf32);
KX_VISA_API ViStatus _VI_FUNC viMoveOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                            ViAUInt64 buf64);
/* The length counts elements of the source width. Moving 8 elements of 16 bits to a 32-bit
   destination transfers 16 bytes, which is 4 destination elements. */
KX_VISA_API ViStatus _VI_FUNC viMove(ViSession vi, ViUInt16 srcSpace, ViBusAddress srcOffset, ViUInt16 srcWidth,
                                     ViUInt16 destSpace, ViBusAddress destOffset, ViUInt16 destWidth,
                                     ViBusSize srcLength);
KX_VISA_API ViStatus _VI_FUNC viMoveAsync(ViSession vi, ViUInt16 srcSpace, ViBusAddress srcOffset, ViUInt16 srcWidth,
                                          ViUInt16 destSpace, ViBusAddress destOffset, ViUInt16 destWidth,
                                          ViBusSize srcLength, ViPJobId jobId);
KX_VISA_API ViStatus _VI_FUNC viMoveEx(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset, ViUInt16 srcWidth,
                                       ViUInt16 destSpace, ViBusAddress64 destOffset, ViUInt16 destWidth,
                                       ViBusSize srcLength);
KX_VISA_API ViStatus _VI_FUNC viMoveAsyncEx(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset,
                                            ViUInt16 srcWidth, ViUInt16 destSpace, ViBusAddress64 destOffset,
                                            ViUInt16 destWidth, ViBusSize srcLength, ViPJobId jobId);
KX_VISA_API ViStatus _VI_FUNC viMapAddressEx(ViSession vi, ViUInt16 mapSpace, ViBusAddress64 mapOffset,
                                             ViBusSize mapSize, ViBoolean access, ViAddr suggested,
                                             ViPAddr address);
/* The result is an offset in the device's memory, not a pointer that the program can dereference.
   It is released by handing the same offset to viMemFree. */
KX_VISA_API ViStatus _VI_FUNC viMemAlloc(ViSession vi, ViBusSize size, ViPBusAddress offset);
KX_VISA_API ViStatus _VI_FUNC viMemFree(ViSession vi, ViBusAddress offset);
KX_VISA_API ViStatus _VI_FUNC viMemAllocEx(ViSession vi, ViBusSize size, ViPBusAddress64 offset);
KX_VISA_API ViStatus _VI_FUNC viMemFreeEx(ViSession vi, ViBusAddress64 offset);

/* Interface-specific operations */
KX_VISA_API ViStatus _VI_FUNC viGpibControlREN(ViSession vi, ViUInt16 mode);
KX_VISA_API ViStatus _VI_FUNC viGpibControlATN(ViSession vi, ViUInt16 mode);
KX_VISA_API ViStatus _VI_FUNC viGpibSendIFC(ViSession vi);
/* The bytes are sent as bus commands, with the ATN line asserted, and not as data for a device. */
KX_VISA_API ViStatus _VI_FUNC viGpibCommand(ViSession vi, ViConstBuf cmd, ViUInt32 cnt, ViPUInt32 retCnt);
KX_VISA_API ViStatus _VI_FUNC viGpibPassControl(ViSession vi, ViUInt16 primAddr, ViUInt16 secAddr);
/* The mode sets how many bits of cmd and response take part, so both are passed as 32-bit
   variables even for 16-bit exchanges. */
KX_VISA_API ViStatus _VI_FUNC viVxiCommandQuery(ViSession vi, ViUInt16 mode, ViUInt32 cmd, ViPUInt32 response);
KX_VISA_API ViStatus _VI_FUNC viAssertUtilSignal(ViSession vi, ViUInt16 line);
KX_VISA_API ViStatus _VI_FUNC viAssertIntrSignal(ViSession vi, ViInt16 mode, ViUInt32 statusID);
/* The trigger parameters are signed because some sources and destinations, such as VI_TRIG_ALL,
   are negative. */
KX_VISA_API ViStatus _VI_FUNC viMapTrigger(ViSession vi, ViInt16 trigSrc, ViInt16 trigDest, ViUInt16 mode);
KX_VISA_API ViStatus _VI_FUNC viUnmapTrigger(ViSession vi, ViInt16 trigSrc, ViInt16 trigDest);
KX_VISA_API ViStatus _VI_FUNC viUsbControlOut(ViSession vi, ViInt16 bmRequestType, ViInt16 bRequest, ViUInt16 wValue,
                                              ViUInt16 wIndex, ViUInt16 wLength, ViConstBuf buf);
/* wLength is the most the device may return, so buf must have room for that many bytes; retCnt
   tells how many really arrived. */
KX_VISA_API ViStatus _VI_FUNC viUsbControlIn(ViSession vi, ViInt16 bmRequestType, ViInt16 bRequest, ViUInt16 wValue,
                                             ViUInt16 wIndex, ViUInt16 wLength, ViPBuf buf, ViPUInt16 retCnt);
/* The two arrays are read in pairs, so both need cnt entries: entry i of trigBuses belongs to
   entry i of trigLines. On failure, failureIndex tells which pair could not be reserved. */
KX_VISA_API ViStatus _VI_FUNC viPxiReserveTriggers(ViSession vi, ViInt16 cnt, ViAInt16 trigBuses, ViAInt16 trigLines,
                                                   ViPInt16 failureIndex);

/* Formatted and buffered I/O */
#include <stdarg.h>
typedef va_list ViVAList;
#define VI_WARN_NSUP_BUF ((ViStatus)(0x3FFF0088L))
#define VI_ATTR_RD_BUF_OPER_MODE (0x3FFF002AUL)
#define VI_ATTR_RD_BUF_SIZE (0x3FFF002BUL)
#define VI_ATTR_WR_BUF_OPER_MODE (0x3FFF002DUL)
#define VI_ATTR_WR_BUF_SIZE (0x3FFF002EUL)
/* These values are bits for the mask of viFlush, where buffers can be combined; viSetBuf uses the
   buffer bits to choose what to resize. */
#define VI_READ_BUF 1
#define VI_WRITE_BUF 2
/* Discarding drops the buffered content without touching the device, whereas VI_READ_BUF also
   reads on to the end of the current message if data was present. */
#define VI_READ_BUF_DISCARD 4
#define VI_WRITE_BUF_DISCARD 8
#define VI_IO_IN_BUF 16
#define VI_IO_OUT_BUF 32
#define VI_IO_IN_BUF_DISCARD 64
#define VI_IO_OUT_BUF_DISCARD 128
/* The serial names are aliases of the general I/O buffer names, so both spellings select the same
   buffer. */
#define VI_ASRL_IN_BUF VI_IO_IN_BUF
#define VI_ASRL_OUT_BUF VI_IO_OUT_BUF
#define VI_FLUSH_ON_ACCESS 1
#define VI_FLUSH_WHEN_FULL 2
#define VI_FLUSH_DISABLE 3

KX_VISA_API ViStatus _VI_FUNC viSetBuf(ViSession vi, ViUInt16 mask, ViUInt32 size);
/* Formatted output may sit in the write buffer; flushing with VI_WRITE_BUF sends it to the device
   before the program waits for a reaction. */
KX_VISA_API ViStatus _VI_FUNC viFlush(ViSession vi, ViUInt16 mask);
KX_VISA_API ViStatus _VI_FUNC viBufWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
KX_VISA_API ViStatus _VI_FUNC viBufRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
/* The compiler doesn't check the variable arguments against the format, so each must have exactly
   the type that its specifier expects. */
KX_VISA_API ViStatus _VI_FUNCC viPrintf(ViSession vi, ViConstString writeFmt, ...);
/* The list must have been started with va_start by the caller, who also ends it. After the call
   its position is indeterminate, so a second use needs a fresh copy. */
KX_VISA_API ViStatus _VI_FUNC viVPrintf(ViSession vi, ViConstString writeFmt, ViVAList params);
/* The output goes to buf and not to the device. No size is passed, so the caller must provide room
   for the longest possible result and its terminator. */
KX_VISA_API ViStatus _VI_FUNCC viSPrintf(ViSession vi, ViPBuf buf, ViConstString writeFmt, ...);
KX_VISA_API ViStatus _VI_FUNC viVSPrintf(ViSession vi, ViPBuf buf, ViConstString writeFmt, ViVAList parms);
/* The arguments are the addresses of the variables to fill. A string conversion without a width
   limit can write past the end of its buffer. */
KX_VISA_API ViStatus _VI_FUNCC viScanf(ViSession vi, ViConstString readFmt, ...);
KX_VISA_API ViStatus _VI_FUNC viVScanf(ViSession vi, ViConstString readFmt, ViVAList arglist);
KX_VISA_API ViStatus _VI_FUNCC viSScanf(ViSession vi, ViConstBuf buf, ViConstString readFmt, ...);
KX_VISA_API ViStatus _VI_FUNC viVSScanf(ViSession vi, ViConstBuf buf, ViConstString readFmt, ViVAList arglist);
/* Both formats draw on one argument list: first the values for writeFmt, then the addresses for
   readFmt. With "%d" to write and "%lf" to read, the call takes an int followed by a pointer to
   double. */
KX_VISA_API ViStatus _VI_FUNCC viQueryf(ViSession vi, ViConstString writeFmt, ViConstString readFmt, ...);
KX_VISA_API ViStatus _VI_FUNC viVQueryf(ViSession vi, ViConstString writeFmt, ViConstString readFmt,
                                        ViVAList params);
/* End of formatted and buffered I/O */

#ifdef __cplusplus
}
#endif

#endif
