// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/repaint_pacing.h"

#include <algorithm>

namespace pm48::app {

// Works out when to paint from times the caller passes in, with no timer of its own. changed()
// sets a due time if none is set, frameArrived() can only bring it forward, and painted() clears
// it.
std::int64_t RepaintPacing::soonest(std::int64_t now) const {
    return lastPaint_ ? std::max(now, *lastPaint_ + frameMs_) : now;
}

void RepaintPacing::changed(std::int64_t now) {
    if (due_) return;
    std::int64_t at = soonest(now);
    // Frames coming steadily, the next one within two display frames: with it.
    if (lastFrame_ && framePeriod_ > 0 && now - *lastFrame_ <= 2 * framePeriod_) {
        const std::int64_t expected = *lastFrame_ + framePeriod_;
        // With 16 ms display frames, a meter frame at 100 and a period of 30, a change at 110
        // expects 130 and falls due at 146; the frame arriving at 130 can bring that forward to
        // 130.
        if (expected >= now && expected - now <= 2 * frameMs_) at = std::max(at, expected + frameMs_);
    }
    due_ = at;
}

void RepaintPacing::frameArrived(std::int64_t now) {
    if (lastFrame_) framePeriod_ = now - *lastFrame_;
    lastFrame_ = now;
    if (due_) due_ = std::min(*due_, soonest(now));
}

void RepaintPacing::painted(std::int64_t now) {
    lastPaint_ = now;
    due_.reset();
}

}  // namespace pm48::app
