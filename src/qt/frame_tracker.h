// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many bytes the meter's frame on the line still lacks, from the bytes
// received so far: a whole frame (52) while hunting for the header FA FC, or
// after a frame is complete, else what is left of the one begun. The serial
// backend asks the line for that many bytes before it wakes the program, so
// a frame that arrives in pieces costs one wake-up. A guess about the line,
// never about the frame: the window's synchroniser decides what is a frame.
#include <cstddef>
#include <cstdint>
#include <span>

namespace pm48 {

class FrameTracker {
public:
    // Takes the bytes received next; the bytes the frame now lacks.
    std::size_t take(std::span<const std::uint8_t> bytes);
    std::size_t lacking() const;
    // The line starts anew (a port opened).
    void reset() { *this = FrameTracker{}; }

private:
    bool afterFA_ = false;  // hunting, the last byte was FA
    std::size_t got_ = 0;   // bytes of the frame begun, its header included; 0 while hunting
};

}  // namespace pm48
