// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pseudo-terminal number that a running program still has locked (it
// locked an earlier terminal of that number and has not let go) looks "in
// use" to every program that honours the serial lock, so new terminals pass
// such numbers over. Plain POSIX: the simulator and the serial tests share it.
#include <string>
#include <vector>

#include "serial_lock/lock_files.h"

namespace pm48::sim {

using pm48::lockedByRunningProcess;
using pm48::lockFileOf;
using pm48::serialLockDirectories;

// A new pseudo-terminal's master (non-blocking), its slave's path in name,
// a number no running program holds a lock on; -1 and error if none.
int openUnlockedPseudoTerminal(std::string& name, std::string& error,
                               const std::vector<std::string>& lockDirs = serialLockDirectories());

}  // namespace pm48::sim
