// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Serial lock files, the UUCP kind that QSerialPort and terminal programs
// take before they open a device: LCK.. and the device's path under /dev
// with '/' as '_', its first line the holder's process id. A pseudo-terminal
// number that a running program still has locked (it locked an earlier
// terminal of that number and has not let go) looks "in use" to every
// program that honours the lock, so new terminals pass such numbers over.
// Plain POSIX: the simulator and the serial tests share it.
#include <string>
#include <vector>

namespace pm48::sim {

// Where QSerialPort looks, in its order: the first directory it may read
// and write is the one.
const std::vector<std::string>& serialLockDirectories();

// The lock file for device in the first fitting directory of dirs; empty if
// none fits or device is not under /dev.
std::string lockFileOf(const std::string& device, const std::vector<std::string>& dirs = serialLockDirectories());

// Whether the lock file exists and names a process that is still running.
// A lock of a process that has ended is stale: the next program removes it.
bool lockedByRunningProcess(const std::string& lockFile);

// A new pseudo-terminal's master (non-blocking), its slave's path in name,
// a number no running program holds a lock on; -1 and error if none.
int openUnlockedPseudoTerminal(std::string& name, std::string& error,
                               const std::vector<std::string>& lockDirs = serialLockDirectories());

}  // namespace pm48::sim
