// SPDX-License-Identifier: GPL-3.0-or-later
// pm48 and pm48-sim as two programs over a pseudo-terminal, pm48 drawing off
// screen. pm48 writes the window's state to PM48_STATE_FILE after accepted
// frames and clicks its key PM48_CLICK_AT_MS after the meter view first
// shows. The window must find the meter, show its readings, and its click
// must reach the meter and come back as the meter's selection. Waits are for
// events, with generous limits; no duration is asserted.
#include <gtest/gtest.h>
#include <signal.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>

#include "pm48_e2e.h"
#include "sim_process.h"

namespace pm48::sim::test {
namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);  // written whole and renamed: never half a file
}

std::vector<nlohmann::json> logEntries(const std::string& path) {
    std::vector<nlohmann::json> entries;
    for (const std::string& l : readLines(path)) {
        auto j = nlohmann::json::parse(l, nullptr, false);
        if (!j.is_discarded()) entries.push_back(j);
    }
    return entries;
}

class Pm48WithSim : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& f : {log_, state_}) std::remove(f.c_str());
    }
    // The state pm48 last wrote, once it satisfies ok; null if it never does.
    nlohmann::json stateWhen(const std::function<bool(const nlohmann::json&)>& ok) {
        nlohmann::json s;
        const bool reached = waitUntil(
            [&] {
                s = readJson(state_);
                return !s.is_discarded() && s.is_object() && ok(s);
            },
            kWindowPatience);
        return reached ? s : nlohmann::json();
    }
    std::string log_ = temporaryPath("pm48-e2e-sim-log");
    std::string state_ = temporaryPath("pm48-e2e-state.json");
};

TEST_F(Pm48WithSim, TheWindowShowsTheMeterAndItsClickReachesTheMeter) {
    ChildProcess sim({kSim, "--rate", "10", "--seed", "21", "--log", log_});
    const std::string pty = sim.readLine();
    ASSERT_FALSE(pty.empty());
    ChildProcess pm48({kPm48}, {"PM48_PORTS=" + pty, "PM48_STATE_FILE=" + state_, "PM48_CLICK_AT_MS=1500",
                                "QT_QPA_PLATFORM=offscreen"});

    // The meter view, with the meter's readings.
    const nlohmann::json shown = stateWhen([](const nlohmann::json& s) { return s.value("meterViewShown", false); });
    ASSERT_FALSE(shown.is_null()) << "pm48 never reached the meter view";
    EXPECT_EQ(shown["Label21"]["caption"], "ON");
    EXPECT_EQ(shown["Label22"]["caption"], "C.VO");
    std::set<std::string> voltsSent;
    for (const auto& e : logEntries(log_))
        if (e.contains("shown")) voltsSent.insert(e["shown"]["volt"].get<std::string>());
    EXPECT_TRUE(voltsSent.count(shown["Label8"]["caption"].get<std::string>()))
        << shown["Label8"]["caption"] << " is not a voltage the meter sent";

    // The click: the meter takes it and moves its selection from 0 to 1 ...
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& e : logEntries(log_))
                if (e.value("command", "") == "click") return true;
            return false;
        },
        kWindowPatience))
        << "the click never reached the meter";
    std::vector<nlohmann::json> commands;
    for (const auto& e : logEntries(log_))
        if (e.contains("command")) commands.push_back(e);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]["select"], 1);
    // ... and the window flashes the field the meter now edits.
    const nlohmann::json flashing =
        stateWhen([](const nlohmann::json& s) { return s["Timer7"].value("enabled", false); });
    EXPECT_FALSE(flashing.is_null()) << "the window never showed selection 1";

    pm48.signal(SIGTERM);
    EXPECT_EQ(pm48.waitForExit(), 0);
    sim.signal(SIGTERM);
    EXPECT_EQ(sim.waitForExit(), 0);
}

}  // namespace
}  // namespace pm48::sim::test
