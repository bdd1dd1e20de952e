// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole frames on the line, counted from the bytes as they arrive: a header
// FA FC and the 50 bytes behind it, whose check byte matched or not. The
// window only says which frames it accepted; this says how many came in
// broken (a bad cable, a wrong baud rate).
#include <cstdint>
#include <span>

#include "protocol/frame.h"

namespace pm48::publish {

class FrameTally {
public:
    void feed(std::span<const std::uint8_t> bytes);
    std::uint64_t good() const { return good_; }
    std::uint64_t failed() const { return failed_; }

private:
    protocol::FrameBody body_{};
    int fill_ = -1;  // -1: hunting for the header; else frame bytes collected
    std::uint8_t last_ = 0;
    std::uint64_t good_ = 0;
    std::uint64_t failed_ = 0;
};

}  // namespace pm48::publish
