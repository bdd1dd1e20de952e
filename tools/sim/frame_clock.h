// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the meter sends its frames: a steady rate, in microseconds of whatever
// clock the caller keeps (the monotonic clock in pm48-sim, a plain counter in
// the tests). Frame k is due at start + k seconds / rate, so the rate does not
// drift; a sender that fell behind by more than a frame starts afresh instead
// of sending a burst.
#include <cstdint>
#include <optional>
#include <string>

namespace pm48::sim {

// 19200 baud, 10 bits a byte: 1920 bytes a second, 36 whole frames of 52.
constexpr int kLineBytesPerSecond = 1920;
constexpr int kMaxFrameRate = 36;

// Empty when the rate can be sent, else why not.
std::optional<std::string> frameRateProblem(long long rate);

class FrameClock {
public:
    FrameClock(int rate, std::int64_t startUs) : rate_(rate), startUs_(startUs) {}

    std::int64_t nextDueUs() const { return startUs_ + count_ * 1'000'000 / rate_; }
    std::int64_t periodUs() const { return 1'000'000 / rate_; }
    // Whether a frame is due at nowUs; if so it counts as sent.
    bool take(std::int64_t nowUs);

private:
    int rate_;
    std::int64_t startUs_;
    std::int64_t count_ = 0;
};

}  // namespace pm48::sim
