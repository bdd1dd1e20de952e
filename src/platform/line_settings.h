// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial control's settings text, "19200,N,8,1": baud rate, parity letter,
// data bits and stop bits.
#include <optional>
#include <string>
#include <string_view>

namespace pm48 {

struct LineSettings {
    int baud = 9600;
    char parity = 'N';           // N, E, O, M or S
    int dataBits = 8;            // 4 to 8
    std::string stopBits = "1";  // "1", "1.5" or "2"

    std::string text() const;
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// nullopt when the text is not a settings text the control takes.
std::optional<LineSettings> parseLineSettings(std::string_view text);

}  // namespace pm48
