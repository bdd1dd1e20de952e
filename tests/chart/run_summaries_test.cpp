// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's summaries: the table of runs of tests/summary/summary_runs.h
// written as recordings (CSV and JSON Lines) and opened as the chart opens
// them give the figures worked out by hand, both as the recording's own
// summary and as the summary of its history's whole span; a span of a run
// sums only what it shows. How a summary is worked out is
// tests/summary/run_summary_test.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "chart/recording_feed.h"
#include "chart/run_summaries.h"
#include "record/row_format.h"
#include "summary_runs.h"

namespace pm48::summary::testing_runs {
void PrintTo(const TestRun& r, std::ostream* os) { *os << r.name; }
}  // namespace pm48::summary::testing_runs

namespace pm48::chart {
namespace {

using summary::RunSummary;
using summary::Sample;
using summary::testing_runs::TestRun;
constexpr std::int64_t kOrigin = 1797897600000;

std::optional<double> known(double v) { return std::isnan(v) ? std::nullopt : std::optional(v); }

// The run as a recording: elapsed_s from 0 again in each part appended.
std::string recordingOf(const TestRun& run, record::Format f) {
    std::string text = record::headerLine(f);
    double partStart = 0;
    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        const Sample& s = run.samples[i];
        for (std::size_t p : run.newParts)
            if (p == i) partStart = s.t;
        record::Row row;
        row.unixMs = kOrigin + std::llround(s.t * 1000);
        row.elapsed_s = s.t - partStart;
        row.reading.voltage_V = known(s.voltage);
        row.reading.current_A = known(s.current);
        row.reading.power_W = known(s.power);
        row.reading.charge_Ah = known(s.charge);
        row.reading.energy_Wh = known(s.energy);
        if (s.outputOn) row.reading.output = *s.outputOn ? "on" : "off";
        record::appendRow(text, f, row);
    }
    return text;
}

// Within what a float of the history keeps.
void expectSummary(const RunSummary& got, const RunSummary& want) {
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-5 * std::max(1.0, std::abs(b)); };
    EXPECT_EQ(got.readings, want.readings);
    EXPECT_TRUE(near(got.start, want.start)) << got.start;
    EXPECT_TRUE(near(got.end, want.end)) << got.end;
    EXPECT_TRUE(near(got.covered, want.covered)) << got.covered;
    EXPECT_TRUE(near(got.voltageFirst.value_or(-1), *want.voltageFirst)) << got.voltageFirst.value_or(-1);
    EXPECT_TRUE(near(got.voltageLast.value_or(-1), *want.voltageLast)) << got.voltageLast.value_or(-1);
    EXPECT_TRUE(near(got.voltageMin.value_or(-1), *want.voltageMin)) << got.voltageMin.value_or(-1);
    EXPECT_TRUE(near(got.voltageMax.value_or(-1), *want.voltageMax)) << got.voltageMax.value_or(-1);
    EXPECT_TRUE(near(got.meanCurrent.value_or(-1), *want.meanCurrent)) << got.meanCurrent.value_or(-1);
    EXPECT_TRUE(near(got.meanPower.value_or(-1), *want.meanPower)) << got.meanPower.value_or(-1);
    EXPECT_TRUE(near(got.charge.value, want.charge.value)) << got.charge.value;
    EXPECT_EQ(got.charge.source, want.charge.source);
    EXPECT_TRUE(near(got.energy.value, want.energy.value)) << got.energy.value;
    EXPECT_EQ(got.energy.source, want.energy.source);
    EXPECT_EQ(got.outputOff.has_value(), want.outputOff.has_value());
    if (got.outputOff && want.outputOff) { EXPECT_TRUE(near(*got.outputOff, *want.outputOff)) << *got.outputOff; }
}

class RecordedRuns : public testing::TestWithParam<TestRun> {};

TEST_P(RecordedRuns, summariseAsTheRunDid) {
    for (auto [format, suffix] :
         {std::pair{record::Format::Csv, ".csv"}, std::pair{record::Format::JsonLines, ".jsonl"}}) {
        SCOPED_TRACE(suffix);
        // A file of each case's own: ctest runs the cases side by side.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string path = testing::TempDir() + name + suffix;
        std::ofstream(path, std::ios::binary) << recordingOf(GetParam(), format);
        History h(History::recordingTiers());
        RecordingFeed feed(path);
        ASSERT_TRUE(feed.readMore(h)) << feed.error();
        EXPECT_EQ(feed.timeline().originUnixMs(), kOrigin);
        {
            SCOPED_TRACE("the recording's summary");
            expectSummary(feed.summary(), GetParam().want);
        }
        {
            SCOPED_TRACE("its history's whole span");
            expectSummary(spanSummary(h, h.firstTime(), h.lastTime()), GetParam().want);
        }
        std::remove(path.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedRuns, testing::ValuesIn(summary::testing_runs::runs()), [](const auto& info) {
    std::string n;
    for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST(SpanSummary, sumsWhatTheSpanShowsAndMarksTheCutOffInIt) {
    const TestRun discharge = summary::testing_runs::runs().front();
    History h(History::recordingTiers());
    for (const Sample& s : discharge.samples)
        h.add(s.t, {float(s.voltage), float(s.current), float(s.power), 25.f, float(s.charge), float(s.energy), 0.f},
              s.outputOn);
    // The first 1500 s: 1.5 A * 1500 s / 3600 = 0.625 Ah, from 12.6 V to 12.6 - 3.6 * 1500 / 3000 = 10.8 V.
    const RunSummary first = spanSummary(h, 0, 1500);
    EXPECT_EQ(first.readings, 151u);
    EXPECT_NEAR(first.charge.value, 0.625, 1e-6);
    EXPECT_NEAR(*first.voltageLast, 10.8, 1e-5);
    EXPECT_FALSE(first.outputOff);
    // From 2900 s: the cut-off at 3010 s; the counter went from 1.2083 (as
    // the meter rounds 1.5 A * 2900 s / 3600) to 1.25 Ah.
    const RunSummary last = spanSummary(h, 2900, 3600);
    EXPECT_NEAR(last.outputOff.value_or(-1), 3010, 1e-9);
    EXPECT_NEAR(last.charge.value, 1.25 - 1.2083, 1e-6);
    EXPECT_EQ(last.charge.source, summary::Source::Meter);
    // After it, nothing flowed and nothing was counted.
    const RunSummary after = spanSummary(h, 3100, 3600);
    EXPECT_FALSE(after.outputOff);
    EXPECT_EQ(after.charge.value, 0);
    EXPECT_EQ(after.charge.source, summary::Source::Meter);
    EXPECT_EQ(spanSummary(h, 4000, 5000).readings, 0u);
}

}  // namespace
}  // namespace pm48::chart
