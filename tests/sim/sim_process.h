// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real processes for the tests that run pm48-sim (and pm48) as programs:
// start one with extra environment, read its first line, signal it, wait for
// its end. Waits are for events, with generous limits; nothing here measures
// how long anything took.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pm48::sim::test {

constexpr std::chrono::seconds kPatience{30};

class ChildProcess {
public:
    // env: "NAME=value" entries added to this process's environment.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    ~ChildProcess();  // kills it if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of its standard output, without the newline; empty when none came.
    std::string readLine();
    void signal(int sig);
    // Its exit status once it has ended; none if it still runs at the limit
    // or was ended by a signal.
    std::optional<int> waitForExit();
    bool running();

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// Polls until done() holds or the limit is reached.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience);

// The other end of a pseudo-terminal, as pm48 would hold it: raw, non-blocking.
int openRaw(const std::string& path);

// A name of this process's own in the temporary directory, with nothing there.
std::string temporaryPath(const std::string& stem);
std::vector<std::string> readLines(const std::string& path);
// The file's bytes as they are; empty when it cannot be read.
std::string contentOf(const std::string& path);

}  // namespace pm48::sim::test
