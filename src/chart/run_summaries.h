// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summaries the chart shows: of the whole run or recording, worked out
// reading by reading as they arrive (summary/run_summary.h), and of the span
// shown, from the history.
#include <optional>

#include "chart/channel.h"
#include "chart/history.h"
#include "record/reading.h"
#include "summary/run_summary.h"

namespace pm48::chart {

// The meter's output in a reading: on, off, or not known.
std::optional<bool> outputOf(const record::Reading& r);

summary::Sample sampleOf(double t, const record::Reading& r, bool breakBefore);

// From t0 to t1 of a history, from the finest values it still keeps, or from
// tiers no finer than secondsPerReading where that is more than 0.
summary::RunSummary spanSummary(const History& history, double t0, double t1, double secondsPerReading = 0);

}  // namespace pm48::chart
