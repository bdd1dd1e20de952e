// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blink timers: each tick shows or hides its field according to the
// timer's own phase flag and then turns the flag over. Timer3 blinks the
// fourth figure's point through pointGlyph, Timer4 the clock's colon.
// Command3's Click, the restore, stops the edit indication.
#include <optional>

#include "shell/form1.h"

namespace pm48 {

class BlinkTimers {
public:
    explicit BlinkTimers(Form1& form) : form_(form) {}
    // One tick of Timer3, Timer4, Timer7 to Timer14 or Timer23.
    void tick(int timer);
    void restore();
    // The phase flag of a blink timer; nullopt for a timer that keeps none.
    std::optional<bool> phase(int timer) const;

private:
    Form1& form_;
    bool phase_[24] = {};
};

}  // namespace pm48
