// The SCPI parser fed arbitrary program messages against an instrument that declares every
// construct of the command tree: optional nodes, a channel suffix, each parameter type, a linked
// value, a measured query with noise, commands and queries with parameters, a command that sets
// values, beside exact forms.
// Every write and read answers a documented status, every complete response ends with its
// newline, and afterwards every setting answers in a canonical form that, sent back, is taken
// without an error and answered the same: whatever the input did, the state stays one the
// instrument could be set to.
//
// Input: messages separated by 0xFF, each written with END; the responses are read after each.

#include "kxfuzz_support.h"
#include "kxsim.h"
#include "visa.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char *const description = R"({"resources": [{"descriptor": "TCPIP0::10.0.0.8::inst0::INSTR",
  "device": {"idn": "Zentrio,FG-33,FUZZ,1.0"},
  "instrument": {
    "dialogues": [{"query": "MEAS:TEMP?", "answer": "36.5"}],
    "properties": [
      {"query": "PLAIN?", "command": "PLAIN", "type": "real", "minimum": 0, "maximum": 10, "default": 1},
      {"scpi": "[SOURce#]:FREQuency[:CW]", "channels": 2, "name": "frequency", "unit": "HZ",
       "minimum": 0.001, "maximum": 2e7, "default": 1000},
      {"scpi": "[SOURce#]:VOLTage[:LEVel][:AMPLitude]", "channels": 2, "name": "amplitude", "unit": "V",
       "minimum": 0.01, "maximum": 10, "default": 1},
      {"scpi": "[SOURce#]:VOLTage:OFFSet", "channels": 2, "name": "offset", "unit": "V", "minimum": -5,
       "maximum": 5, "default": 0},
      {"scpi": "[SOURce#]:VOLTage:HIGH", "channels": 2, "value": "offset + amplitude / 2"},
      {"scpi": "[SOURce#]:FUNCtion[:SHAPe]", "channels": 2, "type": "character",
       "values": ["SINusoid", "SQUare", "RAMP"], "default": "SIN"},
      {"scpi": "[SOURce#]:BURSt:NCYCles", "channels": 2, "type": "integer", "minimum": 1, "maximum": 50000,
       "default": 1},
      {"scpi": "[SOURce#]:BURSt:GAP", "channels": 2, "format": "NR2", "minimum": 0, "maximum": 100,
       "default": 0.5},
      {"scpi": "OUTPut#[:STATe]", "channels": 2, "name": "output", "type": "boolean", "default": "OFF"},
      {"scpi": "DISPlay:TEXT[:DATA]", "type": "string", "default": "hello"},
      {"scpi": "[SOURce#]:DATA:ARBitrary", "channels": 2, "type": "block", "default": ""},
      {"scpi": "SYSTem:LIMit", "name": "limit", "minimum": -1e30, "maximum": 1e30, "default": 0}],
    "commands": [
      {"scpi": "SYSTem:BEEPer[:IMMediate]", "parameters": [{"unit": "HZ"}, {"unit": "S"}]},
      {"scpi": "INITiate[:IMMediate]"},
      {"scpi": "[SOURce#]:APPLy:SQUare", "channels": 2, "parameters": [{"unit": "HZ"}],
       "sets": {"output": "ON"}},
      {"scpi": "SYSTem:COMMunicate:RLSTate", "parameters": [{"type": "character", "values": ["LOCal", "REMote"]}]}],
    "queries": [
      {"scpi": "SYSTem:VERSion?", "answer": "1999.0"},
      {"scpi": "MEASure#:VOLTage[:DC]?", "channels": 2, "parameters": [{"unit": "V"}, {"unit": "V"}],
       "value": "output ? min(limit, offset + amplitude) : 0", "noise": 0.001, "seed": 5},
      {"scpi": "FETCh:COUNt?", "type": "integer", "value": "output && frequency > 100 ? 1 : -1"}],
    "errorQueue": {"capacity": 8}}}]})";

