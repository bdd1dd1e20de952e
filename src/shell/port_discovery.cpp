// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/port_discovery.h"

namespace pm48 {

// Probes each port number by selecting, opening and closing it on the given control, and gathers
// the usable names and the denied devices.
std::string portName(int port) { return "COM" + std::to_string(port); }

DiscoveryResult comCheck(MSComm& comName) {
    DiscoveryResult result;
    comName.listPorts();
    for (int n = kFirstPort; n <= kLastPort; ++n) {
        int lastError = comName.setCommPort(n);
        bool anyError = lastError != comm_error::kNone;
        int openError = comName.setPortOpen(true);
        if (openError != comm_error::kNone) {
            anyError = true;
            lastError = openError;
        }
        // A select error alone also keeps a port off the list, even when the open succeeds, unless
        // it is kPortAlreadyOpen.
        if (!anyError || lastError == comm_error::kPortAlreadyOpen) result.names.push_back(portName(n));
        if (openError == comm_error::kPermissionDenied) result.deniedDevices.push_back(comName.devicePath(n));
        comName.setPortOpen(false);
    }
    return result;
}

}  // namespace pm48
