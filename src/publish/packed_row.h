// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row as the queue for the broker keeps it: plain numbers with NaN for an
// unknown figure, the clock's text made again from its count. About a third
// of a Row, so the readings kept while the broker is away stay small.
#include <array>
#include <cstdint>

#include "record/reading.h"

namespace pm48::publish {

struct PackedRow {
    std::int64_t unixMs = 0;
    double elapsed_s = 0;
    // voltage, current, power, fourth, temperature, charge, energy, setting1, setting2
    std::array<double, 9> figures{};
    std::int32_t clockCount = 0;
    std::int32_t selection = 0;
    std::int8_t output = -1;  // -1 unknown, 0 off, 1 on
    std::int8_t mode = -1;    // -1 unknown, 0 CV, 1 CC
    record::Places places;    // the decimals each figure is written with
};

// The reading's clock must be the one its count shows, as the decoder makes it.
PackedRow pack(const record::Row& row);
record::Row unpack(const PackedRow& packed);

}  // namespace pm48::publish
