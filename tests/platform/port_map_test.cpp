// SPDX-License-Identifier: GPL-3.0-or-later
// How port numbers map onto devices: PM48_PORTS first, else the system's
// devices with the USB adapters first and numbers in natural order.
#include <gtest/gtest.h>

#include "platform/port_map.h"

namespace {

using pm48::PortMap;

// A non-null list replaces the system's devices rather than adding to them: /dev/ttyS0 gets no
// number, so 3 gives an empty path, as does 0, since numbering starts at 1.
TEST(PortMap, environmentListGivesCom1ToItsFirstPath) {
    PortMap m = PortMap::fromEnvironment("/dev/pts/7:/dev/ttyUSB3", {"/dev/ttyS0"});
    EXPECT_EQ(m.pathFor(1), "/dev/pts/7");
    EXPECT_EQ(m.pathFor(2), "/dev/ttyUSB3");
    EXPECT_EQ(m.pathFor(3), "");
    EXPECT_EQ(m.pathFor(0), "");
    EXPECT_EQ(m.portOf("/dev/ttyUSB3"), 2);
}

// An empty string still counts as a list, unlike the null pointer in the next test, which falls
// back to the system's devices.
TEST(PortMap, emptyEnvironmentListMeansNoPortsEvenWithSystemDevices) {
    EXPECT_TRUE(PortMap::fromEnvironment("", {"/dev/ttyUSB0"}).paths().empty());
    // Empty items between colons are dropped and take up no number.
    EXPECT_EQ(PortMap::fromEnvironment("::/dev/a:", {}).paths(), std::vector<std::string>{"/dev/a"});
}

TEST(PortMap, systemDevicesPutUsbAdaptersFirstInNaturalOrder) {
    // Plain string order would put ttyUSB10 before ttyUSB2 and ttyACM0 before both.
    PortMap m = PortMap::fromEnvironment(nullptr, {"/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyUSB10", "/dev/ttyS0",
                                                   "/dev/ttyUSB2", "/dev/ttyUSB0", "/dev/ttyAMA0"});
    EXPECT_EQ(m.paths(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0",
                                                   "/dev/ttyAMA0", "/dev/ttyS0", "/dev/ttyS1"}));
}

TEST(PortMap, noMoreThan256Numbers) {
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i) many.push_back("/dev/ttyS" + std::to_string(i));
    PortMap m = PortMap::fromEnvironment(nullptr, many);
    EXPECT_EQ(m.paths().size(), 256u);
    // Numbers start at 1 and the names at 0, so the last number kept, 256, is ttyS255; ttyS256 to
    // ttyS299 get none.
    EXPECT_EQ(m.pathFor(256), "/dev/ttyS255");
}

}  // namespace
