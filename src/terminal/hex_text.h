// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hex text to bytes (hexTochar, HexToDec) and the leading-number parse that
// reads the periodic transmit interval from txtInterval.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm48 {

// -1 when the text has fewer than 2 characters (bytes untouched); otherwise 0,
// with one byte for each whole pair of characters.
std::int32_t hexTochar(std::string_view strText, std::vector<std::uint8_t>& bytByte);
// One or two hex digits, most significant first.
std::int16_t HexToDec(std::string_view str);
// The number at the start of a text: blanks, tabs and line feeds skipped, an
// optional sign, digits, a point and an exponent, or &H and hex digits; 0 when
// the text begins with no number.
double leadingNumber(std::string_view text);
// A real number to whole milliseconds, half to even; 0 for what a timer cannot take.
int timerInterval(double ms);

}  // namespace pm48
