// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_lock/port_holder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace pm48 {

namespace {

bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// What the system calls the process, when it lets us see.
std::string commandOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

std::string deviceOf(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::optional<PortHolder> portHolderOf(const std::string& path, const std::vector<std::string>& lockDirs) {
    const std::string name = lockFileName(deviceOf(path));
    if (name.empty()) return std::nullopt;
    // Where QSerialPort looks: the first readable directory that holds the
    // lock, or else would take it.
    for (const std::string& dir : lockDirs) {
        if (::access(dir.c_str(), R_OK) != 0) continue;
        std::ifstream in(dir + "/" + name);
        if (!in) {
            if (::access(dir.c_str(), W_OK) == 0) return std::nullopt;
            continue;
        }
        std::string first, second;
        if (!std::getline(in, first)) return std::nullopt;
        char* end = nullptr;
        const long pid = std::strtol(first.c_str(), &end, 10);  // "1234" or the old "      1234"
        if (end == first.c_str() || pid <= 0 || pid > INT_MAX || !running(static_cast<pid_t>(pid))) return std::nullopt;
        PortHolder holder{static_cast<pid_t>(pid), {}};
        if (std::getline(in, second)) holder.program = second;
        if (holder.program.empty()) holder.program = commandOf(holder.pid);
        return holder;
    }
    return std::nullopt;
}

}  // namespace pm48
