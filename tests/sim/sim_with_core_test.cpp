// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator and the window's core together in virtual time: the frames
// pm48-sim sends show in the window as the meter means them, and the key's
// gestures come back as the meter's selection and output state. The same
// pair over a real pseudo-terminal is pm48_with_sim_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "line_reader.h"
#include "script.h"
#include "sim_test_options.h"
#include "simulator.h"

namespace pm48::sim {
namespace {

using nlohmann::ordered_json;

// " FA FC 00 ...", for a script's rx line.
std::string hexText(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    for (auto v : bytes) s += " " + protocol::hexByte(v);
    return s;
}

// The window's core on one port, fed by a simulator and feeding its writes back.
class Loop {
public:
    explicit Loop(const SimOptions& options) : sim(options, 0) {
        sim.onFrame = [this](const SentFrame& f) { sent.push_back(f); };
        sim.onCommand = [this](const TakenCommand& c) { taken.push_back(c); };
        script("ports 1");
        script("start");
    }

    void script(const std::string& text) { runner.line(++lineNo_, text); }
    std::int64_t nowMs() { return runner.program().scheduler.now(); }
    ordered_json state() { return runner.state(); }

    // Runs both sides for ms of virtual time; after each frame's last byte
    // has reached the window, check(frame) when given.
    void run(std::int64_t ms, const std::function<void(const SentFrame&)>& check = {}) {
        const std::int64_t end = nowMs() + ms;
        while (true) {
            const std::int64_t nowUs = nowMs() * 1000;
            for (const auto& w : sim.writesDue(nowUs)) {
                missed_ |= !runner.serial().isOpen();  // the port search has not opened it yet
                script("rx 1" + hexText(w));
                const std::size_t before = line.frames.size();
                line.add(w);
                if (line.frames.size() == before) continue;
                if (check && !missed_ && test::checkPasses(line.frames.back())) check(frameOf(line.frames.back()));
                missed_ = false;
            }
            const auto& writes = runner.serial().writes();
            for (; txSeen_ < writes.size(); ++txSeen_) sim.receive(writes[txSeen_].bytes, writes[txSeen_].t * 1000);
            const std::int64_t next = std::min(end, (sim.nextWakeUs() + 999) / 1000);
            if (nowMs() >= end) return;
            script("wait " + std::to_string(std::max<std::int64_t>(next - nowMs(), 1)));
        }
    }

    // The sent frame with these bytes.
    const SentFrame& frameOf(const protocol::LineFrame& bytes) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->bytes == bytes) return *it;
        throw std::runtime_error("a frame on the line that the simulator did not send");
    }

    std::ostringstream out;
    Runner runner{out};
    Simulator sim;
    test::FrameCollector line;
    std::vector<SentFrame> sent;
    std::vector<TakenCommand> taken;

private:
    int lineNo_ = 0;
    bool missed_ = false;  // a piece of the frame on its way came while the port was closed
    std::size_t txSeen_ = 0;
};

std::string caption(const ordered_json& s, const char* label) { return s[label]["caption"].get<std::string>(); }

// Every figure of the window against the face the simulator meant to show.
void expectWindowShows(const ordered_json& s, const std::map<std::string, std::string>& shown) {
    EXPECT_EQ(caption(s, "Label8"), shown.at("volt"));
    EXPECT_EQ(caption(s, "Label10"), shown.at("amp"));
    EXPECT_EQ(s["Label25"]["visible"].get<bool>(), shown.at("ampPrefix") == "M");
    EXPECT_EQ(caption(s, "Label12"), shown.at("watt"));
    EXPECT_EQ(s["Label26"]["visible"].get<bool>(), shown.at("wattPrefix") == "K");
    std::string fourth = caption(s, "Label14");
    std::replace(fourth.begin(), fourth.end(), ' ', '.');  // the blinking point's dark phase
    EXPECT_EQ(fourth, shown.at("fourth"));
    EXPECT_EQ(caption(s, "Label18"), shown.at("ah"));
    EXPECT_EQ(caption(s, "Label19"), shown.at("wh"));
    EXPECT_EQ(caption(s, "Label20") + ":" + caption(s, "Label28"), shown.at("clock"));
    EXPECT_EQ(caption(s, "Label21"), shown.at("onOff"));
    EXPECT_EQ(caption(s, "Label22"), shown.at("mode"));
}

MeterReadings with(auto change) {
    MeterReadings r;
    change(r);
    return r;
}

