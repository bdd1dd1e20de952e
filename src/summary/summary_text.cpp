// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary/summary_text.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "record/row_format.h"

namespace pm48::summary {

// Writes a RunSummary as text for people and programs. summaryJson builds the object, with isoTime
// for moments, sourceName for where an amount came from, and null for what is not known.
// durationText stands by itself and works in whole seconds or whole tenths, so that rounding
// carries into the minutes and hours.
std::string durationText(double seconds, bool tenths) {
    const bool negative = seconds < 0;
    // Rounded once, to what is shown, so 59.96 s reads 0:01:00.0, not 0:00:60.0.
    const auto units = static_cast<long long>(std::llround(std::abs(seconds) * (tenths ? 10 : 1)));
    const long long whole = tenths ? units / 10 : units;
    char buf[48];
    // The sign depends on the rounded figure: -0.3 s without tenths reads 0:00:00, not -0:00:00.
    int n = std::snprintf(buf, sizeof buf, "%s%lld:%02lld:%02lld", negative && units > 0 ? "-" : "", whole / 3600,
                          whole / 60 % 60, whole % 60);
    if (tenths) std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), ".%lld", units % 10);
    return buf;
}

std::string sourceName(Source s) {
    switch (s) {
    case Source::Meter:
        return "meter";
    case Source::Integrated:
        return "integrated";
    case Source::Mixed:
        return "meter and integrated";
    case Source::None:
        break;
    }
    return {};
}

namespace {

std::string isoTime(std::int64_t unixMs) {
    std::string s;
    record::appendIsoTime(s, unixMs);
    return s;
}

// A default-made json value is null, so the key stays in the object when the figure is missing.
nlohmann::json optional(const std::optional<double>& v) { return v ? nlohmann::json(*v) : nlohmann::json(); }

nlohmann::json amount(const Amount& a) {
    // Null keeps an amount nobody could work out apart from a measured 0.
    if (a.source == Source::None) return nullptr;
    return {{"value", a.value}, {"source", sourceName(a.source)}};
}

}  // namespace

std::string summaryJson(const RunSummary& s, std::int64_t originUnixMs) {
    // Run times are seconds from the origin: 2.5 becomes origin + 2500 ms.
    const auto at = [&](double t) { return isoTime(originUnixMs + std::llround(t * 1000)); };
    nlohmann::json j;
    j["readings"] = s.readings;
    // With no readings the start, end and duration would be mere defaults, so the object holds the
    // count alone.
    if (s.readings == 0) return j.dump();
    j["start"] = at(s.start);
    j["end"] = at(s.end);
    j["duration_s"] = s.duration();
    j["covered_s"] = s.covered;
    j["voltage_V"] = {{"first", optional(s.voltageFirst)},
                      {"last", optional(s.voltageLast)},
                      {"min", optional(s.voltageMin)},
                      {"max", optional(s.voltageMax)}};
    j["mean_current_A"] = optional(s.meanCurrent);
    j["mean_power_W"] = optional(s.meanPower);
    j["charge_Ah"] = amount(s.charge);
    j["energy_Wh"] = amount(s.energy);
    j["output_off"] = s.outputOff ? nlohmann::json(at(*s.outputOff)) : nlohmann::json();
    j["output_off_after_s"] = s.outputOff ? nlohmann::json(*s.outputOff - s.start) : nlohmann::json();
    return j.dump();
}

}  // namespace pm48::summary
