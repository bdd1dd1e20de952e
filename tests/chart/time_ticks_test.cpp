// SPDX-License-Identifier: GPL-3.0-or-later
// The time axis's ticks: the step for a table of spans (from seconds to
// months) and label room, and ticks on whole multiples of it, of the clock
// or of the time since the run began. That the chart draws them so is
// tests/app/chart/chart_window_test.cpp's.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/time_ticks.h"

namespace pm48::chart {
namespace {

TEST(TimeTicks, theStepIsTheSmallestRoundOneThatFits) {
    const struct {
        double span;
        int intervals;
        double step;
    } rows[] = {
        {7, 7, 1},
        {13, 7, 2},
        {30, 7, 5},
        {48, 7, 10},
        {60, 7, 10},
        {100, 7, 15},
        {200, 7, 30},
        {400, 7, 60},
        {600, 7, 120},
        {1800, 7, 300},
        {3600, 7, 600},
        {6000, 7, 900},
        {12000, 7, 1800},
        {20000, 7, 3600},
        {40000, 7, 7200},
        {70000, 7, 10800},
        {86400, 7, 21600},
        {259200, 7, 43200},
        {500000, 7, 86400},
        {864000, 7, 172800},
        {4320000, 7, 864000},
        {8640000, 7, 1728000},
        {60, 2, 30},
        {60, 20, 5},
        {0.5, 7, 1},  // never finer than a second
    };
    for (const auto& r : rows) EXPECT_EQ(timeTickStep(r.span, r.intervals), r.step) << r.span << " in " << r.intervals;
}

TEST(TimeTicks, fallOnWholeMultiplesOfTheStepOfTheClockOrTheRun) {
    const struct {
        const char* name;
        double t0, t1, step, origin;
        std::vector<double> want;
    } rows[] = {
        {"history time on the clock's whole seconds", 3.3, 63.3, 10, 0, {10, 20, 30, 40, 50, 60}},
        {"a clock 0.3 s past a whole second at history 0", 3.3, 43.3, 10, 1797897600.3, {9.7, 19.7, 29.7, 39.7}},
        {"the ends on ticks", 0, 30, 10, 0, {0, 10, 20, 30}},
        {"elapsed time: from the run's start at 2.5 s", 0, 40, 15, -2.5, {2.5, 17.5, 32.5}},
        {"before the run's start", 0, 20, 5, -12, {2, 7, 12, 17}},
        {"a zoom into one step", 11, 19, 10, 0, {}},
        {"an hour of 10-min steps on a clock 9 h ahead",
         1000,
         4600,
         600,
         1797897600 + 9 * 3600,
         {1200, 1800, 2400, 3000, 3600, 4200}},
    };
    for (const auto& r : rows) {
        const auto got = timeTicks(r.t0, r.t1, r.step, r.origin);
        ASSERT_EQ(got.size(), r.want.size()) << r.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], r.want[i], 1e-6) << r.name;
            if (i > 0) { EXPECT_NEAR(got[i] - got[i - 1], r.step, 1e-6) << r.name << ": uniform"; }
        }
    }
}

}  // namespace
}  // namespace pm48::chart
