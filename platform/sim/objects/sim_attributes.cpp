/*
 * Answers and changes VISA attributes by means of one table, whose rows give an attribute's name,
 * its type and, for a session's own settings, accessors and limits. resourceValue works out what a
 * resource answers from its description and falls back on libraryValue, while sessionValue and
 * setSessionValue reach a sim_sessionSettings through the row's accessors. Values travel as a
 * sim_attributeValue, a number or a text, until store writes them to the client's memory in the
 * width the row's type calls for. An attribute without a row cannot be found by name, set or
 * stored.
 */
#include "objects/sim_attributes.h"

#include "description/sim_resourceName.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

// The type decides both which values fits accepts and how many bytes store writes. A boolean is as
// wide as a uint16 but accepts only 0 and 1.
enum class kind_t { uint8, boolean, uint16, int16, uint32, uint64, pointer, text };

// A session attribute's accessors: read the value from the settings, store a value already
// checked against the attribute's type and range.
using settingReader_t = long long (*)(const sim_sessionSettings &);
using settingWriter_t = void (*)(sim_sessionSettings &, ViAttrState);

// The macros below fill rows by position, so the order of these members must match theirs. Members
// a macro leaves out keep their defaults: no accessors, the whole range of the type, every
// interface.
struct attributeEntry {
    ViAttr id;
    const char *name;
    kind_t kind;
    settingReader_t read = nullptr;       // a session's own setting; null for the others
    settingWriter_t write = nullptr;      // null: read-only
    long long minimum = 0;                // the range a session may set, within the type's
    long long maximum = -1;               // maximum < minimum: the whole range of the type
    unsigned interfaces = 0;              // bit n: resources of interface type n have it; 0: every session
    // Within the range, only the values this accepts on a resource of the interface; null: all.
    bool (*accepts)(long long, ViUInt16 interfaceType) = nullptr;
};

// Each mask has the bit whose number is the interface type. VI_INTF_ASRL is 4, so this one is 16,
// and appliesTo shifts it right by 4 to find the bit.
constexpr unsigned onAsrl = 1u << VI_INTF_ASRL;
constexpr unsigned onGpib = 1u << VI_INTF_GPIB;
// The shifts bind tighter than the |, so this is 4 | 8, or 12, for interface types 2 and 3.
constexpr unsigned onVxi = 1u << VI_INTF_VXI | 1u << VI_INTF_GPIB_VXI;
constexpr unsigned onRegisterBased = onVxi | 1u << VI_INTF_PXI;
// Clears bit 0 alone, so a session whose interface type is 0 has none of these attributes.
constexpr unsigned onInstruments = ~1u; // every interface type, but not a resource-manager session
// No interface's bit: the session class that owns the attribute answers it before the table does.
constexpr unsigned ofSessionClass = 1u << 31;

// The # operator takes the argument before macro expansion, so the name column holds the text
// "VI_ATTR_SLOT" while the ID column holds its number. byName relies on that. Passing the ID
// through another macro first would turn the text into the number.
#define KX_ATTR(id, kind)                                                                                              \
    attributeEntry                                                                                                     \
    {                                                                                                                  \
        id, #id, kind                                                                                                  \
    }
// A setting of the session, stored in the sim_sessionSettings member of that name.
#define KX_SETTING(id, kind, member)                                                                                   \
    attributeEntry                                                                                                     \
    {                                                                                                                  \
        id, #id, kind, [](const sim_sessionSettings &s) { return static_cast<long long>(s.member); },                  \
            [](sim_sessionSettings &s, ViAttrState v) { s.member = static_cast<decltype(s.member)>(v); }               \
    }

// A setting that takes only the values from minimum to maximum.
#define KX_RANGED_SETTING(id, kind, member, minimum, maximum)                                                          \
    attributeEntry                                                                                                     \
    {                                                                                                                  \
        id, #id, kind, [](const sim_sessionSettings &s) { return static_cast<long long>(s.member); },                  \
            [](sim_sessionSettings &s, ViAttrState v) { s.member = static_cast<decltype(s.member)>(v); }, minimum,     \
            maximum                                                                                                    \
    }

// A setting that only resources of some interfaces have, within a range.
#define KX_INTERFACE_SETTING(id, kind, member, minimum, maximum, interfaces)                                           \
    attributeEntry                                                                                                     \
    {                                                                                                                  \
        id, #id, kind, [](const sim_sessionSettings &s) { return static_cast<long long>(s.member); },                  \
            [](sim_sessionSettings &s, ViAttrState v) { s.member = static_cast<decltype(s.member)>(v); }, minimum,     \
            maximum, interfaces                                                                                        \
    }
