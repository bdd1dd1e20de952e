// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Simulator options in one call, for the tests.
#include "simulator.h"

namespace pm48::sim::test {

inline SimOptions simOptions(int rate, std::uint32_t seed, bool split = false, bool noise = false) {
    SimOptions o;
    o.rate = rate;
    o.seed = seed;
    o.line.split = split;
    o.line.noise = noise;
    return o;
}

}  // namespace pm48::sim::test
