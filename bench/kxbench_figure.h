#ifndef KXBENCH_FIGURE_H
#define KXBENCH_FIGURE_H

// What every benchmark prints for scripts/bench's table, next to its own output:
// one line per figure, tab-separated,
//   @figure  name  unit  value  reference-name  reference-value  goal
// where the reference is measured in the same run and the goal is empty (none),
// "value <= x", "value >= x", "ratio <= x" or "ratio >= x" (ratio: value / reference).

#include <algorithm>
#include <cstdio>
#include <vector>

inline void kxbench_figure(const char *name, const char *unit, double value, const char *referenceName,
                           double reference, const char *goal = "")
{
    std::printf("@figure\t%s\t%s\t%.6g\t%s\t%.6g\t%s\n", name, unit, value, referenceName, reference, goal);
    std::fflush(stdout);
}

inline double kxbench_median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

#endif
