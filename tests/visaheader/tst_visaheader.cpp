// The simulator's visa.h against the VISA standard's values: every constant it
// defines, the size and signedness of every type, and the declarations a
// program written against the standard relies on.
#include <visa.h>

#include <QtTest>

#include <type_traits>

// The calling convention and prototypes: these pointers only bind when the
// declarations match the standard's.
static ViStatus(_VI_FUNC *const openDefaultRM)(ViPSession) = &viOpenDefaultRM;
// Reading hands over a void pointer because the width of the result depends on the attribute,
// while setting below passes the new state by value. The two prototypes therefore differ in their
// third parameter.
static ViStatus(_VI_FUNC *const getAttribute)(ViObject, ViAttr, void *) = &viGetAttribute;
static ViStatus(_VI_FUNC *const setAttribute)(ViObject, ViAttr, ViAttrState) = &viSetAttribute;
// The plain register operations take ViBusAddress, which is as wide as a pointer, and the Ex forms
// further down take ViBusAddress64. On a 32-bit build these are 4 and 8 bytes, so a declaration
// that mixes them up stops the compile there.
static ViStatus(_VI_FUNC *const in16)(ViSession, ViUInt16, ViBusAddress, ViPUInt16) = &viIn16;
// Peeks return nothing, unlike the operations around them. The return type is part of a function's
// type, so a viPeek32 declared with a ViStatus result would not bind.
static void(_VI_FUNC *const peek32)(ViSession, ViAddr, ViPUInt32) = &viPeek32;
// An array parameter in a function type is adjusted to a pointer, so ViChar[] here also matches a
// declaration written with ViChar *.
static ViStatus(_VI_FUNC *const lock)(ViSession, ViAccessMode, ViUInt32, ViConstKeyId, ViChar[]) = &viLock;
static ViStatus(_VI_FUNC *const waitOnEvent)(ViSession, ViEventType, ViUInt32, ViPEventType, ViPEvent) = &viWaitOnEvent;
// The handler travels as a ViHndlr. Its own signature and calling convention are pinned by a
// static_assert below, since this line would accept whatever ViHndlr stands for.
static ViStatus(_VI_FUNC *const installHandler)(ViSession, ViEventType, ViHndlr, ViAddr) = &viInstallHandler;
static ViStatus(_VI_FUNC *const readAsync)(ViSession, ViPBuf, ViUInt32, ViPJobId) = &viReadAsync;
static ViStatus(_VI_FUNC *const terminate)(ViObject, ViUInt16, ViJobId) = &viTerminate;
static ViStatus(_VI_FUNC *const readStb)(ViSession, ViPUInt16) = &viReadSTB;
// Source and destination each take a space, a 64-bit offset and a width, in that order, and the
// length comes last. The two groups have the same types, so the compiler cannot notice if they are
// exchanged.
static ViStatus(_VI_FUNC *const moveEx)(ViSession, ViUInt16, ViBusAddress64, ViUInt16, ViUInt16, ViBusAddress64,
                                        ViUInt16, ViBusSize) = &viMoveEx;
static ViStatus(_VI_FUNC *const mapAddressEx)(ViSession, ViUInt16, ViBusAddress64, ViBusSize, ViBoolean, ViAddr,
                                              ViPAddr) = &viMapAddressEx;
// The size stays ViBusSize, as wide as a pointer, while the resulting offset is 64 bits wide on
// every build.
static ViStatus(_VI_FUNC *const memAllocEx)(ViSession, ViBusSize, ViPBusAddress64) = &viMemAllocEx;
// The first two 16-bit values are signed and the next three unsigned. Calls would compile with
// either signedness through implicit conversion, so only an exact pointer type like this one shows
// a difference.
static ViStatus(_VI_FUNC *const usbControlIn)(ViSession, ViInt16, ViInt16, ViUInt16, ViUInt16, ViUInt16, ViPBuf,
                                              ViPUInt16) = &viUsbControlIn;
static ViStatus(_VI_FUNC *const reserveTriggers)(ViSession, ViInt16, ViAInt16, ViAInt16,
                                                 ViPInt16) = &viPxiReserveTriggers;
