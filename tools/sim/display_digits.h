// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the meter puts a reading into a figure of fixed digits: the point goes
// as far left as the value allows, so the leading digit is never a padding
// zero (except "0." for a value below one), and the digits are the value with
// the point left out, as the frame carries them.
#include <cstdint>
#include <optional>
#include <string>

namespace pm48::sim {

struct Figure {
    std::int64_t digits = 0;  // the figure's digits, point left out
    int point = 1;            // digits before the point; == width: no point
};

// A value of 0 or more in a figure of `width` digits (4 or 5); nothing when
// even `width` digits before the point cannot hold it.
std::optional<Figure> fitFigure(double value, int width);

// The figure as the meter's face shows it, e.g. {1200, 2} at width 4: "12.00".
std::string figureText(const Figure& figure, int width);

}  // namespace pm48::sim