// The same, for a setting whose values within the range are a few chosen ones.
#define KX_CHOICE_SETTING(id, kind, member, minimum, maximum, interfaces, accepts)                                     \
    attributeEntry                                                                                                     \
    {                                                                                                                  \
        id, #id, kind, [](const sim_sessionSettings &s) { return static_cast<long long>(s.member); },                  \
            [](sim_sessionSettings &s, ViAttrState v) { s.member = static_cast<decltype(s.member)>(v); }, minimum,     \
            maximum, interfaces, accepts                                                                               \
    }
// An attribute only resources of some interfaces have, not a setting.
#define KX_INTERFACE_ATTR(id, kind, interfaces)                                                                        \
    attributeEntry                                                                                                     \
    {                                                                                                                  \
        id, #id, kind, nullptr, nullptr, 0, -1, interfaces                                                             \
    }

// A setting that only the simulator changes (viSetBuf sets the buffer sizes).
#define KX_READONLY_SETTING(id, kind, member)                                                                          \
    attributeEntry                                                                                                     \
    {                                                                                                                  \
        id, #id, kind, [](const sim_sessionSettings &s) { return static_cast<long long>(s.member); }, nullptr, 0, -1,  \
            onInstruments                                                                                              \
    }

// The row's range runs from VI_FLUSH_ON_ACCESS, 1, to VI_FLUSH_DISABLE, 3. This shuts out the 2
// between them, VI_FLUSH_WHEN_FULL, which is a mode for write buffers only.
bool isReadBufferMode(long long mode, ViUInt16)
{
    return mode == VI_FLUSH_ON_ACCESS || mode == VI_FLUSH_DISABLE;
}

// The protocols the standard lists for the resources of each interface: HS-488 is GPIB's alone,
// the fast data channel VXI's, the vendor-specific USBTMC protocol USB's; the 488.2 strings serve
// the links without 488.2 messages of their own (serial INSTR, TCPIP SOCKET, USB RAW).
bool isProtocolOf(long long protocol, ViUInt16 interfaceType)
{
    // The normal protocol is accepted before the switch, so it also holds for interfaces that have
    // no case below, such as PXI.
    if (protocol == VI_PROT_NORMAL)
        return true;
    switch (interfaceType) {
    case VI_INTF_GPIB:
        return protocol == VI_PROT_HS488;
    case VI_INTF_VXI:
    case VI_INTF_GPIB_VXI:
        return protocol == VI_PROT_FDC;
    case VI_INTF_ASRL:
    case VI_INTF_TCPIP:
        return protocol == VI_PROT_4882_STRS;
    case VI_INTF_USB:
        return protocol == VI_PROT_USBTMC_VENDOR || protocol == VI_PROT_4882_STRS;
    // An interface without a case has the normal protocol alone.
    default:
        return false;
    }
}

