// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the meter face paints what changed, on a clock in milliseconds: at
// most once a display frame, however the changes come; and a change between
// frames (a blink, the link picture) waits for the next frame's repaint when
// the meter's frames come so fast that it is due within a display frame or
// two, so that the two cost one paint. A paint waits at most a display frame
// more than the frame that was expected.
#include <cstdint>
#include <optional>

namespace pm48::app {

class RepaintPacing {
public:
    explicit RepaintPacing(int frameMs = 16) : frameMs_(frameMs) {}
    void setFrameMs(int ms) { frameMs_ = ms > 0 ? ms : 1; }

    // Something changed at now.
    void changed(std::int64_t now);
    // A frame from the meter was taken at now, and what it changed (told
    // before) is to be painted.
    void frameArrived(std::int64_t now);
    // Painted at now: nothing waits.
    void painted(std::int64_t now);
    // When to paint what waits; nothing when nothing does.
    std::optional<std::int64_t> due() const { return due_; }

private:
    std::int64_t soonest(std::int64_t now) const;
    int frameMs_;
    std::optional<std::int64_t> due_;
    std::optional<std::int64_t> lastPaint_, lastFrame_;
    std::int64_t framePeriod_ = 0;
};

}  // namespace pm48::app
