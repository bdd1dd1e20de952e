// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/state_json.h"

#include <span>

#include "protocol/frame.h"

namespace pm48 {

using nlohmann::ordered_json;

namespace {
// The return after the switch covers a value outside the three cases, which is reported as
// "normal".
const char* stateName(WindowState s) {
    switch (s) {
    case WindowState::Normal:
        return "normal";
    case WindowState::Minimized:
        return "minimized";
    case WindowState::Maximized:
        return "maximized";
    }
    return "normal";
}

// The array has kSize entries whatever the slots hold, so an index in the dump is the slot's own
// index.
ordered_json slots(const ByteSlots& s) {
    ordered_json a = ordered_json::array();
    for (int i = 0; i < ByteSlots::kSize; ++i) a.push_back(s.text(i));
    return a;
}

// The kind alone decides the cast, and static_cast does not check it: a class must report the kind
// that matches its type. Each braced list of pairs that start with a string becomes a JSON object,
// so {{"text", "AB"}} gives {"text":"AB"}.
ordered_json control(const Program& p, const Control& c) {
    switch (c.kind()) {
    case ControlKind::Label: {
        const auto& l = static_cast<const Label&>(c);
        ordered_json j = {{"caption", l.caption()}, {"visible", l.visible()}, {"underline", l.underline()}};
        // An empty tooltip leaves the key out altogether, so a reader must treat a missing
        // "toolTip" as empty.
        if (!l.toolTip().empty()) j["toolTip"] = l.toolTip();
        return j;
    }
    case ControlKind::Timer: {
        const auto& t = static_cast<const Timer&>(c);
        ordered_json j = {{"enabled", t.enabled()}, {"interval", t.interval()}};
        // Only timers for which blink reports a phase get this key.
        if (auto phase = p.blink.phase(t.number())) j["phase"] = *phase;
        return j;
    }
    case ControlKind::TextBox:
        return {{"text", static_cast<const TextBox&>(c).text()}};
    case ControlKind::ComboBox: {
        const auto& b = static_cast<const ComboBox&>(c);
        return {{"text", b.text()}, {"list", b.list()}};
    }
    case ControlKind::CheckBox:
        return {{"value", static_cast<const CheckBox&>(c).value()}};
    case ControlKind::Button: {
        const auto& b = static_cast<const Button&>(c);
        return {{"caption", b.caption}, {"enabled", b.enabled}};
    }
    case ControlKind::Frame: {
        const auto& f = static_cast<const Frame&>(c);
        return {{"caption", f.caption()}, {"visible", f.visible()}, {"left", f.left()}, {"top", f.top()}};
    }
    case ControlKind::Image: {
        const auto& i = static_cast<const Image&>(c);
        return {{"visible", i.visible()}, {"left", i.left()}, {"top", i.top()}};
    }
    }
    // A kind without a case above ends up as JSON null under the control's name.
    return nullptr;
}

// The values that are not controls, each under its key; the controls lie
// between Form1 and MSComm1.
struct Value {
    // Must differ from every other key and control name. In dumpState a later assignment to the
    // same key replaces the earlier value, while dumpKey stops at the first match and looks
    // through both tables before the controls, so a duplicate could make the two disagree.
    const char* key;
    // A plain function pointer: the table's lambdas capture nothing and read the Program passed at
    // each call, so a row holds no state of its own. They spell out their return type because it
    // must match this one exactly, and because a braced list gives a lambda no type to deduce.
    ordered_json (*of)(const Program&);
};
// The order of rows is the order of keys in the output, since ordered_json keeps insertion order.
const Value kBeforeControls[] = {
    {"t", [](const Program& p) -> ordered_json { return p.scheduler.now(); }},
    {"Form1",
     [](const Program& p) -> ordered_json {
         const Window& w = p.form.window;
         return {
             {"width", w.width()}, {"height", w.height()}, {"state", stateName(w.state())}, {"caption", w.caption()}};
     }},
};
// A row added here appears in both dumpState and dumpKey, with no other change needed.
const Value kAfterControls[] = {
    {"MSComm1",
     [](const Program& p) -> ordered_json {
         return {{"portOpen", p.MSComm1.portOpen()},
                 {"commPort", p.MSComm1.commPort()},
                 {"settings", p.MSComm1.settings()}};
     }},
    {"aaa", [](const Program& p) -> ordered_json { return p.form.state.aaa; }},
    {"bbb", [](const Program& p) -> ordered_json { return p.form.state.bbb; }},
    {"ccc", [](const Program& p) -> ordered_json { return p.form.state.ccc; }},
    {"meterViewShown", [](const Program& p) -> ordered_json { return p.form.state.meterViewShown; }},
    {"portNumber", [](const Program& p) -> ordered_json { return p.form.state.portNumber; }},
    {"idleTicks", [](const Program& p) -> ordered_json { return p.form.state.idleTicks; }},
    {"frameHex", [](const Program& p) -> ordered_json { return slots(p.form.state.frameHex); }},
    {"ringHex", [](const Program& p) -> ordered_json { return slots(p.form.state.ringHex); }},
    {"pointGlyph", [](const Program& p) -> ordered_json { return p.form.state.pointGlyph; }},
    {"hexSendFlag", [](const Program& p) -> ordered_json { return p.form.state.hexSendFlag; }},
    {"autoSendFlag", [](const Program& p) -> ordered_json { return p.form.state.autoSendFlag; }},
    {"sentCount", [](const Program& p) -> ordered_json { return p.form.state.sentCount; }},
    {"keyRestTop", [](const Program& p) -> ordered_json { return p.form.state.keyRestTop; }},
    {"keyRestLeft", [](const Program& p) -> ordered_json { return p.form.state.keyRestLeft; }},
    {"pressTicks", [](const Program& p) -> ordered_json { return p.form.state.pressTicks; }},
    {"nextPortIndex", [](const Program& p) -> ordered_json { return p.portControl.nextPortIndex(); }},
    {"ringPos", [](const Program& p) -> ordered_json { return p.receivePath.ringPos(); }},
    {"frameFill", [](const Program& p) -> ordered_json { return p.receivePath.frameFill(); }},
    {"inFrame", [](const Program& p) -> ordered_json { return p.receivePath.inFrame(); }},
    {"reconnecting", [](const Program& p) -> ordered_json { return p.reconnect.retrying(); }},
    {"deniedDevices", [](const Program& p) -> ordered_json { return p.deniedDevices; }},
};
}  // namespace

ordered_json dumpState(const Program& p, const WriteLog* writes) {
    ordered_json j;
    for (const Value& v : kBeforeControls) j[v.key] = v.of(p);
    for (const Control* c : p.form.controls()) j[c->name()] = control(p, *c);
    for (const Value& v : kAfterControls) j[v.key] = v.of(p);
    // A null pointer leaves the key out, whereas an empty log still gives "tx" as an empty array.
    if (writes) {
        ordered_json tx = ordered_json::array();
        for (const SerialWrite& w : *writes) tx.push_back(txEntry(p, w));
        j["tx"] = tx;
    }
    return j;
}

// Only the matching entry is evaluated, by the same functions dumpState uses, so the value equals
// the one in the full dump of the same state.
std::optional<ordered_json> dumpKey(const Program& p, std::string_view key) {
    for (std::span<const Value> values :
         {std::span<const Value>(kBeforeControls), std::span<const Value>(kAfterControls)})
        for (const Value& v : values)
            if (key == v.key) return v.of(p);
    for (const Control* c : p.form.controls())
        if (key == c->name()) return control(p, *c);
    return std::nullopt;
}

// The port number comes from the mapping in force now, not the one at the time of the write: after
// the ports are listed again, the same write may show another number, or 0 when its path no longer
// has one.
ordered_json txEntry(const Program& p, const SerialWrite& w) {
    return {{"t", w.t}, {"port", p.MSComm1.portMap().portOf(w.path)}, {"hex", protocol::hexOf(w.bytes)}};
}

// The indent of -1 keeps everything on one line, and line breaks inside strings are escaped. The
// replace handler matters because the library's default, strict, throws on bytes that are not
// UTF-8; the false before it leaves valid non-ASCII text unescaped.
std::string jsonLine(const ordered_json& state) {
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pm48
