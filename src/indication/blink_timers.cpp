// SPDX-License-Identifier: GPL-3.0-or-later
#include "indication/blink_timers.h"

#include <vector>

namespace pm48 {

namespace {
std::vector<Label*> labelsOf(Form1& f, int timer) {
    switch (timer) {
    case 7:
        return {&f.Label14, &f.Label15, &f.Label16};
    case 8:
        return {&f.Label18};
    case 9:
        return {&f.Label19};
    case 10:
        return {&f.Label22};
    case 11:
    case 13:
        return {&f.Label23, &f.Label29, &f.Label30, &f.Label31, &f.Label32};
    case 12:
    case 14:
        return {&f.Label24, &f.Label33, &f.Label34, &f.Label35, &f.Label36};
    case 23:
        return {&f.Label21};
    default:
        return {};
    }
}
bool keepsPhase(int t) { return t == 3 || t == 4 || (t >= 7 && t <= 14) || t == 23; }
}  // namespace

void BlinkTimers::tick(int timer) {
    if (!keepsPhase(timer)) return;
    bool& phase = phase_[timer];
    if (timer == 3) {
        form_.state.pointGlyph = phase ? "." : " ";
    } else if (timer == 4) {
        form_.Label27.setVisible(phase);
    } else {
        for (Label* l : labelsOf(form_, timer)) l->setVisible(!phase);
        // The fourth figure comes back with its point, whatever Timer3 left.
        if (timer == 7 && !phase) form_.state.pointGlyph = ".";
    }
    phase = !phase;
}

void BlinkTimers::restore() {
    for (int t : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 23}) form_.timer(t)->disable();
    // Of the setting groups only the leading digits Label23 and Label24: the
    // watchdog, which runs the restore when frames stop, finishes the rest.
    Form1& f = form_;
    for (Label* l :
         {&f.Label14, &f.Label15, &f.Label16, &f.Label18, &f.Label19, &f.Label21, &f.Label22, &f.Label23, &f.Label24}) {
        l->setUnderline(false);
        l->show();
    }
}

std::optional<bool> BlinkTimers::phase(int timer) const {
    if (timer < 0 || timer > 23 || !keepsPhase(timer)) return std::nullopt;
    return phase_[timer];
}

}  // namespace pm48
