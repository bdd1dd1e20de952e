// SPDX-License-Identifier: GPL-3.0-or-later
// What goes on the line for a frame: plain, split and noisy. The frames a
// reader then finds are checked in simulator_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>

#include "line_shaper.h"

namespace pm48::sim {
namespace {

std::vector<std::uint8_t> joined(const ShapedFrame& s) {
    std::vector<std::uint8_t> all;
    for (const TimedWrite& w : s.writes) all.insert(all.end(), w.bytes.begin(), w.bytes.end());
    return all;
}

const protocol::LineFrame kFrame = protocol::buildLine({{"volt", 1200}, {"voltPoint", 2}, {"select", 6}});

TEST(LineShaper, PlainIsTheFrameInOneWriteAtItsTime) {
    RandomSource random(1);
    const LineShaper shaper(LineNoise{}, 5);
    const ShapedFrame s = shaper.shape(kFrame, 123'456, random);
    ASSERT_EQ(s.writes.size(), 1u);
    EXPECT_EQ(s.writes[0].atUs, 123'456);
    EXPECT_TRUE(std::ranges::equal(s.writes[0].bytes, kFrame));
    EXPECT_EQ(s.strayBytes, 0);
    EXPECT_FALSE(s.badCheck);
}

TEST(LineShaper, SplitCutsTheSameBytesIntoWritesPacedLikeTheLine) {
    RandomSource random(7);
    const LineShaper shaper(LineNoise{true, false}, 36);
    std::size_t most = 0;
    for (int i = 0; i < 200; ++i) {
        const ShapedFrame s = shaper.shape(kFrame, 1'000'000, random);
        ASSERT_TRUE(std::ranges::equal(joined(s), kFrame));
        ASSERT_GE(s.writes.size(), 2u);
        ASSERT_LE(s.writes.size(), 4u);
        most = std::max(most, s.writes.size());
        std::size_t offset = 0;
        for (const TimedWrite& w : s.writes) {
            ASSERT_FALSE(w.bytes.empty());
            // Each write leaves when its first byte would on a 19200-baud line.
            EXPECT_EQ(w.atUs, 1'000'000 + static_cast<std::int64_t>(offset) * 520);
            offset += w.bytes.size();
        }
        // All of it is out before the next frame is due at 36 a second.
        EXPECT_LT(s.writes.back().atUs, 1'000'000 + 1'000'000 / 36);
    }
    EXPECT_EQ(most, 4u);
}

TEST(LineShaper, NoiseAddsStrayBytesThatCannotMakeAHeaderAndSometimesABadCheck) {
    struct Case {
        int rate;
        int mostStray;
    };
    // 36 frames of 52 bytes leave room for one more byte a frame on the line.
    for (const Case c : {Case{5, 6}, Case{36, 1}}) {
        SCOPED_TRACE(c.rate);
        RandomSource random(3);
        const LineShaper shaper(LineNoise{false, true}, c.rate);
        int withStray = 0, bad = 0, most = 0;
        for (int i = 0; i < 1000; ++i) {
            const ShapedFrame s = shaper.shape(kFrame, 0, random);
            const auto line = joined(s);
            ASSERT_EQ(line.size(), protocol::kLineFrameLength + static_cast<std::size_t>(s.strayBytes));
            const auto frameStart = line.begin() + s.strayBytes;
            ASSERT_TRUE(std::none_of(line.begin(), frameStart, [](auto b) { return b == 0xFA || b == 0xFC; }));
            ASSERT_TRUE(std::equal(frameStart, line.end() - 1, kFrame.begin()));
            ASSERT_EQ(line.back() != kFrame[51], s.badCheck);
            withStray += s.strayBytes > 0;
            bad += s.badCheck;
            most = std::max(most, s.strayBytes);
        }
        EXPECT_EQ(most, c.mostStray);
        EXPECT_GT(withStray, 200);  // about one frame in three
        EXPECT_LT(withStray, 480);
        EXPECT_GT(bad, 10);  // about one in 25
        EXPECT_LT(bad, 100);
    }
}

}  // namespace
}  // namespace pm48::sim