// The searches stop at the first match, so the order of rows is free as long as no ID appears
// twice. A row without a writer cannot be set by a client: setSessionValue answers that it is
// read-only. A new attribute needs a row here as well as a case in the function that answers it,
// because store looks up its type here.
const attributeEntry attributeEntries[] = {
    KX_ATTR(VI_ATTR_RSRC_CLASS, kind_t::text),
    KX_ATTR(VI_ATTR_RSRC_NAME, kind_t::text),
    KX_ATTR(VI_ATTR_RSRC_IMPL_VERSION, kind_t::uint32),
    KX_ATTR(VI_ATTR_RSRC_LOCK_STATE, kind_t::uint32),
    KX_ATTR(VI_ATTR_RSRC_SPEC_VERSION, kind_t::uint32),
    KX_ATTR(VI_ATTR_RSRC_MANF_NAME, kind_t::text),
    KX_ATTR(VI_ATTR_RSRC_MANF_ID, kind_t::uint16),
    KX_SETTING(VI_ATTR_USER_DATA, kind_t::pointer, userData),
    KX_SETTING(VI_ATTR_TMO_VALUE, kind_t::uint32, timeout),
    KX_SETTING(VI_ATTR_TERMCHAR, kind_t::uint8, termChar),
    KX_SETTING(VI_ATTR_TERMCHAR_EN, kind_t::boolean, termCharEnabled),
    KX_SETTING(VI_ATTR_SEND_END_EN, kind_t::boolean, sendEnd),
    KX_SETTING(VI_ATTR_SUPPRESS_END_EN, kind_t::boolean, suppressEnd),
    KX_ATTR(VI_ATTR_INTF_TYPE, kind_t::uint16),
    KX_ATTR(VI_ATTR_INTF_NUM, kind_t::uint16),
    KX_ATTR(VI_ATTR_SLOT, kind_t::int16),
    KX_ATTR(VI_ATTR_VXI_LA, kind_t::int16),
    KX_ATTR(VI_ATTR_MANF_ID, kind_t::uint16),
    KX_ATTR(VI_ATTR_MODEL_CODE, kind_t::uint16),
    KX_ATTR(VI_ATTR_MANF_NAME, kind_t::text),
    KX_ATTR(VI_ATTR_MODEL_NAME, kind_t::text),
    KX_ATTR(VI_ATTR_TCPIP_ADDR, kind_t::text),
    KX_ATTR(VI_ATTR_TCPIP_HOSTNAME, kind_t::text),
    KX_ATTR(VI_ATTR_TCPIP_DEVICE_NAME, kind_t::text),
    KX_ATTR(VI_ATTR_TCPIP_PORT, kind_t::uint16),
    KX_INTERFACE_ATTR(VI_ATTR_TCPIP_NODELAY, kind_t::boolean, ofSessionClass),
    KX_INTERFACE_ATTR(VI_ATTR_TCPIP_KEEPALIVE, kind_t::boolean, ofSessionClass),
    KX_ATTR(VI_ATTR_RM_SESSION, kind_t::uint32),
    KX_INTERFACE_ATTR(VI_ATTR_GPIB_REN_STATE, kind_t::int16, onGpib),
    KX_INTERFACE_SETTING(VI_ATTR_TRIG_ID, kind_t::int16, triggerId, VI_TRIG_SW, VI_TRIG_ECL1, onVxi),
    KX_RANGED_SETTING(VI_ATTR_MAX_QUEUE_LENGTH, kind_t::uint32, maxQueueLength, 1, 0xFFFFFFFF),
#if defined(KX_VISA_ENV_IS_64_BIT)
    KX_SETTING(VI_ATTR_USER_DATA_32, kind_t::uint32, userData32),
#endif
    KX_CHOICE_SETTING(VI_ATTR_IO_PROT, kind_t::uint16, ioProtocol, VI_PROT_NORMAL, VI_PROT_USBTMC_VENDOR, onInstruments,
                      isProtocolOf),
    KX_INTERFACE_SETTING(VI_ATTR_FILE_APPEND_EN, kind_t::boolean, fileAppend, 0, 1, onInstruments),
    KX_INTERFACE_SETTING(VI_ATTR_DMA_ALLOW_EN, kind_t::boolean, dmaAllowed, 0, 1, onInstruments),
    KX_INTERFACE_ATTR(VI_ATTR_INTF_INST_NAME, kind_t::text, onInstruments),
    // Serial lines: the settings are kept and answered; the simulated line has no speed.
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_BAUD, kind_t::uint32, baudRate, 1, 0xFFFFFFFF, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_DATA_BITS, kind_t::uint16, dataBits, 5, 8, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_PARITY, kind_t::uint16, parity, VI_ASRL_PAR_NONE, VI_ASRL_PAR_SPACE, onAsrl),
    KX_CHOICE_SETTING(VI_ATTR_ASRL_STOP_BITS, kind_t::uint16, stopBits, VI_ASRL_STOP_ONE, VI_ASRL_STOP_TWO, onAsrl,
                      [](long long bits, ViUInt16) {
                          // The constants are 10, 15 and 20, so the row's range alone would let 12
                          // through.
                          return bits == VI_ASRL_STOP_ONE || bits == VI_ASRL_STOP_ONE5 || bits == VI_ASRL_STOP_TWO;
                      }),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_FLOW_CNTRL, kind_t::uint16, flowControl, 0,
                         VI_ASRL_FLOW_XON_XOFF | VI_ASRL_FLOW_RTS_CTS | VI_ASRL_FLOW_DTR_DSR, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_END_IN, kind_t::uint16, endIn, VI_ASRL_END_NONE, VI_ASRL_END_TERMCHAR, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_END_OUT, kind_t::uint16, endOut, VI_ASRL_END_NONE, VI_ASRL_END_BREAK, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_XON_CHAR, kind_t::uint8, xonChar, 0, 0xFF, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_XOFF_CHAR, kind_t::uint8, xoffChar, 0, 0xFF, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_REPLACE_CHAR, kind_t::uint8, replaceChar, 0, 0xFF, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_DISCARD_NULL, kind_t::boolean, discardNull, 0, 1, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_ALLOW_TRANSMIT, kind_t::boolean, allowTransmit, 0, 1, onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_DTR_STATE, kind_t::int16, dtrState, VI_STATE_UNASSERTED, VI_STATE_ASSERTED,
                         onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_RTS_STATE, kind_t::int16, rtsState, VI_STATE_UNASSERTED, VI_STATE_ASSERTED,
                         onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_BREAK_STATE, kind_t::int16, breakState, VI_STATE_UNASSERTED, VI_STATE_ASSERTED,
                         onAsrl),
    KX_INTERFACE_SETTING(VI_ATTR_ASRL_BREAK_LEN, kind_t::int16, breakLength, 1, 500, onAsrl),
    KX_INTERFACE_ATTR(VI_ATTR_ASRL_AVAIL_NUM, kind_t::uint32, onAsrl),
    KX_INTERFACE_ATTR(VI_ATTR_ASRL_CTS_STATE, kind_t::int16, onAsrl),
    KX_INTERFACE_ATTR(VI_ATTR_ASRL_DCD_STATE, kind_t::int16, onAsrl),
    KX_INTERFACE_ATTR(VI_ATTR_ASRL_DSR_STATE, kind_t::int16, onAsrl),
    KX_INTERFACE_ATTR(VI_ATTR_ASRL_RI_STATE, kind_t::int16, onAsrl),
    // GPIB
    KX_INTERFACE_ATTR(VI_ATTR_GPIB_PRIMARY_ADDR, kind_t::uint16, onGpib),
    KX_INTERFACE_ATTR(VI_ATTR_GPIB_SECONDARY_ADDR, kind_t::uint16, onGpib),
    KX_INTERFACE_SETTING(VI_ATTR_GPIB_READDR_EN, kind_t::boolean, readdress, 0, 1, onGpib),
    KX_INTERFACE_SETTING(VI_ATTR_GPIB_UNADDR_EN, kind_t::boolean, unaddress, 0, 1, onGpib),
    // VXI devices and their register access
    KX_INTERFACE_ATTR(VI_ATTR_VXI_DEV_CLASS, kind_t::uint16, onVxi),
    KX_INTERFACE_ATTR(VI_ATTR_MAINFRAME_LA, kind_t::int16, onVxi),
    KX_INTERFACE_ATTR(VI_ATTR_CMDR_LA, kind_t::int16, onVxi),
    KX_INTERFACE_ATTR(VI_ATTR_IMMEDIATE_SERV, kind_t::boolean, onVxi),
    KX_INTERFACE_ATTR(VI_ATTR_MEM_SPACE, kind_t::uint16, onVxi),
    KX_INTERFACE_ATTR(VI_ATTR_MEM_BASE, kind_t::pointer, onVxi),
    KX_INTERFACE_ATTR(VI_ATTR_MEM_SIZE, kind_t::pointer, onVxi),
    KX_INTERFACE_SETTING(VI_ATTR_SRC_INCREMENT, kind_t::uint32, sourceIncrement, 0, 1, onRegisterBased),
    KX_INTERFACE_SETTING(VI_ATTR_DEST_INCREMENT, kind_t::uint32, destinationIncrement, 0, 1, onRegisterBased),
    KX_INTERFACE_SETTING(VI_ATTR_SRC_BYTE_ORDER, kind_t::uint16, sourceByteOrder, VI_BIG_ENDIAN, VI_LITTLE_ENDIAN,
                         onRegisterBased),
    KX_INTERFACE_SETTING(VI_ATTR_DEST_BYTE_ORDER, kind_t::uint16, destinationByteOrder, VI_BIG_ENDIAN, VI_LITTLE_ENDIAN,
                         onRegisterBased),
    KX_INTERFACE_SETTING(VI_ATTR_WIN_BYTE_ORDER, kind_t::uint16, windowByteOrder, VI_BIG_ENDIAN, VI_LITTLE_ENDIAN,
                         onRegisterBased),
    KX_INTERFACE_SETTING(VI_ATTR_SRC_ACCESS_PRIV, kind_t::uint16, sourceAccess, VI_DATA_PRIV, VI_D64_2EVME,
                         onRegisterBased),
    KX_INTERFACE_SETTING(VI_ATTR_DEST_ACCESS_PRIV, kind_t::uint16, destinationAccess, VI_DATA_PRIV, VI_D64_2EVME,
                         onRegisterBased),
    KX_INTERFACE_SETTING(VI_ATTR_WIN_ACCESS_PRIV, kind_t::uint16, windowAccess, VI_DATA_PRIV, VI_D64_2EVME,
                         onRegisterBased),
    KX_INTERFACE_ATTR(VI_ATTR_WIN_ACCESS, kind_t::uint16, onRegisterBased),
    KX_INTERFACE_ATTR(VI_ATTR_WIN_BASE_ADDR, kind_t::pointer, onRegisterBased),
    KX_INTERFACE_ATTR(VI_ATTR_WIN_SIZE, kind_t::pointer, onRegisterBased),
    // Formatted I/O buffers
    KX_CHOICE_SETTING(VI_ATTR_RD_BUF_OPER_MODE, kind_t::uint16, readBufferMode, VI_FLUSH_ON_ACCESS, VI_FLUSH_DISABLE,
                      onInstruments, isReadBufferMode),
    KX_INTERFACE_SETTING(VI_ATTR_WR_BUF_OPER_MODE, kind_t::uint16, writeBufferMode, VI_FLUSH_ON_ACCESS,
                         VI_FLUSH_WHEN_FULL, onInstruments),
    KX_READONLY_SETTING(VI_ATTR_RD_BUF_SIZE, kind_t::uint32, readBufferSize),
    KX_READONLY_SETTING(VI_ATTR_WR_BUF_SIZE, kind_t::uint32, writeBufferSize),
    // What event objects answer.
    KX_ATTR(VI_ATTR_EVENT_TYPE, kind_t::uint32),
    KX_ATTR(VI_ATTR_SIGP_STATUS_ID, kind_t::uint16),
    KX_ATTR(VI_ATTR_INTR_STATUS_ID, kind_t::uint32),
    KX_ATTR(VI_ATTR_RECV_INTR_LEVEL, kind_t::int16),
    KX_ATTR(VI_ATTR_RECV_TRIG_ID, kind_t::int16),
    KX_ATTR(VI_ATTR_STATUS, kind_t::uint32),
    KX_ATTR(VI_ATTR_JOB_ID, kind_t::uint32),
    KX_ATTR(VI_ATTR_RET_COUNT_32, kind_t::uint32),
    KX_ATTR(VI_ATTR_RET_COUNT_64, kind_t::uint64),
    KX_ATTR(VI_ATTR_BUFFER, kind_t::pointer),
    KX_ATTR(VI_ATTR_OPER_NAME, kind_t::text),
};

