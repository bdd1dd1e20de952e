// SPDX-License-Identifier: GPL-3.0-or-later
// The expectation lines of the scenario files, against a small state: a
// mistyped pointer never passes, and absence holds only where it is asked for
// or where a list ends.
#include "scenario_expectation.h"

#include <gtest/gtest.h>

namespace {

const nlohmann::ordered_json kState = nlohmann::ordered_json::parse(R"({
    "t": 2000,
    "Label8": {"caption": "0000", "visible": true, "underline": false},
    "Label37": {"caption": "正在检测端口：", "visible": true, "underline": false},
    "Label39": {"caption": "Please connect the serial port!", "visible": true, "underline": false},
    "lblPortAccess": {"caption": "", "visible": false, "underline": false, "toolTip": "tip"},
    "ringPos": 0,
    "tx": [{"t": 1200, "port": 3, "hex": "7E5F02"}]
})");

TEST(ScenarioExpectation, holdsOnlyWhatTheStateShows) {
    const struct {
        const char* line;
        bool holds;
    } cases[] = {
        {R"(expect /Label8/caption "0000")", true},
        {R"(expect /Label8/caption "0001")", false},
        {R"(expect /ringPos 0)", true},
        {R"(expect /tx/0/hex "7E5F02")", true},
        {R"(expect /tx/0 {"t": 1200, "port": 3, "hex": "7E5F02"})", true},
        // A mistyped name is missing, and null does not stand for it.
        {R"(expect /Lable8/caption null)", false},
        {R"(expect /Label8/captoin null)", false},
        {R"(expect /Label8/caption/x null)", false},
        {R"(expect /ringpos 0)", false},
        // Null past the end of a list that exists: no such write.
        {R"(expect /tx/1 null)", true},
        {R"(expect /tx/0 null)", false},
        {R"(expect /tx/01 null)", false},
        {R"(expect /tx/x null)", false},
        {R"(expect /txx/1 null)", false},
        // Absence asked for, in a place that exists.
        {R"(expect-absent /Label8/toolTip)", true},
        {R"(expect-absent /lblPortAccess/toolTip)", false},
        {R"(expect-absent /Label99)", true},
        {R"(expect-absent /tx/1)", true},
        {R"(expect-absent /tx/0)", false},
        {R"(expect-absent /Lable8/toolTip)", false},
        {R"(expect-absent /Label8/caption)", false},
        // Several controls, one property each.
        {R"(expect-each visible Label8 Label37 lblPortAccess = [true, true, false])", true},
        {R"(expect-each visible Label8 Label37 lblPortAccess = [true, true, true])", false},
        {R"(expect-each caption Label8 Label99 = ["0000", ""])", false},
        {R"(expect-each toolTip Label8 = [""])", false},
        {R"(expect-each caption Label8 Label37 = ["0000"])", false},
        // Malformed lines never hold.
        {R"(expect Label8/caption "0000")", false},
        {R"(expect /Label8/caption 0000x)", false},
        {R"(expect-absent /Label8/toolTip null)", false},
    };
    for (const auto& c : cases) {
        std::string wrong = pm48::test::unmet(c.line, kState);
        EXPECT_EQ(wrong.empty(), c.holds) << c.line << (wrong.empty() ? "" : ": " + wrong);
    }
}

TEST(ScenarioExpectation, readsOnlyTheKeysItNames) {
    using Keys = std::vector<std::string>;
    EXPECT_EQ(pm48::test::keysRead(R"(expect /Label8/caption "0000")"), Keys{"Label8"});
    EXPECT_EQ(pm48::test::keysRead("expect /ringPos 0"), Keys{"ringPos"});
    EXPECT_EQ(pm48::test::keysRead("expect-absent /tx/3"), Keys{"tx"});
    EXPECT_EQ(pm48::test::keysRead("expect-each visible Label8 Label9 = [true, true]"), (Keys{"Label8", "Label9"}));
}

}  // namespace
