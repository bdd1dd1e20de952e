// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures the chart can draw, and their values taken from a reading. An
// unknown field is NaN, which the chart draws as a break in that line.
#include <array>
#include <cstddef>
#include <string_view>

#include "record/reading.h"

namespace pm48::chart {

enum class Channel : std::size_t { Voltage, Current, Power, Temperature, Charge, Energy, Fourth };
inline constexpr std::size_t kChannelCount = 7;

using ChannelValues = std::array<float, kChannelCount>;

struct ChannelInfo {
    std::string_view column;  // the recording's column
    std::string_view unit;    // as the axis shows it
    bool shownByDefault;
};

const ChannelInfo& channelInfo(Channel c);
inline constexpr std::size_t index(Channel c) { return static_cast<std::size_t>(c); }

ChannelValues channelValues(const record::Reading& r);

}  // namespace pm48::chart
