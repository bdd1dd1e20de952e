// SPDX-License-Identifier: GPL-3.0-or-later
// HexToDec and hexTochar, the send box's hex conversion. Which characters reach
// them is the send path's business (the transmit scenario files).
#include <gtest/gtest.h>

#include <vector>

#include "terminal/hex_text.h"

namespace {

TEST(HexToDec, readsDigitsMostSignificantFirstAndOtherCharactersByTheirCode) {
    const struct {
        const char* text;
        std::int16_t value;
    } cases[] = {
        {"7E", 126},
        {"00", 0},
        {"FF", 255},
        {"09", 9},
        {"A", 10},
        {"", 0},
        // Not upper-case digits: below "A" the code less that of "0", from "A" on the code less 55.
        {"a", 42},
        {"7e", 7 * 16 + 46},
        {"G0", 16 * 16},
        {":", 10},
        {"@", 16},
        {" 1", -16 * 16 + 1},
        // The result is the low 16 bits, signed.
        {"7FFF", 32767},
        {"8000", -32768},
        {"FFFF", -1},
        {"10000", 0},
        {"123456789ABC", 0x9ABC - 0x10000},
    };
    for (const auto& c : cases) EXPECT_EQ(pm48::HexToDec(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexTochar, convertsWholePairsAndLeavesTheBytesAloneForShortText) {
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_EQ(pm48::hexTochar("7", bytes), -1);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(pm48::hexTochar("7E5F02", bytes), 0);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x7E, 0x5F, 0x02}));
    EXPECT_EQ(pm48::hexTochar("ABC", bytes), 0);  // the lone last digit is not sent
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xAB}));
}

}  // namespace
