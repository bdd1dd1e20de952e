// SPDX-License-Identifier: GPL-3.0-or-later
// pm48 started before the meter's device exists, as with a USB adapter
// plugged in after the program: PM48_PORTS names a link that appears only
// once start-up has looked for it, pointing at pm48-sim's pseudo-terminal.
// The window must find the meter and show the meter view. A FIFO listed as
// the second port tells the test when start-up's discovery has passed the
// first. Waits are for events, with generous limits; no duration is asserted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pm48_e2e.h"
#include "sim_process.h"

namespace pm48::sim::test {
namespace {

namespace fs = std::filesystem;

// Blocks in opening the FIFO for writing until someone opens it for reading.
class FifoWatch {
public:
    explicit FifoWatch(std::string path) : path_(std::move(path)) {
        waiter_ = std::thread([this] {
            int fd = ::open(path_.c_str(), O_WRONLY);
            if (fd >= 0) ::close(fd);
            opened_ = true;
        });
    }
    ~FifoWatch() {
        // Nobody came: open the reading end ourselves, so the waiter returns.
        if (!opened_) {
            int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            waiter_.join();
            if (fd >= 0) ::close(fd);
        } else {
            waiter_.join();
        }
    }
    bool opened() const { return opened_; }

private:
    std::string path_;
    std::atomic<bool> opened_{false};
    std::thread waiter_;
};

bool holdsFile(pid_t pid, const std::string& path) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        if (fs::read_symlink(fd.path(), ec) == path) return true;
    return false;
}

TEST(Pm48PluggedLate, aMeterWhoseDeviceAppearsAfterStartUpIsFound) {
    const fs::path dir = temporaryPath("pm48-e2e-plugged-late");
    fs::remove_all(dir);
    ASSERT_TRUE(fs::create_directory(dir));
    // Serial lock files are named after the device's file name alone: names
    // of this run's own keep it apart from other runs on the machine.
    const std::string run = std::to_string(::getpid());
    const std::string link = (dir / ("ttyLATE" + run)).string();
    const std::string probe = (dir / ("probe" + run)).string();
    const std::string state = (dir / "state.json").string();
    ASSERT_EQ(::mkfifo(probe.c_str(), 0600), 0);

    {
        FifoWatch discovery(probe);
        ChildProcess pm48(
            {kPm48}, {"PM48_PORTS=" + link + ":" + probe, "PM48_STATE_FILE=" + state, "QT_QPA_PLATFORM=offscreen"});
        ASSERT_TRUE(waitUntil([&] { return discovery.opened(); }, kWindowPatience))
            << "pm48's start-up never probed its second port";

        ChildProcess sim({kSim, "--rate", "10", "--seed", "5"});
        const std::string pty = sim.readLine();
        ASSERT_FALSE(pty.empty());
        ASSERT_EQ(::symlink(pty.c_str(), link.c_str()), 0);

        nlohmann::json shown;
        const bool found = waitUntil(
            [&] {
                std::ifstream in(state);
                shown = nlohmann::json::parse(in, nullptr, false);  // written whole and renamed
                return !shown.is_discarded() && shown.is_object() && shown.value("meterViewShown", false);
            },
            kWindowPatience);
        ASSERT_TRUE(found) << "pm48 never found the meter plugged in after start-up";
        EXPECT_EQ(shown["MSComm1"]["commPort"], 1);
        EXPECT_EQ(shown["MSComm1"]["portOpen"], true);
        EXPECT_EQ(shown["cboComPort"]["list"][0], "COM1");

        // The meter goes first, so pm48 closes the port (and drops its lock
        // file) before it is ended.
        sim.signal(SIGTERM);
        EXPECT_EQ(sim.waitForExit(), 0);
        EXPECT_TRUE(waitUntil([&] { return !holdsFile(pm48.pid(), pty); })) << "pm48 kept the vanished device open";
        pm48.signal(SIGTERM);
        EXPECT_EQ(pm48.waitForExit(), 0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pm48::sim::test
