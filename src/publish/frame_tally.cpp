// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/frame_tally.h"

namespace pm48::publish {

void FrameTally::feed(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) {
        if (fill_ < 0) {
            // last_ outlives the call, so a header split between two chunks is found, and FA FA FC
            // still matches. Inside a body, FA FC is plain data.
            if (last_ == protocol::kHeader1 && b == protocol::kHeader2) fill_ = 0;
            last_ = b;
            continue;
        }
        body_[static_cast<std::size_t>(fill_++)] = b;
        if (fill_ < protocol::kFrameBytes) continue;
        ++(protocol::checkPasses(body_) ? good_ : failed_);
        fill_ = -1;
        last_ = 0;
    }
}

}  // namespace pm48::publish