#undef KX_INTERFACE_ATTR
#undef KX_CHOICE_SETTING
#undef KX_INTERFACE_SETTING
#undef KX_READONLY_SETTING
#undef KX_RANGED_SETTING
#undef KX_SETTING
#undef KX_ATTR

// Whether a value a client sets fits the attribute's type and the row's range. A signed
// attribute may come sign-extended to the width of ViAttrState, as C promotes it.
bool fits(const attributeEntry &entry, ViUInt16 interfaceType, ViAttrState state)
{
    using signedState = std::make_signed<ViAttrState>::type;
    // Values with the top bit set turn negative here. For the unsigned types that does no harm,
    // since the check against typeMaximum below looks at the unsigned state and refuses them.
    long long number = static_cast<long long>(state);
    unsigned long long typeMaximum = 0;
    switch (entry.kind) {
    case kind_t::uint8:
        typeMaximum = 0xFF;
        break;
    case kind_t::boolean:
        typeMaximum = 1;
        break;
    case kind_t::uint16:
        typeMaximum = 0xFFFF;
        break;
    case kind_t::int16:
        // ViAttrState is unsigned, so it is read as signed first to recover a negative value: all
        // bits set becomes -1.
        number = static_cast<signedState>(state);
        // The bounds cover both ways a client may pass a 16-bit value: sign-extended, down to
        // -0x8000, or as a bare bit pattern, up to 0xFFFF.
        if (number < -0x8000 || number > 0xFFFF)
            return false;
        // Brings both forms to one value before the range check. For VI_ATTR_TRIG_ID, 0xFFFF
        // becomes -1, which is VI_TRIG_SW, the row's minimum.
        number = static_cast<ViInt16>(number);
        // The type was checked above, and a sign-extended negative is a huge unsigned number, so
        // the common check below must let everything pass.
        typeMaximum = ~0ull;
        break;
    case kind_t::uint32:
        typeMaximum = 0xFFFFFFFF;
        break;
    case kind_t::uint64:
    case kind_t::pointer:
        // Returns before the range and the accepts function are consulted, so limits given in a
        // row of these types would have no effect.
        return true;
    case kind_t::text:
        // A text cannot be carried in a ViAttrState, so no value fits.
        return false;
    }
    // The comparison is unsigned: 256 is too large for a uint8, and a negative number passed for
    // any of the narrower unsigned types is larger than its maximum.
    if (static_cast<unsigned long long>(state) > typeMaximum)
        return false;
    // The default limits, 0 and -1, switch the range off. With limits of 5 and 8, as for the
    // serial data bits, 8 passes and 9 does not.
    const bool inRange = entry.maximum < entry.minimum || (number >= entry.minimum && number <= entry.maximum);
    // The row's own check runs last and sees only values within the range, so it need not repeat
    // the limits.
    return inRange && (!entry.accepts || entry.accepts(number, interfaceType));
}

