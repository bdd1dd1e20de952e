// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the simulated meter measures and holds, in plain units.
#include <cstdint>

namespace pm48::sim {

struct MeterReadings {
    double volts = 0;
    double amps = 0;
    double watts = 0;
    double ampHours = 0;
    double wattHours = 0;
    double celsius = 25;
    std::int64_t runSeconds = 0;
    bool on = true;
    bool constantCurrent = false;  // the mode: false C.VO, true C.CU
    int set1 = 120;                // tenths of a volt
    int set2 = 30;                 // tenths of an ampere
    int select = 0;                // the field being edited
};

}  // namespace pm48::sim
