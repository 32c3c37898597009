/*
 * Picks a display unit by searching a table ordered from largest to smallest, then formats
 * base-unit values by dividing by that unit's factor.
 */
#include "plot/kx4700fp_axisUnit.h"

#include <cmath>

namespace {

struct unitStep {
    const char *symbol;
    double perUnit;
};

// Largest first: the first unit the value reaches one of.
kx4700fp_axisUnit pick(double largest, const unitStep *steps, int count)
{
    // The last entry is left out of the test, so zero, NaN or 5e-10 s still gets a unit, here ns.
    for (int i = 0; i < count - 1; ++i) {
        if (std::fabs(largest) >= steps[i].perUnit)
            return {QString::fromUtf8(steps[i].symbol), steps[i].perUnit};
    }
    return {QString::fromUtf8(steps[count - 1].symbol), steps[count - 1].perUnit};
}

} // namespace

kx4700fp_axisUnit kx4700fp_axisUnit::forTime(double largestSeconds)
{
    static const unitStep steps[] = {{"s", 1.0}, {"ms", 1e-3}, {"\u00b5s", 1e-6}, {"ns", 1e-9}};
    return pick(largestSeconds, steps, 4);
}

kx4700fp_axisUnit kx4700fp_axisUnit::forFrequency(double largestHertz)
{
    static const unitStep steps[] = {{"GHz", 1e9}, {"MHz", 1e6}, {"kHz", 1e3}, {"Hz", 1.0}};
    // The count must match the table's rows, since pick() reads the last one through it.
    return pick(largestHertz, steps, 4);
}

QString kx4700fp_axisUnit::text(double value, int precision) const
{
    // With perUnit 1e-3, 0.04096 becomes "40.96 ms".
    return QStringLiteral("%1 %2").arg(QString::number(value / perUnit, 'g', precision), symbol);
}
