// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/environment_values.h"

#include <charconv>
#include <cstdlib>

#include "app/automation_texts.h"

namespace pm48::app {

namespace {
// wrongEnvironmentValues checks these names alone, so a new variable in milliseconds must be added
// here to be reported.
const char* const kMillisecondValues[] = {"PM48_CLICK_AT_MS", "PM48_QUIT_AFTER_MS"};
}

std::optional<int> parseMilliseconds(std::string_view text) {
    // from_chars alone would take a leading minus sign.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // from_chars succeeds on a leading number: "12ms" gives 12 with end at the m, so end must be
    // checked too. 2147483648 fails through ec.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return ms;
}

std::optional<int> millisecondsFromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v ? parseMilliseconds(v) : std::nullopt;
}

std::string wrongEnvironmentValues() {
    std::string out;
    for (const char* name : kMillisecondValues) {
        const char* v = std::getenv(name);
        // An empty value passes as unset, though parseMilliseconds refuses it.
        if (v && *v && !parseMilliseconds(v)) out += notMilliseconds(name, v);
    }
    return out;
}

}  // namespace pm48::app
