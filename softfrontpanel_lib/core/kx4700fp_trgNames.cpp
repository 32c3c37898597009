/*
 * Holds three tables indexed by trigger group number, and two lookups that turn a group, or a
 * group and a 0-based line, into label text. The tables run in parallel, so an entry added or
 * moved in one needs the same change in the others.
 */
#include "core/kx4700fp_trgNames.h"

// clang-format off
const char *const trgGroupNames[KX4700_TRG_GROUP_COUNT] = {
    "FC_A",         // 0
    "FC_B",         // 1
    "FC_CLK",       // 2
    "CCLK",         // 3
    "VXI_TTL",      // 4
    "VXI_ECL",      // 5
    "LXI",          // 6
    "PTP",          // 7
    "CB",           // 8
    "IRQ",          // 9
    "SOFTIRQ",      // 10
    "FC_DI",        // 11
    "FC_DE",        // 12
    "-to old SFP-", // 13
    "-to old SFP-", // 14
    "-to old SFP-", // 15
};

const char *const trgLinePrefixes[KX4700_TRG_GROUP_COUNT] = {
    "FC", "FC", "FC", "CCLK", "TTL", "ECL", "LXI", "ALARM",
    "CB", "IRQ", "IRQ", "FC", "FC", "-unknown-", "-unknown-", "-unknown-",
};

const int trgLineNumberBase[KX4700_TRG_GROUP_COUNT] = {
    1, 1, 1, 0, 0, 0, 0, 0,
    1, 0, 1, 1, 1, 0, 0, 0,
};

// clang-format on

QString trgGroupName(int group)
{
    return group >= 0 && group < KX4700_TRG_GROUP_COUNT ? QString::fromLatin1(trgGroupNames[group]) : QString();
}

QString trgLineName(int group, int line)
{
    if (group < 0 || group >= KX4700_TRG_GROUP_COUNT)
        return QString();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(trgLinePrefixes[group])).arg(trgLineNumberBase[group] + line);
}
