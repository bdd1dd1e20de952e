// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the time axis has its ticks: at whole multiples of one round step
// (1, 2, 5, 10, 15 or 30 s, 1, 2, 5, 10, 15 or 30 min, 1, 2, 3, 6 or 12 h,
// or whole days) of the clock or of the time since the run began, whatever
// the span and the zoom, so that a zoomed or panned view reads as evenly as
// a followed one.
#include <vector>

namespace pm48::chart {

// The smallest step of the list that cuts span seconds into at most
// maxIntervals parts.
double timeTickStep(double span, int maxIntervals);

// The ticks from t0 to t1 (history seconds): the times t at which origin + t
// is a whole multiple of step. origin: the clock's seconds at history time 0
// (local time, for ticks on round clock times), or minus the history time
// the run began at (for ticks on round elapsed times).
std::vector<double> timeTicks(double t0, double t1, double step, double origin);

}  // namespace pm48::chart
