// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/history.h"

#include <algorithm>

namespace pm48::chart {

// Stores readings at several resolutions at once and answers queries from the one that suits the
// width of a column. add() writes every reading to each tier; a query starts at the tier tierFor()
// picks, and visit() turns to coarser ones for the stretch that tier no longer holds. This relies
// on the tiers being sorted from fine to coarse, and on first_, which tells a tier that has
// dropped entries from one that reaches back to the start.
std::vector<History::TierResolution> History::liveTiers() {
    return {{0, 3600}, {0.25, 3600}, {1, 86400}, {60, kForEver}};
}

std::vector<History::TierResolution> History::recordingTiers() {
    return {{0, kForEver}, {1, kForEver}, {60, kForEver}};
}

History::History(std::vector<TierResolution> tiers) {
    std::sort(tiers.begin(), tiers.end(),
              [](const TierResolution& a, const TierResolution& b) { return a.bucketSeconds < b.bucketSeconds; });
    for (const TierResolution& s : tiers) tiers_.emplace_back(s);
}

bool History::add(double t, const ChannelValues& values, std::optional<bool> outputOn) {
    if (count_ > 0) t = std::max(t, last_);  // a clock never runs back here
    // startsGap() stands first because it also remembers t; behind a true forceBreak_ it would be
    // skipped and the next interval measured wrongly.
    const bool gap = gaps_.startsGap(t) || (forceBreak_ && count_ > 0);
    forceBreak_ = false;
    for (HistoryTier& tier : tiers_) tier.add(t, values, gap);
    if (count_ == 0) first_ = t;
    last_ = t;
    ++count_;
    if (outputOn) {
        // Only a known change from on to off is noted; a reading with an unknown output leaves the
        // last known state in place.
        if (outputOn_ && *outputOn_ && !*outputOn) outputOff_.push_back(t);
        outputOn_ = outputOn;
    }
    return gap;
}

void History::clear() {
    for (HistoryTier& tier : tiers_) tier.clear();
    gaps_.reset();
    forceBreak_ = false;
    outputOn_.reset();
    outputOff_.clear();
    count_ = 0;
    first_ = last_ = 0;
}

// The coarsest tier whose buckets are no wider than a column: with the live tiers, 0.5 s a column
// gives the 0.25 s tier and 0.1 s the unbucketed one.
std::size_t History::tierFor(double secondsPerColumn) const {
    std::size_t k = 0;
    for (std::size_t i = 0; i < tiers_.size(); ++i)
        if (tiers_[i].resolution().bucketSeconds <= secondsPerColumn) k = i;
    return k;
}

// Calls fn for the entries from t0 to t1 in time order, with one neighbour more on either side if
// before or after asks for it.
template <class Fn>
void History::visit(std::size_t k, double t0, double t1, bool before, bool after, bool inclusive, Fn&& fn) const {
    const HistoryTier& tier = tiers_[k];
    const bool coarser = k + 1 < tiers_.size();
    if (tier.empty()) {
        if (coarser) visit(k + 1, t0, t1, before, after, inclusive, fn);
        return;
    }
    const double oldest = tier.time(0);
    std::size_t begin = 0;
    if (t0 < oldest && first_ < oldest && coarser) {
        // This tier has dropped what came before its oldest entry: that
        // stretch comes from the coarser tiers.
        if (t1 < oldest) return visit(k + 1, t0, t1, before, after, inclusive, fn);
        // The older stretch stops short of oldest and takes no entry after it, so that this tier's
        // first entry does not follow one for the same time.
        visit(k + 1, t0, oldest, before, false, false, fn);
    } else {
        begin = tier.lowerBound(t0);
        if (before && begin > 0) --begin;
    }
    std::size_t end = inclusive ? tier.upperBound(t1) : tier.lowerBound(t1);
    if (after && end < tier.size()) ++end;
    for (std::size_t i = begin; i < end; ++i) fn(k, i);
}

std::vector<Summary> History::summaries(Channel c, double t0, double t1, double secondsPerColumn) const {
    std::vector<Summary> out;
    if (tiers_.empty() || empty()) return out;
    visit(tierFor(secondsPerColumn), t0, t1, true, true, true, [&](std::size_t k, std::size_t i) {
        const Summary s = tiers_[k].summary(i, c);
        // A coarse bucket that runs on into the finer tier's first entries ends where they begin.
        if (!out.empty() && out.back().tEnd > s.t) out.back().tEnd = std::max(out.back().t, s.t);
        out.push_back(s);
    });
    return out;
}

void History::forEachFinest(double t0, double t1, const std::function<void(double, const ChannelValues&)>& fn) const {
    forEachReading(t0, t1, [&](double t, const ChannelValues& v, bool) { fn(t, v); });
}

void History::forEachReading(double t0, double t1, const std::function<void(double, const ChannelValues&, bool)>& fn,
                             double secondsPerReading) const {
    if (tiers_.empty() || empty()) return;
    visit(secondsPerReading > 0 ? tierFor(secondsPerReading) : 0, t0, t1, false, false, true,
          [&](std::size_t k, std::size_t i) {
              const double t = tiers_[k].lastTime(i);
              // An entry is reported at its last reading's time, which can lie outside the range
              // although the entry was selected.
              if (t >= t0 && t <= t1) fn(t, tiers_[k].lastValues(i), tiers_[k].breakBefore(i));
          });
}

std::optional<std::pair<double, ChannelValues>> History::at(double t) const {
    if (empty() || t < first_) return std::nullopt;
    // The finest tier that still reaches back to t.
    for (const HistoryTier& tier : tiers_) {
        // Skips a tier that begins after t, unless it begins where the history does.
        if (tier.empty() || (tier.time(0) > t && first_ < tier.time(0))) continue;
        const std::size_t next = tier.upperBound(t);
        if (next == 0) return std::nullopt;
        // The next entry opens a new piece of line, so t lies in the gap before it and has no
        // value.
        if (next < tier.size() && tier.breakBefore(next)) return std::nullopt;
        if (next == tier.size() && t > last_ + GapRule::kMinimumGap) return std::nullopt;  // long after the newest
        return std::pair{tier.lastTime(next - 1), tier.lastValues(next - 1)};
    }
    return std::nullopt;
}

std::size_t History::bytes() const {
    std::size_t n = outputOff_.capacity() * sizeof(double);
    for (const HistoryTier& tier : tiers_) n += tier.bytes();
    return n;
}

}  // namespace pm48::chart
