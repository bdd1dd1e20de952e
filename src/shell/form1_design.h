// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1 as its designer left it: for every control its kind, container,
// place, size, caption, font, colour and design state, and for every timer
// its container, interval and state. Rows sharing a container are listed in
// stacking order, the first in front; Form1 is built from these rows and the
// window's dump lists its controls in their order.
#include <cstdint>
#include <span>

#include "shell/controls.h"

namespace pm48 {

// Design properties beyond place, text, font and colour.
enum DesignFlag : unsigned {
    kHidden = 1u << 0,            // not shown at first
    kAutoSize = 1u << 1,          // a label that sizes itself to its caption
    kHiddenWhileEmpty = 1u << 2,  // a label drawn only when its caption says something
    kMultiLine = 1u << 3,         // a text box of several lines with a scroll bar
    kReadOnly = 1u << 4,          // a text box the user cannot type into
    kDisabled = 1u << 5,          // a button that cannot be pressed
    kOwnSize = 1u << 6,           // a picture at its own size, not stretched to the control
    kKey = 1u << 7,               // the on-screen key: pressable, reached by the keyboard
};

struct ControlDesign {
    const char* name;
    ControlKind kind;
    const char* container;  // nullptr: the window itself
    Place place;            // twips, in the container
    const char* text;       // caption, text box or combo box text, or picture name
    DesignFont font;        // empty family: the window's default font
    std::uint32_t colour;   // &H00BBGGRR&
    unsigned flags;         // DesignFlag
};

struct TimerDesign {
    const char* name;
    const char* container;  // nullptr: the window itself
    int interval;           // ms
    bool on;
};

std::span<const ControlDesign> controlDesign();
// In timer number order, the order in which ticks due together run.
std::span<const TimerDesign> timerDesign();

}  // namespace pm48