// Finds a row by a scan from the top. The pointer is into the constant table, so it stays valid
// and nobody frees it; it is null for an unknown attribute, which callers must test first.
const attributeEntry *entryOf(ViAttr attribute)
{
    for (const attributeEntry &entry : attributeEntries)
        if (entry.id == attribute)
            return &entry;
    return nullptr;
}

// Returns true every time, so that callers can write "condition && number(...)": when the
// condition fails, the result is false and the value is left untouched.
bool number(long long n, sim_attributeValue *value)
{
    value->isText = false;
    value->number = n;
    return true;
}

// The counterpart of number for texts, returning true for the same reason. The string is taken by
// value and moved, so a temporary is not copied again.
bool text(std::string t, sim_attributeValue *value)
{
    value->isText = true;
    value->text = std::move(t);
    return true;
}

// Writes exactly as many bytes as T has, so the caller's cast chooses the width. The copy goes
// through memcpy because state is an untyped pointer that need not be aligned for T.
template <typename T> ViStatus put(void *state, T value)
{
    std::memcpy(state, &value, sizeof value);
    return VI_SUCCESS;
}

} // namespace

const char *sim_attributes::manufacturerName()
{
    return "kx4700sim simulated installation";
}

ViUInt16 sim_attributes::manufacturerId()
{
    return sim_description::simulatedManufacturerId;
}