static ViStatus(_VI_FUNC *const assertIntrSignal)(ViSession, ViInt16, ViUInt32) = &viAssertIntrSignal;
static ViStatus(_VI_FUNC *const in64Ex)(ViSession, ViUInt16, ViBusAddress64, ViPUInt64) = &viIn64Ex;
// Formatted and buffered I/O: the variadic operations take the C calling convention.
static ViStatus(_VI_FUNCC *const printfCall)(ViSession, ViConstString, ...) = &viPrintf;
// The v forms take one ViVAList in place of the dots, so they are not variadic and use _VI_FUNC
// like the other operations. A function that removes its own arguments from the stack cannot be
// variadic, because only the caller knows how many it passed; hence _VI_FUNCC for the others.
static ViStatus(_VI_FUNC *const vprintfCall)(ViSession, ViConstString, ViVAList) = &viVPrintf;
static ViStatus(_VI_FUNCC *const sprintfCall)(ViSession, ViPBuf, ViConstString, ...) = &viSPrintf;
static ViStatus(_VI_FUNC *const vsprintfCall)(ViSession, ViPBuf, ViConstString, ViVAList) = &viVSPrintf;
static ViStatus(_VI_FUNCC *const scanfCall)(ViSession, ViConstString, ...) = &viScanf;
static ViStatus(_VI_FUNC *const vscanfCall)(ViSession, ViConstString, ViVAList) = &viVScanf;
// The text to be parsed is read only, so it is a ViConstBuf here, where viSPrintf above needs a
// writable ViPBuf for its output.
static ViStatus(_VI_FUNCC *const sscanfCall)(ViSession, ViConstBuf, ViConstString, ...) = &viSScanf;
static ViStatus(_VI_FUNC *const vsscanfCall)(ViSession, ViConstBuf, ViConstString, ViVAList) = &viVSScanf;
// Two format strings come before the dots: the first for what is written, the second for what is
// read back. The variable arguments serve both, those of the write format first.
static ViStatus(_VI_FUNCC *const queryfCall)(ViSession, ViConstString, ViConstString, ...) = &viQueryf;
static ViStatus(_VI_FUNC *const vqueryfCall)(ViSession, ViConstString, ViConstString, ViVAList) = &viVQueryf;
// The buffer is writable for reading and const for writing in the next line; the count and the
// pointer that receives the actual count are alike in both.
static ViStatus(_VI_FUNC *const bufReadCall)(ViSession, ViPBuf, ViUInt32, ViPUInt32) = &viBufRead;
static ViStatus(_VI_FUNC *const bufWriteCall)(ViSession, ViConstBuf, ViUInt32, ViPUInt32) = &viBufWrite;
static ViStatus(_VI_FUNC *const setBufCall)(ViSession, ViUInt16, ViUInt32) = &viSetBuf;
static ViStatus(_VI_FUNC *const flushCall)(ViSession, ViUInt16) = &viFlush;
// Compares the types and not their sizes: a void pointer in place of va_list would be refused even
// where both are one pointer wide. Callers pass on a list made with va_start, so the two have to
// be the same type.
static_assert(std::is_same<ViVAList, va_list>::value, "ViVAList is the C library's va_list");

// Where long has 8 bytes, unsigned long and unsigned long long are equally wide but still
// different types, which the size table below cannot tell apart. Where long has 4 bytes the second
// half makes the condition true, and ViUInt64 is covered by its size row alone.
static_assert(std::is_same<ViUInt64, unsigned long long>::value || sizeof(long) == 4, "ViUInt64 is unsigned long long");
#if defined(__LP64__) && !defined(_WIN32)
// With 8-byte longs, a ViUInt32 defined as unsigned long would be twice too wide, so these systems
// need int.
static_assert(std::is_same<ViUInt32, unsigned int>::value, "64-bit systems: ViUInt32 is unsigned int");
static_assert(std::is_same<ViInt32, signed int>::value, "64-bit systems: ViInt32 is int");
#else
// This branch also takes 64-bit Windows, where long keeps 4 bytes. An unsigned int would have the
// right size there, yet a pointer to it does not convert to a pointer to unsigned long, so
// existing callers would stop compiling.
static_assert(std::is_same<ViUInt32, unsigned long>::value, "elsewhere ViUInt32 is unsigned long");
#endif
// These aliases matter beyond their width: char is a type distinct from both signed char and
// unsigned char, and ViBoolean is a 16-bit integer and not the C++ bool, which changes what a
// ViPBoolean points to.
static_assert(std::is_same<ViStatus, ViInt32>::value && std::is_same<ViSession, ViUInt32>::value &&
                  std::is_same<ViBoolean, ViUInt16>::value && std::is_same<ViChar, char>::value,
              "status, session, boolean and char types");
