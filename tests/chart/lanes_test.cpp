// SPDX-License-Identifier: GPL-3.0-or-later
// Lanes: a lane's range is never narrower than 2 % of the largest magnitude
// and 20 counts of the meter's last digit, centred on the values, so that a
// figure's one-count noise stays a thin line; the bands lie inside their
// lanes, top to bottom, and an axis over the whole plot puts a lane's range
// exactly on its band; labels stay apart.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/lanes.h"

namespace pm48::chart {
namespace {

TEST(Lanes, theLastDigitIsTheMetersFinestForTheMagnitude) {
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Current, 1.5), 0.001);
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Current, 0.15), 0.001) << "d.ddd at the finest";
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Voltage, 12.6), 0.01);
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Power, 189), 0.1);
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Power, 1890), 1);
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Charge, 1.25), 0.0001);
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Energy, 13.5), 0.001);
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Temperature, 25), 0.1);
    EXPECT_DOUBLE_EQ(lastDigit(Channel::Current, 0), 0.001);
}

TEST(Lanes, aLaneIsWideEnoughForTheNoiseAndCentredOnTheValues) {
    const struct {
        const char* name;
        Channel c;
        double lo, hi;
        double narrowest;  // what the lane must span at least
        bool noise;        // the values are noise: a thin line, a fifth of the lane at most
    } rows[] = {
        {"1.500 A with one count of noise: 2 % of 1.501 A", Channel::Current, 1.499, 1.501, 0.02 * 1.501, true},
        {"a steady 12.60 V: 2 % of it", Channel::Voltage, 12.6, 12.6, 0.252, true},
        {"0.15 A: 20 counts of 0.001 A", Channel::Current, 0.149, 0.151, 0.02, true},
        {"a steady 25.0 °C: 20 counts of 0.1 °C", Channel::Temperature, 25, 25, 2, true},
        {"no current: 20 counts", Channel::Current, 0, 0, 0.02, true},
        {"a discharge, wider than any of that", Channel::Voltage, 9.0, 12.6, 3.6, false},
    };
    for (const auto& r : rows) {
        const ValueAxisRange got = laneRange(std::nullopt, r.c, r.lo, r.hi);
        EXPECT_GE(got.hi - got.lo, r.narrowest * (1 - 1e-9)) << r.name;
        EXPECT_LE(got.hi - got.lo, 2 * std::max(r.narrowest, r.hi - r.lo)) << r.name << ": round, not much wider";
        EXPECT_LE(got.lo, r.lo) << r.name;
        EXPECT_GE(got.hi, r.hi) << r.name;
        // Centred to within a tick: the values' middle near the lane's.
        const double tick = (got.hi - got.lo) / (got.ticks - 1);
        EXPECT_LE(std::abs((got.lo + got.hi) / 2 - (r.lo + r.hi) / 2), tick) << r.name;
        if (r.noise) { EXPECT_LE((r.hi - r.lo) / (got.hi - got.lo), 0.2) << r.name; }
    }
}

TEST(Lanes, aLaneKeepsItsRangeWhileTheNoiseStaysInside) {
    const ValueAxisRange first = laneRange(std::nullopt, Channel::Current, 1.499, 1.501);
    EXPECT_EQ(laneRange(first, Channel::Current, 1.500, 1.501), first);
    EXPECT_EQ(laneRange(first, Channel::Current, 1.499, 1.500), first);
    EXPECT_NE(laneRange(first, Channel::Current, 0, 1.5), first);
}

TEST(Lanes, bandsLieInsideTheirLanesTopToBottom) {
    for (std::size_t n = 1; n <= 7; ++n) {
        double above = 1;
        for (std::size_t k = 0; k < n; ++k) {
            const LaneBand b = laneBand(k, n);
            const double laneTop = 1 - double(k) / double(n), laneBottom = 1 - double(k + 1) / double(n);
            EXPECT_LT(b.top, laneTop) << k << " of " << n;
            EXPECT_GT(b.bottom, laneBottom) << k << " of " << n;
            EXPECT_GT(b.top - b.bottom, 0.7 / double(n)) << k << " of " << n;
            EXPECT_LE(b.top, above);
            above = b.bottom;
        }
    }
}

TEST(Lanes, anAxisOverThePlotPutsTheLanesRangeOnItsBand) {
    const ValueAxisRange r{1.48, 1.52, 5, 2};
    const LaneBand b = laneBand(1, 3);
    const auto [lo, hi] = bandAxisRange(r, b);
    EXPECT_NEAR((r.lo - lo) / (hi - lo), b.bottom, 1e-12);
    EXPECT_NEAR((r.hi - lo) / (hi - lo), b.top, 1e-12);
}

TEST(Lanes, labelsStayApartOnRoundValues) {
    const ValueAxisRange r{11.9, 12.2, 7, 2};  // a tick every 0.05
    EXPECT_EQ(laneTicks(r, 300).size(), 7u) << "50 px a tick: every tick";
    const auto every2 = laneTicks(r, 100);  // 16.7 px a tick
    const std::vector<double> want = {11.9, 12.0, 12.1, 12.2};
    ASSERT_EQ(every2.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(every2[i], want[i], 1e-9);
    const auto few = laneTicks(r, 40);  // 6.7 px a tick: every 5th, on multiples of 0.25
    ASSERT_EQ(few.size(), 1u);
    EXPECT_NEAR(few[0], 12.0, 1e-9);
}

}  // namespace
}  // namespace pm48::chart