ViVersion sim_attributes::implementationVersion()
{
    // The major number starts at bit 20, so 1 << 20 with the lower bits zero reads as 1.0.0.
    return 0x00100000; // 1.0, in the standard's major.minor.sub layout
}

// The comparison is exact and case-sensitive, and the ID is left unset when no name matches. Every
// row counts, including session settings and event attributes, so a search condition can name an
// attribute that no resource answers; the name parses, but the comparison then never matches.
bool sim_attributes::byName(const std::string &name, ViAttr *attribute)
{
    for (const attributeEntry &entry : attributeEntries)
        if (name == entry.name) {
            *attribute = entry.id;
            return true;
        }
    return false;
}

// These answers depend on no resource or session, which is why resourceValue can use them as its
// fallback. The lock state is a constant here too, so a caller that knows of real locks has to
// answer that attribute itself before coming here.
bool sim_attributes::libraryValue(ViAttr attribute, sim_attributeValue *value)
{
    switch (attribute) {
    case VI_ATTR_RSRC_MANF_NAME:
        return text(manufacturerName(), value);
    case VI_ATTR_RSRC_MANF_ID:
        return number(manufacturerId(), value);
    case VI_ATTR_RSRC_SPEC_VERSION:
        return number(VI_SPEC_VERSION, value);
    case VI_ATTR_RSRC_IMPL_VERSION:
        return number(implementationVersion(), value);
    case VI_ATTR_RSRC_LOCK_STATE:
        return number(VI_NO_LOCK, value);
    default:
        return false;
    }
}

