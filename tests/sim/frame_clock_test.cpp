// SPDX-License-Identifier: GPL-3.0-or-later
// The frame rate in virtual time: the limit of the line, a steady rate
// without drift, and no burst after a stall.
#include <gtest/gtest.h>

#include "frame_clock.h"

namespace pm48::sim {
namespace {

// Frames taken while stepping a clock from 0 to endUs in steps of stepUs, endUs included.
int framesTaken(FrameClock& clock, std::int64_t endUs, std::int64_t stepUs) {
    int n = 0;
    for (std::int64_t t = 0; t < endUs; t += stepUs) n += clock.take(t) ? 1 : 0;
    return n + (clock.take(endUs) ? 1 : 0);
}

TEST(FrameRate, TheLineCarriesOneTo36FramesASecond) {
    EXPECT_FALSE(frameRateProblem(1));
    EXPECT_FALSE(frameRateProblem(5));
    EXPECT_FALSE(frameRateProblem(36));
    for (long long bad : {0LL, -5LL, 37LL, 1000LL}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(frameRateProblem(bad));
    }
    EXPECT_NE(frameRateProblem(37)->find("at most 36"), std::string::npos);
}

TEST(FrameClock, SendsTheRateItIsGivenWithoutDrift) {
    struct Case {
        int rate;
        std::int64_t stepUs;
    };
    // 7 and 36 do not divide a second evenly; a clock that rounded each period would drift.
    for (const Case c : {Case{5, 1000}, Case{7, 1000}, Case{36, 1000}, Case{36, 137}, Case{1, 250'000}}) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s, step " << c.stepUs);
        FrameClock clock(c.rate, 0);
        // The first frame at once, then rate a second: 10 s hold 10 * rate + 1 of them.
        EXPECT_EQ(framesTaken(clock, 10'000'000, c.stepUs), 10 * c.rate + 1);
    }
}

TEST(FrameClock, NothingBeforeItsTimeAndOneFrameAtATime) {
    FrameClock clock(5, 1'000'000);
    EXPECT_FALSE(clock.take(999'999));
    EXPECT_TRUE(clock.take(1'000'000));
    EXPECT_FALSE(clock.take(1'000'000));
    EXPECT_EQ(clock.nextDueUs(), 1'200'000);
    EXPECT_FALSE(clock.take(1'199'999));
    EXPECT_TRUE(clock.take(1'250'000));  // a little late: the next stays on the grid
    EXPECT_EQ(clock.nextDueUs(), 1'400'000);
}

TEST(FrameClock, AfterAStallStartsAfreshInsteadOfCatchingUp) {
    FrameClock clock(10, 0);
    EXPECT_TRUE(clock.take(0));
    EXPECT_TRUE(clock.take(5'000'000));  // 49 frames overdue: one goes out
    EXPECT_FALSE(clock.take(5'000'001));
    EXPECT_EQ(clock.nextDueUs(), 5'100'000);
}

}  // namespace
}  // namespace pm48::sim
