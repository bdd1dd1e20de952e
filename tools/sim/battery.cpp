// SPDX-License-Identifier: GPL-3.0-or-later
#include "battery.h"

#include <algorithm>
#include <cmath>

namespace pm48::sim {

double Battery::stateOfCharge() const { return std::clamp(1 - takenAh_ / capacityAh_, 0.0, 1.0); }

double Battery::volts(double amps) const {
    const double used = 1 - stateOfCharge();
    // One cell at rest: 4.2 V full, about 3.75 V half way, 3.0 V at nine
    // tenths used, and below 2.5 V soon after.
    const double rest = 3.55 + 0.55 * (1 - used) + 0.1 * std::exp(-20 * used) - 0.08 * used / (1.02 - used);
    return std::max(0.0, kCells * (rest - kCellOhms * amps));
}

}  // namespace pm48::sim
