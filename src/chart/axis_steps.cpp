// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/axis_steps.h"

#include <algorithm>
#include <cmath>

namespace pm48::chart {

namespace {

// The smallest of 1, 2 and 5 times a power of ten that is at least x.
double roundStep(double x) {
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= x * (1 - 1e-9)) return m * power;
    return 10 * power;
}

}  // namespace

TimeAxisSpan followedSpan(double first, double newest, double span, double origin) {
    // Spans the window offers: their ticks every span / (ticks - 1) on round
    // times, the end moving by half that.
    struct Fixed {
        double span, step;
        int ticks;
    };
    static constexpr Fixed kFixed[] = {{60, 5, 7}, {600, 60, 6}, {3600, 300, 7}};
    for (const Fixed& f : kFixed) {
        if (span != f.span) continue;
        const double end = std::ceil((origin + newest) / f.step) * f.step - origin;
        return {end - span, end, f.ticks};
    }
    if (std::isinf(span)) {
        // Everything: the end moves by a round part of all there is.
        const double extent = std::max(newest - first, 1.0);
        const double step = roundStep(extent / 20);
        return {first, first + std::ceil(extent / step) * step, 7};
    }
    return {newest - span, newest, 7};
}

ValueAxisRange valueAxisRange(const std::optional<ValueAxisRange>& current, double lo, double hi) {
    if (!(hi > lo)) {  // one value: a range about it
        const double margin = std::max(std::abs(hi) * 0.05, 0.5);
        lo -= margin;
        hi += margin;
    }
    const double step = roundStep((hi - lo) / 5);
    ValueAxisRange fit{std::floor(lo / step + 1e-9) * step, std::ceil(hi / step - 1e-9) * step, 0,
                       std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)))};
    fit.ticks = static_cast<int>(std::lround((fit.hi - fit.lo) / step)) + 1;
    if (current && current->lo <= lo && hi <= current->hi && (fit.hi - fit.lo) * 3 > current->hi - current->lo)
        return *current;
    return fit;
}

}  // namespace pm48::chart
