// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's rules that the rendering and the decoder share: the point
// positions the window draws at each width, the prefix flags' two senses and
// the values they leave alone, the clock's split at its edges and below zero.
#include <gtest/gtest.h>

#include <optional>

#include "protocol/frame_rules.h"

namespace {

using namespace pm48::protocol;

TEST(FrameRules, aPointStandsAfterOneToWidthDigitsAndNowhereElse) {
    const struct {
        int width;
        std::int32_t position;
        std::optional<int> after;
    } cases[] = {
        {4, 1, 3},       {4, 3, 1}, {4, 4, 0}, {4, 0, {}}, {4, 5, {}}, {4, -1, {}}, {4, 32767, {}},
        {4, -32768, {}}, {5, 1, 4}, {5, 4, 1}, {5, 5, 0},  {5, 0, {}}, {5, 6, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(digitsAfterPoint(c.position, c.width), c.after) << "width " << c.width << ", point " << c.position;
}

TEST(FrameRules, thePrefixFlagsHaveOppositeSensesAndOtherValuesLeaveThePrefix) {
    EXPECT_EQ(milliShown(0), true);
    EXPECT_EQ(milliShown(1), false);
    EXPECT_EQ(kiloShown(0), false);
    EXPECT_EQ(kiloShown(1), true);
    for (std::int32_t other : {2, -1, 256, -32768}) {
        EXPECT_EQ(milliShown(other), std::nullopt) << other;
        EXPECT_EQ(kiloShown(other), std::nullopt) << other;
    }
}

TEST(FrameRules, theClockShowsWholeSixtiesAndARestAndNoSixtiesBelowZero) {
    const struct {
        std::int32_t count;
        const char* sixties;
        const char* rest;
    } cases[] = {
        {0, "00", "00"},     {9, "00", "09"},      {59, "00", "59"}, {60, "01", "00"},   {605, "10", "05"},
        {6000, "100", "00"}, {32767, "546", "07"}, {-1, "00", "-1"}, {-60, "00", "-60"}, {-32768, "00", "-32768"},
    };
    for (const auto& c : cases) {
        const ClockParts parts = clockParts(c.count);
        EXPECT_EQ(clockPartText(parts.sixties), c.sixties) << c.count;
        EXPECT_EQ(clockPartText(parts.rest), c.rest) << c.count;
    }
}

}  // namespace
