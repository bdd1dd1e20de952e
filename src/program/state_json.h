// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of the window as one JSON object: every control by name with its
// properties, the form-level values, the serial control, "t" and "tx".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/write_log.h"
#include "program/program.h"

namespace pm48 {

// writes becomes "tx", each device path given as its port number; without it
// "tx" is left out.
nlohmann::ordered_json dumpState(const Program& program, const WriteLog* writes = nullptr);
// One key of that object, "tx" aside, built alone; nothing for a name it does not have.
std::optional<nlohmann::ordered_json> dumpKey(const Program& program, std::string_view key);
// One write as "tx" lists it.
nlohmann::ordered_json txEntry(const Program& program, const SerialWrite& write);
// One line of JSON. Text boxes may hold bytes that are not UTF-8 (a stray
// byte from the line, a pasted text); they are written as U+FFFD.
std::string jsonLine(const nlohmann::ordered_json& state);

}  // namespace pm48
