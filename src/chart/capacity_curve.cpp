// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/capacity_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/run_summaries.h"

namespace pm48::chart {

// Turns a recording into voltage plotted against the charge or energy that has flowed. The run's
// summary first decides the source; one pass over the readings then adds up x from the meter's
// counter or from the integral of the rate, and the points are reduced to the pixel columns. An
// empty history gives an empty curve.
CapacityCurve capacityCurve(const History& history, Against against, int columns) {
    CapacityCurve out;
    if (history.empty()) return out;
    // Some twenty readings a column are plenty: a day-long recording is
    // taken from its 1-s buckets.
    const double resolution = (history.lastTime() - history.firstTime()) / (20.0 * std::max(1, columns));
    const summary::RunSummary run = spanSummary(history, history.firstTime(), history.lastTime(), resolution);
    const summary::Amount& amount = against == Against::Charge ? run.charge : run.energy;
    out.source = amount.source;
    const bool byMeter = amount.source == summary::Source::Meter;
    const std::size_t counter = index(against == Against::Charge ? Channel::Charge : Channel::Energy);
    const std::size_t rate = index(against == Against::Charge ? Channel::Current : Channel::Power);
    const std::size_t volts = index(Channel::Voltage);

    std::vector<Summary> along;
    double x = 0;
    bool any = false;
    double lastT = 0, lastRate = NAN, lastCount = NAN;
    history.forEachReading(
        history.firstTime(), history.lastTime(),
        [&](double t, const ChannelValues& v, bool gap) {
            if (byMeter) {
                const double count = v[counter];
                if (!std::isnan(count)) {
                    // Counts of 1.2, 1.5 and 0.1 bring x to 0.3 and then 0.4. An unknown count
                    // changes nothing, so the next known one is compared with the last known.
                    if (!std::isnan(lastCount))
                        x += count >= lastCount ? count - lastCount : count;  // a reset: from zero
                    lastCount = count;
                }
            } else if (any && !gap && !std::isnan(lastRate) && !std::isnan(v[rate])) {
                // The mean of two neighbouring rates times the hours between them: 2 A and 4 A
                // taken 6 s apart add 0.005 Ah. Nothing is added across a gap.
                x += (lastRate + v[rate]) / 2 * (t - lastT) / 3600;
            }
            lastT = t;
            lastRate = v[rate];
            any = true;
            const float volt = v[volts];
            along.push_back({x, x, volt, volt, volt, volt, false});
        },
        resolution);
    // In time order: where a current runs backwards, the line goes back.
    for (const Summary& s : along) out.extent = std::max(out.extent, s.t);
    // With no extent, a width of 1 keeps the range from being empty.
    out.points = reduceToColumns(along, 0, out.extent > 0 ? out.extent : 1, columns);
    return out;
}

}  // namespace pm48::chart
