// SPDX-License-Identifier: GPL-3.0-or-later
// Readings from a running window (in virtual time, through the replay's
// script runner): one reading for each accepted frame, the prefixes the
// window shows when a frame's flag leaves them alone, the clock as drawn,
// and the port events a recording marks its gaps by. The decoding of each
// field is reading_decoder_test.cpp's.
#include <gtest/gtest.h>

#include <sstream>

#include "reading_json.h"
#include "record/readings.h"
#include "script.h"

namespace {

// Feeds scripts to one program that lives as long as the Window, so a later run goes on from the
// state and virtual time the earlier one left. Line numbers carry on across runs too. dumps is
// declared first because it must exist before runner is built from it.
struct Window {
    std::ostringstream dumps;
    pm48::Runner runner{dumps};
    int lineNo = 0;
    void run(const std::string& script) {
        std::istringstream lines(script);
        for (std::string l; std::getline(lines, l);) runner.line(++lineNo, l);
    }
};

TEST(Readings, aReadingForEachAcceptedFrameWithThePrefixesOnTheScreen) {
    Window w;
    w.run("ports 3\nstart\nwait 2000");
    pm48::record::Readings readings(w.runner.program());
    std::vector<nlohmann::json> got;
    auto sub = readings.reading.subscribe(
        [&](const pm48::record::Reading& r) { got.push_back(pm48::record::test::toJson(r)); });
    // Flag 1 hides the current's prefix but shows the power's: 1500 at point 1 is 1.5 A, and 1500
    // at point 3 is 150, times 1000 gives 150000 W. Flag 0 turns both round, while 7 and -3 keep
    // the scale of the frame before them.
    w.run(
        "rx 3 frame amp=1500 ampPoint=1 ampPrefix=1 watt=1500 wattPoint=3 wattPrefix=1\n"
        "rx 3 frame amp=1500 ampPoint=1 ampPrefix=7 watt=1500 wattPoint=3 wattPrefix=7\n"
        "rx 3 frame amp=1500 ampPoint=1 ampPrefix=0 watt=1500 wattPoint=3 wattPrefix=0\n"
        "rx 3 frame amp=1500 ampPoint=1 ampPrefix=-3 watt=1500 wattPoint=3 wattPrefix=-3\n"
        "rx 3 frame check=0\n");  // fails the check: no reading
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0]["current_A"], 1.5);
    EXPECT_EQ(got[0]["power_W"], 150000);
    EXPECT_EQ(got[1]["current_A"], 1.5);
    EXPECT_EQ(got[1]["power_W"], 150000);
    EXPECT_EQ(got[2]["current_A"], 0.0015);
    EXPECT_EQ(got[2]["power_W"], 150);
    EXPECT_EQ(got[3]["current_A"], 0.0015);
    EXPECT_EQ(got[3]["power_W"], 150);
    // The refused frame must neither replace nor clear the latest reading.
    ASSERT_TRUE(readings.latest());
    EXPECT_EQ(pm48::record::test::toJson(*readings.latest()), got.back());
}

TEST(Readings, framesThatArriveTogetherEachHaveThePrefixesShownBeforeThem) {
    Window w;
    w.run("ports 3\nstart\nwait 2000\nrx 3 frame amp=1500 ampPoint=1 ampPrefix=1");
    // The first frame is in before readings exists, so got will not hold it. Its flag 1 has hidden
    // the prefix, which is what the flag 7 below falls back on.
    pm48::record::Readings readings(w.runner.program());
    std::vector<nlohmann::json> got;
    auto sub = readings.reading.subscribe(
        [&](const pm48::record::Reading& r) { got.push_back(pm48::record::test::toJson(r)); });
    // One receive event completes both: the window draws only the second, which shows "M".
    w.run(
        "rx 3 frame amp=1500 ampPoint=1 ampPrefix=7 frame amp=1500 ampPoint=1 ampPrefix=0\n"
        "rx 3 frame amp=1500 ampPoint=1 ampPrefix=9");
    ASSERT_EQ(got.size(), 3u);
    // This is 1.5 although the window never drew that frame: the "M" that the second frame brings
    // must not reach back to it.
    EXPECT_EQ(got[0]["current_A"], 1.5);
    EXPECT_EQ(got[1]["current_A"], 0.0015);
    EXPECT_EQ(got[2]["current_A"], 0.0015);
    EXPECT_TRUE(w.runner.program().form.Label25.visible());
}

TEST(Readings, theClockIsTheOneTheWindowDraws) {
    Window w;
    w.run("ports 3\nstart\nwait 2000");
    pm48::record::Readings readings(w.runner.program());
    const pm48::Form1& form = w.runner.program().form;
    // Counts on both sides of a full sixty, the ends of 16 bits, and negatives. 32767 is 546
    // sixties and 7; a negative stays whole after the zeros, as in 00:-59.
    for (int count : {0, 9, 59, 60, 605, 3599, 6000, 32767, -1, -59, -60, -32768}) {
        w.run("rx 3 frame time=" + std::to_string(count));
        ASSERT_TRUE(readings.latest());
        EXPECT_EQ(readings.latest()->clock, form.Label20.caption() + ":" + form.Label28.caption()) << count;
    }
}

TEST(Readings, portEventsMarkWhereTheFramesStopAndStartAgain) {
    Window w;
    // No wait here, unlike in the other tests: the port has to open after the subscriptions below,
    // or the first "opened 4" would be missed.
    w.run("ports 4\nstart");
    pm48::record::Readings readings(w.runner.program());
    std::vector<std::string> events;
    auto a = readings.portOpened.subscribe([&](int p) { events.push_back("opened " + std::to_string(p)); });
    auto b = readings.deviceGone.subscribe([&](int p) { events.push_back("gone " + std::to_string(p)); });
    auto c = readings.reading.subscribe([&](const pm48::record::Reading&) { events.push_back("reading"); });
    w.run(
        "wait 2000\nrx 4 frame volt=1 voltPoint=4\nunplug 4\nwait 2000\nplug 4\nwait 2000\n"
        "rx 4 frame volt=2 voltPoint=4");
    EXPECT_EQ(events, (std::vector<std::string>{"opened 4", "reading", "gone 4", "opened 4", "reading"}));
}

}  // namespace
