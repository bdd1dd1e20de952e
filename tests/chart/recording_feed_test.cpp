// SPDX-License-Identifier: GPL-3.0-or-later
// A recording into the chart's history: rows at their elapsed_s, a second
// session appended to the file (elapsed_s from 0 again) placed after the
// wall-clock time between them and drawn as a break, and rows appended while
// the chart follows the file. Reading the formats is left to
// row_reader_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "chart/recording_feed.h"
#include "chart/reduction.h"
#include "record/row_format.h"

namespace {

using namespace pm48;

std::string rowText(std::int64_t unixMs, double elapsed, double volts) {
    record::Row r;
    r.unixMs = unixMs;
    r.elapsed_s = elapsed;
    r.reading.voltage_V = volts;
    std::string s;
    record::appendRow(s, record::Format::Csv, r);
    return s;
}

TEST(RecordingFeed, aSecondSessionComesAfterTheWallClockGapAsABreak) {
    const std::string path = testing::TempDir() + "feed_sessions.csv";
    std::ofstream(path) << record::headerLine(record::Format::Csv) << rowText(1'000'000, 5.0, 1)
                        << rowText(1'001'000, 6.0, 2)
                        << rowText(1'002'000, 7.0, 3)
                        // appended a minute later: elapsed from 0 again
                        << rowText(1'062'000, 0.0, 4) << rowText(1'063'000, 1.0, 5);
    chart::History h(chart::History::recordingTiers());
    chart::RecordingFeed feed(path);
    ASSERT_TRUE(feed.readMore(h)) << feed.error();
    EXPECT_EQ(feed.timeline().originUnixMs(), 995'000);
    auto s = h.summaries(chart::Channel::Voltage, 0, 100, 0.001);
    ASSERT_EQ(s.size(), 5u);
    std::vector<double> t;
    for (const auto& x : s) t.push_back(x.t);
    EXPECT_EQ(t, (std::vector<double>{5, 6, 7, 67, 68}));
    EXPECT_TRUE(s[3].breakBefore);

    std::ofstream(path, std::ios::app) << rowText(1'064'000, 2.0, 6);
    ASSERT_TRUE(feed.readMore(h));
    EXPECT_EQ(h.lastTime(), 69);
    EXPECT_EQ(feed.rows(), 6u);
    std::remove(path.c_str());
}

}  // namespace
