// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the chart's axes move while readings arrive: in steps, so that their
// labels stay put long enough to be read and a drawing five times a second
// only redraws the lines (laying out the axes' labels again costs more than
// drawing the lines). The followed time span ends at the next whole step
// (5 s for a span of a minute), with round clock times at its ticks; a value
// axis runs between round numbers and keeps its range while the values stay
// inside it and fill more than a third of it.
#include <optional>

namespace pm48::chart {

struct TimeAxisSpan {
    double t0, t1;  // history seconds
    int ticks;
};

// The span a following chart shows: span seconds (infinite: everything, from
// first on) up to the newest reading or a little beyond. origin: the wall
// clock's seconds at history time 0, so that ticks fall on round clock times.
TimeAxisSpan followedSpan(double first, double newest, double span, double origin);

struct ValueAxisRange {
    double lo, hi;
    int ticks;
    int decimals;  // of the labels
    bool operator==(const ValueAxisRange&) const = default;
};

// The range of a value axis for values from lo to hi, given the one it has.
ValueAxisRange valueAxisRange(const std::optional<ValueAxisRange>& current, double lo, double hi);

}  // namespace pm48::chart
