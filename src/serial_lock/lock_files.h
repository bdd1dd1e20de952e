// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Serial lock files, the UUCP kind that QSerialPort and terminal programs
// take before they open a device: LCK.. and the device's path under /dev
// with '/' as '_', its first line the holder's process id (QSerialPort's
// second line is the holder's name).
#include <string>
#include <vector>

namespace pm48 {

// Where QSerialPort looks, in its order: the first directory it may read
// and write is the one.
const std::vector<std::string>& serialLockDirectories();

// The lock file's name for device, "LCK..pts_3" for /dev/pts/3; empty for a
// device not under /dev.
std::string lockFileName(const std::string& device);

// The lock file for device in the first fitting directory of dirs; empty if
// none fits or device is not under /dev.
std::string lockFileOf(const std::string& device, const std::vector<std::string>& dirs = serialLockDirectories());

// Whether the lock file exists and names a process that is still running.
// A lock of a process that has ended is stale: the next program removes it.
bool lockedByRunningProcess(const std::string& lockFile);

}  // namespace pm48
