// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/reading_decoder.h"

#include <array>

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
    // The window's own split: a negative count leaves no whole sixties.
    std::int32_t q = n >= 0 ? n / 60 : 0;
    std::int32_t r = n >= 0 ? n % 60 : n;
    std::string out;
    auto two = [&out](std::int32_t v) {
        if (v >= 0 && v < 10) out.push_back('0');
        out += std::to_string(v);
    };
    two(q);
    out.push_back(':');
    two(r);
    return out;
}

namespace {

// A figure of `width` digits whose point stands after `point` of them: known
// only for the positions the window can show.
std::optional<double> figure(std::int32_t digits, std::int32_t point, int width, int exponent = 0) {
    if (point < 1 || point > width) return std::nullopt;
    return scaledDecimal(digits, exponent - (width - point));
}

// Tenths shown in up to four digits with the minus sign counted, so the window
// leaves 10000 and more, and -1000 and less, unchanged.
std::optional<double> setting(std::int32_t tenths) {
    if (tenths < -999 || tenths > 9999) return std::nullopt;
    return scaledDecimal(tenths, -1);
}

}  // namespace

ShownPrefixes prefixesAfter(const protocol::FrameBody& b, ShownPrefixes shown) {
    if (std::int32_t flag = read(b, f::ampPrefix); flag == 0 || flag == 1) shown.milli = flag == 0;
    if (std::int32_t flag = read(b, f::wattPrefix); flag == 0 || flag == 1) shown.kilo = flag == 1;
    return shown;
}

Reading decodeReading(const protocol::FrameBody& b, ShownPrefixes before) {
    Reading r;
    const ShownPrefixes shown = prefixesAfter(b, before);

    r.voltage_V = figure(read(b, f::volt), read(b, f::voltPoint), 4);
    r.current_A = figure(read(b, f::amp), read(b, f::ampPoint), 4, shown.milli ? -3 : 0);
    r.power_W = figure(read(b, f::watt), read(b, f::wattPoint), 4, shown.kilo ? 3 : 0);
    r.fourth = figure(read(b, f::fourth), read(b, f::fourthPoint), 4);
    // A negative temperature is always shown; a positive one in up to four digits.
    if (std::int32_t t = read(b, f::temp); t < 10000) r.temperature_C = scaledDecimal(t, -1);
    r.charge_Ah = figure(read(b, f::ah), read(b, f::ahPoint), 5);
    r.energy_Wh = figure(read(b, f::wh), read(b, f::whPoint), 5);
    r.clock_count = read(b, f::time);
    r.clock = clockText(r.clock_count);
    r.output = read(b, f::onOff) ? "on" : "off";
    r.mode = read(b, f::mode) ? "CC" : "CV";
    r.setting1 = setting(read(b, f::set1));
    r.setting2 = setting(read(b, f::set2));
    r.selection = read(b, f::select);
    return r;
}

}  // namespace pm48::record
