// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which stretch of time the chart shows. It follows the newest readings over
// a span (a minute, ten minutes, an hour, everything), moving in the steps of
// axis_steps.h, until the user zooms or pans: then it holds the view the
// user made, while readings keep arriving, until following is asked for
// again. Times are the history's seconds.
#include <limits>

#include "chart/axis_steps.h"

namespace pm48::chart {

// What the view needs of the data it shows.
struct Timeline {
    bool empty;
    double first, newest;  // the history's first and newest reading
    double origin;         // the wall clock's seconds at history time 0
};

class Viewport {
public:
    static constexpr double kEverything = std::numeric_limits<double>::infinity();
    static constexpr double kShortestSpan = 1;  // seconds: how far a zoom goes in
    static constexpr int kTicks = 7;

    // Follows the newest readings over span seconds (kEverything: all there is).
    void setSpan(double seconds);
    double span() const { return span_; }
    // Off: holds the view shown now.
    void setFollowing(bool on, const Timeline& data);
    bool following() const { return following_; }

    TimeAxisSpan shown(const Timeline& data) const;

    // factor < 1 zooms in, about the time at this fraction of the width
    // (0 to 1); holds the view.
    void zoom(double factor, double at, const Timeline& data);
    // By this fraction of the width, positive to later times; holds the view.
    void pan(double fraction, const Timeline& data);

private:
    void hold(double t0, double t1);

    bool following_ = true;
    double span_ = 600;
    double t0_ = 0, t1_ = 600;  // the view held while not following
};

}  // namespace pm48::chart
