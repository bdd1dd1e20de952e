// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/reading_decoder.h"

#include <array>

#include "protocol/frame_rules.h"

namespace pm48::record {

namespace f = protocol::field;
using protocol::read;

double scaledDecimal(std::int32_t digits, int exponent) {
    static constexpr std::array<double, 9> kPowers = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Powers of ten up to 10^8 are exact doubles; a division by an exact
    // power rounds once, where dividing twice (by 10, then by 1000) could not.
    if (exponent >= 0) return digits * kPowers[static_cast<std::size_t>(exponent)];
    return digits / kPowers[static_cast<std::size_t>(-exponent)];
}

std::string clockText(std::int32_t n) {
    const protocol::ClockParts parts = protocol::clockParts(n);
    std::string out;
    protocol::appendClockPart(out, parts.sixties);
    out.push_back(':');
    protocol::appendClockPart(out, parts.rest);
    return out;
}

namespace {

// A figure of `width` digits whose point stands after `point` of them: known
// only for the positions the window can show. places: the digits behind the
// point in the SI unit.
std::optional<double> figure(std::int32_t digits, std::int32_t point, int width, std::int8_t& places,
                             int exponent = 0) {
    const std::optional<int> after = protocol::digitsAfterPoint(point, width);
    if (!after) return std::nullopt;
    const int scale = exponent - *after;
    places = static_cast<std::int8_t>(scale < 0 ? -scale : 0);
    return scaledDecimal(digits, scale);
}

// Tenths shown in up to four digits with the minus sign counted, so the window
// leaves 10000 and more, and -1000 and less, unchanged.
std::optional<double> setting(std::int32_t tenths, std::int8_t& places) {
    if (tenths < -999 || tenths > 9999) return std::nullopt;
    places = 1;
    return scaledDecimal(tenths, -1);
}

}  // namespace

ShownPrefixes prefixesAfter(const protocol::FrameBody& b, ShownPrefixes shown) {
    shown.milli = protocol::milliShown(read(b, f::ampPrefix)).value_or(shown.milli);
    shown.kilo = protocol::kiloShown(read(b, f::wattPrefix)).value_or(shown.kilo);
    return shown;
}

Reading decodeReading(const protocol::FrameBody& b, ShownPrefixes before) {
    Reading r;
    const ShownPrefixes shown = prefixesAfter(b, before);

    using protocol::kCountWidth, protocol::kFigureWidth;
    Places& p = r.places;
    r.voltage_V = figure(read(b, f::volt), read(b, f::voltPoint), kFigureWidth, p.voltage_V);
    r.current_A = figure(read(b, f::amp), read(b, f::ampPoint), kFigureWidth, p.current_A, shown.milli ? -3 : 0);
    r.power_W = figure(read(b, f::watt), read(b, f::wattPoint), kFigureWidth, p.power_W, shown.kilo ? 3 : 0);
    r.fourth = figure(read(b, f::fourth), read(b, f::fourthPoint), kFigureWidth, p.fourth);
    // A negative temperature is always shown; a positive one in up to four digits.
    if (std::int32_t t = read(b, f::temp); t < 10000) {
        r.temperature_C = scaledDecimal(t, -1);
        p.temperature_C = 1;
    }
    r.charge_Ah = figure(read(b, f::ah), read(b, f::ahPoint), kCountWidth, p.charge_Ah);
    r.energy_Wh = figure(read(b, f::wh), read(b, f::whPoint), kCountWidth, p.energy_Wh);
    r.clock_count = read(b, f::time);
    r.clock = clockText(r.clock_count);
    r.output = read(b, f::onOff) ? "on" : "off";
    r.mode = read(b, f::mode) ? "CC" : "CV";
    r.setting1 = setting(read(b, f::set1), p.setting1);
    r.setting2 = setting(read(b, f::set2), p.setting2);
    r.selection = read(b, f::select);
    return r;
}

}  // namespace pm48::record
