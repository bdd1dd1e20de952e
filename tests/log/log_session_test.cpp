// SPDX-License-Identifier: GPL-3.0-or-later
// A run of pm48-log in virtual time on the simulated serial line: rows from
// the first frame, the ends it can come to (--count, --duration, a signal,
// a write error, no meter within --wait) and their exit statuses, the gap of
// an unplugged meter, the run's summary, and the dialout advice. The formats and the recorder's
// rules are tests/record's; the real program against pm48-sim is
// log_e2e_test.cpp's.
#include <gtest/gtest.h>

#include <sstream>

#include "fake/fake_serial.h"
#include "log_session.h"
#include "memory_sink.h"

namespace {

using namespace pm48;
using log::End;

const std::string kMeter = "/dev/fake/meter";

struct LoggerRun {
    explicit LoggerRun(log::SessionSettings settings, std::size_t failAfter = SIZE_MAX,
                       FakeSerial::Device device = FakeSerial::Device::Free)
        : sink(failAfter) {
        serial.addDevice(kMeter, device);
        events.meterFound = [this](const std::string& d) { said.push_back("found " + d); };
        events.meterGone = [this](const std::string& d) { said.push_back("gone " + d); };
        events.meterBack = [this](const std::string& d) { said.push_back("back " + d); };
        events.denied = [this](const std::vector<std::string>& d) { said.push_back("denied " + d.at(0)); };
        session = std::make_unique<log::LogSession>(
            program, sink,
            record::RecorderClocks{[this] { return 1797919431000 + sched.now(); }, [this] { return sched.now(); }},
            settings, events);
        session->begin();
    }
    // ms of virtual time, in steps of 100 ms with the program's tick after each.
    void pass(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 100) {
            sched.advance(100);
            session->tick();
        }
    }
    // A frame now, with this voltage in tenths.
    void frame(int decivolts) {
        auto line = protocol::toLine(protocol::buildBody({{"volt", decivolts}, {"voltPoint", 3}}));
        serial.deliver(kMeter, std::vector<std::uint8_t>(line.begin(), line.end()));
    }
    // Frames every 100 ms for ms, each after the tick.
    void frames(std::int64_t ms, int& decivolts) {
        for (std::int64_t t = 0; t < ms; t += 100) {
            frame(decivolts++);
            pass(100);
        }
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        std::istringstream in(sink.text);
        std::string l;
        std::getline(in, l);  // the header
        while (std::getline(in, l)) {
            std::size_t from = l.find(',', l.find(',') + 1) + 1;  // the third cell, voltage_V
            out.push_back(l.substr(from, l.find(',', from) - from));
        }
        return out;
    }

    Scheduler sched;
    FakeSerial serial{[this] { return sched.now(); }};
    Program program{sched, serial, PortMap({kMeter})};
    record::test::MemorySink sink;
    log::SessionEvents events;
    std::vector<std::string> said;
    std::unique_ptr<log::LogSession> session;
};

TEST(LogSession, countEndsTheRunAfterThatManyRows) {
    LoggerRun run({.count = 3});
    run.pass(2000);  // the port search opens the meter's port
    int v = 100;
    run.frames(1000, v);
    EXPECT_EQ(run.session->end(), End::Count);
    EXPECT_EQ(log::exitStatusOf(End::Count), 0);
    EXPECT_EQ(run.rows(), (std::vector<std::string>{"10.0", "10.1", "10.2"}));
    EXPECT_EQ(run.said, (std::vector<std::string>{"found " + kMeter}));
    EXPECT_EQ(run.session->rows(), 3);
}

