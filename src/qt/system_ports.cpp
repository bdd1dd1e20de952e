// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/system_ports.h"

#include <cstdlib>

#include "qt/qt_serial_backend.h"

namespace pm48 {

PortMap systemPortMap() {
    // Listing the system's devices can be slow; with PM48_PORTS it is not needed.
    const char* portList = std::getenv("PM48_PORTS");
    return PortMap::fromEnvironment(portList, portList ? std::vector<std::string>{} : QtSerialBackend::systemDevices());
}

}  // namespace pm48
