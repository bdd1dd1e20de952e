#include "shell/form1.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "shell/form1_design.h"

namespace pm48 {

const char* const kWindowCaption =
    "KAVRO PM-48联机软件 KAVRO Instruments support@example.com\u3000V3.0.1 ";

namespace {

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

Form1::Form1(Scheduler& scheduler) { applyDesign(scheduler); }

void Form1::applyDesign(Scheduler& scheduler) {
    window.setCaption(kWindowCaption);
    window.initSize(kDesignClientWidth + kFrameExtraWidth, kDesignClientHeight + kFrameExtraHeight);

    std::unordered_map<std::string_view, Control*> byName;
    for (Control* c : roster_) byName.emplace(c->name(), c);
    auto declared = [&byName](const char* name, ControlKind kind) -> Control& {
        auto it = byName.find(name);
        if (it == byName.end()) throw std::logic_error(std::string("Form1: '") + name + "' is designed but not declared");
        if (it->second->kind() != kind) throw std::logic_error(std::string("Form1: '") + name + "' is designed as another kind");
        return *it->second;
    };
    auto containerOf = [&](const char* name) { return name ? &declared(name, ControlKind::Frame) : nullptr; };
    std::map<const Control*, int> stacked;  // per container: how many lie in front
    for (const ControlDesign& d : controlDesign()) {
        Control& c = declared(d.name, d.kind);
        c.container = containerOf(d.container);
        c.design = d.place;
        c.font = d.font;
        c.colour = d.colour;
        c.stackIndex = stacked[c.container]++;
        c.takesFocus = d.flags & kKey;
        applyText(c, d);
        controls_.push_back(&c);
    }
    for (const TimerDesign& d : timerDesign()) {
        auto& t = static_cast<Timer&>(declared(d.name, ControlKind::Timer));
        t.container = containerOf(d.container);
        t.attach(scheduler);
        t.setInterval(d.interval);
        t.setEnabled(d.on);
        timers_[static_cast<std::size_t>(t.number())] = &t;
        controls_.push_back(&t);
    }

    // A control declared without a design row, or designed twice, would be
    // missing from the dump and the view or shown twice.
    std::set<Control*> once(controls_.begin(), controls_.end());
    if (once.size() != controls_.size() || controls_.size() != roster_.size())
        throw std::logic_error("Form1: the design table and the declared controls differ");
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
    std::stable_sort(out.begin(), out.end(), [](const Control* a, const Control* b) { return a->stackIndex < b->stackIndex; });
    return out;
}

void Form1::setSink(ChangeSink* sink) {
    for (Control* c : controls_) c->setSink(sink);
}

}  // namespace pm48
