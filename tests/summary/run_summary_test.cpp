// SPDX-License-Identifier: GPL-3.0-or-later
// The summary of a run, reading by reading, for the table of runs in
// summary_runs.h (figures worked out by hand there), and how a summary is
// written: durations and the JSON object. The same runs through a recording
// and the chart's history are tests/chart/run_summaries_test.cpp's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "summary/run_summary.h"
#include "summary/summary_text.h"
#include "summary_runs.h"

namespace pm48::summary {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// Source. None gets its own text here and is not passed to sourceName.
void PrintTo(Source s, std::ostream* os) { *os << (s == Source::None ? "none" : sourceName(s)); }

namespace testing_runs {
void PrintTo(const TestRun& r, std::ostream* os) { *os << r.name; }
}  // namespace testing_runs

namespace {

using testing_runs::TestRun;

class SummaryTable : public testing::TestWithParam<TestRun> {};

// A fresh builder takes one run's samples in time order, and its result is compared field by field
// with the run's want.
TEST_P(SummaryTable, givesTheFiguresWorkedOutByHand) {
    const TestRun& run = GetParam();
    SummaryBuilder b;
    for (const Sample& s : run.samples) b.add(s);
    const RunSummary got = b.result();
    const RunSummary& want = run.want;
    EXPECT_EQ(got.readings, want.readings);
    EXPECT_DOUBLE_EQ(got.start, want.start);
    EXPECT_DOUBLE_EQ(got.end, want.end);
    EXPECT_NEAR(got.covered, want.covered, 1e-9);
    EXPECT_EQ(got.voltageFirst, want.voltageFirst);
    EXPECT_EQ(got.voltageLast, want.voltageLast);
    // A missing figure becomes -1, which no run expects, so it fails the comparison instead of
    // being read from an empty optional. The expected side is dereferenced unchecked: each run in
    // the table must set its minimum and both means.
    EXPECT_NEAR(got.voltageMin.value_or(-1), *want.voltageMin, 1e-12);
    EXPECT_EQ(got.voltageMax, want.voltageMax);
    EXPECT_NEAR(got.meanCurrent.value_or(-1), *want.meanCurrent, 1e-9);
    EXPECT_NEAR(got.meanPower.value_or(-1), *want.meanPower, 1e-9);
    EXPECT_NEAR(got.charge.value, want.charge.value, 1e-9);
    EXPECT_EQ(got.charge.source, want.charge.source);
    EXPECT_NEAR(got.energy.value, want.energy.value, 1e-9);
    EXPECT_EQ(got.energy.source, want.energy.source);
    // The time of the first reading with the output off: 3010 in the discharge, whose last reading
    // with it on is at 3000. Runs that stay on expect nullopt.
    EXPECT_EQ(got.outputOff, want.outputOff);
}

// GoogleTest rejects names with spaces or punctuation and names used twice, so "a discharge to its
// cut-off" becomes a_discharge_to_its_cut_off. Runs must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Runs, SummaryTable, testing::ValuesIn(testing_runs::runs()), [](const auto& info) {
    std::string n;
    for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST(Summary, ofOneReadingOrNone) {
    SummaryBuilder b;
    EXPECT_EQ(b.result().readings, 0u);
    EXPECT_EQ(b.result().charge.source, Source::None);
    EXPECT_FALSE(b.result().meanCurrent);
    // The Ah counter is unknown and the Wh counter stands at 3.25. A counter's first value is only
    // its baseline, so the energy is 0 yet still comes from the meter.
    b.add({5, 12.5, 1.5, 18.75, testing_runs::kUnknown, 3.25, true, false});
    const RunSummary s = b.result();
    EXPECT_EQ(s.duration(), 0);
    EXPECT_EQ(s.meanCurrent, 1.5) << "one reading is its own mean";
    EXPECT_EQ(s.charge.source, Source::None) << "nothing counted, nothing integrated";
    EXPECT_EQ(s.energy.source, Source::Meter);
    EXPECT_EQ(s.energy.value, 0);
}

TEST(SummaryText, durationsAsHoursMinutesAndSeconds) {
    EXPECT_EQ(durationText(0), "0:00:00");
    EXPECT_EQ(durationText(5.4), "0:00:05");
    EXPECT_EQ(durationText(3723), "1:02:03");
    EXPECT_EQ(durationText(97200), "27:00:00");
    EXPECT_EQ(durationText(-5), "-0:00:05");
    // Rounding to tenths carries into the minutes: 59.96 s becomes 60.0 s, shown as 0:01:00.0.
    EXPECT_EQ(durationText(59.96, true), "0:01:00.0");
    EXPECT_EQ(durationText(5.34, true), "0:00:05.3");
}

TEST(SummaryText, aSummaryAsJson) {
    SummaryBuilder b;
    // Kept in a local because a range-for over runs().front().samples could outlive the temporary
    // vector.
    const auto runs = testing_runs::runs();
    for (const Sample& s : runs.front().samples) b.add(s);
    // The second argument is the moment of sample time 0, in milliseconds since the Unix epoch;
    // 3010 s later is 00:50:10.
    const auto j = nlohmann::json::parse(summaryJson(b.result(), 1797897600000));
    EXPECT_EQ(j["readings"], 361);
    EXPECT_EQ(j["start"], "2026-12-22T00:00:00.000Z");
    EXPECT_EQ(j["end"], "2026-12-22T01:00:00.000Z");
    EXPECT_EQ(j["duration_s"], 3600);
    EXPECT_EQ(j["voltage_V"]["first"], 12.6);
    EXPECT_EQ(j["voltage_V"]["min"], 9.0);
    EXPECT_NEAR(j["charge_Ah"]["value"].get<double>(), 1.25, 1e-12);
    EXPECT_EQ(j["charge_Ah"]["source"], "meter");
    EXPECT_EQ(j["output_off"], "2026-12-22T00:50:10.000Z");
    EXPECT_EQ(j["output_off_after_s"], 3010);
    EXPECT_EQ(nlohmann::json::parse(summaryJson(SummaryBuilder().result(), 0)), nlohmann::json({{"readings", 0}}));
}

}  // namespace
}  // namespace pm48::summary