TEST(SimWithCore, EveryKindOfReadingShowsAsTheMeterMeansIt) {
    const std::pair<const char*, MeterReadings> cases[] = {
        {"amperes and watts", with([](MeterReadings& r) { r.volts = 12.01, r.amps = 1.502, r.watts = 18.04; })},
        {"milliamperes", with([](MeterReadings& r) { r.volts = 5.1, r.amps = 0.0421, r.watts = 0.2147; })},
        {"ten amperes", with([](MeterReadings& r) { r.volts = 48, r.amps = 12.5, r.watts = 600; })},
        {"kilowatts", with([](MeterReadings& r) { r.volts = 230.4, r.amps = 5.003, r.watts = 1152.7; })},
        {"nothing flowing", with([](MeterReadings& r) { r.on = false, r.volts = 12; })},
        {"large counts", with([](MeterReadings& r) { r.ampHours = 1234.5678, r.wattHours = 98765.4; })},
        {"small counts", with([](MeterReadings& r) { r.ampHours = 0.0004, r.wattHours = 0.00004; })},
        {"an hour and more", with([](MeterReadings& r) { r.runSeconds = 3 * 3600 + 7 * 60; })},
        {"a minute and more", with([](MeterReadings& r) { r.runSeconds = 61; })},
        {"constant current", with([](MeterReadings& r) { r.constantCurrent = true; })},
    };
    for (const auto& [what, r] : cases) {
        SCOPED_TRACE(what);
        std::ostringstream out;
        Runner runner(out);
        runner.line(1, "ports 1");
        runner.line(2, "wait 2000");  // the search opens COM1
        const protocol::LineFrame frame = protocol::buildLine(frameValuesOf(r));
        runner.line(3, "rx 1" + hexText({frame.begin(), frame.end()}));
        const ordered_json s = runner.state();
        ASSERT_TRUE(s["meterViewShown"].get<bool>());
        expectWindowShows(s, shownTextsOf(r));
    }
}

TEST(SimWithCore, TheWindowFollowsTheSimulatorFrameByFrame) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Loop loop(test::simOptions(5, seed));
        int checked = 0;
        auto check = [&](const SentFrame& f) {
            expectWindowShows(loop.state(), f.shown);
            ++checked;
        };
        loop.run(60'000, check);
        // A double click switches the output off, another on again.
        for (const char* gesture : {"press", "release", "click", "dblclick", "release"}) loop.script(gesture);
        loop.run(60'000, check);
        EXPECT_EQ(caption(loop.state(), "Label21"), "OF");
        for (const char* gesture : {"press", "release", "click", "dblclick", "release"}) loop.script(gesture);
        loop.run(60'000, check);
        EXPECT_EQ(caption(loop.state(), "Label21"), "ON");
        ASSERT_EQ(loop.taken.size(), 2u);
        EXPECT_EQ(loop.taken[0].command, KeyCommand::DoubleClick);
        // Every frame after the port search found the meter was checked.
        EXPECT_GT(checked, 5 * 170);
    }
}

TEST(SimWithCore, TheKeysGesturesComeBackAsTheMetersSelection) {
    Loop loop(test::simOptions(5, 9));
    loop.run(3000);
    ASSERT_TRUE(loop.state()["meterViewShown"].get<bool>());
    ASSERT_FALSE(loop.state()["Timer7"]["enabled"].get<bool>());

    auto gesture = [&](std::initializer_list<const char*> events) {
        for (const char* e : events) loop.script(e);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int select;
        const char* timerOn;  // the one blink timer running, or nullptr
    };
    const Step steps[] = {
        {"click",
         [&] {
             gesture({"press", "release", "click"});
         },
         1, "Timer7"},
        {"click",
         [&] {
             gesture({"press", "release", "click"});
         },
         2, "Timer8"},
        {"click",
         [&] {
             gesture({"press", "release", "click"});
         },
         3, "Timer9"},
        {"long press",
         [&] {
             loop.script("press");
             loop.run(2500);
             gesture({"release", "click"});
         },
         0, nullptr},
        {"click",
         [&] {
             gesture({"press", "release", "click"});
         },
         1, "Timer7"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        loop.run(1000);
        ASSERT_FALSE(loop.taken.empty());
        EXPECT_EQ(loop.taken.back().select, step.select);
        const ordered_json s = loop.state();
        for (const char* t : {"Timer7", "Timer8", "Timer9", "Timer10", "Timer11", "Timer12", "Timer13", "Timer14"})
            EXPECT_EQ(s[t]["enabled"].get<bool>(), step.timerOn && std::string(t) == step.timerOn) << t;
    }
    // One command a gesture: the window sent nothing the meter did not take.
    EXPECT_EQ(loop.taken.size(), 5u);
    EXPECT_EQ(loop.sim.ignoredBytes(), 0u);
}

TEST(SimWithCore, ASplitNoisyLineStillShowsTheMetersReadings) {
    Loop loop(test::simOptions(36, 5, true, true));
    int checked = 0;
    loop.run(60'000, [&](const SentFrame& f) {
        expectWindowShows(loop.state(), f.shown);
        ++checked;
    });
    EXPECT_GT(checked, 36 * 50);
    std::size_t bad = 0;
    for (const SentFrame& f : loop.sent) bad += f.badCheck;
    EXPECT_GT(bad, 0u);
}

}  // namespace
}  // namespace pm48::sim
