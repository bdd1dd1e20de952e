// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-sim as a program: its pseudo-terminal and its --device line, key
// commands through the real line, a slave side nobody holds, and a clean end
// on a signal. Real processes and real time: every wait is for an event, and
// no test looks at how long anything took.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>

#include "line_reader.h"
#include "sim_process.h"

namespace pm48::sim::test {
namespace {

const std::string kSim = PM48_SIM_PATH;

std::vector<nlohmann::json> logEntries(const std::string& path) {
    std::vector<nlohmann::json> entries;
    for (const std::string& l : readLines(path)) {
        auto j = nlohmann::json::parse(l, nullptr, false);
        if (!j.is_discarded()) entries.push_back(j);  // the last line may still be on its way
    }
    return entries;
}

class SimProcess : public ::testing::Test {
protected:
    void TearDown() override {
        if (fd_ >= 0) ::close(fd_);
        std::remove(log_.c_str());
    }
    // Starts pm48-sim and opens the path it prints.
    std::unique_ptr<ChildProcess> start(std::vector<std::string> args) {
        args.insert(args.begin(), {kSim, "--log", log_});
        auto sim = std::make_unique<ChildProcess>(args);
        path_ = sim->readLine();
        return sim;
    }
    void openLine() { fd_ = openRaw(path_); }
    // Waits until the line has carried a frame for which ok(frame) holds.
    bool frameArrives(const std::function<bool(const protocol::LineFrame&)>& ok) {
        std::size_t seen = 0;
        return waitUntil([&] {
            line_.readFrom(fd_);
            for (; seen < line_.frames.size(); ++seen)
                if (checkPasses(line_.frames[seen]) && ok(line_.frames[seen])) return true;
            return false;
        });
    }
    void send(const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    std::string log_ = temporaryPath("pm48-sim-log");
    std::string path_;
    int fd_ = -1;
    FrameCollector line_;
};

TEST_F(SimProcess, PrintsItsPseudoTerminalAndSendsCheckedFramesOnIt) {
    auto sim = start({"--rate", "36", "--seed", "3"});
    ASSERT_EQ(path_.rfind("/dev/pts/", 0), 0u) << path_;
    openLine();
    int frames = 0;
    ASSERT_TRUE(frameArrives([&](const protocol::LineFrame&) { return ++frames == 20; }));
    // Nothing but frames on a plain line, and all of them good.
    EXPECT_EQ(line_.goodCount(), line_.frames.size());
    // The log tells what was sent; the volts on the line are among them.
    const auto entries = logEntries(log_);
    ASSERT_FALSE(entries.empty());
    const std::int64_t volt = fieldOf(line_.frames.back(), "volt");
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const nlohmann::json& e) {
        return e.contains("fields") && e["fields"]["volt"] == volt && e["good"] == true;
    }));
}

TEST_F(SimProcess, KeyCommandsThroughTheLineChangeWhatItSends) {
    auto sim = start({"--rate", "20", "--seed", "8"});
    openLine();
    ASSERT_TRUE(frameArrives(
        [](const protocol::LineFrame& f) { return fieldOf(f, "select") == 0 && fieldOf(f, "onOff") == 1; }));
    // A click in two pieces with other bytes about it.
    send({0x00, 0x7E});
    send({0x5F, 0x02, 0x55});
    EXPECT_TRUE(frameArrives([](const protocol::LineFrame& f) { return fieldOf(f, "select") == 1; }));
    send({0x7E, 0x5F, 0x03});
    EXPECT_TRUE(frameArrives([](const protocol::LineFrame& f) { return fieldOf(f, "onOff") == 0; }));
    send({0x7E, 0x5F, 0x02, 0x7E, 0x5F, 0x04});
    EXPECT_TRUE(frameArrives(
        [](const protocol::LineFrame& f) { return fieldOf(f, "select") == 0 && fieldOf(f, "onOff") == 0; }));
    std::vector<std::string> commands;
    for (const auto& e : logEntries(log_))
        if (e.contains("command")) commands.push_back(e["command"]);
    EXPECT_EQ(commands, (std::vector<std::string>{"click", "doubleClick", "click", "longPress"}));
}

TEST_F(SimProcess, KeepsSendingWhileNobodyHoldsTheLine) {
    auto sim = start({"--rate", "36", "--seed", "1"});
    // 500 frames, 26 000 bytes: more than a pseudo-terminal holds (some 19 000 on
    // Linux) goes out before anyone opens it.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!sim->running()) return true;  // failed: no need to wait on
            const auto entries = logEntries(log_);
            return !entries.empty() && entries.back().value("frame", 0) >= 500;
        },
        std::chrono::seconds(60)));
    ASSERT_TRUE(sim->running());
    openLine();
    int fresh = 0;
    EXPECT_TRUE(frameArrives([&](const protocol::LineFrame&) { return ++fresh == 10; }));
    // Opened and closed again, and again: still running, still sending.
    ::close(fd_);
    openLine();
    line_ = {};
    fresh = 0;
    EXPECT_TRUE(frameArrives([&](const protocol::LineFrame&) { return ++fresh == 10; }));
    EXPECT_TRUE(sim->running());
}

TEST_F(SimProcess, SendsOnADeviceItIsGiven) {
    // A pseudo-terminal of the test's own stands in for a serial adapter.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string device = ::ptsname(master);
    auto sim = start({"--device", device, "--rate", "36", "--split", "--noise", "--seed", "12"});
    EXPECT_EQ(path_, device);
    fd_ = master;
    int good = 0;
    EXPECT_TRUE(frameArrives([&](const protocol::LineFrame&) { return ++good == 60; }));
    // Noise only ever spoils frames the log says were sent bad.
    const auto entries = logEntries(log_);
    std::size_t badSent = 0;
    for (const auto& e : entries) badSent += e.contains("good") && e["good"] == false;
    EXPECT_LE(line_.frames.size() - line_.goodCount(), badSent);
    // Commands come back the other way through the device.
    send({0x7E, 0x5F, 0x02});
    EXPECT_TRUE(frameArrives([](const protocol::LineFrame& f) { return fieldOf(f, "select") == 1; }));
}

// The adapter pulled out: the device hangs up and reads give nothing. The
// simulator says so and ends with status 1, as its manual says, instead of
// polling the dead line for ever.
TEST_F(SimProcess, ADeviceThatGoesAwayEndsItWithStatus1) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // Or the simulator would hold it too, and its line never went.
    ASSERT_EQ(::fcntl(master, F_SETFD, FD_CLOEXEC), 0);
    auto sim = start({"--device", ::ptsname(master), "--rate", "36"});
    fd_ = master;
    ASSERT_TRUE(frameArrives([](const protocol::LineFrame&) { return true; }));
    ::close(fd_);
    fd_ = -1;
    EXPECT_EQ(sim->waitForExit(), 1);
}

TEST_F(SimProcess, EndsCleanlyOnInterruptOrTerminate) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        auto sim = start({"--rate", "5"});
        ASSERT_FALSE(path_.empty());
        ASSERT_TRUE(waitUntil([&] { return !logEntries(log_).empty(); }));
        sim->signal(sig);
        EXPECT_EQ(sim->waitForExit(), 0);
    }
}

TEST_F(SimProcess, AMissingDeviceIsAnErrorNotACrash) {
    auto sim = start({"--device", "/dev/pm48-no-such-device"});
    EXPECT_EQ(path_, "");
    EXPECT_EQ(sim->waitForExit(), 1);
}

}  // namespace
}  // namespace pm48::sim::test
