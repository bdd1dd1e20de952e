// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reading as JSON, key for key as the recording's columns, for tests that
// compare readings with a table: unknown values are null.
#include <nlohmann/json.hpp>

#include "record/reading.h"

namespace pm48::record::test {

inline nlohmann::json toJson(const Reading& r) {
    auto opt = [](const auto& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
    return {
        {"voltage_V", opt(r.voltage_V)},
        {"current_A", opt(r.current_A)},
        {"power_W", opt(r.power_W)},
        {"fourth", opt(r.fourth)},
        {"temperature_C", opt(r.temperature_C)},
        {"charge_Ah", opt(r.charge_Ah)},
        {"energy_Wh", opt(r.energy_Wh)},
        {"clock", r.clock},
        {"clock_count", r.clock_count},
        {"output", opt(r.output)},
        {"mode", opt(r.mode)},
        {"setting1", opt(r.setting1)},
        {"setting2", opt(r.setting2)},
        {"selection", r.selection},
    };
}

}  // namespace pm48::record::test
