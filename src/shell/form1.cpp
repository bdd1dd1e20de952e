// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/form1.h"

#include <algorithm>

#include "shell/apply_design.h"
#include "shell/form1_design.h"

namespace pm48 {

// Builds the window from the design tables and then answers lookups on it. The constructor has to
// run applyDesign before its loop, since the list that call returns feeds the timer index, both
// searches and the sink. Until then controls_ is empty and setSink would reach no control.
const char* const kWindowCaption = "KAVRO PM-48联机软件 KAVRO Instruments support@example.com\u3000V3.0.1 ";

Form1::Form1(Scheduler& scheduler) {
    window.setCaption(kWindowCaption);
    window.initSize(kDesignClientWidth + kFrameExtraWidth, kDesignClientHeight + kFrameExtraHeight);
    controls_ = applyDesign(roster_, controlDesign(), timerDesign(), scheduler);
    for (Control* c : controls_)
        if (c->kind() == ControlKind::Timer) {
            auto* t = static_cast<Timer*>(c);
            // Indexed by the timer's own number, 1 to 23, so entry 0 stays null.
            timers_[static_cast<std::size_t>(t->number())] = t;
        }
}

Control* Form1::find(const std::string& name) const {
    for (Control* c : controls_)
        if (name == c->name()) return c;
    return nullptr;
}

std::vector<Control*> Form1::childrenOf(const Control* container) const {
    std::vector<Control*> out;
    for (Control* c : controls_)
        if (c->container == container && c->kind() != ControlKind::Timer) out.push_back(c);
    // Stable, so equal stackIndex values keep the design table's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Control* a, const Control* b) { return a->stackIndex < b->stackIndex; });
    return out;
}

void Form1::setSink(ChangeSink* sink) {
    for (Control* c : controls_) c->setSink(sink);
}

}  // namespace pm48
