// What a described message instrument costs: the memory a controller that never reads can make it
// hold, and the query round trip through viWrite and viRead beside a register read, the cheapest
// call that goes through the installation's lock. A round trip to an instrument on a network takes
// 100 us or more, so at 100 000 round trips a second the simulator is never what a script waits for.
// The same round trip through the SCPI command tree (long form, channel suffix, a unit, the header
// path after ';') costs at most twice the exact form's.

#include "kxbench_figure.h"
#include "kxsim.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char *const lab = R"({"resources": [
  {"descriptor": "VXI0::16::INSTR", "module": {"modelCode": 4750}},
  {"descriptor": "TCPIP0::10.0.0.7::inst0::INSTR", "device": {"idn": "Zentrio,SG-20,BENCH,1.0"},
   "instrument": {"properties": [
     {"query": "FREQ?", "command": "FREQ", "type": "real", "minimum": 1, "maximum": 1e6, "default": 1000}]}},
  {"descriptor": "TCPIP0::10.0.0.8::inst0::INSTR", "device": {"idn": "Zentrio,FG-33,BENCH,1.0"},
   "instrument": {"properties": [
     {"scpi": "[SOURce#]:FUNCtion[:SHAPe]", "channels": 2, "type": "character",
      "values": ["SINusoid", "SQUare", "RAMP", "PULSe", "NOISe", "DC", "USER"], "default": "SIN"},
     {"scpi": "[SOURce#]:VOLTage[:LEVel][:IMMediate][:AMPLitude]", "channels": 2, "unit": "V", "default": 1},
     {"scpi": "[SOURce#]:VOLTage[:LEVel][:IMMediate]:OFFSet", "channels": 2, "unit": "V", "default": 0},
     {"scpi": "OUTPut#[:STATe]", "channels": 2, "type": "boolean", "default": "OFF"},
     {"scpi": "[SOURce#]:FREQuency[:CW]", "channels": 2, "unit": "HZ", "minimum": 1, "maximum": 1e6,
      "default": 1000}]}}]})";

double residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

ViSession open(ViSession rm, const char *name)
{
    ViSession session = VI_NULL;
    viOpen(rm, name, VI_NO_LOCK, 0, &session);
    viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE);
    return session;
}

// 200 writes of 10 000 identity queries each, none of them read.
void unreadQueries(ViSession instrument)
{
    std::string message;
    for (int i = 0; i < 10000; ++i)
        message += "*IDN?;";
    const double before = residentKiB();
    double written = 0;
    for (int round = 0; round < 200; ++round) {
        ViUInt32 count = 0;
        viWrite(instrument, reinterpret_cast<ViConstBuf>(message.data()), ViUInt32(message.size()), &count);
        written += message.size();
    }
    kxbench_figure("instrument, 200 unread writes of 10 000 queries: memory added", "KiB", residentKiB() - before,
                   "bytes offered", written / 1024.0, "ratio <= 0.05");
    viClear(instrument);
}

template <typename Call> double callsPerSecond(Call call)
{
    const int calls = 20000;
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        call();
    return calls / std::chrono::duration<double>(Clock::now() - start).count();
}

void setAndQuery(ViSession instrument, const char *message)
{
    char answer[64];
    ViUInt32 count = 0;
    viWrite(instrument, reinterpret_cast<ViConstBuf>(message), static_cast<ViUInt32>(std::strlen(message)), &count);
    viRead(instrument, reinterpret_cast<ViPBuf>(answer), sizeof answer, &count);
}

// The exact and the tree forms take turns, five rounds each, and each reports its median: a slow
// moment of the machine falls on both alike.
void roundTrips(ViSession instrument, ViSession generator, ViSession board)
{
    std::vector<double> exact, tree;
    for (int round = 0; round < 5; ++round) {
        exact.push_back(callsPerSecond([instrument] { setAndQuery(instrument, "FREQ 5;FREQ?"); }));
        tree.push_back(callsPerSecond([generator] { setAndQuery(generator, "SOURce2:FREQuency 5 KHZ;FREQ?"); }));
    }
    const double queries = kxbench_median(exact);
    const double registerReads = callsPerSecond([board] {
        ViUInt16 value = 0;
        viIn16(board, VI_A16_SPACE, 0, &value);
    });
    kxbench_figure("instrument, set and query round trip", "1/s", queries, "register reads (viIn16)", registerReads,
                   "value >= 100000");
    kxbench_figure("instrument, set and query through the SCPI tree", "1/s", kxbench_median(tree),
                   "the same with exact forms", queries, "ratio >= 0.5");
}

} // namespace

int main()
{
    std::string error;
    if (!kxsim::loadDescriptionText(lab, "bench.json", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ViSession rm = VI_NULL;
    viOpenDefaultRM(&rm);
    const ViSession instrument = open(rm, "TCPIP0::10.0.0.7::inst0::INSTR");
    const ViSession generator = open(rm, "TCPIP0::10.0.0.8::inst0::INSTR");
    const ViSession board = open(rm, "VXI0::16::INSTR");
    unreadQueries(instrument);
    roundTrips(instrument, generator, board);
    viClose(rm);
    return 0;
}
