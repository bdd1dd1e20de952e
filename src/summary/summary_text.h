// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run's summary as the programs write it: durations as h:mm:ss, and the
// whole summary as one JSON object (times in ISO 8601, UTC) for a file.
#include <cstdint>
#include <string>

#include "summary/run_summary.h"

namespace pm48::summary {

// 0:00:05, 1:02:03, 27:00:00; with tenths when asked: 0:00:05.3. Negative: -0:00:05.
std::string durationText(double seconds, bool tenths = false);

// "meter", "integrated", "meter and integrated"; empty for None.
std::string sourceName(Source s);

// originUnixMs: the Unix ms at the summary's time 0.
std::string summaryJson(const RunSummary& s, std::int64_t originUnixMs);

}  // namespace pm48::summary
