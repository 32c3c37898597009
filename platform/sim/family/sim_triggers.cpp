/*
 * Keeps a set of routes between trigger lines and works out which lines are high at a given
 * moment. Changes are checked against the group table first, then alter the routes, the driven
 * bits or the pulse end times. Reading walks backwards from a line through the routes that feed
 * it, while driving walks forwards to find the lines whose rise has to raise an interrupt. Both
 * walks remember the lines already met, so routes that form a loop still come to an end.
 */
#include "family/sim_triggers.h"

namespace {

bool validGroup(int group)
{
    return group >= 0 && group < KX4700_TRG_GROUP_COUNT;
}

// Clock line n toggles every (n + 1) * 100 ms: slow enough to watch on the monitor.
bool clockLevel(int line, sim_triggers::clock::duration sinceStart)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    return ((ms / (100 * (line + 1))) & 1) != 0;
}

} // namespace

sim_triggers::sim_triggers(const std::array<mbTrgGroupInfo_t, KX4700_TRG_GROUP_COUNT> &groups, int pulseMs)
    : m_groups(groups), m_pulse(std::chrono::milliseconds(pulseMs)), m_epoch(clock::now())
{
}

void sim_triggers::clear()
{
    // The group table and m_epoch stay as they are, so the clock lines keep their phase.
    m_routes.clear();
    m_driven.fill(0);
    m_pulseEnds.clear();
}

bool sim_triggers::validLine(int group, int line) const
{
    // Indexes the table without a check of its own, so the group must have passed validGroup
    // first.
    return line >= 0 && line < m_groups[static_cast<size_t>(group)].lineCount;
}

ViStatus sim_triggers::connect(int srcGroup, int srcLine, int destGroup, int destLine, bool connect)
{
    if (!validGroup(srcGroup) || !validGroup(destGroup))
        return KX4700_ERROR_INVALID_GROUP;
    const mbTrgGroupInfo_t &src = m_groups[static_cast<size_t>(srcGroup)];
    const mbTrgGroupInfo_t &dest = m_groups[static_cast<size_t>(destGroup)];
    if (!validLine(srcGroup, srcLine) || !validLine(destGroup, destLine))
        return KX4700_ERROR_INVALID_LINE;
    // In the clock group the mask names the lines that can be used; the test against 32 keeps the
    // shift within the word.
    if (srcGroup == clockGroup && srcLine < 32 && !(src.mask & (1u << srcLine)))
        return KX4700_ERROR_INVALID_LINE;
    // A destination's mask has one bit per source group it accepts: source group 9 needs bit 9,
    // 0x200.
    if (!(src.flags & TRG_GROUP_SOURCE) || !(dest.flags & TRG_GROUP_DEST) || !(dest.mask & (1u << srcGroup)))
        return KX4700_ERROR_ROUTE_NOT_ALLOWED;
    const route_t route{srcGroup, srcLine, destGroup, destLine};
    const bool exists = m_routes.count(route) != 0;
    // Connecting a route that is there or disconnecting one that is not changes nothing, and both
    // get the same warning.
    if (exists == connect)
        return KX4700_WARN_ROUTE_EXISTS;
    if (connect)
        m_routes.insert(route);
    else
        m_routes.erase(route);
    return VI_SUCCESS;
}

ViStatus sim_triggers::drive(int group, int line, int mode, std::vector<line_t> *interrupts)
{
    if (!validGroup(group))
        return KX4700_ERROR_INVALID_GROUP;
    if (!(m_groups[static_cast<size_t>(group)].flags & TRG_GROUP_CONTROL))
        return KX4700_ERROR_NOT_CONTROLLABLE;
    if (!validLine(group, line))
        return KX4700_ERROR_INVALID_LINE;
    const clock::time_point now = clock::now();
    const line_t driven{group, line};
    // Taken before the switch changes the drive state; read later, an asserted line would look
    // high already and its edge would be lost.
    const bool wasHigh = ownLevel(group, line, now);
    const ViUInt32 bit = 1u << line;
    switch (mode) {
    case KX4700_TRG_ASSERT:
        m_driven[static_cast<size_t>(group)] |= bit;
        break;
    case KX4700_TRG_DEASSERT:
        m_driven[static_cast<size_t>(group)] &= ~bit;
        // Ends a running pulse too, or the line would stay high until the pulse's end time. A
        // falling line raises no interrupt, hence the early return.
        m_pulseEnds.erase(driven);
        return VI_SUCCESS;
    case KX4700_TRG_PULSE:
        // A second pulse on the same line restarts the time from now; it does not add to what is
        // left.
        m_pulseEnds[driven] = now + m_pulse;
        break;
    default:
        return KX4700_ERROR_INVALID_VALUE;
    }
    // Interrupts are edge-triggered: asserting a line that is already high raises nothing.
    if (interrupts && (mode == KX4700_TRG_PULSE || !wasHigh))
        for (const line_t &reached : reachedFrom(driven))
            if (reached.first != irqGroup && reachesIrq(reached))
                interrupts->push_back(reached);
    return VI_SUCCESS;
}

