// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the line breaks: a reading that comes more than max(2 s, 3 frame
// periods) after the one before starts a new piece of line. The frame period
// is the shortest of the last few intervals, so a stream of one row every
// 10 s (a recording made with a period) keeps its line, while a link that
// was down for a few seconds at 36 frames a second breaks it. The first
// interval has nothing to compare with and never breaks.
#include <array>
#include <cstddef>

namespace pm48::chart {

class GapRule {
public:
    static constexpr double kMinimumGap = 2.0;  // seconds
    static constexpr double kPeriods = 3.0;

    // Whether a reading at time t (seconds, not before the last one) starts a
    // new piece of line; remembers t.
    bool startsGap(double t);
    void reset() { *this = GapRule{}; }

private:
    static constexpr std::size_t kRemembered = 8;
    std::array<double, kRemembered> intervals_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    double last_ = 0;
    bool any_ = false;
};

}  // namespace pm48::chart
