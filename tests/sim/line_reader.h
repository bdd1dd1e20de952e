// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames on the simulator's line, found the way a reader hunting for the
// header FA FC finds them.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frame.h"

namespace pm48::sim::test {

// Splits a byte stream into frames the way a reader hunting for FA FC would;
// keeps what is left over for the next call.
class FrameCollector {
public:
    void add(const std::vector<std::uint8_t>& bytes);
    // Reads what fd holds now into the collector.
    void readFrom(int fd);
    std::vector<protocol::LineFrame> frames;  // every whole frame found so far, good or bad
    std::size_t goodCount() const;

private:
    std::vector<std::uint8_t> pending_;
};

// A frame field read back from the line, big-endian and signed as the program reads it.
std::int64_t fieldOf(const protocol::LineFrame& frame, const std::string& name);
bool checkPasses(const protocol::LineFrame& frame);

}  // namespace pm48::sim::test
