// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings a chart draws, kept in tiers: every reading for a while, then
// buckets of readings (first, minimum, maximum and last of each figure) of a
// fixed width, so a day of 36 frames a second stays small while every spike
// survives in some bucket's minimum or maximum. Each tier keeps what is
// younger than its age limit; a query takes each stretch of time from the
// finest tier that still holds it and is no finer than it needs to be.
// Times are seconds on a monotonic clock, never decreasing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "chart/channel.h"
#include "chart/gap_rule.h"
#include "chart/history_tier.h"
#include "chart/summary.h"

namespace pm48::chart {

class History {
public:
    using TierResolution = HistoryTier::Resolution;
    static constexpr double kForEver = HistoryTier::kForEver;
    // The window since start-up: every reading for an hour (and quarter-second
    // buckets, so ten minutes draw from 2400 entries, not 21600), 1-s buckets
    // for a day, 1-min buckets for ever.
    static std::vector<TierResolution> liveTiers();
    // An opened recording: every row, and 1-s and 1-min buckets for the
    // overview, all for ever.
    static std::vector<TierResolution> recordingTiers();

    explicit History(std::vector<TierResolution> tiers = liveTiers());

    // Adds a reading; true when it starts a new piece of line. outputOn: the
    // meter's output, where known; a switch from on to off is kept.
    bool add(double t, const ChannelValues& values, std::optional<bool> outputOn = std::nullopt);
    // The next reading starts a new piece of line, whatever its time.
    void breakLine() { forceBreak_ = true; }
    void clear();

    bool empty() const { return count_ == 0; }
    std::uint64_t count() const { return count_; }
    double firstTime() const { return first_; }
    double lastTime() const { return last_; }

    // The points of one figure from t0 to t1 (with one point either side, so
    // the line runs on to the edges), from tiers no finer than needed for
    // columns secondsPerColumn wide.
    std::vector<Summary> summaries(Channel c, double t0, double t1, double secondsPerColumn) const;
    // The finest values kept from t0 to t1: each reading where it is still
    // held, else each bucket's last values at its last reading's time.
    void forEachFinest(double t0, double t1, const std::function<void(double t, const ChannelValues&)>& fn) const;
    // The same, and whether the line breaks before each; from tiers no finer
    // than secondsPerReading where that is more than 0.
    void forEachReading(double t0, double t1,
                        const std::function<void(double t, const ChannelValues&, bool breakBefore)>& fn,
                        double secondsPerReading = 0) const;
    // When the output switched from on to off, in time order.
    const std::vector<double>& outputOffTimes() const { return outputOff_; }

    // The finest values kept at or before t, and their time; nothing before
    // the first reading or inside a gap.
    std::optional<std::pair<double, ChannelValues>> at(double t) const;

    // Heap bytes held by the tiers, about.
    std::size_t bytes() const;

private:
    std::size_t tierFor(double secondsPerColumn) const;
    // Calls fn(tier, entry) for the entries from t0 to t1 in time order, each
    // stretch from tier k or, before k's oldest entry, from the coarser tiers.
    // before/after: also the entry before t0 / after t1; inclusive: an entry
    // at t1 belongs to the stretch.
    template <class Fn>
    void visit(std::size_t k, double t0, double t1, bool before, bool after, bool inclusive, Fn&& fn) const;

    std::vector<HistoryTier> tiers_;
    GapRule gaps_;
    bool forceBreak_ = false;
    std::optional<bool> outputOn_;
    std::vector<double> outputOff_;
    std::uint64_t count_ = 0;
    double first_ = 0;
    double last_ = 0;
};

}  // namespace pm48::chart
