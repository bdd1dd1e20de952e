// SPDX-License-Identifier: GPL-3.0-or-later
// The capacity curve: a discharge's voltage against the charge and the
// energy from the meter's counters, the integral where the counters stand
// still, and a reset of the counters that does not send the curve back.
// The runs are those of tests/summary/summary_runs.h.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/capacity_curve.h"
#include "summary_runs.h"

namespace pm48::chart {
namespace {

using summary::Source;
using summary::testing_runs::TestRun;

History historyOf(const TestRun& run) {
    History h(History::recordingTiers());
    for (const summary::Sample& s : run.samples)
        h.add(s.t, {float(s.voltage), float(s.current), float(s.power), 25.f, float(s.charge), float(s.energy), 0.f},
              s.outputOn);
    return h;
}

TestRun runNamed(const std::string& name) {
    for (const TestRun& r : summary::testing_runs::runs())
        if (r.name == name) return r;
    ADD_FAILURE() << name;
    return {};
}

TEST(CapacityCurve, aDischargeFallsAlongItsChargeToTheCutOff) {
    const History h = historyOf(runNamed("a discharge to its cut-off"));
    const CapacityCurve c = capacityCurve(h, Against::Charge, 500);
    EXPECT_EQ(c.source, Source::Meter);
    EXPECT_NEAR(c.extent, 1.25, 1e-6);
    ASSERT_GT(c.points.size(), 200u);
    EXPECT_NEAR(c.points.front().v, 12.6, 1e-5);
    // Linear in time, so linear in charge: 12.6 V at 0 down to 9.0 V at
    // 1.25 Ah, to the counter's last digit (3.6 V / 1.25 Ah * 0.0001 Ah).
    for (const PlotPoint& p : c.points) {
        ASSERT_FALSE(std::isnan(p.v));
        if (p.t < 1.25 - 1e-6) { EXPECT_NEAR(p.v, 12.6 - 3.6 * p.t / 1.25, 4e-4) << p.t; }
    }
    EXPECT_NEAR(c.points.back().v, 9.3, 1e-5) << "after the cut-off it recovers, at the same charge";
    const CapacityCurve e = capacityCurve(h, Against::Energy, 500);
    EXPECT_NEAR(e.extent, 13.5, 1e-5);
    EXPECT_EQ(e.source, Source::Meter);
}

TEST(CapacityCurve, isIntegratedWhereTheCountersStandStillAndGoesOnOverAReset) {
    const CapacityCurve stuck =
        capacityCurve(historyOf(runNamed("an unplug gap, the counters stuck at zero")), Against::Charge, 300);
    EXPECT_EQ(stuck.source, Source::Integrated);
    EXPECT_NEAR(stuck.extent, 2.0 * 1200 / 3600, 1e-6) << "2 A for the 20 min seen";
    const CapacityCurve reset = capacityCurve(historyOf(runNamed("counters reset halfway")), Against::Charge, 300);
    EXPECT_EQ(reset.source, Source::Meter);
    EXPECT_NEAR(reset.extent, 0.6, 1e-6);
    for (std::size_t i = 1; i < reset.points.size(); ++i) EXPECT_GE(reset.points[i].t, reset.points[i - 1].t);
}

TEST(CapacityCurve, ofNothingIsEmpty) {
    const CapacityCurve c = capacityCurve(History(), Against::Charge, 100);
    EXPECT_TRUE(c.points.empty());
    EXPECT_EQ(c.source, Source::None);
}

}  // namespace
}  // namespace pm48::chart
