// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_clock.h"

namespace pm48::sim {

// Checks a requested rate against what the line can carry, and paces frames by counting them from
// a start time that moves only after a long delay.
std::optional<std::string> frameRateProblem(long long rate) {
    if (rate < 1) return "the frame rate must be at least 1 frame a second";
    if (rate > kMaxFrameRate)
        return "a frame rate of " + std::to_string(rate) + " is more than the line carries: 19200 baud holds at most " +
               std::to_string(kMaxFrameRate) + " frames of 52 bytes a second";
    return std::nullopt;
}

bool FrameClock::take(std::int64_t nowUs) {
    const std::int64_t due = nextDueUs();
    if (nowUs < due) return false;
    // At 10 frames a second, 99999 us late keeps the schedule; 100000 us late restarts it.
    if (nowUs - due >= periodUs()) {
        startUs_ = nowUs;  // asleep or stopped: no burst of stale frames
        count_ = 0;
    }
    ++count_;
    return true;
}

}  // namespace pm48::sim
