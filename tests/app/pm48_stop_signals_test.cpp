// SPDX-License-Identifier: GPL-3.0-or-later
// pm48 on pm48-sim's pseudo-terminal, drawing off screen and recording every
// frame (PM48_RECORD_FILE), ended by SIGTERM, SIGINT or SIGHUP as by a kill,
// Ctrl-C or a logout: it must end as when its window is closed, with status
// 0, its port closed (the serial lock file gone) and the recording's rows
// whole. Waits are for events, with generous limits; no duration is asserted.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "pm48_e2e.h"
#include "pty_lock.h"
#include "sim_process.h"

namespace pm48::sim::test {
namespace {

namespace fs = std::filesystem;

// The CSV recording's lines, each ended by CRLF, and what follows the last.
struct Recording {
    std::vector<std::string> lines;
    std::string tail;
    explicit Recording(const std::string& path) {
        const std::string text = contentOf(path);
        std::size_t at = 0;
        for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        tail = text.substr(at);
    }
    std::size_t rows() const { return lines.empty() ? 0 : lines.size() - 1; }
};

std::size_t cellsOf(const std::string& line) { return std::count(line.begin(), line.end(), ',') + 1; }

TEST(Pm48StopSignals, endLikeAClosedWindowWithThePortClosedAndTheRecordingWhole) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::sigabbrev_np(sig));
        const std::string record = temporaryPath("pm48-e2e-stop-record.csv");
        ChildProcess sim({kSim, "--rate", "36", "--seed", "31"});
        const std::string pty = sim.readLine();
        ASSERT_FALSE(pty.empty());
        const std::string lock = lockFileOf(pty);
        ASSERT_FALSE(lock.empty()) << "no serial lock directory for " << pty;
        ChildProcess pm48({kPm48}, {"PM48_PORTS=" + pty, "PM48_RECORD_FILE=" + record, "QT_QPA_PLATFORM=offscreen"});

        // The port open under its lock, and rows arriving.
        ASSERT_TRUE(
            waitUntil([&] { return lockedByRunningProcess(lock) && Recording(record).rows() >= 10; }, kWindowPatience))
            << "pm48 never recorded from " << pty;
        ASSERT_EQ(std::stoi(contentOf(lock)), pm48.pid());

        pm48.signal(sig);
        EXPECT_EQ(pm48.waitForExit(), 0);
        EXPECT_FALSE(fs::exists(lock)) << lock << " left behind";
        const Recording file(record);
        EXPECT_EQ(file.tail, "") << "a row cut short";
        ASSERT_GE(file.lines.size(), 11u);
        for (const std::string& row : file.lines) EXPECT_EQ(cellsOf(row), cellsOf(file.lines.front())) << row;

        // A lock of a pm48 that died is stale: not this test's to leave.
        if (fs::exists(lock) && !lockedByRunningProcess(lock)) fs::remove(lock);
        std::remove(record.c_str());
        sim.signal(SIGTERM);
        EXPECT_EQ(sim.waitForExit(), 0);
    }
}

}  // namespace
}  // namespace pm48::sim::test
