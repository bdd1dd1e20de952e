// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/hex_text.h"

#include <cmath>
#include <limits>

#include "protocol/frame.h"

namespace pm48 {

namespace {
// The send box hands HexToDec upper-case digits only. Any other character
// counts as its code less that of "0" below "A" and less 55 from "A" on, so a
// lower-case "a" is 42, not 10: the send path cuts such text before it gets here.
int lenientDigit(char c) {
    if (c >= 'a' && c <= 'f') return c - 55;
    if (int d = protocol::hexDigitValue(c); d >= 0) return d;
    return c < 'A' ? c - '0' : c - 55;
}
}  // namespace

std::int32_t hexTochar(std::string_view strText, std::vector<std::uint8_t>& bytByte) {
    if (strText.size() < 2) return -1;
    bytByte.clear();
    bytByte.reserve(strText.size() / 2);
    for (std::size_t p = 0; p + 1 < strText.size(); p += 2)
        bytByte.push_back(static_cast<std::uint8_t>(HexToDec(strText.substr(p, 2))));
    return 0;
}

std::int16_t HexToDec(std::string_view str) {
    // Unsigned, so a long text wraps instead of overflowing; the low 16 bits
    // are the same either way.
    std::uint32_t total = 0, weight = 1;
    for (std::size_t k = 0; k < str.size(); ++k) {
        total += static_cast<std::uint32_t>(lenientDigit(str[str.size() - 1 - k])) * weight;
        weight *= 16;
    }
    return static_cast<std::int16_t>(total);
}

double leadingNumber(std::string_view text) {
    // Blanks, tabs and line feeds do not count wherever they stand.
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t.push_back(c);
    std::size_t i = 0;
    if (t.size() >= 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
        std::int64_t v = 0;
        std::size_t digits = 0;
        for (i = 2; i < t.size() && digits < 8; ++i, ++digits) {
            int d = protocol::hexDigitValue(t[i]);
            if (d < 0) break;
            v = v * 16 + d;
        }
        // Up to four digits are a 16-bit value, more a 32-bit one.
        if (digits <= 4 && v > 0x7FFF)
            v -= 0x10000;
        else if (digits > 4 && v > 0x7FFFFFFF)
            v -= 0x100000000LL;
        return static_cast<double>(v);
    }
    std::string number;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) number.push_back(t[i++]);
    bool anyDigit = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        number.push_back(t[i++]);
        anyDigit = true;
    }
    if (i < t.size() && t[i] == '.') {
        number.push_back(t[i++]);
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            number.push_back(t[i++]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp.push_back(t[j++]);
        bool expDigit = false;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            exp.push_back(t[j++]);
            expDigit = true;
        }
        if (expDigit) number += exp;
    }
    return std::strtod(number.c_str(), nullptr);
}

int timerInterval(double ms) {
    if (!std::isfinite(ms)) return 0;
    double r = std::nearbyint(ms);  // the default rounding mode: half to even
    if (r < 0 || r > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<int>(r);
}

}  // namespace pm48
