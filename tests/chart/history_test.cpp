// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's history: the gap rule, every reading kept while the finest
// tier holds it, older stretches from buckets that keep each spike, and a
// query across the tiers' seams. The memory of a day is measured in
// tests/bench/chart_history_bench.cpp, not here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/draw_pace.h"
#include "chart/gap_rule.h"
#include "chart/history.h"
#include "chart/reduction.h"

namespace {

using namespace pm48::chart;

// One stream for the gap rule: its name becomes the test's suffix, so it must be unique and made
// of letters and digits only. The times are in seconds, oldest first.
struct GapCase {
    std::string name;
    std::vector<double> times;
    std::vector<int> breaksAt;  // indexes of the readings that start a new piece
};

class GapRuleTable : public testing::TestWithParam<GapCase> {};

TEST_P(GapRuleTable, breaksAfterMoreThanTwoSecondsOrThreePeriods) {
    // The rule carries state from one reading to the next, so each case gets a new one and feeds
    // it every time in order.
    GapRule rule;
    std::vector<int> got;
    for (std::size_t i = 0; i < GetParam().times.size(); ++i)
        if (rule.startsGap(GetParam().times[i])) got.push_back(int(i));
    EXPECT_EQ(got, GetParam().breaksAt);
}

// Each time is worked out from its index, not by adding up, so rounding does not pile up over a
// long stream.
std::vector<double> every(double period, int n, double from = 0) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + i * period);
    return v;
}
std::vector<double> joined(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The 36-a-second pieces are joined one period after the last reading plus the silence: the last
// is at 99/36 s, so "2.1 s" is really about 2.13 s and "1.9 s" about 1.93 s, on either side of the
// 2 s limit. At one a second three periods make 3 s, so 2.9 s holds and 3.1 s breaks.
INSTANTIATE_TEST_SUITE_P(
    Streams, GapRuleTable,
    testing::Values(
        GapCase{"steady36", every(1 / 36.0, 500), {}},
        GapCase{"silence2point1sAt36", joined(every(1 / 36.0, 100), every(1 / 36.0, 10, 100 / 36.0 + 2.1)), {100}},
        GapCase{"silence1point9sAt36", joined(every(1 / 36.0, 100), every(1 / 36.0, 10, 100 / 36.0 + 1.9)), {}},
        GapCase{"rowsEvery10s", every(10, 50), {}},
        GapCase{"rowsEvery10sThenAMinute", joined(every(10, 5), every(10, 5, 40 + 60)), {5}},
        GapCase{"oneAsecond2point9sIsNoGap", joined(every(1, 5), every(1, 3, 4 + 2.9)), {}},
        GapCase{"oneAsecond3point1sIsAGap", joined(every(1, 5), every(1, 3, 4 + 3.1)), {5}},
        GapCase{"theFirstIntervalNeverBreaks", {0, 30, 30.5, 31}, {}}, GapCase{"sameTimeTwice", {0, 0, 0, 1, 4}, {4}}),
    [](const auto& info) { return info.param.name; });

// Current gets a tenth of the value, so a query that mixes it up with another channel shows.
ChannelValues values(float v) {
    ChannelValues c;
    c.fill(v);
    c[index(Channel::Current)] = v / 10;
    return c;
}

TEST(History, keepsEveryReadingOfTheLastHourExactly) {
    History h;
    std::vector<float> sent;
    for (int i = 0; i < 36 * 600; ++i) {
        sent.push_back(12.f + (i % 97) * 0.001f);
        h.add(i / 36.0, values(sent.back()));
    }
    // A column of 0.001 s is narrower than the 1/36 s between readings, so nothing needs merging
    // and each summary is a single reading.
    auto s = h.summaries(Channel::Voltage, 0, h.lastTime(), 0.001);
    ASSERT_EQ(s.size(), sent.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].last, sent[i]);
        EXPECT_DOUBLE_EQ(s[i].t, i / 36.0);
    }
    auto a = h.summaries(Channel::Current, 100, 101, 0.001);
    ASSERT_FALSE(a.empty());
    EXPECT_FLOAT_EQ(a.front().last, sent[36 * 100 - 1] / 10) << "one reading before the span, for its left edge";
}

