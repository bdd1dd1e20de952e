// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_map.h"

#include <algorithm>
#include <tuple>

namespace pm48 {

// Numbers serial devices by their place in a list, the first path being port 1. The list comes
// either from a colon-separated text, kept in its given order, or from the system's devices,
// sorted and freed of duplicates. Paths beyond the 256th are dropped.
PortMap::PortMap(std::vector<std::string> paths) : paths_(std::move(paths)) {
    if (paths_.size() > static_cast<std::size_t>(kLastPort)) paths_.resize(kLastPort);
}

PortMap PortMap::fromEnvironment(const char* pm48Ports, std::vector<std::string> systemDevices) {
    // A null pointer means the variable is not set; an empty string is a list with no ports.
    if (!pm48Ports) return PortMap(orderSystemDevices(std::move(systemDevices)));
    std::vector<std::string> paths;
    std::string list(pm48Ports);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t colon = list.find(':', start);
        if (colon == std::string::npos) colon = list.size();
        // Empty entries take no number: "/dev/a::/dev/b" gives ports 1 and 2.
        if (colon > start) paths.push_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    return PortMap(std::move(paths));
}

std::string PortMap::pathFor(int port) const {
    if (port < kFirstPort || port > static_cast<int>(paths_.size())) return {};
    return paths_[static_cast<std::size_t>(port - 1)];
}

// A path listed twice answers with its lower number.
int PortMap::portOf(const std::string& path) const {
    auto it = std::find(paths_.begin(), paths_.end(), path);
    return it == paths_.end() ? 0 : static_cast<int>(it - paths_.begin()) + 1;
}

namespace {
// Sort key: family rank, the name without its trailing number, the number.
std::tuple<int, std::string, long, std::string> deviceKey(const std::string& path) {
    std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::size_t digits = base.size();
    while (digits > 0 && base[digits - 1] >= '0' && base[digits - 1] <= '9') --digits;
    std::string stem = base.substr(0, digits);
    long number = -1;
    // Nine digits at most fit a long of any size; a longer number, or none, stays -1 and sorts
    // before the numbered names of its stem.
    if (digits < base.size() && base.size() - digits < 10) number = std::stol(base.substr(digits));
    int rank = stem == "ttyUSB" ? 0 : stem == "ttyACM" ? 1 : 2;
    // ttyUSB2 gives 2 and ttyUSB10 gives 10, so they sort in that order. The full path comes last
    // to separate devices with the same base name.
    return {rank, stem, number, path};
}
}  // namespace

std::vector<std::string> orderSystemDevices(std::vector<std::string> devices) {
    std::sort(devices.begin(), devices.end(),
              [](const std::string& a, const std::string& b) { return deviceKey(a) < deviceKey(b); });
    // unique() removes only neighbours, which the sort has made of equal paths.
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    return devices;
}

}  // namespace pm48
