// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The span a chart shows, as CSV in the recording's own columns: time (ISO
// 8601, UTC, ms), elapsed_s (seconds since the run or recording began, as
// a recording counts them) and the figures shown, with the recording's
// number format.
#include <cstdint>
#include <string>
#include <vector>

#include "chart/channel.h"
#include "chart/history.h"

namespace pm48::chart {

// runStart: the history time the run began at.
std::string spanCsv(const History& history, double t0, double t1, std::int64_t originUnixMs,
                    const std::vector<Channel>& shown, double runStart);

}  // namespace pm48::chart
