// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seed inputs of tests/fuzz/corpus, built in the input layout, so that
// the files can be written again when the layout changes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pm48::fuzz {

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seedInputs();

}  // namespace pm48::fuzz
