// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lanes: each figure shown in a band of its own, stacked from the top in the
// order of the figures, sharing one time axis (as a multi-channel recorder
// shows its channels). A lane's range fits its figure on round numbers, but
// is never narrower than what the figure's noise needs to stay a thin line:
// 2 % of the largest magnitude shown and 20 counts of the figure's last
// digit as the meter shows it, centred on the values.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "chart/axis_steps.h"
#include "chart/channel.h"

namespace pm48::chart {

// The meter's last digit of figure c near magnitude: four digits for the
// voltage, current, power and fourth figure (d.ddd at the finest), five for
// the counts (d.dddd), tenths of a degree.
double lastDigit(Channel c, double magnitude);

// The range of figure c's lane for values from lo to hi, given the one it has.
ValueAxisRange laneRange(const std::optional<ValueAxisRange>& current, Channel c, double lo, double hi);

// A lane's inner band, as fractions of the plot's height from its bottom,
// with a margin to the lanes beside it.
struct LaneBand {
    double bottom, top;
};
LaneBand laneBand(std::size_t lane, std::size_t lanes);

// The range an axis as high as the whole plot needs so that r fills band b.
std::pair<double, double> bandAxisRange(const ValueAxisRange& r, const LaneBand& b);

// The values of r's ticks that are labelled in a lane heightPx high: every
// tick, or every 2nd, 5th or 10th, so that labels stay minPx apart.
std::vector<double> laneTicks(const ValueAxisRange& r, double heightPx, double minPx = 22);

}  // namespace pm48::chart
