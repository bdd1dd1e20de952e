// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How often a following chart draws: never more than five times a second
// however fast frames come (a drawing of three figures over a minute of
// 36 frames a second costs a few ms), and no more often than a pixel column fills
// (a span of an hour on 1000 columns moves by one column every 3.6 s), but
// at least once a second so the newest value shows.
#include <algorithm>

namespace pm48::chart {

inline constexpr int kFastestDrawMs = 200;
inline constexpr int kSlowestDrawMs = 1000;

inline int drawIntervalMs(double spanSeconds, int columns) {
    const double perColumnMs = spanSeconds * 1000 / std::max(1, columns);
    return static_cast<int>(std::clamp(perColumnMs, double(kFastestDrawMs), double(kSlowestDrawMs)));
}

}  // namespace pm48::chart
