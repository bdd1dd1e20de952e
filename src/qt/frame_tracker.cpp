// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/frame_tracker.h"

#include <algorithm>

#include "protocol/frame.h"

namespace pm48 {

namespace {
// Follows frames by count alone: take hunts for the two header bytes, then passes over the rest of
// the frame, and its state outlasts the call, so a header or frame may be split between reads.
constexpr std::size_t kWhole = protocol::kLineFrameLength;
}

std::size_t FrameTracker::take(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (got_ > 0) {
            // Inside a frame: its bytes, whatever they are.
            const std::size_t part = std::min(kWhole - got_, bytes.size() - i);
            got_ += part;
            i += part;
            if (got_ == kWhole) got_ = 0;
            continue;
        }
        const std::uint8_t b = bytes[i++];
        if (afterFA_ && b == protocol::kHeader2) {
            got_ = 2;
            afterFA_ = false;
        } else {
            // A repeated first header byte keeps the flag set, so FA FA FC still starts a frame.
            afterFA_ = b == protocol::kHeader1;
        }
    }
    return lacking();
}

std::size_t FrameTracker::lacking() const {
    if (got_ > 0) return kWhole - got_;
    return afterFA_ ? kWhole - 1 : kWhole;
}

}  // namespace pm48
