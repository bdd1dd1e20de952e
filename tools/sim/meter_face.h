// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the meter shows its readings: which digits, point positions and
// prefixes go into the frame, and the texts its face then carries.
//   current: milliamperes ("M") below one ampere, else amperes;
//   power:   watts below 1000, else kilowatts ("K");
//   clock:   minutes:seconds for the first hour, then hours:minutes.
#include <cstdint>
#include <map>
#include <string>

#include "meter_readings.h"
#include "protocol/frame.h"

namespace pm48::sim {

// The frame's fields by name, as protocol::buildLine takes them.
protocol::FieldValues frameValuesOf(const MeterReadings& r);
// What the face shows, by field: "volt" "12.00", "amp" "1.500", "ampPrefix"
// "M" or "", "watt", "wattPrefix", "fourth", "ah" "0.0040AH", "wh", "clock"
// "01:05", "onOff" "ON", "mode" "C.VO".
std::map<std::string, std::string> shownTextsOf(const MeterReadings& r);

}  // namespace pm48::sim
