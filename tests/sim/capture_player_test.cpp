// SPDX-License-Identifier: GPL-3.0-or-later
// --play's reading of a raw capture and its timing, in virtual time: the
// waits add up, each rx line is one write, the window's own lines are
// skipped, --speed divides the times, and a line that no capture holds is
// named. What a capture holds is the recorder's (tests/record).
#include <gtest/gtest.h>

#include <sstream>

#include "capture_player.h"

namespace pm48::sim {
namespace {

LoadedCapture load(const std::string& text) {
    std::istringstream in(text);
    return loadCapture(in);
}

TEST(CapturePlayer, sendsEachReceiveEventAtItsTimeAndSkipsTheWindowsLines) {
    LoadedCapture c = load(
        "# pm48 raw capture\nports 1\ndenied 2\nstart\nwait 2000\nrx 1 FA FC 00\nwait 25\nrx 1\n"
        "comm 3\nunplug 1\nwait 1974\nplug 1\nwait 26\nrx 1 0a 0B\ndump\n");
    ASSERT_EQ(c.error, "");
    ASSERT_EQ(c.events.size(), 3u);
    EXPECT_EQ(c.events[0].atMs, 2000);
    EXPECT_EQ(c.events[2].atMs, 4025);
    EXPECT_EQ(c.events[2].bytes, (std::vector<std::uint8_t>{0x0A, 0x0B}));

    for (double speed : {1.0, 4.0}) {
        CapturePlayer p(c.events, speed, 1'000'000);
        auto at = [&](std::int64_t ms) { return 1'000'000 + static_cast<std::int64_t>(ms * 1000 / speed); };
        EXPECT_EQ(p.nextWakeUs(0), at(2000));
        EXPECT_TRUE(p.writesDue(at(2000) - 1).empty());
        EXPECT_EQ(p.writesDue(at(2000)), (std::vector<std::vector<std::uint8_t>>{{0xFA, 0xFC, 0x00}}));
        EXPECT_TRUE(p.writesDue(at(2025)).empty()) << "an event without bytes writes nothing";
        EXPECT_EQ(p.nextWakeUs(0), at(4025));
        EXPECT_FALSE(p.done());
        EXPECT_EQ(p.writesDue(at(9000)).size(), 1u);
        EXPECT_TRUE(p.done());
        EXPECT_EQ(p.nextWakeUs(at(9000)), at(9000) + 1'000'000);
    }
}

TEST(CapturePlayer, aLineNoCaptureHoldsIsNamed) {
    EXPECT_EQ(load("start\nwait x\n").error, "line 2: bad wait 'x'");
    EXPECT_EQ(load("rx 1 frame volt=1\n").error,
              "line 1: 'frame' is not a hex byte (a capture holds bytes, not frame fields)");
    EXPECT_EQ(load("ports 1\nclick\n").error, "line 2: 'click' has no place in a raw capture");
}

}  // namespace
}  // namespace pm48::sim
