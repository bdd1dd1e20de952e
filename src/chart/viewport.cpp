// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/viewport.h"

#include <algorithm>
#include <cmath>

namespace pm48::chart {

// Works out the view afresh from the data while following, and returns the stored pair t0_ and t1_
// once zoom or pan has gone through hold().
void Viewport::setSpan(double seconds) {
    span_ = seconds;
    following_ = true;
}

void Viewport::setFollowing(bool on, const Timeline& data) {
    if (!on) {
        // Read before following_ changes; afterwards shown() would return the old pair.
        const TimeAxisSpan s = shown(data);
        t0_ = s.t0;
        t1_ = s.t1;
    }
    following_ = on;
}

TimeAxisSpan Viewport::shown(const Timeline& data) const {
    if (!following_) return {t0_, t1_, kTicks};
    if (data.empty) return {0, std::isinf(span_) ? 60 : span_, kTicks};
    return followedSpan(data.first, data.newest, span_, data.origin);
}

void Viewport::zoom(double factor, double at, const Timeline& data) {
    const TimeAxisSpan s = shown(data);
    const double width = std::max(kShortestSpan, (s.t1 - s.t0) * factor);
    const double t = s.t0 + at * (s.t1 - s.t0);
    // The time at the fraction stays in place: 0 to 100 with factor 0.5 at 0.25 becomes 12.5 to
    // 62.5.
    hold(t - at * width, t - at * width + width);
}

void Viewport::pan(double fraction, const Timeline& data) {
    const TimeAxisSpan s = shown(data);
    const double by = fraction * (s.t1 - s.t0);
    hold(s.t0 + by, s.t1 + by);
}

void Viewport::hold(double t0, double t1) {
    following_ = false;
    t0_ = t0;
    t1_ = t1;
}

}  // namespace pm48::chart
