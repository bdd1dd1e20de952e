// SPDX-License-Identifier: GPL-3.0-or-later
#include "pty_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace pm48::sim {

// Opens a pseudo-terminal whose number no live process has locked. The slave's path gives the lock
// file's name, the process id in that file is probed, and a terminal whose number is taken is held
// open while another is tried.
const std::vector<std::string>& serialLockDirectories() {
    static const std::vector<std::string> dirs{"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                               "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"};
    return dirs;
}

std::string lockFileOf(const std::string& device, const std::vector<std::string>& dirs) {
    const std::string dev = "/dev/";
    // Matches only at the very start; /dev/pts/3 then gives LCK..pts_3.
    if (device.rfind(dev, 0) != 0) return {};
    std::string name = "LCK.." + device.substr(dev.size());
    for (char& c : name)
        if (c == '/') c = '_';
    for (const std::string& dir : dirs)
        if (::access(dir.c_str(), R_OK | W_OK) == 0) return dir + "/" + name;
    return {};
}

bool lockedByRunningProcess(const std::string& lockFile) {
    std::ifstream in(lockFile);
    std::string first;
    // An empty name from lockFileOf fails to open too, and so counts as not locked.
    if (!in || !std::getline(in, first)) return false;
    char* end = nullptr;
    const long pid = std::strtol(first.c_str(), &end, 10);  // "1234" or the old "      1234"
    if (end == first.c_str() || pid <= 0) return false;
    // Signal 0 is not delivered, it only tests for the process; EPERM means it exists but belongs
    // to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int openUnlockedPseudoTerminal(std::string& name, std::string& error, const std::vector<std::string>& lockDirs) {
    // Numbers passed over are kept open while the next is taken, so the
    // kernel does not hand them out again; a bound, should every lock lie.
    constexpr std::size_t kMostPassedOver = 64;
    std::vector<int> passedOver;
    int master = -1;
    char path[128];
    for (;;) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
            ::ptsname_r(master, path, sizeof path) != 0) {
            // The text is made before close, which could change errno.
            error = std::string("no pseudo-terminal: ") + std::strerror(errno);
            if (master >= 0) ::close(master);
            master = -1;
            break;
        }
        // With 64 held, the next terminal is taken without looking at its lock, so the loop ends.
        if (passedOver.size() >= kMostPassedOver || !lockedByRunningProcess(lockFileOf(path, lockDirs))) {
            name = path;
            break;
        }
        passedOver.push_back(master);
    }
    // Runs after success and failure alike; the chosen master is not in this list and stays open
    // for the caller.
    for (int fd : passedOver) ::close(fd);
    return master;
}

}  // namespace pm48::sim
