// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's viewport: it follows the newest readings over its span until a
// zoom or a pan, holds the view the user made while readings keep arriving,
// and follows again when asked to. Where the followed span's ends fall is
// axis_steps_test.cpp's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/viewport.h"

namespace pm48::chart {
namespace {

// Readings from 0 to newest s, the wall clock at 0 on a whole minute.
Timeline upTo(double newest) { return {false, 0, newest, 1797897600}; }
// The first field marks a history without readings, so its 0 to 0 is not taken for a reading at 0.
constexpr Timeline kNone{true, 0, 0, 1797897600};

// Each step brings its own history because a zoom, a pan or a switch of following starts from the
// view shown at that moment, and readings may arrive between steps.
struct Step {
    std::function<void(Viewport&, const Timeline&)> act;
    Timeline data;  // the history as the step finds it
};
// A factor below 1 narrows the view, and the time at the fraction at of its width stays in place:
// 40 to 100 s by 0.8 about 0.5 keeps 70 s and gives 46 to 94 s. The lambda captures by value, as
// it outlives this call.
Step zoom(double factor, double at, Timeline d) {
    return {[=](Viewport& v, const Timeline& t) { v.zoom(factor, at, t); }, d};
}
// The fraction is of the width shown, positive towards later times: -0.5 moves 55 to 85 s back by
// 15 s, to 40 to 70 s.
Step pan(double fraction, Timeline d) {
    return {[=](Viewport& v, const Timeline& t) { v.pan(fraction, t); }, d};
}
// Choosing a span also turns following back on, even after a pan.
Step span(double s, Timeline d) {
    return {[=](Viewport& v, const Timeline&) { v.setSpan(s); }, d};
}
// Switching off freezes the view shown with this step's history; switching on drops a held view
// but keeps the chosen span, 60 s and not the zoomed 30 s.
Step follow(bool on, Timeline d) {
    return {[=](Viewport& v, const Timeline& t) { v.setFollowing(on, t); }, d};
}

// The final history may be newer than the last step's: a held view must ignore the difference, a
// followed one must move with it.
struct Case {
    std::string name;
    std::vector<Step> steps;
    Timeline data;  // when the view is asked for
    double t0, t1;
    bool following;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A followed view can end past the newest reading: 121 s over a minute ends at the next multiple
// of 5 s, 125, and starts at 65. The narrowest zoom is worked out about its anchor: a quarter into
// 40 to 100 s is 55 s, and one second around that runs from 54.75 to 55.75 s.
std::vector<Case> cases() {
    const double all = Viewport::kEverything;
    return {
        {"ten minutes by default, before any reading", {}, kNone, 0, 600, true},
        {"a minute before any reading", {span(60, kNone)}, kNone, 0, 60, true},
        {"everything before any reading: a minute", {span(all, kNone)}, kNone, 0, 60, true},
        {"a minute, following: the next 5-s step", {span(60, upTo(100))}, upTo(121), 65, 125, true},
        {"everything, following", {span(all, upTo(100))}, upTo(100), 0, 100, true},
        {"a notch in about the middle", {span(60, upTo(100)), zoom(0.8, 0.5, upTo(100))}, upTo(100), 46, 94, false},
        {"in about the left edge keeps it", {span(60, upTo(100)), zoom(0.5, 0, upTo(100))}, upTo(100), 40, 70, false},
        {"out about the right edge keeps it", {span(60, upTo(100)), zoom(2, 1, upTo(100))}, upTo(100), -20, 100, false},
        {"never narrower than a second",
         {span(60, upTo(100)), zoom(0.001, 0.25, upTo(100))},
         upTo(100),
         54.75,
         55.75,
         false},
        {"readings after a zoom leave the view",
         {span(60, upTo(100)), zoom(0.5, 0.5, upTo(100))},
         upTo(500),
         55,
         85,
         false},
        {"a pan by a quarter to later times",
         {span(600, upTo(100)), pan(0.25, upTo(100))},
         upTo(101),
         -330,
         270,
         false},
        {"a pan after a zoom moves the zoomed view",
         {span(60, upTo(100)), zoom(0.5, 0.5, upTo(100)), pan(-0.5, upTo(200))},
         upTo(300),
         40,
         70,
         false},
        {"following again after a zoom: the newest over the span",
         {span(60, upTo(100)), zoom(0.5, 0.5, upTo(100)), follow(true, upTo(200))},
         upTo(200),
         140,
         200,
         true},
        {"following switched off holds what it showed",
         {span(60, upTo(100)), follow(false, upTo(100))},
         upTo(400),
         40,
         100,
         false},
        {"a span chosen after a pan follows again",
         {span(60, upTo(100)), pan(-1, upTo(100)), span(3600, upTo(100))},
         upTo(100),
         -3300,
         300,
         true},
    };
}

class ViewportTable : public testing::TestWithParam<Case> {};

// Each case starts from a new Viewport, so a case without steps shows the defaults. The steps run
// in order, and the view is asked for only after the last of them.
TEST_P(ViewportTable, followsUntilTheUserZoomsOrPansAndHoldsTheirView) {
    const Case& c = GetParam();
    Viewport v;
    for (const Step& s : c.steps) s.act(v, s.data);
    const TimeAxisSpan got = v.shown(c.data);
    EXPECT_NEAR(got.t0, c.t0, 1e-9);
    EXPECT_NEAR(got.t1, c.t1, 1e-9);
    EXPECT_EQ(v.following(), c.following);
}

INSTANTIATE_TEST_SUITE_P(Views, ViewportTable, testing::ValuesIn(cases()), [](const auto& info) {
    std::string n;
    for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

}  // namespace
}  // namespace pm48::chart
