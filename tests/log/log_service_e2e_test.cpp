// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-log as a service: its /metrics endpoint scraped by a real Prometheus
// whose query API then gives the simulator's last reading, the endpoint's
// text passing promtool, and what systemd is told under Type=notify (ready,
// the watchdog, stopping), caught on a socket of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

#include "servers.h"

namespace pm48::publish::test {
namespace {

using sim::test::contentOf;
using sim::test::readLines;
using sim::test::temporaryPath;
using sim::test::waitUntil;

const std::string kSim = PM48_SIM_PATH;
const std::string kLog = PM48_LOG_PATH;

class LogAsService : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& f : {out_, err_, link_}) std::remove(f.c_str());
    }
    std::unique_ptr<ChildProcess> startLog(const std::string& pty, const std::vector<std::string>& args,
                                           const std::vector<std::string>& env = {}) {
        std::string line = "exec '" + kLog + "' --wait 20 --format jsonl --port '" + pty + "' -o '" + out_ + "'";
        for (const std::string& a : args) line += " '" + a + "'";
        line += " 2>'" + err_ + "'";
        return std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", line}, env);
    }
    std::string err() const { return contentOf(err_); }
    std::string out_ = temporaryPath("pm48-service-e2e.jsonl");
    std::string err_ = temporaryPath("pm48-service-e2e.err");
    std::string link_ = temporaryPath("pm48-service-e2e-meter");
};

TEST_F(LogAsService, prometheusScrapesTheLastReadingAndPromtoolPassesTheEndpoint) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "31"});
    // A link of its own, gone with the simulator: the pseudo-terminal's
    // number may soon be another's.
    std::filesystem::create_symlink(sim.readLine(), link_);
    auto log = startLog(link_, {"--metrics", "0", "--name", "bench"});
    // Port 0: the endpoint names the port it found.
    const std::string serving = "serving metrics on http://127.0.0.1:";
    ASSERT_TRUE(waitUntil([&] { return err().find(serving) != std::string::npos; })) << err();
    const int port = std::stoi(err().substr(err().find(serving) + serving.size()));
    Prometheus prometheus(port);
    ASSERT_TRUE(waitUntil([&] { return !prometheus.query("pm48_voltage_volts{meter=\"bench\"}").empty(); }))
        << prometheus.log();

    // The meter goes quiet; its last reading stays, and the link goes down.
    sim.signal(SIGTERM);
    sim.waitForExit();
    std::filesystem::remove(link_);
    ASSERT_TRUE(waitUntil([&] { return prometheus.query("pm48_link_up{meter=\"bench\"}") == "0"; }))
        << prometheus.query("pm48_link_up{meter=\"bench\"}");
    const std::vector<std::string> rows = readLines(out_);
    ASSERT_FALSE(rows.empty());
    const auto last = nlohmann::json::parse(rows.back());
    auto value = [&](const std::string& metric) { return std::stod(prometheus.query(metric + "{meter=\"bench\"}")); };
    EXPECT_DOUBLE_EQ(value("pm48_voltage_volts"), last["voltage_V"].get<double>());
    EXPECT_DOUBLE_EQ(value("pm48_current_amperes"), last["current_A"].get<double>());
    EXPECT_DOUBLE_EQ(value("pm48_power_watts"), last["power_W"].get<double>());
    EXPECT_NEAR(value("pm48_energy_joules"), last["energy_Wh"].get<double>() * 3600, 1e-9);
    EXPECT_DOUBLE_EQ(value("pm48_temperature_celsius"), last["temperature_C"].get<double>());
    EXPECT_EQ(value("pm48_frames_accepted_total"), static_cast<double>(rows.size()));

    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/metrics";
    ChildProcess promtool({"/bin/sh", "-c", "curl -sf '" + url + "' | promtool check metrics 2>&1"});
    std::string lint;
    for (std::string l; !(l = promtool.readLine()).empty();) lint += l + "\n";
    EXPECT_EQ(promtool.waitForExit(), 0) << lint;
    EXPECT_EQ(lint, "");

    log->signal(SIGINT);
    EXPECT_EQ(log->waitForExit(), 0) << err();
}

// The service's side of sd_notify: a datagram socket where NOTIFY_SOCKET points.
class NotifySocket {
public:
    NotifySocket() : path_(temporaryPath("pm48-notify")) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        path_.copy(a.sun_path, sizeof a.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("no socket");
    }
    ~NotifySocket() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    // Every message so far.
    const std::vector<std::string>& messages() {
        char buf[4096];
        for (ssize_t n; (n = ::recv(fd_, buf, sizeof buf, 0)) > 0;)
            messages_.emplace_back(buf, static_cast<std::size_t>(n));
        return messages_;
    }
    int count(const std::string& text) {
        int n = 0;
        for (const std::string& m : messages()) n += m.find(text) != std::string::npos;
        return n;
    }

private:
    std::string path_;
    int fd_ = -1;
    std::vector<std::string> messages_;
};

TEST_F(LogAsService, systemdIsToldReadyPingedFromTheLoopAndToldStopping) {
    NotifySocket systemd;
    ChildProcess sim({kSim, "--rate", "36", "--seed", "32"});
    // A watchdog of 0.4 s: a ping every 0.2 s.
    auto log = startLog(sim.readLine(), {}, {"NOTIFY_SOCKET=" + systemd.path(), "WATCHDOG_USEC=400000"});
    ASSERT_TRUE(waitUntil([&] { return systemd.count("WATCHDOG=1") >= 3 && !readLines(out_).empty(); })) << err();
    EXPECT_EQ(systemd.messages().front().rfind("READY=1\nSTATUS=", 0), 0u) << systemd.messages().front();
    EXPECT_GE(systemd.count("STATUS="), 1);
    EXPECT_EQ(systemd.count("STOPPING=1"), 0);
    log->signal(SIGTERM);
    EXPECT_EQ(log->waitForExit(), 0) << err();
    EXPECT_EQ(systemd.count("STOPPING=1"), 1);
    EXPECT_FALSE(readLines(out_).empty());
}

}  // namespace
}  // namespace pm48::publish::test