// The calling convention belongs to the pointer type, so a header that dropped _VI_FUNCH would
// fail here on platforms where it differs from the default one.
static_assert(std::is_same<ViHndlr, ViStatus(_VI_FUNCH *)(ViSession, ViEventType, ViEvent, ViAddr)>::value,
              "event handler type");

// Qt Test pairs a slot with the one of the same name ending in _data: the latter fills a table
// once and the former then runs for each row. The class has no state of its own, so the slots do
// not depend on each other's order.
class tst_visaheader : public QObject
{
    Q_OBJECT

private slots:
    void constantHasStandardValue_data();
    void constantHasStandardValue();
    void typeHasStandardSize_data();
    void typeHasStandardSize();
    void widthDependentNamesFollowThePointerSize();
    void declarationsBind();
};

// Both columns are cast to quint32, so status codes, which are negative as ViStatus, are compared
// by bit pattern. VI_ERROR_TMO, for example, is -1073807339 as a signed value and 0xBFFF0015 here.
// The sign itself is checked in widthDependentNamesFollowThePointerSize().
void tst_visaheader::constantHasStandardValue_data()
{
    // Column names and types have to agree with the QFETCH lines of the test, which look them up
    // by name at run time.
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("standard");
// The # operator takes the argument before it is expanded, so a row is called VI_NULL and not 0.
// That keeps row names distinct where several constants share a value.
#define ROW(name, standard) QTest::newRow(#name) << quint32(name) << quint32(standard)
    ROW(VI_NULL, 0);
    ROW(VI_TRUE, 1);
    ROW(VI_FALSE, 0);
    ROW(VI_FIND_BUFLEN, 256);
    ROW(VI_NO_LOCK, 0);
    ROW(VI_EXCLUSIVE_LOCK, 1);
    ROW(VI_SHARED_LOCK, 2);
    ROW(VI_LOAD_CONFIG, 4);
    ROW(VI_TMO_IMMEDIATE, 0);
    ROW(VI_TMO_INFINITE, 0xFFFFFFFF);
    // completion codes and warnings
    ROW(VI_SUCCESS, 0);
    // Completion codes and warnings have the top bit clear and are positive as a ViStatus; the
    // errors below have it set and are negative.
    ROW(VI_SUCCESS_EVENT_EN, 0x3FFF0002);
    ROW(VI_SUCCESS_EVENT_DIS, 0x3FFF0003);
    ROW(VI_SUCCESS_QUEUE_EMPTY, 0x3FFF0004);
    ROW(VI_SUCCESS_TERM_CHAR, 0x3FFF0005);
    ROW(VI_SUCCESS_MAX_CNT, 0x3FFF0006);
    ROW(VI_SUCCESS_DEV_NPRESENT, 0x3FFF007D);
    ROW(VI_SUCCESS_QUEUE_NEMPTY, 0x3FFF0080);
    ROW(VI_WARN_NULL_OBJECT, 0x3FFF0082);
    ROW(VI_WARN_NSUP_ATTR_STATE, 0x3FFF0084);
    ROW(VI_WARN_UNKNOWN_STATUS, 0x3FFF0085);
    ROW(VI_SUCCESS_NESTED_SHARED, 0x3FFF0099);
    ROW(VI_SUCCESS_NESTED_EXCLUSIVE, 0x3FFF009A);
    // These two start with 3FFC and not 3FFF, as the parameter errors further down start with
    // BFFC, so their values do not continue the run above.
    ROW(VI_WARN_NSUP_ID_QUERY, 0x3FFC0101);
    ROW(VI_WARN_NSUP_RESET, 0x3FFC0102);
    // errors
    ROW(VI_ERROR_SYSTEM_ERROR, 0xBFFF0000);
    ROW(VI_ERROR_INV_OBJECT, 0xBFFF000E);
    ROW(VI_ERROR_RSRC_LOCKED, 0xBFFF000F);
    ROW(VI_ERROR_INV_EXPR, 0xBFFF0010);
    ROW(VI_ERROR_RSRC_NFOUND, 0xBFFF0011);
    ROW(VI_ERROR_INV_RSRC_NAME, 0xBFFF0012);
    ROW(VI_ERROR_INV_ACC_MODE, 0xBFFF0013);
    ROW(VI_ERROR_TMO, 0xBFFF0015);
    ROW(VI_ERROR_CLOSING_FAILED, 0xBFFF0016);
    ROW(VI_ERROR_INV_DEGREE, 0xBFFF001B);
    ROW(VI_ERROR_INV_JOB_ID, 0xBFFF001C);
    ROW(VI_ERROR_NSUP_ATTR, 0xBFFF001D);
    ROW(VI_ERROR_NSUP_ATTR_STATE, 0xBFFF001E);
    ROW(VI_ERROR_ATTR_READONLY, 0xBFFF001F);
    ROW(VI_ERROR_INV_LOCK_TYPE, 0xBFFF0020);
    ROW(VI_ERROR_INV_ACCESS_KEY, 0xBFFF0021);
    ROW(VI_ERROR_INV_EVENT, 0xBFFF0026);
    ROW(VI_ERROR_INV_MECH, 0xBFFF0027);
    ROW(VI_ERROR_HNDLR_NINSTALLED, 0xBFFF0028);
    ROW(VI_ERROR_INV_HNDLR_REF, 0xBFFF0029);
    ROW(VI_ERROR_INV_CONTEXT, 0xBFFF002A);
    ROW(VI_ERROR_NENABLED, 0xBFFF002F);
    ROW(VI_ERROR_ABORT, 0xBFFF0030);
    ROW(VI_ERROR_BERR, 0xBFFF0038);
    ROW(VI_ERROR_INV_SETUP, 0xBFFF003A);
    ROW(VI_ERROR_ALLOC, 0xBFFF003C);
    ROW(VI_ERROR_IO, 0xBFFF003E);
    ROW(VI_ERROR_INV_SPACE, 0xBFFF004E);
    ROW(VI_ERROR_INV_OFFSET, 0xBFFF0051);
    ROW(VI_ERROR_INV_WIDTH, 0xBFFF0052);
    ROW(VI_ERROR_NSUP_OFFSET, 0xBFFF0054);
    ROW(VI_ERROR_WINDOW_NMAPPED, 0xBFFF0057);
    ROW(VI_ERROR_NLISTENERS, 0xBFFF005F);
    ROW(VI_ERROR_NSUP_OPER, 0xBFFF0067);
    ROW(VI_ERROR_NSUP_ALIGN_OFFSET, 0xBFFF0070);
    ROW(VI_ERROR_USER_BUF, 0xBFFF0071);
    ROW(VI_ERROR_RSRC_BUSY, 0xBFFF0072);
    ROW(VI_ERROR_NSUP_WIDTH, 0xBFFF0076);
    ROW(VI_ERROR_INV_PARAMETER, 0xBFFF0078);
    ROW(VI_ERROR_INV_SIZE, 0xBFFF007B);
    ROW(VI_ERROR_WINDOW_MAPPED, 0xBFFF0080);
    ROW(VI_ERROR_NIMPL_OPER, 0xBFFF0081);
    ROW(VI_ERROR_INV_LENGTH, 0xBFFF0083);
    ROW(VI_ERROR_INV_MODE, 0xBFFF0091);
    ROW(VI_ERROR_LIBRARY_NFOUND, 0xBFFF009E);
    ROW(VI_ERROR_CONN_LOST, 0xBFFF00A6);
    // The last digit is the position of the rejected argument, counted from 1.
    ROW(VI_ERROR_PARAMETER1, 0xBFFC0001);
    ROW(VI_ERROR_PARAMETER2, 0xBFFC0002);
    ROW(VI_ERROR_PARAMETER3, 0xBFFC0003);
    ROW(VI_ERROR_PARAMETER4, 0xBFFC0004);
    ROW(VI_ERROR_PARAMETER5, 0xBFFC0005);
    ROW(VI_ERROR_FAIL_ID_QUERY, 0xBFFC0011);
    ROW(VI_ERROR_INV_RESPONSE, 0xBFFC0012);
    // attributes
    ROW(VI_ATTR_RSRC_CLASS, 0xBFFF0001);
    // Attributes whose value is text have the top bit set (BFFF), numeric ones have it clear
    // (3FFF). The bit tells a reader of the table whether viGetAttribute fills a character buffer
    // or a number.
    ROW(VI_ATTR_RSRC_NAME, 0xBFFF0002);
    ROW(VI_ATTR_RSRC_IMPL_VERSION, 0x3FFF0003);
    ROW(VI_ATTR_RSRC_LOCK_STATE, 0x3FFF0004);
    ROW(VI_ATTR_MAX_QUEUE_LENGTH, 0x3FFF0005);
    // Both suffixed identifiers exist on every build. Which of them the name without a suffix
    // stands for depends on the pointer size and is tested separately below.
    ROW(VI_ATTR_USER_DATA_32, 0x3FFF0007);
    ROW(VI_ATTR_USER_DATA_64, 0x3FFF000A);
    ROW(VI_ATTR_SEND_END_EN, 0x3FFF0016);
    ROW(VI_ATTR_TERMCHAR, 0x3FFF0018);
    ROW(VI_ATTR_TMO_VALUE, 0x3FFF001A);
    ROW(VI_ATTR_IO_PROT, 0x3FFF001C);
    ROW(VI_ATTR_SUPPRESS_END_EN, 0x3FFF0036);
    ROW(VI_ATTR_TERMCHAR_EN, 0x3FFF0038);
    // Attributes and status codes share number ranges: 0xBFFF0072 is also VI_ERROR_RSRC_BUSY
    // above. An equal value in two groups is therefore no sign of a wrong row.
    ROW(VI_ATTR_MANF_NAME, 0xBFFF0072);
    ROW(VI_ATTR_MODEL_NAME, 0xBFFF0077);
    ROW(VI_ATTR_RM_SESSION, 0x3FFF00C4);
    ROW(VI_ATTR_VXI_LA, 0x3FFF00D5);
    ROW(VI_ATTR_MANF_ID, 0x3FFF00D9);
    ROW(VI_ATTR_MEM_SPACE, 0x3FFF00DE);
    ROW(VI_ATTR_MODEL_CODE, 0x3FFF00DF);
    ROW(VI_ATTR_SLOT, 0x3FFF00E8);
    ROW(VI_ATTR_INTF_INST_NAME, 0xBFFF00E9);
    ROW(VI_ATTR_RSRC_SPEC_VERSION, 0x3FFF0170);
    ROW(VI_ATTR_INTF_TYPE, 0x3FFF0171);
    ROW(VI_ATTR_RSRC_MANF_NAME, 0xBFFF0174);
    ROW(VI_ATTR_RSRC_MANF_ID, 0x3FFF0175);
    ROW(VI_ATTR_INTF_NUM, 0x3FFF0176);
    ROW(VI_ATTR_TCPIP_ADDR, 0xBFFF0195);
    ROW(VI_ATTR_TCPIP_HOSTNAME, 0xBFFF0196);
    ROW(VI_ATTR_TCPIP_PORT, 0x3FFF0197);
    ROW(VI_ATTR_TCPIP_DEVICE_NAME, 0xBFFF0199);
    ROW(VI_ATTR_TCPIP_NODELAY, 0x3FFF019A);
    ROW(VI_ATTR_TCPIP_KEEPALIVE, 0x3FFF019B);
    ROW(VI_ATTR_EVENT_TYPE, 0x3FFF4010);
    // events and mechanisms
    ROW(VI_EVENT_IO_COMPLETION, 0x3FFF2009);
    ROW(VI_EVENT_TRIG, 0xBFFF200A);
    ROW(VI_EVENT_SERVICE_REQ, 0x3FFF200B);
    ROW(VI_EVENT_CLEAR, 0x3FFF200D);
    ROW(VI_EVENT_EXCEPTION, 0xBFFF200E);
    ROW(VI_EVENT_VXI_SIGP, 0x3FFF2020);
    ROW(VI_EVENT_VXI_VME_INTR, 0xBFFF2021);
    ROW(VI_ALL_ENABLED_EVENTS, 0x3FFF7FFF);
    // Mechanisms are single bits and can be combined, so queue and handler together give 3.
    // VI_ALL_MECH sets all 16 bits of the mechanism argument.
    ROW(VI_QUEUE, 1);
    ROW(VI_HNDLR, 2);
    ROW(VI_SUSPEND_HNDLR, 4);
    ROW(VI_ALL_MECH, 0xFFFF);
    // interface types
    ROW(VI_INTF_GPIB, 1);
    ROW(VI_INTF_VXI, 2);
    ROW(VI_INTF_GPIB_VXI, 3);
    ROW(VI_INTF_ASRL, 4);
    ROW(VI_INTF_PXI, 5);
    ROW(VI_INTF_TCPIP, 6);
    ROW(VI_INTF_USB, 7);
    // address spaces, widths, unknown values
    ROW(VI_LOCAL_SPACE, 0);
    ROW(VI_A16_SPACE, 1);
    ROW(VI_A24_SPACE, 2);
    ROW(VI_A32_SPACE, 3);
    ROW(VI_A64_SPACE, 4);
    // Address spaces are passed as ViUInt16, as in viMoveEx at the top, so 0xFFFF is the largest
    // value that fits.
    ROW(VI_OPAQUE_SPACE, 0xFFFF);
    // The cast turns -1 into 0xFFFFFFFF, so these three rows pass whether the header writes the
    // value as -1 or in hexadecimal.
    ROW(VI_UNKNOWN_LA, 0xFFFFFFFF);
    ROW(VI_UNKNOWN_SLOT, 0xFFFFFFFF);
    ROW(VI_UNKNOWN_LEVEL, 0xFFFFFFFF);
    // Widths count bytes and not bits: 64 bits give 8.
    ROW(VI_WIDTH_8, 1);
    ROW(VI_WIDTH_16, 2);
    ROW(VI_WIDTH_32, 4);
    ROW(VI_WIDTH_64, 8);
    ROW(VI_PROT_NORMAL, 1);
    // formatted and buffered I/O
    ROW(VI_ERROR_INV_MASK, 0xBFFF003D);
    ROW(VI_ERROR_INV_FMT, 0xBFFF003F);
    ROW(VI_ERROR_NSUP_FMT, 0xBFFF0041);
    ROW(VI_WARN_NSUP_BUF, 0x3FFF0088);
    ROW(VI_ATTR_RD_BUF_OPER_MODE, 0x3FFF002A);
    ROW(VI_ATTR_RD_BUF_SIZE, 0x3FFF002B);
    ROW(VI_ATTR_WR_BUF_OPER_MODE, 0x3FFF002D);
    ROW(VI_ATTR_WR_BUF_SIZE, 0x3FFF002E);
    // The eight masks from here on are separate bits from 1 to 128, so one call can name several
    // buffers: reading and writing together give 1 + 2 = 3.
    ROW(VI_READ_BUF, 1);
    ROW(VI_WRITE_BUF, 2);
    ROW(VI_READ_BUF_DISCARD, 4);
    ROW(VI_WRITE_BUF_DISCARD, 8);
    ROW(VI_IO_IN_BUF, 16);
    ROW(VI_IO_OUT_BUF, 32);
    ROW(VI_IO_IN_BUF_DISCARD, 64);
    ROW(VI_IO_OUT_BUF_DISCARD, 128);
    // The ASRL names are second names for the I/O buffers and share their bits, 16 and 32.
    ROW(VI_ASRL_IN_BUF, 16);
    ROW(VI_ASRL_OUT_BUF, 32);
    // Unlike the masks above, these are plain numbers: 3 means disabled and not the first two
    // modes combined.
    ROW(VI_FLUSH_ON_ACCESS, 1);
    ROW(VI_FLUSH_WHEN_FULL, 2);
    ROW(VI_FLUSH_DISABLE, 3);
#undef ROW
}

