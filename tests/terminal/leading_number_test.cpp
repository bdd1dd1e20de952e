// SPDX-License-Identifier: GPL-3.0-or-later
// The leading-number parse that reads txtInterval, and its rounding to a timer
// interval. When the interval is read is the transmit path's business (the
// transmit_interval_parse scenario).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "terminal/hex_text.h"

namespace {

TEST(LeadingNumber, readsTheNumberAtTheStartAndStopsAtWhatCannotContinueIt) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1000", 1000},
        {"250ms", 250},
        {"1,5", 1},
        {"12abc34", 12},
        // Blanks, tabs and line feeds do not count wherever they stand.
        {" 250", 250},
        {"1 5 0 0", 1500},
        {"\t1\n0\r0", 100},
        {"- 5", -5},
        // No number at the start.
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"+", 0},
        {"--5", 0},
        {"+-5", 0},
        {"x1", 0},
        // Sign, point and fraction.
        {"+5", 5},
        {"-5", -5},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        // An exponent counts only with digits; D is an exponent letter too.
        {"1e3", 1000},
        {"1E+2", 100},
        {"5e-1", 0.5},
        {"1D2", 100},
        {"1d-1", 0.1},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"1e3x", 1000},
        {".e3", 0},
        // &H and up to eight hex digits: four or fewer are a signed 16-bit
        // value, more a signed 32-bit one.
        {"&H10", 16},
        {"&h1f", 31},
        {"& H 10", 16},
        {"&H7FFF", 32767},
        {"&H8000", -32768},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&H7FFFFFFF", 2147483647},
        {"&HFFFFFFFF", -1},
        {"&H123456789", 0x12345678},
        {"&H", 0},
        {"&HG", 0},
        {"&H1G", 1},
        {"&", 0},
        {"H10", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(pm48::leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TimerInterval, roundsHalfToEvenAndGivesZeroForWhatATimerCannotTake) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double ms;
        int interval;
    } cases[] = {
        {1000, 1000},      {2.5, 2},   {3.5, 4},  {0.5, 0},  {1.5, 2},
        {2.4, 2},          {2.6, 3},   {-0.4, 0}, {-1, 0},   {2147483647, 2147483647},
        {2147483647.5, 0}, {1e300, 0}, {inf, 0},  {-inf, 0}, {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(pm48::timerInterval(c.ms), c.interval) << c.ms;
}

}  // namespace
