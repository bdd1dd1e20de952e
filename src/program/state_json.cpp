#include "program/state_json.h"

#include "protocol/frame.h"

namespace pm48 {

using nlohmann::ordered_json;

namespace {
const char* stateName(WindowState s) {
    switch (s) {
        case WindowState::Normal: return "normal";
        case WindowState::Minimized: return "minimized";
        case WindowState::Maximized: return "maximized";
    }
    return "normal";
}

ordered_json slots(const ByteSlots& s) {
    ordered_json a = ordered_json::array();
    for (int i = 0; i < ByteSlots::kSize; ++i) a.push_back(s.text(i));
    return a;
}

ordered_json control(const Program& p, const Control& c) {
    switch (c.kind()) {
        case ControlKind::Label: {
            const auto& l = static_cast<const Label&>(c);
            ordered_json j = {{"caption", l.caption()}, {"visible", l.visible()}, {"underline", l.underline()}};
            if (!l.toolTip().empty()) j["toolTip"] = l.toolTip();
            return j;
        }
        case ControlKind::Timer: {
            const auto& t = static_cast<const Timer&>(c);
            ordered_json j = {{"enabled", t.enabled()}, {"interval", t.interval()}};
            if (auto phase = p.blink.phase(t.number())) j["phase"] = *phase;
            return j;
        }
        case ControlKind::TextBox: return {{"text", static_cast<const TextBox&>(c).text()}};
        case ControlKind::ComboBox: {
            const auto& b = static_cast<const ComboBox&>(c);
            return {{"text", b.text()}, {"list", b.list()}};
        }
        case ControlKind::CheckBox: return {{"value", static_cast<const CheckBox&>(c).value()}};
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
    return nullptr;
}
}  // namespace

ordered_json dumpState(const Program& p, const WriteLog* writes) {
    const Form1& f = p.form;
    const FormState& s = f.state;
    ordered_json j;
    j["t"] = p.scheduler.now();
    j["Form1"] = {{"width", f.window.width()},
                  {"height", f.window.height()},
                  {"state", stateName(f.window.state())},
                  {"caption", f.window.caption()}};
    for (const Control* c : f.controls()) j[c->name()] = control(p, *c);
    j["MSComm1"] = {{"portOpen", p.MSComm1.portOpen()},
                    {"commPort", p.MSComm1.commPort()},
                    {"settings", p.MSComm1.settings()}};
    j["aaa"] = s.aaa;
    j["bbb"] = s.bbb;
    j["ccc"] = s.ccc;
    j["meterViewShown"] = s.meterViewShown;
    j["portNumber"] = s.portNumber;
    j["idleTicks"] = s.idleTicks;
    j["frameHex"] = slots(s.frameHex);
    j["ringHex"] = slots(s.ringHex);
    j["pointGlyph"] = s.pointGlyph;
    j["hexSendFlag"] = s.hexSendFlag;
    j["autoSendFlag"] = s.autoSendFlag;
    j["sentCount"] = s.sentCount;
    j["keyRestTop"] = s.keyRestTop;
    j["keyRestLeft"] = s.keyRestLeft;
    j["pressTicks"] = s.pressTicks;
    j["nextPortIndex"] = p.portControl.nextPortIndex();
    j["ringPos"] = p.receivePath.ringPos();
    j["frameFill"] = p.receivePath.frameFill();
    j["inFrame"] = p.receivePath.inFrame();
    j["reconnecting"] = p.reconnect.retrying();
    j["deniedDevices"] = p.deniedDevices;
    if (writes) {
        ordered_json tx = ordered_json::array();
        for (const SerialWrite& w : *writes)
            tx.push_back({{"t", w.t}, {"port", p.MSComm1.portMap().portOf(w.path)}, {"hex", protocol::hexOf(w.bytes)}});
        j["tx"] = tx;
    }
    return j;
}

std::string jsonLine(const ordered_json& state) {
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ordered_json selectKeys(const ordered_json& all, const std::vector<std::string>& names, std::string& missing) {
    ordered_json j;
    j["t"] = all["t"];
    for (const std::string& n : names) {
        if (!all.contains(n)) {
            missing = n;
            return {};
        }
        j[n] = all[n];
    }
    return j;
}

}  // namespace pm48
