// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/apply_design.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pm48 {

namespace {

// Carries the design tables over to the declared controls. applyDesign looks up each row's control
// by name and kind, sets what all kinds share and calls applyText for the rest; timers are then
// attached from their own table. The kind check during the lookup is what makes the static casts
// here valid. A mismatch between tables and roster throws std::logic_error, by which time some
// controls may already be changed.
void applyText(Control& c, const ControlDesign& d) {
    switch (c.kind()) {
    case ControlKind::Label: {
        auto& l = static_cast<Label&>(c);
        l.setCaption(d.text);
        l.autoSize = d.flags & kAutoSize;
        l.hiddenWhileEmpty = d.flags & kHiddenWhileEmpty;
        l.setVisible(!(d.flags & kHidden));
        break;
    }
    case ControlKind::TextBox: {
        auto& t = static_cast<TextBox&>(c);
        t.setText(d.text);
        t.multiLine = d.flags & kMultiLine;
        t.readOnly = d.flags & kReadOnly;
        break;
    }
    case ControlKind::ComboBox:
        static_cast<ComboBox&>(c).setText(d.text);
        break;
    case ControlKind::CheckBox:
        static_cast<CheckBox&>(c).caption = d.text;
        break;
    case ControlKind::Button: {
        auto& b = static_cast<Button&>(c);
        b.caption = d.text;
        b.enabled = !(d.flags & kDisabled);
        break;
    }
    case ControlKind::Frame: {
        auto& f = static_cast<Frame&>(c);
        f.setCaption(d.text);
        f.initPlace();
        f.setVisible(!(d.flags & kHidden));
        break;
    }
    case ControlKind::Image: {
        auto& i = static_cast<Image&>(c);
        i.picture = d.text;
        i.stretch = !(d.flags & kOwnSize);
        i.pressable = d.flags & kKey;
        i.initPlace();
        i.setVisible(!(d.flags & kHidden));
        break;
    }
    case ControlKind::Timer:
        break;
    }
}

}  // namespace

std::vector<Control*> applyDesign(const ControlRoster& roster, std::span<const ControlDesign> controls,
                                  std::span<const TimerDesign> timers, Scheduler& scheduler) {
    std::unordered_map<std::string_view, Control*> byName;
    for (Control* c : roster) byName.emplace(c->name(), c);
    auto declared = [&byName](const char* name, ControlKind kind) -> Control& {
        auto it = byName.find(name);
        if (it == byName.end()) throw std::logic_error(std::string("'") + name + "' is designed but not declared");
        if (it->second->kind() != kind)
            throw std::logic_error(std::string("'") + name + "' is designed as another kind");
        return *it->second;
    };
    // A null name means no container; any other must name a declared Frame.
    auto containerOf = [&](const char* name) { return name ? &declared(name, ControlKind::Frame) : nullptr; };

    std::vector<Control*> out;
    std::map<const Control*, int> stacked;  // per container: how many lie in front
    for (const ControlDesign& d : controls) {
        Control& c = declared(d.name, d.kind);
        c.container = containerOf(d.container);
        c.design = d.place;
        c.font = d.font;
        c.colour = d.colour;
        // Counts separately in each container, with null as a group of its own: the first row in a
        // frame gets 0, the next 1, whatever rows of other containers lie between them.
        c.stackIndex = stacked[c.container]++;
        c.takesFocus = d.flags & kKey;
        // Comes after the shared fields, so that initPlace runs on a control whose design and
        // container are already set.
        applyText(c, d);
        out.push_back(&c);
    }
    for (const TimerDesign& d : timers) {
        auto& t = static_cast<Timer&>(declared(d.name, ControlKind::Timer));
        t.container = containerOf(d.container);
        // Attached before the interval and the enabled state are set, so a timer that starts out
        // on already has its scheduler.
        t.attach(scheduler);
        t.setInterval(d.interval);
        t.setEnabled(d.on);
        out.push_back(&t);
    }

    // A control declared without a design row, or designed twice, would be
    // missing from the dump and the view, or shown twice.
    std::set<Control*> once(out.begin(), out.end());
    // Must come before the count below: with five controls, one designed twice and one left out,
    // both sizes are 5 and the gap would go unnoticed.
    if (once.size() != out.size()) throw std::logic_error("a control is designed twice");
    // Every entry of out comes from the roster and none repeats, so equal sizes mean that each
    // control has its row.
    if (out.size() != roster.size()) throw std::logic_error("a declared control has no design row");
    return out;
}

}  // namespace pm48
