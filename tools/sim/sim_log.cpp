// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_log.h"

#include <nlohmann/json.hpp>

namespace pm48::sim {

// Turns each event into one JSON object and flushes it straight away, so whoever follows the log
// sees a line as soon as the event is reported.
void SimLog::frame(const SentFrame& f) {
    nlohmann::ordered_json j;
    j["t"] = (f.atUs - startUs_) / 1000;
    j["frame"] = f.number;
    j["good"] = !f.badCheck;
    j["stray"] = f.strayBytes;
    // Keys keep the order of kFields. A field that the frame has no value for is left out.
    nlohmann::ordered_json values;
    for (const protocol::Field& field : protocol::kFields)
        if (auto it = f.values.find(field.name); it != f.values.end()) values[std::string(field.name)] = it->second;
    j["fields"] = values;
    j["shown"] = f.shown;
    out_ << j.dump() << '\n' << std::flush;
}

void SimLog::command(const TakenCommand& c) {
    nlohmann::ordered_json j;
    j["t"] = (c.atUs - startUs_) / 1000;
    j["command"] = keyCommandName(c.command);
    j["select"] = c.select;
    j["on"] = c.on;
    out_ << j.dump() << '\n' << std::flush;
}

}  // namespace pm48::sim
