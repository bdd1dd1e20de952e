// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/packed_row.h"

#include <cmath>
#include <limits>

#include "record/reading_decoder.h"

namespace pm48::publish {

namespace {

// The figures in PackedRow::figures order.
constexpr std::array<std::optional<double> record::Reading::*, 9> kFigures = {
    &record::Reading::voltage_V, &record::Reading::current_A,     &record::Reading::power_W,
    &record::Reading::fourth,    &record::Reading::temperature_C, &record::Reading::charge_Ah,
    &record::Reading::energy_Wh, &record::Reading::setting1,      &record::Reading::setting2,
};

// Absent text and any word other than the two given both become -1, so a round trip through
// unpackText keeps only those two: a mode "XY" packs to -1 and comes back as nullopt.
std::int8_t packText(const std::optional<std::string>& text, const char* zero, const char* one) {
    if (!text) return -1;
    if (*text == zero) return 0;
    return *text == one ? 1 : -1;
}

std::optional<std::string> unpackText(std::int8_t v, const char* zero, const char* one) {
    if (v < 0) return std::nullopt;
    return std::string(v ? one : zero);
}

}  // namespace

PackedRow pack(const record::Row& row) {
    const record::Reading& r = row.reading;
    PackedRow p;
    p.unixMs = row.unixMs;
    p.elapsed_s = row.elapsed_s;
    // This loop and the one in unpack both walk kFigures, so slot i means the same member on the
    // way in and out; a new figure needs the table and the size of PackedRow::figures changed
    // together.
    for (std::size_t i = 0; i < kFigures.size(); ++i)
        p.figures[i] = (r.*kFigures[i]).value_or(std::numeric_limits<double>::quiet_NaN());
    p.clockCount = r.clock_count;
    p.selection = r.selection;
    p.output = packText(r.output, "off", "on");
    p.mode = packText(r.mode, "CV", "CC");
    p.places = r.places;
    return p;
}

record::Row unpack(const PackedRow& p) {
    record::Row row{p.unixMs, p.elapsed_s, {}};
    record::Reading& r = row.reading;
    // A NaN slot is skipped, leaving that figure as the fresh Reading has it; a figure that was
    // itself NaN before packing is therefore not restored either.
    for (std::size_t i = 0; i < kFigures.size(); ++i)
        if (!std::isnan(p.figures[i])) r.*kFigures[i] = p.figures[i];
    r.clock_count = p.clockCount;
    r.clock = record::clockText(p.clockCount);
    r.selection = p.selection;
    r.output = unpackText(p.output, "off", "on");
    r.mode = unpackText(p.mode, "CV", "CC");
    r.places = p.places;
    return row;
}

}  // namespace pm48::publish
