// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// comCheck: which of the port numbers 1 to 256 can be used. A port is listed
// when it opens, or when it exists but another program holds it. Each run
// lists the port mapping afresh first, so an adapter plugged in since the
// last run is probed too. Start-up runs it, and so does the next-port step
// at the start of every pass through the list.
#include <string>
#include <vector>

#include "platform/mscomm.h"

namespace pm48 {

struct DiscoveryResult {
    std::vector<std::string> names;          // "COM3", ... in ascending port order
    std::vector<std::string> deniedDevices;  // devices the user may not open
};

DiscoveryResult comCheck(MSComm& comName);

std::string portName(int port);

}  // namespace pm48
