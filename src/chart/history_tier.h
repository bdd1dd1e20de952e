// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One tier of a History: every reading (width 0), or buckets of a fixed
// width, each with the first, minimum, maximum and last value of every figure.
// A gap closes the bucket it falls in, so a bucket never spans a gap. Entries
// older than the tier's age limit are dropped from the front (deques, so
// their memory goes back as they go).
#include <array>
#include <cstddef>
#include <deque>
#include <limits>

#include "chart/channel.h"
#include "chart/summary.h"

namespace pm48::chart {

class HistoryTier {
public:
    static constexpr double kForEver = std::numeric_limits<double>::infinity();
    struct Resolution {
        double bucketSeconds;  // 0: every reading
        double keepSeconds;    // how far back from the newest reading it holds
    };

    explicit HistoryTier(Resolution resolution) : resolution_(resolution) {}

    void add(double t, const ChannelValues& values, bool breakBefore);
    void clear();

    const Resolution& resolution() const { return resolution_; }
    std::size_t size() const { return times_.size(); }
    bool empty() const { return size() == 0; }
    // Entry i (0 is the oldest kept).
    double time(std::size_t i) const { return times_[i]; }
    Summary summary(std::size_t i, Channel c) const;
    bool breakBefore(std::size_t i) const { return breaks_[i] != 0; }
    // The last values of entry i and the time of its last reading.
    double lastTime(std::size_t i) const;
    ChannelValues lastValues(std::size_t i) const;
    // The first entry whose time is not before t.
    std::size_t lowerBound(double t) const;
    // The first entry whose time is after t.
    std::size_t upperBound(double t) const;

    std::size_t bytes() const;

private:
    struct Stats {
        float first, min, max, last;
    };
    using BucketStats = std::array<Stats, kChannelCount>;
    void dropOld();

    Resolution resolution_;
    std::deque<double> times_;
    std::deque<unsigned char> breaks_;
    std::deque<ChannelValues> values_;  // width 0
    std::deque<double> ends_;           // buckets: the last reading's time
    std::deque<BucketStats> stats_;     // buckets
    double openSlot_ = -1;              // the bucket slot still open, floor(t / width)
};

}  // namespace pm48::chart
