// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table of test runs and their summaries, worked out by hand: a discharge
// to its cut-off, a run with the meter unplugged for five minutes (its
// counters running through it, and stuck), a recording appended to after a
// pause, a run whose counters were reset, and one whose counter is known
// only from halfway. The summary's own test feeds them reading by reading;
// the chart's feeds them through a recording file and its history.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "summary/run_summary.h"

namespace pm48::summary::testing_runs {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

struct TestRun {
    std::string name;
    std::vector<Sample> samples;
    std::vector<std::size_t> newParts;  // as a recording: where one appended after a pause begins
    RunSummary want;
};

inline double round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// The meter's counters as it shows them: Ah to 4 decimals, Wh to 3.
inline double ah(double v) { return round(v, 4); }
inline double wh(double v) { return round(v, 3); }

inline RunSummary want(double start, double end, double covered, double vFirst, double vLast, double vMin, double vMax,
                       double meanI, double meanP, Amount charge, Amount energy, std::optional<double> off,
                       std::uint64_t readings) {
    RunSummary s;
    s.readings = readings;
    s.start = start;
    s.end = end;
    s.covered = covered;
    s.voltageFirst = vFirst;
    s.voltageLast = vLast;
    s.voltageMin = vMin;
    s.voltageMax = vMax;
    s.meanCurrent = meanI;
    s.meanPower = meanP;
    s.charge = charge;
    s.energy = energy;
    s.outputOff = off;
    return s;
}

inline std::vector<TestRun> runs() {
    std::vector<TestRun> out;
    {
        // A reading every 10 s for an hour; 1.5 A while the voltage falls
        // from 12.6 V to the cut-off at 9.0 V at 3000 s, when the output
        // switches off (seen at 3010 s) and the battery recovers to 9.3 V.
        TestRun r{"a discharge to its cut-off", {}, {}, {}};
        for (int t = 0; t <= 3600; t += 10) {
            const bool on = t <= 3000;
            const double v = on ? 12.6 - 3.6 * t / 3000 : 9.3;
            const double i = on ? 1.5 : 0;
            const double tc = std::min(t, 3000);  // the counters stop with the output
            const double whCount = 1.5 * (12.6 * tc - 3.6 * tc * tc / 6000) / 3600;
            r.samples.push_back({double(t), v, i, v * i, ah(1.5 * tc / 3600), wh(whCount), on, false});
        }
        // Ah: 1.5 A * 3000 s / 3600 = 1.25; Wh: 1.5 A * 3000 s * (12.6 + 9.0) / 2 V / 3600 = 13.5.
        // Mean current: (1.5 A * 3000 s + (1.5 + 0) / 2 A * 10 s) / 3600 s = 4507.5 / 3600.
        // Mean power: (13.5 Wh * 3600 + (13.5 + 0) / 2 W * 10 s) / 3600 s = 48667.5 / 3600.
        r.want = want(0, 3600, 3600, 12.6, 9.3, 9.0, 12.6, 4507.5 / 3600, 48667.5 / 3600, {1.25, Source::Meter},
                      {13.5, Source::Meter}, 3010, 361);
        out.push_back(r);
    }
    for (bool counting : {true, false}) {
        // Every second for 10 min, unplugged for 5, every second for 10 min
        // more; 2 A at 12 V. The meter's counters run on while it is
        // unplugged; stuck at zero, the integral knows only the 20 min seen.
        TestRun r{
            counting ? "an unplug gap, the counters running" : "an unplug gap, the counters stuck at zero", {}, {}, {}};
        for (int t = 0; t <= 1500; ++t) {
            if (t > 600 && t < 900) continue;
            r.samples.push_back({double(t), 12, 2, 24, counting ? ah(2.0 * t / 3600) : 0,
                                 counting ? wh(24.0 * t / 3600) : 0, true, t == 900});
        }
        // Counting: 2 A * 1500 s / 3600 = 0.8333 Ah (as the meter rounds it), 24 W * 1500 s / 3600 = 10 Wh.
        // Integrated: 2 A * 1200 s / 3600 = 0.6667 Ah, 24 W * 1200 s / 3600 = 8 Wh.
        r.want = counting ? want(0, 1500, 1200, 12, 12, 12, 12, 2, 24, {0.8333, Source::Meter}, {10, Source::Meter},
                                 std::nullopt, 1202)
                          : want(0, 1500, 1200, 12, 12, 12, 12, 2, 24, {2.0 * 1200 / 3600, Source::Integrated},
                                 {8, Source::Integrated}, std::nullopt, 1202);
        out.push_back(r);
    }
    {
        // Recorded for 10 min at 1.5 A and 12 V, nothing recorded for 1000 s
        // while the output was off (the meter keeps its counters), then
        // appended to for 10 min.
        TestRun r{"a recording appended to after a pause", {}, {}, {}};
        for (int t = 0; t <= 2200; ++t) {
            if (t > 600 && t < 1600) continue;
            const double counted = t <= 600 ? t : t - 1000;  // seconds of current so far
            r.samples.push_back(
                {double(t), 12, 1.5, 18, ah(1.5 * counted / 3600), wh(18 * counted / 3600), true, t == 1600});
        }
        r.newParts = {601};
        // 1.5 A * 1200 s / 3600 = 0.5 Ah; 18 W * 1200 s / 3600 = 6 Wh.
        r.want =
            want(0, 2200, 1200, 12, 12, 12, 12, 1.5, 18, {0.5, Source::Meter}, {6, Source::Meter}, std::nullopt, 1202);
        out.push_back(r);
    }
    {
        // Every second for 20 min at 1.8 A and 12 V; the Ah counter is
        // reset after 10 min, the Wh counter is not shown (unknown).
        TestRun r{"counters reset halfway", {}, {}, {}};
        for (int t = 0; t <= 1200; ++t)
            r.samples.push_back(
                {double(t), 12, 1.8, 21.6, ah(1.8 * (t <= 600 ? t : t - 600) / 3600), kUnknown, true, false});
        // Ah: 1.8 A * 600 s / 3600 = 0.3 before the reset and 0.3 after; Wh: 21.6 W * 1200 s / 3600 = 7.2.
        r.want = want(0, 1200, 1200, 12, 12, 12, 12, 1.8, 21.6, {0.6, Source::Meter}, {7.2, Source::Integrated},
                      std::nullopt, 1201);
        out.push_back(r);
    }
    {
        // Every second for 20 min at 1.5 A and 12 V; the Ah counter is
        // unknown for the first 10 min and then runs on from 5 Ah; the Wh
        // counter stays at 0.
        TestRun r{"a counter known from halfway", {}, {}, {}};
        for (int t = 0; t <= 1200; ++t)
            r.samples.push_back(
                {double(t), 12, 1.5, 18, t < 600 ? kUnknown : 5 + ah(1.5 * (t - 600) / 3600), 0, true, false});
        // Ah: integrated 1.5 A * 600 s / 3600 = 0.25, then counted 5.25 - 5 = 0.25; Wh: 18 W * 1200 s / 3600 = 6.
        r.want = want(0, 1200, 1200, 12, 12, 12, 12, 1.5, 18, {0.5, Source::Mixed}, {6, Source::Integrated},
                      std::nullopt, 1201);
        out.push_back(r);
    }
    return out;
}

}  // namespace pm48::summary::testing_runs
