// A described message instrument fed arbitrary bytes in arbitrary pieces, with reads of any size
// between them: every call answers one of its documented statuses and never claims more bytes than
// it was given, and after a device clear the instrument answers as on the first day, but for the
// settings and errors the input left.
//
// Input: pieces separated by 0xFF. A piece starting with 0xFE reads (the next byte is the count);
// any other piece writes what follows its first byte, with END when that byte is odd.

#include "kxfuzz_support.h"
#include "kxsim.h"
#include "visa.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const char *const description = R"({"resources": [{"descriptor": "TCPIP0::10.0.0.7::inst0::INSTR",
  "device": {"idn": "Zentrio,SG-20,FUZZ,1.0"},
  "instrument": {
    "dialogues": [{"query": "MEAS?", "answer": "1.5"}],
    "properties": [
      {"query": "FREQ?", "command": "FREQ", "type": "real", "minimum": 1, "maximum": 1e6, "default": 1000},
      {"query": "NCYC?", "command": "NCYC", "type": "integer", "minimum": 1, "maximum": 9, "default": 1},
      {"query": "FUNC?", "command": "FUNC", "type": "text", "values": ["SIN", "SQU"], "default": "SIN"}],
    "errorQueue": {"capacity": 4}}}]})";

void writePiece(ViSession session, const std::string &piece)
{
    KXFUZZ_REQUIRE(viSetAttribute(session, VI_ATTR_SEND_END_EN, (piece[0] & 1) ? VI_TRUE : VI_FALSE) == VI_SUCCESS);
    const std::string bytes = piece.substr(1);
    ViUInt32 written = 0xFFFFFFFF;
    const ViStatus status =
        viWrite(session, reinterpret_cast<ViConstBuf>(bytes.data()), static_cast<ViUInt32>(bytes.size()), &written);
    KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_ERROR_TMO);
    KXFUZZ_REQUIRE((status == VI_SUCCESS) == (written == bytes.size()));
    KXFUZZ_REQUIRE(written <= bytes.size());
}

void readPiece(ViSession session, const std::string &piece)
{
    const ViUInt32 count = piece.size() > 1 ? static_cast<unsigned char>(piece[1]) : 0;
    ViByte buffer[256];
    ViUInt32 got = 0xFFFFFFFF;
    const ViStatus status = viRead(session, buffer, count, &got);
    KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_SUCCESS_MAX_CNT || status == VI_SUCCESS_TERM_CHAR ||
                   status == VI_ERROR_TMO);
    KXFUZZ_REQUIRE(got <= count);
    KXFUZZ_REQUIRE(status != VI_ERROR_TMO || got == 0);
}

std::string ask(ViSession session, const char *message)
{
    ViUInt32 count = 0;
    KXFUZZ_REQUIRE(viWrite(session, reinterpret_cast<ViConstBuf>(message), static_cast<ViUInt32>(strlen(message)),
                           &count) == VI_SUCCESS);
    char answer[256];
    KXFUZZ_REQUIRE(viRead(session, reinterpret_cast<ViPBuf>(answer), sizeof answer, &count) == VI_SUCCESS);
    return std::string(answer, count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KXFUZZ_REQUIRE(kxsim::loadDescriptionText(description, "fuzz.json"));
    ViSession rm = VI_NULL, session = VI_NULL;
    KXFUZZ_REQUIRE(viOpenDefaultRM(&rm) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viOpen(rm, "TCPIP0::10.0.0.7::inst0::INSTR", VI_NO_LOCK, 0, &session) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE) == VI_SUCCESS);
    const std::string input(reinterpret_cast<const char *>(data), size);
    for (size_t start = 0; start < input.size();) {
        const size_t end = std::min(input.find('\xFF', start), input.size());
        const std::string piece = input.substr(start, end - start);
        if (!piece.empty())
            (piece[0] == '\xFE' ? readPiece : writePiece)(session, piece);
        start = end + 1;
    }
    KXFUZZ_REQUIRE(viClear(session) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viSetAttribute(session, VI_ATTR_SEND_END_EN, VI_TRUE) == VI_SUCCESS);
    KXFUZZ_REQUIRE(ask(session, "*IDN?;MEAS?") == "Zentrio,SG-20,FUZZ,1.0;1.5\n");
    KXFUZZ_REQUIRE(ask(session, "*RST;*CLS;FREQ?;SYST:ERR?") == "1000;0,\"No error\"\n");
    viClose(rm);
    kxsim::reset();
    return 0;
}
