// SPDX-License-Identifier: GPL-3.0-or-later
// The serial control's settings text: what it takes, what it refuses, and
// the text it gives back. Whether a device runs the settings is the backends'
// business (tests/qt/serial_backend_cases_test.cpp).
#include <gtest/gtest.h>

#include "platform/line_settings.h"

namespace pm48 {
namespace {

struct Taken {
    const char* text;
    LineSettings settings;
    const char* givenBack;
};

TEST(LineSettingsParse, takesEveryWellFormedText) {
    const Taken cases[] = {
        {"19200,N,8,1", {19200, 'N', 8, "1"}, "19200,N,8,1"},
        {"9600,e,7,2", {9600, 'E', 7, "2"}, "9600,E,7,2"},
        {"50,O,4,1.5", {50, 'O', 4, "1.5"}, "50,O,4,1.5"},
        {"4000000,M,5,1", {4000000, 'M', 5, "1"}, "4000000,M,5,1"},
        {"1200,s,6,1", {1200, 'S', 6, "1"}, "1200,S,6,1"},
    };
    for (const Taken& c : cases) {
        const auto parsed = parseLineSettings(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.settings) << c.text;
        EXPECT_EQ(parsed->text(), c.givenBack);
    }
}

TEST(LineSettingsParse, refusesEveryOtherText) {
    const char* const cases[] = {
        "",
        "19200",
        "19200,N,8",
        "19200,N,8,1,",
        "19200,N,8,1,1",
        ",N,8,1",
        "19200,,8,1",
        "19200,N,,1",
        "19200,N,8,",
        "49,N,8,1",
        "4000001,N,8,1",
        "-9600,N,8,1",
        "+9600,N,8,1",
        " 9600,N,8,1",
        "9600.0,N,8,1",
        "9600x,N,8,1",
        "19200,X,8,1",
        "19200,NO,8,1",
        "19200,N,3,1",
        "19200,N,9,1",
        "19200,N,8,0",
        "19200,N,8,3",
        "19200,N,8,1.0",
        "19200,N,8, 1",
        "19200;N;8;1",
    };
    for (const char* text : cases) EXPECT_FALSE(parseLineSettings(text)) << "'" << text << "'";
}

}  // namespace
}  // namespace pm48
