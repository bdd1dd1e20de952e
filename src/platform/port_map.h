// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the port numbers COM1 to COM256 map onto devices: PM48_PORTS, a
// ':'-separated list of paths, when it is set; otherwise the machine's serial
// devices with the USB adapters first, each family in natural order.
#include <functional>
#include <string>
#include <vector>

namespace pm48 {

constexpr int kFirstPort = 1;
constexpr int kLastPort = 256;

class PortMap {
public:
    PortMap() = default;
    explicit PortMap(std::vector<std::string> paths);

    // The environment's list when PM48_PORTS is set (even empty), otherwise
    // the given system devices put in order.
    static PortMap fromEnvironment(const char* pm48Ports, std::vector<std::string> systemDevices);

    // Empty when no device has this number.
    std::string pathFor(int port) const;
    // 0 when the path has no number.
    int portOf(const std::string& path) const;
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

// Lists the mapping as it is now; port discovery asks at every run, so a
// device that appeared since the last run gets a number.
using PortLister = std::function<PortMap()>;

// ttyUSB*, then ttyACM*, then every other device; numbers compared as numbers.
std::vector<std::string> orderSystemDevices(std::vector<std::string> devices);

}  // namespace pm48
