#ifndef SIM_TRIGGERS_H
#define SIM_TRIGGERS_H

#include "kx4700.h"

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

// The trigger lines of one motherboard: routes, software-driven levels,
// pulses and the free-running clock lines.  Levels are computed when read,
// from the drive state and the time, so a pulse ends without any timer.
// Not locked itself: its module serialises the calls.
class sim_triggers
{
public:
    using clock = std::chrono::steady_clock;
    using line_t = std::pair<int, int>; // group, line

    static const int irqGroup = 9;
    static const int clockGroup = 3;

    sim_triggers(const std::array<mbTrgGroupInfo_t, KX4700_TRG_GROUP_COUNT> &groups, int pulseMs);

    void clear();
    ViStatus connect(int srcGroup, int srcLine, int destGroup, int destLine, bool connect);
    // Drives a line; the lines that raise an interrupt because of it land in *interrupts.
    ViStatus drive(int group, int line, int mode, std::vector<line_t> *interrupts);
    ViStatus read(int group, ViUInt32 *sourceStates, ViUInt32 *destStates) const;

    ViUInt32 sourceStates(int group) const;
    ViUInt32 destStates(int group) const;
    bool routeExists(int srcGroup, int srcLine, int destGroup, int destLine) const;

private:
    using route_t = std::tuple<int, int, int, int>;

    bool validLine(int group, int line) const;
    bool ownLevel(int group, int line, clock::time_point now) const;
    bool level(int group, int line, clock::time_point now, std::set<line_t> *visited) const;
    std::set<line_t> reachedFrom(const line_t &start) const;
    bool reachesIrq(const line_t &start) const;

    std::array<mbTrgGroupInfo_t, KX4700_TRG_GROUP_COUNT> m_groups;
    clock::duration m_pulse;
    clock::time_point m_epoch;
    std::set<route_t> m_routes;
    std::array<ViUInt32, KX4700_TRG_GROUP_COUNT> m_driven{};
    std::map<line_t, clock::time_point> m_pulseEnds;
};

#endif