// Compares the numbers as hexadecimal text so that a failure prints them in the form the table
// uses. Equal text means equal numbers, since neither side is padded or cut.
void tst_visaheader::constantHasStandardValue()
{
    QFETCH(quint32, value);
    QFETCH(quint32, standard);
    QCOMPARE(QString::number(value, 16), QString::number(standard, 16));
}

void tst_visaheader::typeHasStandardSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("standardSize");
    QTest::addColumn<bool>("standardSigned");
// The size and signedness are taken from the type at compile time; the row only carries them to
// the comparison at run time.
#define ROW(type, bytes, sign)                                                                                         \
    QTest::newRow(#type) << int(sizeof(type)) << bool(std::is_signed<type>::value) << (bytes) << (sign)
    const int pointer = int(sizeof(void *));
    ROW(ViUInt64, 8, false);
    ROW(ViInt64, 8, true);
    ROW(ViUInt32, 4, false);
    ROW(ViInt32, 4, true);
    ROW(ViUInt16, 2, false);
    ROW(ViInt16, 2, true);
    ROW(ViUInt8, 1, false);
    ROW(ViInt8, 1, true);
    ROW(ViByte, 1, false);
    ROW(ViBoolean, 2, false);
    // std::is_signed is true for floating-point types too, hence true for both reals.
    ROW(ViReal32, 4, true);
    ROW(ViReal64, 8, true);
    ROW(ViStatus, 4, true);
    ROW(ViObject, 4, false);
    ROW(ViSession, 4, false);
    ROW(ViFindList, 4, false);
    ROW(ViEvent, 4, false);
    ROW(ViAttr, 4, false);
    ROW(ViAccessMode, 4, false);
    ROW(ViEventType, 4, false);
    ROW(ViEventFilter, 4, false);
    ROW(ViJobId, 4, false);
    ROW(ViVersion, 4, false);
    // This row and the others that use the pointer size expect 4 bytes on a 32-bit build and 8 on
    // a 64-bit one. ViBusAddress64 keeps 8 on both.
    ROW(ViAttrState, pointer, false);
    ROW(ViBusAddress, pointer, false);
    ROW(ViBusSize, pointer, false);
    ROW(ViBusAddress64, 8, false);
    // std::is_signed is false for whatever is not an arithmetic type, so a pointer type counts as
    // unsigned here.
    ROW(ViAddr, pointer, false);
#undef ROW
}

