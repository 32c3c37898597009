// viGetAttribute and viSetAttribute with any attribute and value on valid, closed and
// made-up handles: a handle that is no open object answers VI_ERROR_INV_OBJECT; a set
// answers one of its statuses, and the value read back afterwards is the value set when it
// succeeded and the value from before when it failed.

#include "kxfuzz_byteReader.h"
#include "kxfuzz_support.h"
#include "kxfuzz_visaLab.h"

#include <cstring>
#include <iterator>

namespace {

// The attributes the simulator knows, and some it does not, to pick from.
const ViAttr attributes[] = {VI_ATTR_TMO_VALUE,   VI_ATTR_TERMCHAR,         VI_ATTR_TERMCHAR_EN,
                             VI_ATTR_SEND_END_EN, VI_ATTR_SUPPRESS_END_EN,  VI_ATTR_USER_DATA,
                             VI_ATTR_TRIG_ID,     VI_ATTR_MAX_QUEUE_LENGTH, VI_ATTR_RSRC_NAME,
                             VI_ATTR_RSRC_CLASS,  VI_ATTR_RSRC_LOCK_STATE,  VI_ATTR_INTF_TYPE,
                             VI_ATTR_SLOT,        VI_ATTR_MANF_ID,          VI_ATTR_TCPIP_ADDR,
                             VI_ATTR_RM_SESSION,  VI_ATTR_GPIB_REN_STATE,   VI_ATTR_RSRC_SPEC_VERSION,
                             VI_ATTR_ASRL_BAUD,   VI_ATTR_EVENT_TYPE};

struct attributeRead {
    ViStatus status;
    unsigned char value[VI_FIND_BUFLEN];
};

attributeRead readAttribute(ViObject object, ViAttr attribute)
{
    attributeRead read{};
    read.status = viGetAttribute(object, attribute, read.value);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kxfuzz::byteReader input(data, size);
    kxfuzz::resourceManager rm;
    ViSession device = VI_NULL, network = VI_NULL, closed = VI_NULL;
    KXFUZZ_REQUIRE(viOpen(rm.session(), "VXI0::16::INSTR", VI_NO_LOCK, 0, &device) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viOpen(rm.session(), "TCPIP0::10.0.0.5::inst0::INSTR", VI_NO_LOCK, 0, &network) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viOpen(rm.session(), "ASRL1::INSTR", VI_NO_LOCK, 0, &closed) == VI_SUCCESS);
    viClose(closed);
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar first[VI_FIND_BUFLEN];
    KXFUZZ_REQUIRE(viFindRsrc(rm.session(), "?*", &list, &count, first) == VI_SUCCESS);
    for (int calls = 0; calls < 64 && !input.atEnd(); ++calls) {
        const uint8_t choice = input.take<uint8_t>();
        const ViObject handles[] = {device, network, rm.session(), list, closed, input.take<ViObject>()};
        const ViObject object = handles[choice % 6];
        const ViAttr attribute =
            choice & 0x80 ? input.take<ViAttr>() : attributes[input.take<uint8_t>() % std::size(attributes)];
        const bool isOpen = object == device || object == network || object == rm.session() || object == list;
        const attributeRead before = readAttribute(object, attribute);
        KXFUZZ_REQUIRE(isOpen || before.status == VI_ERROR_INV_OBJECT);
        if (choice & 0x40)
            continue;
        const ViAttrState value = input.take<ViAttrState>();
        const ViStatus set = viSetAttribute(object, attribute, value);
        KXFUZZ_REQUIRE(set == VI_SUCCESS || set == VI_ERROR_INV_OBJECT || set == VI_ERROR_NSUP_ATTR ||
                       set == VI_ERROR_NSUP_ATTR_STATE || set == VI_ERROR_ATTR_READONLY);
        KXFUZZ_REQUIRE(isOpen || set == VI_ERROR_INV_OBJECT);
        const attributeRead after = readAttribute(object, attribute);
        KXFUZZ_REQUIRE(after.status == before.status);
        if (set != VI_SUCCESS) {
            KXFUZZ_REQUIRE(std::memcmp(after.value, before.value, sizeof after.value) == 0);
        } else {
            // A number comes back as it was set, in the attribute's own width, which it fitted;
            // a signed one may have been given sign-extended.
            ViAttrState back = 0;
            std::memcpy(&back, after.value, sizeof back);
            KXFUZZ_REQUIRE(back == value || (value >= ~ViAttrState(0x7FFF) && ViInt16(back) == ViInt16(value)));
        }
    }
    viClose(list);
    return 0;
}
