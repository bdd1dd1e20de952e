// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_shaper.h"

#include <algorithm>
#include <set>

#include "frame_clock.h"

namespace pm48::sim {

namespace {
// Builds the bytes sent for one frame and gives each piece its send time. Stray bytes go in first,
// then the frame, whose last byte may be altered, and the cuts come last, so a cut can also fall
// among the stray bytes. Nothing is remembered between frames except in the caller's random
// source.
constexpr int kMostStrayBytes = 6;
constexpr int kMostCuts = 3;
constexpr std::int64_t kByteTimeUs = 1'000'000 / kLineBytesPerSecond;
}  // namespace

// At 36 frames a second the line has 53 bytes a frame, which leaves room for 1 stray byte; at 10
// it has 192, and the cap of 6 applies.
LineShaper::LineShaper(LineNoise noise, int rate)
    : noise_(noise), maxStray_(std::min(kMostStrayBytes, kLineBytesPerSecond / rate - protocol::kLineFrameLength)) {}

ShapedFrame LineShaper::shape(const protocol::LineFrame& frame, std::int64_t atUs, RandomSource& random) const {
    ShapedFrame out;
    std::vector<std::uint8_t> line;
    if (noise_.noise) {
        if (maxStray_ > 0 && random.oneIn(3)) {
            out.strayBytes = random.between(1, maxStray_);
            for (int i = 0; i < out.strayBytes; ++i) {
                // 0 to FF without FA and FC: a reader's memory of an earlier FA
                // must not meet a stray FC either.
                auto b = static_cast<std::uint8_t>(random.below(254));
                // The order of these two steps matters: FA becomes FB, while FB becomes FC and
                // then FD.
                if (b >= 0xFA) ++b;
                if (b >= 0xFC) ++b;
                line.push_back(b);
            }
        }
        out.badCheck = random.oneIn(25);
    }
    line.insert(line.end(), frame.begin(), frame.end());
    // Adding 1 to 255 modulo 256 can never give the right byte back.
    if (out.badCheck) line.back() = static_cast<std::uint8_t>(line.back() + random.between(1, 255));

    std::set<std::size_t> cuts;
    if (noise_.split) {
        const int n = random.between(1, kMostCuts);
        // Cuts stay inside the line, so no write is empty; the set sorts them and merges equal
        // ones.
        for (int i = 0; i < n; ++i) cuts.insert(1 + random.below(static_cast<std::uint32_t>(line.size() - 1)));
    }
    cuts.insert(line.size());
    std::size_t from = 0;
    for (const std::size_t to : cuts) {
        out.writes.push_back({atUs + static_cast<std::int64_t>(from) * kByteTimeUs,
                              std::vector<std::uint8_t>(line.begin() + static_cast<std::ptrdiff_t>(from),
                                                        line.begin() + static_cast<std::ptrdiff_t>(to))});
        from = to;
    }
    return out;
}

}  // namespace pm48::sim
