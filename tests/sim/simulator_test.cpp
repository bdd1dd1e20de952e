// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated meter as a whole, in virtual time: the frames a reader finds
// on its line, the key commands it takes, and what --split and --noise do to
// the line but not to the readings.
#include <gtest/gtest.h>

#include "line_reader.h"
#include "sim_test_options.h"
#include "simulator.h"

namespace pm48::sim {
namespace {

using test::checkPasses;
using test::fieldOf;
using test::FrameCollector;

// Runs the simulator from 0 to endUs as its wake-up times ask, with what the
// line carried collected, and every frame it reports sent.
struct SimRun {
    explicit SimRun(const SimOptions& o) : sim(o, 0) {
        sim.onFrame = [this](const SentFrame& f) { sent.push_back(f); };
        sim.onCommand = [this](const TakenCommand& c) { taken.push_back(c); };
    }
    void until(std::int64_t endUs) {
        while (now <= endUs) {
            for (auto& w : sim.writesDue(now)) {
                line.add(w);
                ++writes;
            }
            const std::int64_t next = sim.nextWakeUs();
            ASSERT_GT(next, now) << "a wake-up that does nothing";
            now = next;
        }
    }
    Simulator sim;
    std::int64_t now = 0;
    FrameCollector line;
    std::vector<SentFrame> sent;
    std::vector<TakenCommand> taken;
    int writes = 0;
};

TEST(Simulator, SendsWellFormedFramesAtItsRate) {
    for (int rate : {1, 5, 36}) {
        SCOPED_TRACE(rate);
        SimRun run(test::simOptions(rate, 4));
        run.until(20'000'000);
        ASSERT_EQ(run.sent.size(), static_cast<std::size_t>(20 * rate + 1));
        ASSERT_EQ(run.line.frames.size(), run.sent.size());
        EXPECT_EQ(run.writes, static_cast<int>(run.sent.size()));
        for (std::size_t i = 0; i < run.sent.size(); ++i) {
            ASSERT_EQ(run.sent[i].number, static_cast<std::int64_t>(i + 1));
            ASSERT_TRUE(checkPasses(run.line.frames[i]));
            ASSERT_EQ(run.line.frames[i], run.sent[i].bytes);
            for (const auto& [name, value] : run.sent[i].values) ASSERT_EQ(fieldOf(run.line.frames[i], name), value);
        }
        // The readings are alive: the counts have grown over the 20 s.
        EXPECT_GT(fieldOf(run.line.frames.back(), "wh"), fieldOf(run.line.frames.front(), "wh"));
        EXPECT_EQ(fieldOf(run.line.frames.back(), "time"), 20);
    }
}

TEST(Simulator, WithASpeedTheMetersTimeRunsFasterAndTheFramesKeepTheirRate) {
    for (double speed : {1.0, 2.5, 60.0}) {
        SCOPED_TRACE(speed);
        SimOptions o = test::simOptions(10, 4);
        o.profile = Profile::Discharge;
        o.speed = speed;
        SimRun run(o);
        run.until(20'000'000);
        ASSERT_EQ(run.sent.size(), 201u);
        EXPECT_EQ(fieldOf(run.line.frames.back(), "time"), static_cast<int>(20 * speed));
        EXPECT_EQ(fieldOf(run.line.frames.back(), "mode"), 1) << "constant current";
    }
}

TEST(Simulator, TakesKeyCommandsInAnyPiecesAndShowsThemInTheNextFrame) {
    SimRun run(test::simOptions(5, 2));
    run.until(1'000'000);
    ASSERT_EQ(fieldOf(run.line.frames.back(), "select"), 0);
    const std::vector<std::uint8_t> first{0x13, 0x7E, 0x5F}, second{0x02, 0xFF};
    run.sim.receive(first, 1'050'000);
    EXPECT_TRUE(run.taken.empty());
    run.sim.receive(second, 1'060'000);
    ASSERT_EQ(run.taken.size(), 1u);
    EXPECT_EQ(run.taken[0].command, KeyCommand::Click);
    EXPECT_EQ(run.taken[0].select, 1);
    EXPECT_EQ(run.taken[0].atUs, 1'060'000);
    run.until(1'200'000);
    EXPECT_EQ(fieldOf(run.line.frames.back(), "select"), 1);

    run.sim.receive(std::vector<std::uint8_t>{0x7E, 0x5F, 0x03}, 1'300'000);
    run.until(1'400'000);
    EXPECT_EQ(fieldOf(run.line.frames.back(), "onOff"), 0);
    run.sim.receive(std::vector<std::uint8_t>{0x7E, 0x5F, 0x04}, 1'500'000);
    run.until(1'600'000);
    EXPECT_EQ(fieldOf(run.line.frames.back(), "select"), 0);
    EXPECT_EQ(run.taken.size(), 3u);
    EXPECT_EQ(run.sim.ignoredBytes(), 2u);
}

TEST(Simulator, SplitAndNoiseChangeTheLineButNotTheReadings) {
    SimRun plain(test::simOptions(36, 11));
    SimRun rough(test::simOptions(36, 11, true, true));
    plain.until(30'000'000);
    rough.until(30'000'000);
    ASSERT_EQ(rough.sent.size(), plain.sent.size());
    EXPECT_GT(rough.writes, 2 * static_cast<int>(rough.sent.size()));

    std::size_t bad = 0, stray = 0;
    for (std::size_t i = 0; i < rough.sent.size(); ++i) {
        ASSERT_EQ(rough.sent[i].values, plain.sent[i].values) << "frame " << i + 1;
        bad += rough.sent[i].badCheck;
        stray += rough.sent[i].strayBytes > 0;
    }
    EXPECT_GT(bad, 0u);
    EXPECT_GT(stray, 0u);
    // Stray bytes never make a header, so a reader hunting for one finds every frame
    // (the last may still be on its way), and exactly those sent with a bad check byte fail it.
    const std::size_t found = rough.line.frames.size();
    ASSERT_GE(found + 1, rough.sent.size());
    for (std::size_t i = 0; i < found; ++i)
        EXPECT_EQ(checkPasses(rough.line.frames[i]), !rough.sent[i].badCheck) << "frame " << i + 1;
}

TEST(Simulator, WakesForEachPieceOfASplitFrame) {
    Simulator sim(test::simOptions(5, 1, true), 0);
    ASSERT_EQ(sim.writesDue(0).size(), 1u);  // the first piece at once
    const std::int64_t next = sim.nextWakeUs();
    EXPECT_GT(next, 0);
    EXPECT_LT(next, 200'000);  // the rest before the next frame is due
    EXPECT_TRUE(sim.writesDue(next - 1).empty());
    EXPECT_FALSE(sim.writesDue(next).empty());
}

}  // namespace
}  // namespace pm48::sim
