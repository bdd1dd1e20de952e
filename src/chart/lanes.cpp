// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/lanes.h"

#include <algorithm>
#include <cmath>

namespace pm48::chart {

namespace {

constexpr double kBandMargin = 0.12;  // of a lane's height, above and below its band

double digitOf(double magnitude, int digits, double finest) {
    // Written as a negation so that NaN takes this way out as well as zero, whose logarithm is
    // minus infinity.
    if (!(magnitude > 0)) return finest;
    // 12.34 with four digits has its leading digit at 10^1, so the last is 10^(1 - 3) = 0.01. For
    // 0.5 the same sum gives 0.0001, which is raised to a finest of 0.001.
    return std::max(finest, std::pow(10.0, std::floor(std::log10(magnitude)) - (digits - 1)));
}

}  // namespace

double lastDigit(Channel c, double magnitude) {
    switch (c) {
    case Channel::Temperature:
        return 0.1;
    case Channel::Charge:
    case Channel::Energy:
        return digitOf(magnitude, 5, 1e-4);
    default:
        return digitOf(magnitude, 4, 1e-3);
    }
}

ValueAxisRange laneRange(const std::optional<ValueAxisRange>& current, Channel c, double lo, double hi) {
    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    // A steady 12 V has no spread of its own: 2 % is 0.24 and 20 counts of 0.01 are 0.2, so the
    // width is 0.24 and the range asked for is 11.88 to 12.12.
    const double width = std::max({hi - lo, 0.02 * magnitude, 20 * lastDigit(c, magnitude)});
    const double middle = lo + (hi - lo) / 2;
    return valueAxisRange(current, middle - width / 2, middle + width / 2);
}

LaneBand laneBand(std::size_t lane, std::size_t lanes) {
    const double n = static_cast<double>(std::max<std::size_t>(1, lanes));
    const double top = 1 - static_cast<double>(lane) / n;
    // Lane 0 of 4 gets 0.78 to 0.97 of the plot's height.
    return {top - (1 - kBandMargin) / n, top - kBandMargin / n};
}

std::pair<double, double> bandAxisRange(const ValueAxisRange& r, const LaneBand& b) {
    // Axis units over the whole plot's height: a range of 0 to 10 in a band from 0.25 to 0.75
    // gives 20, so the axis runs from -5 to 15.
    const double perPlot = (r.hi - r.lo) / (b.top - b.bottom);
    const double lo = r.lo - b.bottom * perPlot;
    return {lo, lo + perPlot};
}

std::vector<double> laneTicks(const ValueAxisRange& r, double heightPx, double minPx) {
    std::vector<double> out;
    if (r.ticks < 2 || !(r.hi > r.lo)) return out;
    const double step = (r.hi - r.lo) / (r.ticks - 1);
    const double perTickPx = heightPx / (r.ticks - 1);
    // Eleven ticks over 100 px lie 10 px apart; with 22 px wanted, every 2nd is still too close
    // and every 5th is taken.
    int every = 10;
    for (int k : {1, 2, 5, 10})
        if (perTickPx * k >= minPx) {
            every = k;
            break;
        }
    // On whole multiples of the wider step, so the labels stay round.
    const double wide = step * every;
    // The small tolerances keep a tick that rounding puts just outside either end of the range.
    for (double k = std::ceil(r.lo / wide - 1e-9); k * wide <= r.hi + step * 1e-6; ++k) out.push_back(k * wide);
    return out;
}

}  // namespace pm48::chart
