// SPDX-License-Identifier: GPL-3.0-or-later
// The axes' steps: a followed span ends at the next whole step of the clock
// and stays put until the newest reading passes it; a value axis runs
// between round numbers and keeps its range while the values stay inside it
// and fill more than a third of it.
#include <gtest/gtest.h>

#include <limits>

#include "chart/axis_steps.h"

namespace pm48::chart {
namespace {

constexpr double kEverything = std::numeric_limits<double>::infinity();

TEST(FollowedSpan, endsAtTheNextWholeStepOfTheClock) {
    const struct {
        double first, newest, span, origin;
        TimeAxisSpan want;
    } rows[] = {
        {0, 71.9, 60, 0, {15, 75, 7}},
        {0, 75, 60, 0, {15, 75, 7}},                   // on the step: the newest at the right edge
        {0, 75.001, 60, 0, {20, 80, 7}},               // just past it: the next step
        {0, 71.9, 60, 1797897600.3, {14.7, 74.7, 7}},  // whole seconds of the clock, not of the history
        {0, 61, 600, 0, {-480, 120, 6}},               // ticks every 2 min
        {0, 1, 3600, 0, {-3300, 300, 7}},              // every 10 min
        {10, 110, kEverything, 0, {10, 110, 7}},
        {10, 111, kEverything, 0, {10, 120, 7}},
        {10, 10, kEverything, 0, {10, 11, 7}},  // one reading: a second
    };
    for (const auto& r : rows) {
        const TimeAxisSpan got = followedSpan(r.first, r.newest, r.span, r.origin);
        EXPECT_NEAR(got.t0, r.want.t0, 1e-6) << r.newest << " over " << r.span;
        EXPECT_NEAR(got.t1, r.want.t1, 1e-6) << r.newest << " over " << r.span;
        EXPECT_EQ(got.ticks, r.want.ticks) << r.newest << " over " << r.span;
    }
}

TEST(FollowedSpan, staysPutWhileReadingsArriveWithinAStep) {
    for (double t = 70.01; t <= 75; t += 1 / 36.0) {
        const TimeAxisSpan s = followedSpan(0, t, 60, 0);
        EXPECT_EQ(s.t1, 75) << t;
    }
}

TEST(ValueAxisRange, runsBetweenRoundNumbersAndKeepsItsRangeWhileTheValuesFit) {
    const struct {
        const char* name;
        std::optional<ValueAxisRange> current;
        double lo, hi;
        ValueAxisRange want;
    } rows[] = {
        {"new", std::nullopt, 11.95, 12.05, {11.94, 12.06, 7, 2}},
        {"new, from round values", std::nullopt, 0, 1000, {0, 1000, 6, 0}},
        {"one value", std::nullopt, 12, 12, {11, 13, 5, 1}},
        {"zero", std::nullopt, 0, 0, {-0.6, 0.6, 7, 1}},
        {"inside, filling it", ValueAxisRange{11.9, 12.1, 5, 2}, 11.96, 12.04, {11.9, 12.1, 5, 2}},
        {"inside, on its edges", ValueAxisRange{11.9, 12.1, 5, 2}, 11.9, 12.1, {11.9, 12.1, 5, 2}},
        {"above it", ValueAxisRange{11.9, 12.1, 5, 2}, 11.96, 12.11, {11.95, 12.15, 5, 2}},
        {"a third of it or less", ValueAxisRange{0, 20, 5, 0}, 11.9, 12.1, {11.9, 12.1, 5, 2}},
    };
    for (const auto& r : rows) {
        const ValueAxisRange got = valueAxisRange(r.current, r.lo, r.hi);
        EXPECT_NEAR(got.lo, r.want.lo, 1e-9) << r.name;
        EXPECT_NEAR(got.hi, r.want.hi, 1e-9) << r.name;
        EXPECT_EQ(got.ticks, r.want.ticks) << r.name;
        EXPECT_EQ(got.decimals, r.want.decimals) << r.name;
    }
}

}  // namespace
}  // namespace pm48::chart
