// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What goes on the line for one frame. Plain: the 52 bytes in one write.
// With split, the bytes are cut at random places into up to four writes,
// each at the moment its first byte would leave a real 19200-baud line. With
// noise, stray bytes come before some frames (never FA or FC, so they cannot
// pass for a header, even with an FA a reader still remembers from earlier,
// and never more than the line has room for beside the frames)
// and now and then a frame carries a wrong check byte.
#include <cstdint>
#include <vector>

#include "protocol/frame.h"
#include "random_source.h"

namespace pm48::sim {

struct TimedWrite {
    std::int64_t atUs = 0;
    std::vector<std::uint8_t> bytes;
};

struct ShapedFrame {
    std::vector<TimedWrite> writes;  // in time order
    int strayBytes = 0;
    bool badCheck = false;
};

struct LineNoise {
    bool split = false;
    bool noise = false;
};

class LineShaper {
public:
    LineShaper(LineNoise noise, int rate);
    ShapedFrame shape(const protocol::LineFrame& frame, std::int64_t atUs, RandomSource& random) const;

private:
    LineNoise noise_;
    int maxStray_;
};

}  // namespace pm48::sim