// A failed QCOMPARE leaves the function, so a wrong size hides the signedness of the same row; the
// remaining rows still run.
void tst_visaheader::typeHasStandardSize()
{
    QFETCH(int, size);
    QFETCH(bool, isSigned);
    QFETCH(int, standardSize);
    QFETCH(bool, standardSigned);
    QCOMPARE(size, standardSize);
    QCOMPARE(isSigned, standardSigned);
}

void tst_visaheader::widthDependentNamesFollowThePointerSize()
{
    // A 32-bit build publishes user data under the 32-bit identifier, a 64-bit build under the other.
    const quint32 userData = sizeof(void *) == 8 ? 0x3FFF000A : 0x3FFF0007;
    QCOMPARE(quint32(VI_ATTR_USER_DATA), userData);
    // User data is set through a ViAttrState and may be a pointer, so the type has to hold one in
    // full.
    QCOMPARE(sizeof(ViAttrState), sizeof(void *));
    QVERIFY(VI_ERROR_ATTR_READONLY != VI_ERROR_INV_DEGREE);
    // No cast here, on purpose of the sign: programs test a status with < 0. An error defined as
    // the unsigned literal 0xBFFF0015 would pass the table above but fail this line.
    QVERIFY(VI_ERROR_TMO < 0);
    QVERIFY(VI_WARN_NULL_OBJECT > 0);
}

