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
