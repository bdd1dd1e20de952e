#pragma once
// The state of the window as one JSON object: every control by name with its
// properties, the form-level values, the serial control, "t" and "tx".
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/write_log.h"
#include "program/program.h"

namespace pm48 {

// writes becomes "tx", each device path given as its port number; without it
// "tx" is left out.
nlohmann::ordered_json dumpState(const Program& program, const WriteLog* writes = nullptr);
// One line of JSON. Text boxes may hold bytes that are not UTF-8 (a stray
// byte from the line, a pasted text); they are written as U+FFFD.
std::string jsonLine(const nlohmann::ordered_json& state);
// Only the named keys (and "t"); unknown names are an error, given back in missing.
nlohmann::ordered_json selectKeys(const nlohmann::ordered_json& all, const std::vector<std::string>& names,
                                  std::string& missing);

}  // namespace pm48
