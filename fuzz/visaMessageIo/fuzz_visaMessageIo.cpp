// viWrite and viRead with any counts, null or real buffers and end modes, on message
// instruments, a register-based device and handles that are not sessions: every call
// answers one of the message statuses, never reports more bytes than it was given room
// for, and a null buffer with a count is refused before anything moves.

#include "kxfuzz_byteReader.h"
#include "kxfuzz_support.h"
#include "kxfuzz_visaLab.h"

#include <vector>

namespace {

void requireMessageStatus(ViStatus status)
{
    KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_SUCCESS_MAX_CNT || status == VI_SUCCESS_TERM_CHAR ||
                   status == VI_ERROR_TMO || status == VI_ERROR_NSUP_OPER || status == VI_ERROR_INV_OBJECT ||
                   status == VI_ERROR_USER_BUF || status == VI_ERROR_IO);
}

ViSession openImmediate(ViSession rm, const char *name)
{
    ViSession session = VI_NULL;
    KXFUZZ_REQUIRE(viOpen(rm, name, VI_NO_LOCK, 0, &session) == VI_SUCCESS);
    // A read that finds nothing answers at once: the fuzzer must not wait out time-outs.
    KXFUZZ_REQUIRE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE) == VI_SUCCESS);
    return session;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kxfuzz::byteReader input(data, size);
    kxfuzz::resourceManager rm;
    const ViSession sessions[] = {openImmediate(rm.session(), "TCPIP0::10.0.0.5::inst0::INSTR"),
                                  openImmediate(rm.session(), "GPIB0::9::INSTR"),
                                  openImmediate(rm.session(), "ASRL1::INSTR"),
                                  openImmediate(rm.session(), "VXI0::16::INSTR"),
                                  rm.session(),
                                  0x7FFFFFF0};
    for (int calls = 0; calls < 64 && !input.atEnd(); ++calls) {
        const uint8_t operation = input.take<uint8_t>();
        const ViSession session = sessions[input.take<uint8_t>() % (sizeof sessions / sizeof *sessions)];
        const bool nullBuffer = operation & 0x80;
        switch (operation % 4) {
        case 0: {
            const std::string text = input.text(200);
            // The count may claim less than the text holds, never more than the buffer has.
            const ViUInt32 count = ViUInt32(text.size()) - (input.take<uint8_t>() % (text.size() + 1));
            ViUInt32 written = 0xFFFFFFFF;
            const ViStatus status =
                viWrite(session, nullBuffer ? nullptr : reinterpret_cast<ViConstBuf>(text.data()), count, &written);
            requireMessageStatus(status);
            KXFUZZ_REQUIRE(written <= count);
            if (status == VI_SUCCESS)
                KXFUZZ_REQUIRE(written == count);
            if (nullBuffer && count > 0)
                KXFUZZ_REQUIRE(status < VI_SUCCESS && written == 0);
            break;
        }
        case 1: {
            const ViUInt32 count = input.take<uint8_t>();
            std::vector<ViByte> buffer(count);
            ViUInt32 got = 0xFFFFFFFF;
            const ViStatus status = viRead(session, nullBuffer ? nullptr : buffer.data(), count, &got);
            requireMessageStatus(status);
            KXFUZZ_REQUIRE(got <= count);
            if (nullBuffer && count > 0)
                KXFUZZ_REQUIRE(status < VI_SUCCESS && got == 0);
            break;
        }
        case 2: {
            static const ViAttr endModes[] = {VI_ATTR_SEND_END_EN, VI_ATTR_TERMCHAR_EN, VI_ATTR_SUPPRESS_END_EN,
                                              VI_ATTR_TERMCHAR};
            const ViAttr attribute = endModes[input.take<uint8_t>() % 4];
            const ViStatus status = viSetAttribute(session, attribute, input.take<uint8_t>() % 3);
            KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_ERROR_NSUP_ATTR_STATE || status == VI_ERROR_INV_OBJECT);
            break;
        }
        default: {
            ViUInt16 statusByte = 0;
            const ViStatus status = operation & 1 ? viClear(session) : viReadSTB(session, &statusByte);
            KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_ERROR_NSUP_OPER || status == VI_ERROR_INV_OBJECT);
            break;
        }
        }
    }
    return 0;
}
