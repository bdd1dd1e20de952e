// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is drawn of a series: at most four points a pixel column (the first,
// the minimum, the maximum and the last, in time order), so a day of
// readings draws as fast as a minute and no spike disappears. A break in the
// input (a gap, an unknown value) stays a break: a NaN point, across which
// the line is not drawn.
#include <span>
#include <vector>

#include "chart/summary.h"

namespace pm48::chart {

struct PlotPoint {
    double t;
    double v;  // NaN: the line breaks here
};

// points in time order; columns of equal width from t0 to t1. Points before
// t0 or after t1 reduce as one column each, so the line runs on to the edges.
std::vector<PlotPoint> reduceToColumns(std::span<const Summary> points, double t0, double t1, int columns);

}  // namespace pm48::chart
