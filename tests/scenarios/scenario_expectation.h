// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The expectation lines of a scenario file, checked against a state dump:
//   expect POINTER JSON     the value at that JSON pointer equals JSON; the
//                           pointer must exist, except that null also stands
//                           for an element past the end of a list that exists
//                           (expect /tx/3 null: no fourth write)
//   expect-absent POINTER   nothing at that pointer, in a place that exists (an
//                           object without that key, a list ending before it)
//   expect-each PROP A B C = [a, b, c]
//                           property PROP of controls A, B and C, in that order
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pm48::test {

// Whether the line is one of the above (expect-error is the runner's own).
bool isExpectation(std::string_view line);
// The top-level keys of the state that the line reads, so only they need dumping.
std::vector<std::string> keysRead(std::string_view line);
// Empty when the expectation holds in state; otherwise what is wrong.
std::string unmet(std::string_view line, const nlohmann::ordered_json& state);

}  // namespace pm48::test
