// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PM48_* values in milliseconds that pm48 reads at start, for tests and
// demonstrations (see automation.h). Set but not a whole number of
// milliseconds is an error: pm48 says so and stops before its window.
#include <optional>
#include <string>
#include <string_view>

namespace pm48::app {

// Decimal digits only, 0 to 2147483647: no sign, blank, unit or fraction.
std::optional<int> parseMilliseconds(std::string_view text);

// nullopt when the variable is unset, empty, or not a number of milliseconds.
std::optional<int> millisecondsFromEnvironment(const char* name);

// One translated line for each value that is set and wrong; "" when none is.
std::string wrongEnvironmentValues();

}  // namespace pm48::app
