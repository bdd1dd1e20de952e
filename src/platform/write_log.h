// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program wrote to its serial devices, write by write: the state
// dump's "tx".
#include <cstdint>
#include <string>
#include <vector>

namespace pm48 {

struct SerialWrite {
    std::int64_t t;  // virtual ms
    std::string path;
    std::vector<std::uint8_t> bytes;
};

using WriteLog = std::vector<SerialWrite>;

}  // namespace pm48