// The index must be a valid position in the description's resources, as it is used unchecked.
// False means that this resource does not have the attribute, and the value is then untouched. In
// each case the conditions stand to the left of the &&, so what follows is evaluated only for a
// resource of the right sort.
bool sim_attributes::resourceValue(const sim_description &description, int index, ViAttr attribute,
                                   sim_attributeValue *value)
{
    const sim_resourceDesc &resource = description.resources[static_cast<size_t>(index)];
    const bool network = resource.interfaceType == VI_INTF_TCPIP;
    // Parsed only for the attributes that need it: the others are read far more often
    // (a search reads a few of every resource), under the installation's lock.
    const auto name = [&resource] { return sim_resourceName::parse(resource.descriptor); };
    // Already includes the network test, so the port case below needs to check nothing else.
    const bool socket = network && resource.socket;
    switch (attribute) {
    case VI_ATTR_RSRC_NAME:
        return text(resource.descriptor, value);
    case VI_ATTR_RSRC_CLASS: {
        // Kept in a variable because it is used twice, and each call of name parses the descriptor
        // anew. A descriptor that does not parse is reported as an INSTR.
        const sim_resourceName parsed = name();
        return text(parsed.isValid() ? parsed.resourceClass() : std::string("INSTR"), value);
    }
    case VI_ATTR_INTF_TYPE:
        // The description can withhold the type: the attribute is then not answered, although the
        // other cases still go by the interface type.
        return resource.intfTypeReadable && number(resource.interfaceType, value);
    case VI_ATTR_INTF_NUM:
        return number(name().board(), value);
    case VI_ATTR_SLOT:
        // The slot is tested for presence before it is dereferenced, so a slot numbered 0 is still
        // answered. A network resource has none, even if its description gives one.
        return !network && resource.slot && number(*resource.slot, value);
    case VI_ATTR_VXI_LA:
        return !network && resource.logicalAddress && number(*resource.logicalAddress, value);
    case VI_ATTR_MANF_ID:
        // isVxiDevice has to come first, because the manufacturer ID is dereferenced without a
        // test of its own. The identity is read from the entry that deviceOf finds for the index,
        // not from the resource directly.
        return resource.isVxiDevice() && number(*description.deviceOf(index).manufacturerId, value);
    case VI_ATTR_MODEL_CODE:
        return resource.isVxiDevice() && number(*description.deviceOf(index).modelCode, value);
    case VI_ATTR_MANF_NAME:
        return resource.isVxiDevice() && text(description.deviceOf(index).manufacturerName, value);
    case VI_ATTR_MODEL_NAME:
        return resource.isVxiDevice() && text(description.deviceOf(index).modelName, value);
    case VI_ATTR_TCPIP_ADDR:
        return network && text(resource.address, value);
    case VI_ATTR_TCPIP_HOSTNAME:
        return network && text(resource.hostName, value);
    // A socket has a port where an instrument has a LAN device name.
    case VI_ATTR_TCPIP_DEVICE_NAME:
        return network && !socket && text(resource.deviceName, value);
    case VI_ATTR_TCPIP_PORT:
        return socket && number(name().port(), value);
    case VI_ATTR_INTF_INST_NAME:
        // Has no condition on the interface, so every resource answers it, with its parsed
        // interface name followed by the suffix.
        return text(name().interfaceName() + " (simulated)", value);
    case VI_ATTR_GPIB_PRIMARY_ADDR:
        return resource.interfaceType == VI_INTF_GPIB && number(name().gpibPrimary(), value);
    case VI_ATTR_GPIB_SECONDARY_ADDR:
        return resource.interfaceType == VI_INTF_GPIB && number(name().gpibSecondary(), value);
    case VI_ATTR_VXI_DEV_CLASS:
        return resource.isVxiDevice() && number(VI_VXI_CLASS_REGISTER, value);
    // The slot-0 controller (logical address 0) is the mainframe's and every device's commander.
    case VI_ATTR_MAINFRAME_LA:
    case VI_ATTR_CMDR_LA:
        return resource.isVxiDevice() && number(0, value);
    case VI_ATTR_IMMEDIATE_SERV:
        return resource.isVxiDevice() && number(VI_FALSE, value);
    // The memory the description declares, its offsets counted from the device's memory base.
    case VI_ATTR_MEM_SPACE:
        // A description that names no memory space leaves 0 there, which is answered as A16.
        return resource.isVxiDevice() &&
               number(resource.device.memorySpace ? resource.device.memorySpace : VI_A16_SPACE, value);
    case VI_ATTR_MEM_BASE:
        return resource.isVxiDevice() && number(0, value);
    case VI_ATTR_MEM_SIZE:
        return resource.isVxiDevice() && number(static_cast<long long>(resource.device.memorySize), value);
    case VI_ATTR_ASRL_AVAIL_NUM:
        return resource.interfaceType == VI_INTF_ASRL && number(0, value);
    // A simulated serial device is always connected and ready.
    case VI_ATTR_ASRL_CTS_STATE:
    case VI_ATTR_ASRL_DCD_STATE:
    case VI_ATTR_ASRL_DSR_STATE:
        return resource.interfaceType == VI_INTF_ASRL && number(VI_STATE_ASSERTED, value);
    case VI_ATTR_ASRL_RI_STATE:
        return resource.interfaceType == VI_INTF_ASRL && number(VI_STATE_UNASSERTED, value);
    // Whatever is not a property of the resource goes to the library's answers. Session settings
    // such as VI_ATTR_TMO_VALUE are in neither switch and give false; sessionValue answers those.
    default:
        return libraryValue(attribute, value);
    }
}

// An unknown attribute applies nowhere, and an empty mask means everywhere. Otherwise the type's
// bit is tested: VI_ATTR_ASRL_BAUD has mask 16, so type 4 gives 16 >> 4 & 1, which is 1, and type
// 1 gives 8 & 1, which is 0. The test for 32 comes before the shift, because shifting a 32-bit
// value by its width or more is undefined.
bool sim_attributes::appliesTo(ViAttr attribute, ViUInt16 interfaceType)
{
    const attributeEntry *entry = entryOf(attribute);
    return entry && (entry->interfaces == 0 || (interfaceType < 32 && (entry->interfaces >> interfaceType & 1u)));
}

