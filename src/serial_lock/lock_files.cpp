// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_lock/lock_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace pm48 {

// Finds the lock file of a serial device and tells whether its holder still runs. lockFileOf puts
// the name from lockFileName behind the first usable directory, and lockedByRunningProcess reads a
// process id from such a path.
const std::vector<std::string>& serialLockDirectories() {
    static const std::vector<std::string> dirs{"/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
                                               "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
    return dirs;
}

std::string lockFileName(const std::string& device) {
    const std::string dev = "/dev/";
    if (device.rfind(dev, 0) != 0) return {};
    std::string name = "LCK.." + device.substr(dev.size());
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

std::string lockFileOf(const std::string& device, const std::vector<std::string>& dirs) {
    const std::string name = lockFileName(device);
    if (name.empty()) return {};
    for (const std::string& dir : dirs)
        if (::access(dir.c_str(), R_OK | W_OK) == 0) return dir + "/" + name;
    return {};
}

bool lockedByRunningProcess(const std::string& lockFile) {
    std::ifstream in(lockFile);
    std::string first;
    if (!in || !std::getline(in, first)) return false;
    char* end = nullptr;
    const long pid = std::strtol(first.c_str(), &end, 10);  // "1234" or the old "      1234"
    // Zero and negative ids must not reach kill, which takes them as process groups.
    if (end == first.c_str() || pid <= 0) return false;
    // Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace pm48
