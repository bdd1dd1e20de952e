// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/run_summaries.h"

#include <algorithm>
#include <limits>

namespace pm48::chart {

namespace {

double orNaN(const std::optional<double>& v) { return v ? *v : std::numeric_limits<double>::quiet_NaN(); }

}  // namespace

std::optional<bool> outputOf(const record::Reading& r) {
    if (!r.output) return std::nullopt;
    // Any text other than "on" counts as off; only a missing value is unknown.
    return *r.output == "on";
}

summary::Sample sampleOf(double t, const record::Reading& r, bool breakBefore) {
    return {
        t,           orNaN(r.voltage_V), orNaN(r.current_A), orNaN(r.power_W), orNaN(r.charge_Ah), orNaN(r.energy_Wh),
        outputOf(r), breakBefore};
}

summary::RunSummary spanSummary(const History& history, double t0, double t1, double secondsPerReading) {
    summary::SummaryBuilder b;
    history.forEachReading(
        t0, t1,
        [&](double t, const ChannelValues& v, bool breakBefore) {
            // The figures go in by position, in the same order as in sampleOf.
            b.add({t, v[index(Channel::Voltage)], v[index(Channel::Current)], v[index(Channel::Power)],
                   v[index(Channel::Charge)], v[index(Channel::Energy)], std::nullopt, breakBefore});
        },
        secondsPerReading);
    summary::RunSummary s = b.result();
    // The history keeps no output state, only when it switched off.
    const auto& offs = history.outputOffTimes();
    // The binary search relies on the switch times being in order. With switches at 10, 50 and 90,
    // a span from 40 to 80 reports 50; a span from 60 to 80 finds 90, which is past its end, and
    // reports none.
    const auto off = std::lower_bound(offs.begin(), offs.end(), t0);
    // A span without readings reports no switch, even if one falls inside it.
    if (s.readings > 0 && off != offs.end() && *off <= t1) s.outputOff = *off;
    return s;
}

}  // namespace pm48::chart
