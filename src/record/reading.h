// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reading: what the meter shows in one accepted frame, as numbers in SI
// units. A field the window would leave unchanged (a point position outside
// its cases, a temperature or setting of 10000 or more) is unknown here, so a
// record never repeats an old value as if it were new.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm48::record {

// How many digits each figure has behind its point as the meter shows it,
// counted in the figure's SI unit (1.500 mA is 0.001500 A: six). A row writes
// each figure with them, so 12.0 stays 12.0 and a column keeps its
// resolution; -1 (a reading made by hand) writes the shortest exact form.
struct Places {
    std::int8_t voltage_V = -1;
    std::int8_t current_A = -1;
    std::int8_t power_W = -1;
    std::int8_t fourth = -1;
    std::int8_t temperature_C = -1;
    std::int8_t charge_Ah = -1;
    std::int8_t energy_Wh = -1;
    std::int8_t setting1 = -1;
    std::int8_t setting2 = -1;
};

struct Reading {
    std::optional<double> voltage_V;
    std::optional<double> current_A;
    std::optional<double> power_W;
    std::optional<double> fourth;  // the fourth figure, unit shown "AH"
    std::optional<double> temperature_C;
    std::optional<double> charge_Ah;
    std::optional<double> energy_Wh;
    std::string clock;  // as the window shows it, "MM:SS"-like
    std::int32_t clock_count = 0;
    std::optional<std::string> output;  // "on" / "off"
    std::optional<std::string> mode;    // "CV" / "CC"
    std::optional<double> setting1;
    std::optional<double> setting2;
    std::int32_t selection = 0;
    Places places;
};

// One row of a recording: the wall time (Unix ms, UTC), the seconds since the
// recording began on a monotonic clock, and the reading.
struct Row {
    std::int64_t unixMs = 0;
    double elapsed_s = 0;
    Reading reading;
};

// The columns of a recording, in order; CSV header names and JSON Lines keys.
inline constexpr std::array<std::string_view, 16> kColumns = {
    "time",      "elapsed_s", "voltage_V",   "current_A", "power_W", "fourth",   "temperature_C", "charge_Ah",
    "energy_Wh", "clock",     "clock_count", "output",    "mode",    "setting1", "setting2",      "selection",
};

}  // namespace pm48::record
