// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/gap_rule.h"

#include <algorithm>

namespace pm48::chart {

// Judges each interval against the shortest one remembered before it.
bool GapRule::startsGap(double t) {
    if (!any_) {
        any_ = true;
        last_ = t;
        return false;
    }
    const double interval = std::max(0.0, t - last_);
    last_ = t;
    bool gap = false;
    if (count_ > 0) {
        const double period = *std::min_element(intervals_.begin(), intervals_.begin() + count_);
        gap = interval > std::max(kMinimumGap, kPeriods * period);
    }
    // Stored after the comparison, so an interval is never measured against itself; once the ring
    // is full, the oldest is overwritten.
    intervals_[next_] = interval;
    next_ = (next_ + 1) % kRemembered;
    count_ = std::min(count_ + 1, kRemembered);
    return gap;
}

}  // namespace pm48::chart
