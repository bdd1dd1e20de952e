// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frameHex and ringHex: 101 slots of one byte each, shown as two upper-case hex
// digits, or "0" for a slot that has never been filled (which counts as 0).
#include <array>
#include <cstdint>
#include <string>

#include "protocol/frame.h"

namespace pm48 {

class ByteSlots {
public:
    static constexpr int kSize = 101;
    ByteSlots() { clear(); }
    void clear() { slots_.fill(-1); }
    void set(int i, std::uint8_t b) { slots_[static_cast<std::size_t>(i)] = b; }
    bool filled(int i) const { return slots_[static_cast<std::size_t>(i)] >= 0; }
    // The slot's value; a never-filled slot counts 0.
    std::uint8_t value(int i) const {
        return filled(i) ? static_cast<std::uint8_t>(slots_[static_cast<std::size_t>(i)]) : 0;
    }
    std::string text(int i) const { return filled(i) ? protocol::hexByte(value(i)) : std::string("0"); }

    // Slots 1 to 50 as a frame: slot n holds frame byte n.
    protocol::FrameBody body() const {
        protocol::FrameBody b{};
        for (int n = 1; n <= protocol::kFrameBytes; ++n) b[static_cast<std::size_t>(n - 1)] = value(n);
        return b;
    }

private:
    std::array<std::int16_t, kSize> slots_;
};

}  // namespace pm48