// Singles out the serial settings that VISA treats as belonging to the line, shared by its
// sessions, rather than to one session. The function only classifies. Serial attributes missing
// from the list, such as VI_ATTR_ASRL_END_IN, are not global.
bool sim_attributes::isGlobal(ViAttr attribute)
{
    static const ViAttr global[] = {
        VI_ATTR_ASRL_BAUD,       VI_ATTR_ASRL_DATA_BITS, VI_ATTR_ASRL_PARITY,      VI_ATTR_ASRL_STOP_BITS,
        VI_ATTR_ASRL_FLOW_CNTRL, VI_ATTR_ASRL_XON_CHAR,  VI_ATTR_ASRL_XOFF_CHAR,   VI_ATTR_ASRL_ALLOW_TRANSMIT,
        VI_ATTR_ASRL_DTR_STATE,  VI_ATTR_ASRL_RTS_STATE, VI_ATTR_ASRL_BREAK_STATE,
    };
    return std::find(std::begin(global), std::end(global), attribute) != std::end(global);
}

// Answers only rows with a reader, and only on an interface that has the attribute. False
// therefore does not mean that the attribute is unknown: one such as VI_ATTR_SLOT has a row but no
// reader, and is answered by resourceValue.
bool sim_attributes::sessionValue(const sim_sessionSettings &settings, ViUInt16 interfaceType, ViAttr attribute,
                                  sim_attributeValue *value)
{
    const attributeEntry *entry = entryOf(attribute);
    return entry && entry->read && appliesTo(attribute, interfaceType) && number(entry->read(settings), value);
}

// The order of the checks decides which error a client sees. The baud rate on a GPIB resource is
// an unsupported attribute, the read buffer size on an instrument is read-only, and 9 serial data
// bits is an unsupported state. The settings are changed only when all the checks pass.
ViStatus sim_attributes::setSessionValue(sim_sessionSettings *settings, ViUInt16 interfaceType, ViAttr attribute,
                                         ViAttrState state)
{
    const attributeEntry *entry = entryOf(attribute);
    if (!entry || !appliesTo(attribute, interfaceType))
        return VI_ERROR_NSUP_ATTR;
    if (!entry->write)
        return VI_ERROR_ATTR_READONLY;
    if (!fits(*entry, interfaceType, state))
        return VI_ERROR_NSUP_ATTR_STATE;
    // The writer casts to the member's type without looking at the value, so it must not run
    // before fits has accepted it.
    entry->write(*settings, state);
    return VI_SUCCESS;
}

// The row's type, not the value's isText, decides what is written, so the value must be of the
// sort the row declares. The memory at state must have room for that type: one byte for a uint8,
// two for a boolean, and up to VI_FIND_BUFLEN characters for a text.
ViStatus sim_attributes::store(ViAttr attribute, const sim_attributeValue &value, void *state)
{
    const attributeEntry *entry = entryOf(attribute);
    if (!entry)
        return VI_ERROR_NSUP_ATTR;
    switch (entry->kind) {
    case kind_t::uint8:
        return put(state, static_cast<ViUInt8>(value.number));
    case kind_t::boolean:
    case kind_t::uint16:
        // A ViBoolean is a ViUInt16, so booleans share this width.
        return put(state, static_cast<ViUInt16>(value.number));
    case kind_t::int16:
        return put(state, static_cast<ViInt16>(value.number));
    case kind_t::uint32:
        // The cast keeps the low 32 bits, so a negative status code in VI_ATTR_STATUS reaches the
        // client with its bit pattern unchanged.
        return put(state, static_cast<ViUInt32>(value.number));
    case kind_t::uint64:
        return put(state, static_cast<ViUInt64>(value.number));
    case kind_t::pointer:
        // Goes through uintptr_t because the number is a signed 64-bit value: an address with its
        // top bit set was held as a negative number and gets its original bits back here.
        return put(state, reinterpret_cast<ViAddr>(static_cast<uintptr_t>(value.number)));
    case kind_t::text:
        copyText(value.text, static_cast<ViChar *>(state));
        return VI_SUCCESS;
    }
    // Each type returns from its own case, so this only gives the function a result after the
    // switch.
    return VI_ERROR_NSUP_ATTR;
}

// The buffer must hold VI_FIND_BUFLEN characters unless the text is known to be shorter. A longer
// text is cut off without any sign to the caller, and the result is terminated in either case.
void sim_attributes::copyText(const std::string &text, ViChar *buffer)
{
    // One place is kept for the terminator: with VI_FIND_BUFLEN at 256, a text of 300 characters
    // is cut to 255 and the zero goes into the last place. The size_t conversion gives std::min
    // two arguments of the same type.
    const size_t length = std::min(text.size(), size_t(VI_FIND_BUFLEN - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
