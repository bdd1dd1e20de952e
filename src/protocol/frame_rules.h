// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the frame's fields mean where more than one reader needs it: where a
// figure's point stands, which unit prefix a flag shows, how the time count
// splits into the clock's two parts. The readout rendering draws with these
// and the reading decoder decodes with them, so a reading says what the
// window shows. Plain functions, no state; inline, as both run on every frame.
#include <cstdint>
#include <optional>
#include <string>

namespace pm48::protocol {

// The digits of a figure's zero-padded text: the voltage, current, power and
// fourth figures have four, the ampere-hour and watt-hour counts five.
constexpr int kFigureWidth = 4;
constexpr int kCountWidth = 5;

// A point position counts the digits before the point: 1 to width - 1 put
// the point inside the figure, width leaves it out. How many digits stand
// after the point; nothing for any other position, which the window does not
// draw (the figure keeps what it showed).
constexpr std::optional<int> digitsAfterPoint(std::int32_t position, int width) {
    if (position < 1 || position > width) return std::nullopt;
    return width - position;
}

// The prefix flags, each 0 or 1, with opposite senses: the current's flag 0
// shows "M" and 1 hides it; the power's flag 1 shows "K" and 0 hides it.
// Nothing for any other flag: the prefix stays as the window showed it.
constexpr std::optional<bool> milliShown(std::int32_t ampPrefixFlag) {
    if (ampPrefixFlag == 0 || ampPrefixFlag == 1) return ampPrefixFlag == 0;
    return std::nullopt;
}
constexpr std::optional<bool> kiloShown(std::int32_t wattPrefixFlag) {
    if (wattPrefixFlag == 0 || wattPrefixFlag == 1) return wattPrefixFlag == 1;
    return std::nullopt;
}

// The clock: whole sixties, a colon, the rest. The window counts the sixties
// down from the count, so a negative count has none and shows the whole count
// as the rest.
struct ClockParts {
    std::int32_t sixties = 0;
    std::int32_t rest = 0;
};
constexpr ClockParts clockParts(std::int32_t count) {
    if (count < 0) return {0, count};
    return {count / 60, count % 60};
}

// One part as the window shows it: at least two digits ("05", "100"; "-5").
void appendClockPart(std::string& out, std::int32_t part);
inline std::string clockPartText(std::int32_t part) {
    std::string s;
    appendClockPart(s, part);
    return s;
}

}  // namespace pm48::protocol