TEST(LogSession, noMeterWithinTheWaitIsAnError) {
    LoggerRun run({.waitMs = 30'000});
    run.pass(29'900);
    EXPECT_FALSE(run.session->end());
    run.pass(100);
    EXPECT_EQ(run.session->end(), End::NoMeter);
    EXPECT_EQ(log::exitStatusOf(End::NoMeter), 1);
    EXPECT_EQ(run.sink.text, "") << "no meter, no file content";

    LoggerRun forever({.waitMs = 0});
    forever.pass(120'000);
    EXPECT_FALSE(forever.session->end());
    int v = 1;
    forever.frames(300, v);
    EXPECT_EQ(forever.rows().size(), 3u);
}

TEST(LogSession, durationCountsFromTheFirstFrameAndEndsWithThePeriodInProgress) {
    LoggerRun run({.everyMs = 1000, .durationMs = 2500});
    run.pass(2000);
    int v = 100;
    run.frames(5000, v);
    EXPECT_EQ(run.session->end(), End::Duration);
    // The last fresh reading of each second, and of the half second the duration cut.
    EXPECT_EQ(run.rows(), (std::vector<std::string>{"10.9", "11.9", "12.4"}));
}

TEST(LogSession, aFrameAfterTheDurationIsNoRowEvenWhenTheTickIsLate) {
    LoggerRun run({.everyMs = 1000, .durationMs = 2500});
    run.pass(2000);
    int v = 100;
    run.frames(2400, v);
    // The tick is held up past the duration and past the next second; a
    // frame comes first.
    run.sched.advance(1700);
    run.frame(v);
    EXPECT_EQ(run.session->end(), End::Duration);
    run.pass(100);
    EXPECT_EQ(run.rows(), (std::vector<std::string>{"10.9", "11.9", "12.3"}));
}

TEST(LogSession, aSignalWritesTheRowInProgressAndEndsWithStatus0) {
    LoggerRun run({.everyMs = 10'000});
    run.pass(2000);
    int v = 100;
    run.frames(1500, v);
    EXPECT_TRUE(run.rows().empty());
    run.session->stop();
    EXPECT_EQ(run.session->end(), End::Stopped);
    EXPECT_EQ(log::exitStatusOf(End::Stopped), 0);
    EXPECT_EQ(run.rows(), (std::vector<std::string>{"11.4"}));
    EXPECT_EQ(run.sink.syncs, 1);
}

TEST(LogSession, aWriteErrorEndsTheRunWithStatus1) {
    LoggerRun run({}, 300);
    run.pass(2000);
    int v = 100;
    run.frames(2000, v);
    EXPECT_EQ(run.session->end(), End::WriteError);
    EXPECT_EQ(log::exitStatusOf(End::WriteError), 1);
    ASSERT_TRUE(run.session->error());
    EXPECT_NE(run.session->error()->find("No space left on device"), std::string::npos);
    EXPECT_LT(run.session->rows(), 20);
}

TEST(LogSession, aReaderThatGoesAwayEndsTheRunAsAskedWithStatus0) {
    LoggerRun run({}, 300);
    run.sink.pipe = true;
    run.pass(2000);
    int v = 100;
    run.frames(2000, v);
    EXPECT_EQ(run.session->end(), End::ReaderGone);
    EXPECT_EQ(log::exitStatusOf(End::ReaderGone), 0);
}

TEST(LogSession, anUnpluggedMeterLeavesAGapAndIsRecordedOnWhenItComesBack) {
    LoggerRun run({});
    run.pass(2000);
    int v = 100;
    run.frames(300, v);
    run.serial.unplug(kMeter);
    v = 200;
    run.frames(3000, v);  // sent into the void
    run.serial.plug(kMeter);
    run.pass(2000);  // the window tries the port again every 2000 ms
    v = 300;
    run.frames(300, v);
    EXPECT_FALSE(run.session->end());
    EXPECT_EQ(run.rows(), (std::vector<std::string>{"10.0", "10.1", "10.2", "30.0", "30.1", "30.2"}));
    EXPECT_EQ(run.said, (std::vector<std::string>{"found " + kMeter, "gone " + kMeter, "back " + kMeter}));
}

TEST(LogSession, keepsTheRunsSummaryWithTheGapOfAnUnpluggedMeter) {
    LoggerRun run({});
    run.pass(2000);
    // A battery at 1.500 A, 12.00 V and 18.00 W with its Ah counter running,
    // a frame every 100 ms; unplugged after 3 s for about 5 s, the output
    // switched off at the end.
    int k = 0;
    const auto frames = [&](std::int64_t ms, bool on) {
        for (std::int64_t t = 0; t < ms; t += 100, ++k) {
            auto line = protocol::toLine(protocol::buildBody({{"volt", 1200},
                                                              {"voltPoint", 2},
                                                              {"amp", on ? 1500 : 0},
                                                              {"ampPoint", 1},
                                                              {"ampPrefix", 1},
                                                              {"watt", on ? 1800 : 0},
                                                              {"wattPoint", 2},
                                                              {"ah", k * 10},
                                                              {"ahPoint", 1},
                                                              {"onOff", on}}));
            run.serial.deliver(kMeter, std::vector<std::uint8_t>(line.begin(), line.end()));
            run.pass(100);
        }
    };
    frames(3000, true);
    run.serial.unplug(kMeter);
    run.pass(3000);
    run.serial.plug(kMeter);
    run.pass(2000);  // the window tries the port again every 2000 ms
    frames(2000, true);
    frames(500, false);
    const summary::RunSummary s = run.session->summary();
    EXPECT_EQ(s.readings, static_cast<std::uint64_t>(run.session->rows()));
    EXPECT_EQ(s.start, 0) << "seconds since the first frame";
    EXPECT_GT(s.duration(), 9);
    EXPECT_NEAR(s.covered, 2.9 + 2.4, 0.25) << "the time unplugged left out";
    EXPECT_EQ(s.voltageMin, 12.0);
    EXPECT_EQ(s.voltageMax, 12.0);
    // The counter's last reading less its first: 10 counts of 0.0001 Ah a frame.
    EXPECT_NEAR(s.charge.value, (k - 1) * 0.001, 1e-9);
    EXPECT_EQ(s.charge.source, summary::Source::Meter);
    ASSERT_TRUE(s.outputOff);
    EXPECT_NEAR(*s.outputOff, s.end - 0.4, 0.05);
    EXPECT_EQ(run.session->summaryOriginMs(), 1797919431000 + 2000) << "the wall clock at the first frame";
}

TEST(LogSession, aPortTheUserMayNotOpenGetsTheDialoutAdvice) {
    LoggerRun run({.waitMs = 5000}, SIZE_MAX, FakeSerial::Device::Denied);
    EXPECT_EQ(run.said, (std::vector<std::string>{"denied " + kMeter}));
    run.pass(5000);
    EXPECT_EQ(run.session->end(), End::NoMeter);
}

}  // namespace
