// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/history_tier.h"

#include <algorithm>
#include <cmath>

namespace pm48::chart {

namespace {

// A deque's elements plus its blocks' slack, roughly: one block a deque.
template <class V>
std::size_t heapBytes(const V& v) {
    return (v.size() + 512 / sizeof(typename V::value_type) + 1) * sizeof(typename V::value_type);
}

}  // namespace

// Every call must bring a time no earlier than the one before, because lowerBound and upperBound
// binary-search times_. times_ and breaks_ gain an element with each entry; values_ does so only
// at width 0, ends_ and stats_ only for buckets, so index i means the same entry in whichever
// deques are in use.
void HistoryTier::add(double t, const ChannelValues& values, bool breakBefore) {
    if (resolution_.bucketSeconds <= 0) {
        times_.push_back(t);
        breaks_.push_back(breakBefore);
        values_.push_back(values);
    } else {
        const double slot = std::floor(t / resolution_.bucketSeconds);
        // With 0.25 s buckets, 10.30 and 10.49 both fall in slot 41 and share a bucket, while
        // 10.50 opens slot 42. A break opens a bucket even inside the same slot, so two entries
        // can share one slot.
        if (breakBefore || slot != openSlot_ || empty()) {
            times_.push_back(t);
            breaks_.push_back(breakBefore);
            ends_.push_back(t);
            BucketStats s;
            // A figure that is unknown here gets NaN in all four places, which marks it as having
            // no value yet.
            for (std::size_t c = 0; c < kChannelCount; ++c) s[c] = {values[c], values[c], values[c], values[c]};
            stats_.push_back(s);
            openSlot_ = slot;
        } else {
            ends_.back() = t;
            BucketStats& s = stats_.back();
            for (std::size_t c = 0; c < kChannelCount; ++c) {
                const float v = values[c];
                // An unknown value changes nothing, so last stays the last known value, though the
                // bucket's end time has already moved on.
                if (std::isnan(v)) continue;
                Stats& st = s[c];
                // The first known value has to replace all four: std::min and std::max would hold
                // on to a NaN given as their first argument.
                if (std::isnan(st.last)) {
                    st = {v, v, v, v};
                    continue;
                }
                st.min = std::min(st.min, v);
                st.max = std::max(st.max, v);
                st.last = v;
            }
        }
    }
    dropOld();
}

void HistoryTier::dropOld() {
    if (resolution_.keepSeconds == kForEver || empty()) return;
    // Keep the last entry at or before the limit, so the oldest kept time
    // still reaches back to it.
    const double limit = times_.back() - resolution_.keepSeconds;
    // Keeping 3600 s with the newest entry at 5000 gives a limit of 1400: of entries at 1390, 1400
    // and 1410, only 1390 goes. The newest entry stays whatever its age.
    while (times_.size() > 1 && times_[1] <= limit) {
        times_.pop_front();
        breaks_.pop_front();
        // The deques that this tier's width leaves unused are empty, and pop_front on an empty
        // deque is undefined.
        if (!values_.empty()) values_.pop_front();
        if (!ends_.empty()) ends_.pop_front();
        if (!stats_.empty()) stats_.pop_front();
    }
}

// Assigning a new tier also sets openSlot_ back to its starting value, not just the deques.
void HistoryTier::clear() { *this = HistoryTier(resolution_); }

Summary HistoryTier::summary(std::size_t i, Channel c) const {
    const std::size_t j = i;
    if (resolution_.bucketSeconds <= 0) {
        const float v = values_[j][index(c)];
        return {times_[j], times_[j], v, v, v, v, breaks_[j] != 0};
    }
    const Stats& s = stats_[j][index(c)];
    return {times_[j], ends_[j], s.first, s.min, s.max, s.last, breaks_[j] != 0};
}

double HistoryTier::lastTime(std::size_t i) const { return resolution_.bucketSeconds <= 0 ? times_[i] : ends_[i]; }

ChannelValues HistoryTier::lastValues(std::size_t i) const {
    if (resolution_.bucketSeconds <= 0) return values_[i];
    ChannelValues v;
    for (std::size_t c = 0; c < kChannelCount; ++c) v[c] = stats_[i][c].last;
    return v;
}

std::size_t HistoryTier::lowerBound(double t) const {
    return static_cast<std::size_t>(std::lower_bound(times_.begin(), times_.end(), t) - times_.begin());
}

std::size_t HistoryTier::upperBound(double t) const {
    return static_cast<std::size_t>(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin());
}

std::size_t HistoryTier::bytes() const {
    return heapBytes(times_) + heapBytes(breaks_) + heapBytes(values_) + heapBytes(ends_) + heapBytes(stats_);
}

}  // namespace pm48::chart
