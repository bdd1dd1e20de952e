// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/channel.h"

#include <cmath>
#include <limits>
#include <optional>

namespace pm48::chart {

namespace {

// Maps each Channel to its column, unit and default visibility, and turns a reading into floats
// with NaN for the fields it lacks.
constexpr std::array<ChannelInfo, kChannelCount> kInfo = {{
    {"voltage_V", "V", true},
    {"current_A", "A", true},
    {"power_W", "W", true},
    {"temperature_C", "°C", false},
    {"charge_Ah", "Ah", false},
    {"energy_Wh", "Wh", false},
    {"fourth", "AH", false},  // the unit letters the meter shows beside it
}};

float value(const std::optional<double>& v) {
    return v ? static_cast<float>(*v) : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

const ChannelInfo& channelInfo(Channel c) { return kInfo[index(c)]; }

// The order has to follow the Channel enum, since index() picks values from this array as it does
// rows from kInfo.
ChannelValues channelValues(const record::Reading& r) {
    return {value(r.voltage_V), value(r.current_A), value(r.power_W), value(r.temperature_C),
            value(r.charge_Ah), value(r.energy_Wh), value(r.fourth)};
}

}  // namespace pm48::chart
