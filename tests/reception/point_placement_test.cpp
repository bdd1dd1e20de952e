// SPDX-License-Identifier: GPL-3.0-or-later
// The padded figure text and point placement that every figure and count of
// the readout goes through. Which label gets which width and point is left to
// the readout scenario files.
#include <gtest/gtest.h>

#include "reception/readout_rendering.h"

namespace {

TEST(PaddedText, putsZerosInFrontUpToTheWidthAndNeverCuts) {
    EXPECT_EQ(pm48::paddedText(5, 4), "0005");
    EXPECT_EQ(pm48::paddedText(0, 5), "00000");
    EXPECT_EQ(pm48::paddedText(1234, 4), "1234");
    EXPECT_EQ(pm48::paddedText(12345, 4), "12345");
    EXPECT_EQ(pm48::paddedText(-5, 4), "00-5");  // the zeros go in front of the sign
    EXPECT_EQ(pm48::paddedText(-32768, 4), "-32768");
}

TEST(PointPlacement, putsThePointAfterCDigitsOrLeavesTheCaption) {
    const struct {
        const char* padded;
        int width, c;
        const char* point;
        const char* caption;  // nullptr: the caption stays as it was
    } cases[] = {
        {"0123", 4, 1, ".", "0.123"},
        {"0123", 4, 2, ".", "01.23"},
        {"0123", 4, 3, ".", "012.3"},
        {"0123", 4, 4, ".", "0123"},
        {"0123", 4, 0, ".", nullptr},
        {"0123", 4, 5, ".", nullptr},
        {"0123", 4, -1, ".", nullptr},
        {"0005", 4, 3, " ", "000 5"},
        {"09296", 5, 1, ".", "0.9296"},
        {"09296", 5, 2, ".", "09.296"},
        {"09296", 5, 4, ".", "0929.6"},
        {"09296", 5, 5, ".", "09296"},
        {"09296", 5, 6, ".", nullptr},
        // Longer than the width: the first c and the last width - c characters, the middle left out.
        {"12345", 4, 1, ".", "1.345"},
        {"12345", 4, 3, ".", "123.5"},
        {"12345", 4, 4, ".", "12345"},
        {"-32768", 4, 2, ".", "-3.68"},
        {"123456", 5, 1, ".", "1.3456"},
    };
    for (const auto& c : cases) {
        std::string out = "unchanged";
        const bool placed = pm48::placePoint(c.padded, c.width, c.c, c.point, out);
        SCOPED_TRACE(std::string(c.padded) + " c=" + std::to_string(c.c));
        EXPECT_EQ(placed, c.caption != nullptr);
        EXPECT_EQ(out, c.caption ? c.caption : "unchanged");
    }
}

}  // namespace
