// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/line_settings.h"

#include <charconv>
#include <vector>

namespace pm48 {

// Converts serial settings to comma-separated text and back. The parser cuts the text at its
// commas, then checks the four parts in order, and the first bad part makes the whole result
// nullopt, so a caller never gets half-filled settings.
std::string LineSettings::text() const {
    return std::to_string(baud) + "," + parity + "," + std::to_string(dataBits) + "," + stopBits;
}

// The whole text must be digits with at most a leading minus: "96x" stops before the x and is
// refused, as are blanks, a plus sign and a number too large for int.
static std::optional<int> wholeNumber(std::string_view s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<LineSettings> parseLineSettings(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // A trailing comma yields an empty last part: "9600,N,8," has four parts and fails at the
        // stop bits.
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4) return std::nullopt;
    LineSettings s;
    auto baud = wholeNumber(parts[0]);
    // The slowest and the fastest rate a Linux serial driver has.
    if (!baud || *baud < 50 || *baud > 4000000) return std::nullopt;
    s.baud = *baud;
    if (parts[1].size() != 1) return std::nullopt;
    char p = parts[1][0];
    if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
    if (p != 'N' && p != 'E' && p != 'O' && p != 'M' && p != 'S') return std::nullopt;
    s.parity = p;
    auto bits = wholeNumber(parts[2]);
    if (!bits || *bits < 4 || *bits > 8) return std::nullopt;
    s.dataBits = *bits;
    // Compared as text, so "1.0" is refused.
    if (parts[3] != "1" && parts[3] != "1.5" && parts[3] != "2") return std::nullopt;
    s.stopBits = std::string(parts[3]);
    return s;
}

}  // namespace pm48
