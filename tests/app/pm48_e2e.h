// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs that the tests of pm48 with pm48-sim start, and how long they
// wait for the window to reach a state.
#include <chrono>
#include <string>

namespace pm48::sim::test {

inline const std::string kSim = PM48_SIM_PATH;
inline const std::string kPm48 = PM48_PATH;
constexpr std::chrono::seconds kWindowPatience{60};

}  // namespace pm48::sim::test
