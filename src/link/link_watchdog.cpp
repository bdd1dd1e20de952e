// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_watchdog.h"

#include <limits>

namespace pm48 {

// Counts ticks in idleTicks and swaps Image3 for Image4 at the third. Counting from 0, ticks 1 and
// 2 only show Image3; the full rest sequence runs on every tick that finds the count at 3 or more.
void linkWatchdogTick(Form1& form) {
    std::int32_t& idle = form.state.idleTicks;
    if (idle < std::numeric_limits<std::int32_t>::max()) ++idle;  // stops at its largest value
    if (idle < 3) {
        form.Image4.hide();
        form.Image3.show();
        return;
    }
    form.Image4.show();
    form.Image3.hide();
    // A blink timer can stop in either phase, so what it blinks is set visible afterwards.
    form.Timer4.disable();
    form.Label27.show();
    form.Timer3.disable();
    form.state.pointGlyph = ".";
    form.Command2.click();
    form.Command3.click();
    for (Label* l : {&form.Label23, &form.Label29, &form.Label30, &form.Label31, &form.Label32, &form.Label24,
                     &form.Label33, &form.Label34, &form.Label35, &form.Label36})
        l->show();
    for (Label* l : {&form.Label23, &form.Label29, &form.Label31, &form.Label24, &form.Label33, &form.Label34,
                     &form.Label35, &form.Label36})
        l->setUnderline(false);
}

}  // namespace pm48
