// SPDX-License-Identifier: GPL-3.0-or-later
// A window's controls given their design rows: every declared control gets
// exactly one row, or building the window fails, so none can be left out of
// the dump and the view unseen. Form1's own table is the scenario files' and
// the view tests' business.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "shell/apply_design.h"

namespace {

using namespace pm48;
using K = ControlKind;

// The roster comes first because members are built in declaration order and each control is handed
// a reference to it. The figure is declared before the unit, an order the rows of the first test
// deliberately do not follow.
struct SmallWindow {
    ControlRoster roster;
    Frame panel{roster, "panel"};
    Label figure{roster, "figure"};
    Label unit{roster, "unit"};
    Image key{roster, "key"};
    Timer blink{roster, "blink", 3};
    Scheduler scheduler;
};

// The good rows, one for each declared control, which both tests build their tables from. The
// panel names no container and so stands at the top; the other three name the panel.
const ControlDesign kPanel{"panel", K::Frame, nullptr, {0, 0, 900, 600}, "", {}, 0, kHidden};
const ControlDesign kFigure{"figure", K::Label, "panel", {10, 20, 300, 100}, "0000", {"宋体", 72, true}, 0x00FFFF00, 0};
const ControlDesign kUnit{"unit", K::Label, "panel", {310, 20, 50, 100}, "V", {}, 0x00FFFF00, 0};
const ControlDesign kKeyRow{"key", K::Image, "panel", {40, 300, 80, 80}, "key", {}, 0, kKey};
const TimerDesign kBlink{"blink", nullptr, 500, true};

TEST(ApplyDesign, givesEachControlItsRowInRowOrder) {
    SmallWindow w;
    // The unit's row precedes the figure's, the reverse of their declaration, so the checks below
    // can tell row order from declaration order.
    const ControlDesign rows[] = {kPanel, kUnit, kFigure, kKeyRow};
    const TimerDesign timers[] = {kBlink};
    std::vector<Control*> got = applyDesign(w.roster, rows, timers, w.scheduler);
    // Compared by address: the result holds the window's own members, with the timer after the
    // controls of the rows.
    EXPECT_EQ(got, (std::vector<Control*>{&w.panel, &w.unit, &w.figure, &w.key, &w.blink}));
    EXPECT_EQ(w.figure.container, &w.panel);
    EXPECT_EQ(w.panel.container, nullptr);
    EXPECT_EQ(w.figure.caption(), "0000");
    EXPECT_EQ(w.figure.design.width, 300);
    EXPECT_EQ(w.figure.font.points, 72);
    EXPECT_EQ(w.figure.colour, 0x00FFFF00u);
    // Stacking follows the rows within each container.
    EXPECT_EQ(w.unit.stackIndex, 0);
    // The unit, figure and key count 0, 1, 2 inside the panel. The panel has no container, so its
    // own count starts at 0 and does not shift theirs.
    EXPECT_EQ(w.figure.stackIndex, 1);
    EXPECT_EQ(w.key.stackIndex, 2);
    EXPECT_EQ(w.panel.stackIndex, 0);
    EXPECT_FALSE(w.panel.visible());
    // Both properties come from the kKey flag of the row; the figure's row has no flags and takes
    // no focus.
    EXPECT_TRUE(w.key.pressable && w.key.takesFocus);
    EXPECT_FALSE(w.figure.takesFocus);
    EXPECT_EQ(w.key.left(), 40);
    EXPECT_EQ(w.blink.interval(), 500);
    EXPECT_TRUE(w.blink.enabled());
}

TEST(ApplyDesign, failsWhenTheRowsAndTheDeclaredControlsDiffer) {
    // Each of these three rows is wrong in one respect only: a name no control has, a kind other
    // than the declared one, and a container that is a label. The other cases leave a good row out
    // or repeat one.
    const ControlDesign unknown{"legend", K::Label, "panel", {}, "", {}, 0, 0};
    const ControlDesign wrongKind{"unit", K::TextBox, "panel", {}, "", {}, 0, 0};
    const ControlDesign inALabel{"key", K::Image, "unit", {}, "key", {}, 0, 0};
    const struct {
        const char* what;
        std::vector<ControlDesign> rows;
        std::vector<TimerDesign> timers;
    } cases[] = {
        {"a control without a row", {kPanel, kFigure, kKeyRow}, {kBlink}},
        {"a timer without a row", {kPanel, kFigure, kUnit, kKeyRow}, {}},
        {"a row naming no control", {kPanel, kFigure, kUnit, kKeyRow, unknown}, {kBlink}},
        {"a row of another kind", {kPanel, kFigure, wrongKind, kKeyRow}, {kBlink}},
        {"a container that is no frame", {kPanel, kFigure, kUnit, inALabel}, {kBlink}},
        {"a control designed twice", {kPanel, kFigure, kUnit, kKeyRow, kUnit}, {kBlink}},
    };
    // A fresh window for each case, since a call that throws may already have given some controls
    // their rows.
    for (const auto& c : cases) {
        SmallWindow w;
        // The case's name is printed on failure, as the tables look much alike.
        EXPECT_THROW(applyDesign(w.roster, c.rows, c.timers, w.scheduler), std::logic_error) << c.what;
    }
}

}  // namespace
