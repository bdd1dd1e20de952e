// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait before the next try to reach the broker: 1 s, doubling with each
// failure up to 60 s. A connection that held for a minute starts it over; a
// broker that takes the connection and drops it at once keeps it growing, so
// such a broker is not hammered.
#include <algorithm>
#include <cstdint>

namespace pm48::publish {

class Backoff {
public:
    static constexpr std::int64_t kFirstMs = 1'000;
    static constexpr std::int64_t kLongestMs = 60'000;
    static constexpr std::int64_t kHeldMs = 60'000;

    // The wait before the next try; the one after it is twice as long.
    std::int64_t next() {
        const std::int64_t wait = waitMs_;
        waitMs_ = std::min(waitMs_ * 2, kLongestMs);
        return wait;
    }
    // A connection ended after it held for heldMs.
    void connectionHeld(std::int64_t heldMs) {
        if (heldMs >= kHeldMs) waitMs_ = kFirstMs;
    }

private:
    std::int64_t waitMs_ = kFirstMs;
};

}  // namespace pm48::publish