ViStatus sim_triggers::read(int group, ViUInt32 *sourceStates_, ViUInt32 *destStates_) const
{
    if (!validGroup(group))
        return KX4700_ERROR_INVALID_GROUP;
    if (!(m_groups[static_cast<size_t>(group)].flags & TRG_GROUP_MONITOR))
        return KX4700_ERROR_NOT_MONITORABLE;
    if (sourceStates_)
        *sourceStates_ = sourceStates(group);
    if (destStates_)
        *destStates_ = destStates(group);
    return VI_SUCCESS;
}

ViUInt32 sim_triggers::sourceStates(int group) const
{
    if (!validGroup(group))
        return 0;
    // One time for the whole group, so that all bits of the answer describe the same moment.
    const clock::time_point now = clock::now();
    ViUInt32 states = 0;
    for (int line = 0; line < m_groups[static_cast<size_t>(group)].lineCount; ++line)
        if (ownLevel(group, line, now))
            states |= 1u << line;
    return states;
}

ViUInt32 sim_triggers::destStates(int group) const
{
    if (!validGroup(group))
        return 0;
    const clock::time_point now = clock::now();
    ViUInt32 states = 0;
    for (const route_t &route : m_routes) {
        const int destLine = std::get<3>(route);
        // Lines from 32 up have no bit in the state word.
        if (std::get<2>(route) != group || destLine >= 32)
            continue;
        // Fresh for each route: level answers false for a line already visited, so with a shared
        // set a source that feeds two destinations would show as high on the first only.
        std::set<line_t> visited;
        if (level(std::get<0>(route), std::get<1>(route), now, &visited))
            states |= 1u << destLine;
    }
    return states;
}

bool sim_triggers::routeExists(int srcGroup, int srcLine, int destGroup, int destLine) const
{
    return m_routes.count(route_t{srcGroup, srcLine, destGroup, destLine}) != 0;
}

bool sim_triggers::ownLevel(int group, int line, clock::time_point now) const
{
    if (line < 0 || line >= 32)
        return false;
    // Clock lines follow the time alone; driven bits and pulses are not looked at for them.
    if (group == clockGroup)
        return (m_groups[clockGroup].mask & (1u << line)) && clockLevel(line, now - m_epoch);
    if (m_driven[static_cast<size_t>(group)] & (1u << line))
        return true;
    // An ended pulse can still have its entry here; the comparison with now is what makes the line
    // low.
    const auto pulse = m_pulseEnds.find(line_t{group, line});
    return pulse != m_pulseEnds.end() && now < pulse->second;
}

// A line is high when driven itself or when a line routed to it is high.
bool sim_triggers::level(int group, int line, clock::time_point now, std::set<line_t> *visited) const
{
    // Breaks loops: with A routed to B and B back to A, the second visit to A can add nothing to
    // the check its first visit has already begun.
    if (!visited->insert(line_t{group, line}).second)
        return false;
    if (ownLevel(group, line, now))
        return true;
    for (const route_t &route : m_routes)
        if (std::get<2>(route) == group && std::get<3>(route) == line &&
            level(std::get<0>(route), std::get<1>(route), now, visited))
            return true;
    return false;
}

std::set<sim_triggers::line_t> sim_triggers::reachedFrom(const line_t &start) const
{
    // The start counts as reached, so drive also reports the driven line itself when a route leads
    // from it to an interrupt line.
    std::set<line_t> reached{start};
    std::vector<line_t> pending{start};
    while (!pending.empty()) {
        const line_t current = pending.back();
        pending.pop_back();
        for (const route_t &route : m_routes) {
            // A destination is queued only when insert finds it new, which bounds the loop by the
            // number of lines.
            const line_t dest{std::get<2>(route), std::get<3>(route)};
            if (std::get<0>(route) == current.first && std::get<1>(route) == current.second &&
                reached.insert(dest).second)
                pending.push_back(dest);
        }
    }
    return reached;
}

bool sim_triggers::reachesIrq(const line_t &start) const
{
    // Leaving out the start means a line of the interrupt group does not count as leading to
    // itself.
    for (const line_t &reached : reachedFrom(start))
        if (reached.first == irqGroup && reached != start)
            return true;
    return false;
}