// Most of this check is done before the test runs: a prototype that differs stops the compile and
// an operation that is not exported stops the link. Using the pointers here also ties the
// declarations at the top to a reported result.
void tst_visaheader::declarationsBind()
{
    QVERIFY(openDefaultRM && getAttribute && setAttribute && in16 && peek32);
    QVERIFY(lock && waitOnEvent && installHandler && readAsync && terminate && readStb && moveEx && mapAddressEx &&
            memAllocEx && usbControlIn && reserveTriggers && assertIntrSignal && in64Ex);
    // Every operation of the C binding is declared and exported; the formatted and buffered I/O ones bind
    // with their prototypes at the top.
    const void *const operations[] = {
        reinterpret_cast<const void *>(&viOpenDefaultRM),
        reinterpret_cast<const void *>(&viFindRsrc),
        reinterpret_cast<const void *>(&viFindNext),
        reinterpret_cast<const void *>(&viParseRsrc),
        reinterpret_cast<const void *>(&viParseRsrcEx),
        reinterpret_cast<const void *>(&viOpen),
        reinterpret_cast<const void *>(&viClose),
        reinterpret_cast<const void *>(&viSetAttribute),
        reinterpret_cast<const void *>(&viGetAttribute),
        reinterpret_cast<const void *>(&viStatusDesc),
        reinterpret_cast<const void *>(&viTerminate),
        reinterpret_cast<const void *>(&viLock),
        reinterpret_cast<const void *>(&viUnlock),
        reinterpret_cast<const void *>(&viEnableEvent),
        reinterpret_cast<const void *>(&viDisableEvent),
        reinterpret_cast<const void *>(&viDiscardEvents),
        reinterpret_cast<const void *>(&viWaitOnEvent),
        reinterpret_cast<const void *>(&viInstallHandler),
        reinterpret_cast<const void *>(&viUninstallHandler),
        reinterpret_cast<const void *>(&viRead),
        reinterpret_cast<const void *>(&viReadAsync),
        reinterpret_cast<const void *>(&viReadToFile),
        reinterpret_cast<const void *>(&viWrite),
        reinterpret_cast<const void *>(&viWriteAsync),
        reinterpret_cast<const void *>(&viWriteFromFile),
        reinterpret_cast<const void *>(&viAssertTrigger),
        reinterpret_cast<const void *>(&viReadSTB),
        reinterpret_cast<const void *>(&viClear),
        reinterpret_cast<const void *>(&viIn8),
        reinterpret_cast<const void *>(&viIn16),
        reinterpret_cast<const void *>(&viIn32),
        reinterpret_cast<const void *>(&viIn64),
        reinterpret_cast<const void *>(&viIn8Ex),
        reinterpret_cast<const void *>(&viIn16Ex),
        reinterpret_cast<const void *>(&viIn32Ex),
        reinterpret_cast<const void *>(&viIn64Ex),
        reinterpret_cast<const void *>(&viOut8),
        reinterpret_cast<const void *>(&viOut16),
        reinterpret_cast<const void *>(&viOut32),
        reinterpret_cast<const void *>(&viOut64),
        reinterpret_cast<const void *>(&viOut8Ex),
        reinterpret_cast<const void *>(&viOut16Ex),
        reinterpret_cast<const void *>(&viOut32Ex),
        reinterpret_cast<const void *>(&viOut64Ex),
        reinterpret_cast<const void *>(&viMoveIn8),
        reinterpret_cast<const void *>(&viMoveIn16),
        reinterpret_cast<const void *>(&viMoveIn32),
        reinterpret_cast<const void *>(&viMoveIn64),
        reinterpret_cast<const void *>(&viMoveIn8Ex),
        reinterpret_cast<const void *>(&viMoveIn16Ex),
        reinterpret_cast<const void *>(&viMoveIn32Ex),
        reinterpret_cast<const void *>(&viMoveIn64Ex),
        reinterpret_cast<const void *>(&viMoveOut8),
        reinterpret_cast<const void *>(&viMoveOut16),
        reinterpret_cast<const void *>(&viMoveOut32),
        reinterpret_cast<const void *>(&viMoveOut64),
        reinterpret_cast<const void *>(&viMoveOut8Ex),
        reinterpret_cast<const void *>(&viMoveOut16Ex),
        reinterpret_cast<const void *>(&viMoveOut32Ex),
        reinterpret_cast<const void *>(&viMoveOut64Ex),
        reinterpret_cast<const void *>(&viMove),
        reinterpret_cast<const void *>(&viMoveAsync),
        reinterpret_cast<const void *>(&viMoveEx),
        reinterpret_cast<const void *>(&viMoveAsyncEx),
        reinterpret_cast<const void *>(&viMapAddress),
        reinterpret_cast<const void *>(&viMapAddressEx),
        reinterpret_cast<const void *>(&viUnmapAddress),
        reinterpret_cast<const void *>(&viPeek8),
        reinterpret_cast<const void *>(&viPeek16),
        reinterpret_cast<const void *>(&viPeek32),
        reinterpret_cast<const void *>(&viPeek64),
        reinterpret_cast<const void *>(&viPoke8),
        reinterpret_cast<const void *>(&viPoke16),
        reinterpret_cast<const void *>(&viPoke32),
        reinterpret_cast<const void *>(&viPoke64),
        reinterpret_cast<const void *>(&viMemAlloc),
        reinterpret_cast<const void *>(&viMemAllocEx),
        reinterpret_cast<const void *>(&viMemFree),
        reinterpret_cast<const void *>(&viMemFreeEx),
        reinterpret_cast<const void *>(&viGpibControlREN),
        reinterpret_cast<const void *>(&viGpibControlATN),
        reinterpret_cast<const void *>(&viGpibSendIFC),
        reinterpret_cast<const void *>(&viGpibCommand),
        reinterpret_cast<const void *>(&viGpibPassControl),
        reinterpret_cast<const void *>(&viVxiCommandQuery),
        reinterpret_cast<const void *>(&viAssertUtilSignal),
        reinterpret_cast<const void *>(&viAssertIntrSignal),
        reinterpret_cast<const void *>(&viMapTrigger),
        reinterpret_cast<const void *>(&viUnmapTrigger),
        reinterpret_cast<const void *>(&viUsbControlOut),
        reinterpret_cast<const void *>(&viUsbControlIn),
        reinterpret_cast<const void *>(&viPxiReserveTriggers),
    };
    // The casts to const void * drop the prototypes, so this list shows that a function exists but
    // not that its parameters are right. An operation whose signature matters also needs a typed
    // pointer at the top.
    for (const void *operation : operations)
        QVERIFY(operation != nullptr);
    // These fourteen are not in the list above, so this line is where they are checked at run
    // time.
    QVERIFY(printfCall && vprintfCall && sprintfCall && vsprintfCall && scanfCall && vscanfCall && sscanfCall &&
            vsscanfCall && queryfCall && vqueryfCall && bufReadCall && bufWriteCall && setBufCall && flushCall);
}

// Builds a main() without an application object, which is enough because nothing here needs an
// event loop or a window.
QTEST_APPLESS_MAIN(tst_visaheader)
#include "tst_visaheader.moc"
