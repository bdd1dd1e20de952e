// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's pseudo-terminal among the serial locks other programs left
// on a shared machine: a number whose lock names a running program is passed
// over (that program's QSerialPort-like peers would call it in use), a lock
// whose holder has ended is no obstacle. Lock directories of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pty_lock.h"
#include "serial_line.h"
#include "sim_process.h"

namespace pm48::sim::test {
namespace {

namespace fs = std::filesystem;

pid_t anEndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class PtyLock : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string lock(const std::string& name, const std::string& text) {
        const std::string file = dir_ + "/" + name;
        std::ofstream(file) << text;
        return file;
    }
    std::string dir_ = temporaryPath("pm48-sim-locks");
};

TEST_F(PtyLock, theLockFileIsNamedForTheDeviceInTheFirstDirectoryThatFits) {
    const std::vector<std::string> dirs{dir_ + "/absent", dir_, "/tmp"};
    EXPECT_EQ(lockFileOf("/dev/pts/7", dirs), dir_ + "/LCK..pts_7");
    EXPECT_EQ(lockFileOf("/dev/ttyUSB0", dirs), dir_ + "/LCK..ttyUSB0");
    EXPECT_EQ(lockFileOf("/tmp/meter", dirs), "");
}

TEST_F(PtyLock, onlyALockOfARunningProcessHoldsTheDevice) {
    struct Case {
        const char* what;
        std::string text;
        bool held;
    } cases[] = {
        {"a running program, as QSerialPort writes it", std::to_string(::getpid()) + "\npm48\nhost\n", true},
        {"a running program, the old padded form", "     " + std::to_string(::getpid()) + "\n", true},
        {"a program that has ended", std::to_string(anEndedProcess()) + "\npm48\nhost\n", false},
        {"no process id", "pm48\n", false},
        {"an empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lockedByRunningProcess(lock("LCK..case", c.text)), c.held);
    }
    EXPECT_FALSE(lockedByRunningProcess(dir_ + "/LCK..none"));
}

TEST_F(PtyLock, aPseudoTerminalNumberARunningProgramHasLockedIsPassedOver) {
    // The numbers the kernel hands out next (the lowest free ones), once
    // these are closed again, all locked by this running process: other
    // programs on the machine may take some meanwhile, but whichever is
    // handed out next must be passed over.
    std::vector<std::string> locked;
    {
        std::vector<int> probes;
        for (int i = 0; i < 4; ++i) {
            probes.push_back(::posix_openpt(O_RDWR | O_NOCTTY));
            ASSERT_GE(probes.back(), 0);
            locked.push_back(::ptsname(probes.back()));
        }
        for (int fd : probes) ::close(fd);
    }
    for (const std::string& pts : locked) std::ofstream(lockFileOf(pts, {dir_})) << ::getpid() << "\npm48\nhost\n";

    std::string error;
    const SerialLine line = SerialLine::openPseudoTerminal(error, {dir_});
    ASSERT_EQ(error, "");
    EXPECT_EQ(line.path().rfind("/dev/pts/", 0), 0u) << line.path();
    EXPECT_EQ(std::find(locked.begin(), locked.end(), line.path()), locked.end()) << line.path();
}

}  // namespace
}  // namespace pm48::sim::test
