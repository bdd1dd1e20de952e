// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/time_ticks.h"

#include <algorithm>
#include <cmath>

namespace pm48::chart {

namespace {

constexpr double kSteps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};

}  // namespace

double timeTickStep(double span, int maxIntervals) {
    const double want = span / std::max(1, maxIntervals);
    for (double s : kSteps)
        if (s >= want * (1 - 1e-9)) return s;
    // Days: 1, 2 or 5 times a power of ten of them.
    const double days = want / 86400;
    const double power = std::pow(10.0, std::floor(std::log10(days)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= days * (1 - 1e-9)) return m * power * 86400;
    return 10 * power * 86400;
}

std::vector<double> timeTicks(double t0, double t1, double step, double origin) {
    std::vector<double> out;
    if (!(step > 0) || !(t1 >= t0)) return out;
    // On whole multiples of the step, worked out from whole numbers of steps
    // so that every tick is the same distance from the next.
    const double first = std::ceil((origin + t0) / step - 1e-9);
    const double last = std::floor((origin + t1) / step + 1e-9);
    for (double k = first; k <= last; ++k) out.push_back(k * step - origin);
    return out;
}

}  // namespace pm48::chart