TEST(History, olderThanAnHourComesFromSecondBucketsThatKeepTheSpikes) {
    History h;
    const int n = 36 * 7200;  // two hours
    // The spikes fall at about 1000.1 s and 2000.3 s, both more than an hour before the end.
    for (int i = 0; i < n; ++i) h.add(i / 36.0, values(i == 36 * 1000 + 5 ? 77.f : i == 36 * 2000 + 9 ? -3.f : 1.f));
    // The first hour at fine resolution: only buckets are left.
    auto early = h.summaries(Channel::Voltage, 0, 3000, 0.001);
    EXPECT_LE(early.size(), 3002u);
    EXPECT_GE(early.size(), 3000u);
    float hi = -1e9f, lo = 1e9f;
    for (const Summary& s : early) {
        hi = std::max(hi, s.max);
        lo = std::min(lo, s.min);
    }
    EXPECT_EQ(hi, 77.f);
    EXPECT_EQ(lo, -3.f);
    // Across the seam: buckets, then every reading, in time order and with no break.
    auto seam = h.summaries(Channel::Voltage, 3500, 3700, 0.001);
    for (std::size_t i = 1; i < seam.size(); ++i) {
        EXPECT_LE(seam[i - 1].tEnd, seam[i].t);
        EXPECT_FALSE(seam[i].breakBefore);
    }
    // The 100 s after the seam alone hold 3,600 readings; second buckets throughout would give
    // only about 200.
    EXPECT_GT(seam.size(), 36u * 100);
    // Columns a minute wide take the minute buckets, 7.2 s wide the second ones.
    EXPECT_LE(h.summaries(Channel::Voltage, 0, 7200, 60).size(), 122u);
    EXPECT_LE(h.summaries(Channel::Voltage, 0, 7200, 7.2).size(), 7202u);
}

TEST(History, aSilenceIsABreakInEveryTierAndInTheDrawing) {
    History h;
    for (int i = 0; i < 36 * 100; ++i) h.add(i / 36.0, values(2));
    for (int i = 0; i < 36 * 100; ++i) h.add(130 + i / 36.0, values(3));  // 30 s without frames
    // The last reading is at about 229.97 s, so the next comes 1.03 s later, too soon for the gap
    // rule: only this call makes the second break.
    h.breakLine();
    h.add(231, values(4));  // an unplug, however short
    // With 60 s columns the 30 s silence is shorter than a column, and it must still show.
    for (double perColumn : {0.001, 1.0, 60.0}) {
        auto s = h.summaries(Channel::Voltage, 0, 240, perColumn);
        auto drawn = reduceToColumns(s, 0, 240, 240);
        int breaks = 0;
        for (const PlotPoint& p : drawn) breaks += std::isnan(p.v);
        EXPECT_EQ(breaks, 2) << perColumn << " s a column";
    }
}

TEST(History, forEachFinestGivesTheReadingsInTheSpan) {
    History h;
    for (int i = 0; i < 100; ++i) h.add(i * 0.5, values(float(i)));
    std::vector<double> ts;
    // Both ends of the span count. Half seconds are exact in binary, so the times can be compared
    // for equality.
    h.forEachFinest(10, 12, [&](double t, const ChannelValues& v) {
        ts.push_back(t);
        EXPECT_EQ(v[index(Channel::Voltage)], float(t * 2));
    });
    EXPECT_EQ(ts, (std::vector<double>{10, 10.5, 11, 11.5, 12}));
}

TEST(History, aRecordingKeepsEveryRowHoweverOld) {
    History h(History::recordingTiers());
    for (int i = 0; i < 36 * 4000; ++i) h.add(i / 36.0, values(1));
    // Readings 0 to 360 lie in the span, 361 of them, and one more follows its right edge; none
    // comes before 0.
    EXPECT_EQ(h.summaries(Channel::Power, 0, 10, 0.001).size(), 36u * 10 + 2);
}

// The interval is the time one column covers, held between 200 and 1000 ms: 600 s on 1000 columns
// gives 600 ms, 60 s gives 60 and is raised to 200. No columns at all gives the longest.
TEST(DrawPace, atMostFiveTimesASecondAndNoMoreOftenThanAColumnFills) {
    const struct {
        double span;
        int columns;
        int ms;
    } rows[] = {{60, 1000, 200},     {10, 1000, 200}, {600, 1000, 600}, {3600, 1000, 1000},
                {86400, 1000, 1000}, {600, 0, 1000},  {150, 600, 250}};
    for (const auto& r : rows) EXPECT_EQ(drawIntervalMs(r.span, r.columns), r.ms) << r.span << " s on " << r.columns;
}

}  // namespace
