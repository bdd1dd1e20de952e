// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who holds a serial device: the device behind any name that leads to it
// (a link such as /dev/serial/by-id/..., or one of the user's own), and the
// running program its lock file names.
#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

#include "serial_lock/lock_files.h"

namespace pm48 {

struct PortHolder {
    pid_t pid = 0;
    std::string program;  // empty when neither the lock nor the system names it
};

// The device's own path with every link resolved, so that its lock is one
// whichever name reaches it; path itself when it cannot be resolved.
std::string deviceOf(const std::string& path);

// The running program that holds the device's lock: its process id, and its
// name from the lock file (QSerialPort writes it), else from the system.
// None when the device is not locked, or its lock is stale.
std::optional<PortHolder> portHolderOf(const std::string& path,
                                       const std::vector<std::string>& lockDirs = serialLockDirectories());

}  // namespace pm48
