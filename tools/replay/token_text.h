// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A script's word as an error message shows it: quoted, control bytes (NUL
// included) and a byte order mark escaped, and a long one cut, so a bad
// 50 MB line still makes a short message of one line.
#include <cstddef>
#include <string>
#include <string_view>

namespace pm48 {

constexpr std::size_t kShownTokenBytes = 40;

std::string quotedToken(std::string_view token);

}  // namespace pm48
