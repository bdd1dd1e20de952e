// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_digits.h"

#include <cmath>

namespace pm48::sim {

std::optional<Figure> fitFigure(double value, int width) {
    if (!(value >= 0)) value = 0;
    double scale = std::pow(10.0, width - 1);  // point 1: width - 1 digits after it
    const auto limit = static_cast<std::int64_t>(std::pow(10.0, width));
    for (int point = 1; point <= width; ++point, scale /= 10) {
        // Rounding can carry into one more digit (9.9996 -> 10.000): then the
        // next point position is the one that fits.
        const auto digits = static_cast<std::int64_t>(std::llround(value * scale));
        if (digits < limit) return Figure{digits, point};
    }
    return std::nullopt;
}

std::string figureText(const Figure& figure, int width) {
    std::string text = std::to_string(figure.digits);
    if (text.size() < static_cast<std::size_t>(width)) text.insert(0, width - text.size(), '0');
    if (figure.point < width) text.insert(static_cast<std::size_t>(figure.point), 1, '.');
    return text;
}

}  // namespace pm48::sim