// The settings whose answers must go back in unchanged.
const char *const settings[] = {"PLAIN",     "FREQ",       "SOUR2:FREQ",     "VOLT",     "SOUR2:VOLT:OFFS",
                                "FUNC",      "SOUR2:FUNC", "BURS:NCYC",      "BURS:GAP", "OUTP2",
                                "DISP:TEXT", "DATA:ARB",   "SOUR2:DATA:ARB", "SYST:LIM"};

void write(ViSession session, const std::string &message)
{
    ViUInt32 written = 0xFFFFFFFF;
    const ViStatus status =
        viWrite(session, reinterpret_cast<ViConstBuf>(message.data()), static_cast<ViUInt32>(message.size()), &written);
    KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_ERROR_TMO);
    KXFUZZ_REQUIRE((status == VI_SUCCESS) == (written == message.size()));
}

// Every response waiting, each complete one ending with its newline.
void drain(ViSession session)
{
    static std::vector<char> buffer(70 * 1024);
    for (;;) {
        ViUInt32 got = 0xFFFFFFFF;
        const ViStatus status =
            viRead(session, reinterpret_cast<ViPBuf>(buffer.data()), static_cast<ViUInt32>(buffer.size()), &got);
        KXFUZZ_REQUIRE(status == VI_SUCCESS || status == VI_SUCCESS_MAX_CNT || status == VI_ERROR_TMO);
        if (status == VI_ERROR_TMO)
            return;
        KXFUZZ_REQUIRE(got <= buffer.size());
        if (status == VI_SUCCESS)
            KXFUZZ_REQUIRE(got > 0 && buffer[got - 1] == '\n');
    }
}

std::string ask(ViSession session, const std::string &message)
{
    write(session, message);
    static std::vector<char> buffer(70 * 1024);
    ViUInt32 got = 0;
    KXFUZZ_REQUIRE(viRead(session, reinterpret_cast<ViPBuf>(buffer.data()), static_cast<ViUInt32>(buffer.size()),
                          &got) == VI_SUCCESS);
    KXFUZZ_REQUIRE(got > 0 && buffer[got - 1] == '\n');
    return std::string(buffer.data(), got - 1);
}

void settingsGoBackIn(ViSession session)
{
    for (const char *setting : settings) {
        const std::string header = setting;
        const std::string answer = ask(session, header + "?");
        write(session, header + ' ' + answer);
        KXFUZZ_REQUIRE(ask(session, header + "?") == answer);
        KXFUZZ_REQUIRE(ask(session, "SYST:ERR?") == "0,\"No error\"");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool loaded = kxsim::loadDescriptionText(description, "fuzz.json");
    KXFUZZ_REQUIRE(loaded);
    ViSession rm = VI_NULL, session = VI_NULL;
    KXFUZZ_REQUIRE(viOpenDefaultRM(&rm) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viOpen(rm, "TCPIP0::10.0.0.8::inst0::INSTR", VI_NO_LOCK, 0, &session) == VI_SUCCESS);
    KXFUZZ_REQUIRE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE) == VI_SUCCESS);
    KXFUZZ_REQUIRE(ask(session, "*RST;*CLS;*OPC?") == "1");
    const std::string input(reinterpret_cast<const char *>(data), size);
    for (size_t start = 0; start <= input.size();) {
        const size_t end = std::min(input.find('\xFF', start), input.size());
        write(session, input.substr(start, end - start));
        drain(session);
        start = end + 1;
    }
    KXFUZZ_REQUIRE(viClear(session) == VI_SUCCESS);
    write(session, "*CLS");
    KXFUZZ_REQUIRE(ask(session, "*IDN?;SYST:VERS?;:MEAS:TEMP?") == "Zentrio,FG-33,FUZZ,1.0;1999.0;36.5");
    settingsGoBackIn(session);
    viClose(rm);
    return 0;
}
