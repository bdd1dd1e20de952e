// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds a serial device: the lock of the device behind a link, its
// holder's process id and name as QSerialPort writes them, the old padded
// form that names no program (the system names it), and locks that hold
// nothing. Lock directories of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "serial_lock/port_holder.h"

namespace pm48 {
namespace {

namespace fs = std::filesystem;

pid_t anEndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string ownCommand() {
    std::ifstream in("/proc/self/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

class PortHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(locks_);
        fs::create_symlink("/dev/null", link_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void lock(const std::string& text) { std::ofstream(locks_ + "/LCK..null") << text; }
    std::optional<PortHolder> holder() { return portHolderOf(link_, {root_ + "/absent", locks_}); }

    std::string root_ = ::testing::TempDir() + "pm48-holder-" + std::to_string(::getpid());
    std::string locks_ = root_ + "/locks";
    std::string link_ = root_ + "/meter";
};

TEST_F(PortHolderTest, theDeviceBehindALinkIsTheOneLocked) {
    EXPECT_EQ(deviceOf(link_), "/dev/null");
    EXPECT_EQ(deviceOf(root_ + "/no-such-name"), root_ + "/no-such-name");
    EXPECT_EQ(lockFileName("/dev/pts/7"), "LCK..pts_7");
    EXPECT_EQ(lockFileName(root_), "");
}

TEST_F(PortHolderTest, theLockNamesItsRunningHolder) {
    const pid_t me = ::getpid();
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> program;  // none: nobody holds it
    } cases[] = {
        {"QSerialPort's lock", std::to_string(me) + "\npm48-log\nhost\n", "pm48-log"},
        {"the old padded form, which names no program", "      " + std::to_string(me) + "\n", ownCommand()},
        {"a program with no name of its own", std::to_string(me) + "\n\nhost\n", ownCommand()},
        {"a program that has ended", std::to_string(anEndedProcess()) + "\npm48\nhost\n", std::nullopt},
        {"no process id", "pm48\n", std::nullopt},
        {"an empty file", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lock(c.text);
        const auto h = holder();
        ASSERT_EQ(h.has_value(), c.program.has_value());
        if (!h) continue;
        EXPECT_EQ(h->pid, me);
        EXPECT_EQ(h->program, *c.program);
    }
    fs::remove(locks_ + "/LCK..null");
    EXPECT_FALSE(holder());
}

}  // namespace
}  // namespace pm48
