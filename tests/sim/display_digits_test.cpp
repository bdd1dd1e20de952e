// SPDX-License-Identifier: GPL-3.0-or-later
// How a reading becomes the digits and point position of a figure, and the
// text the face shows. The window's own rendering of the same fields is
// checked against these texts in sim_with_core_test.cpp.
#include <gtest/gtest.h>

#include "display_digits.h"

namespace pm48::sim {
namespace {

struct FitCase {
    double value;
    int width;
    std::int64_t digits;
    int point;
    const char* text;
};

TEST(FitFigure, PutsThePointAsFarLeftAsTheValueAllows) {
    const FitCase cases[] = {
        {12.0, 4, 1200, 2, "12.00"},
        {0.5, 4, 500, 1, "0.500"},
        {0, 4, 0, 1, "0.000"},
        {1.2344, 4, 1234, 1, "1.234"},
        {1.2346, 4, 1235, 1, "1.235"},
        {9.9996, 4, 1000, 2, "10.00"},  // rounding carries into the next point position
        {999.96, 4, 1000, 4, "1000"},
        {9999.4, 4, 9999, 4, "9999"},
        {-3, 4, 0, 1, "0.000"},  // the meter shows no negative readings
        {0.00042, 5, 4, 1, "0.0004"},
        {9.29604, 5, 92960, 1, "9.2960"},
        {294.12, 5, 29412, 3, "294.12"},
        {12345.6, 5, 12346, 5, "12346"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.width);
        const auto f = fitFigure(c.value, c.width);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->digits, c.digits);
        EXPECT_EQ(f->point, c.point);
        EXPECT_EQ(figureText(*f, c.width), c.text);
    }
}

TEST(FitFigure, RefusesWhatEvenNoPointCannotHold) {
    EXPECT_FALSE(fitFigure(9999.5, 4));
    EXPECT_FALSE(fitFigure(10000, 4));
    EXPECT_FALSE(fitFigure(99999.5, 5));
}

}  // namespace
}  // namespace pm48::sim
