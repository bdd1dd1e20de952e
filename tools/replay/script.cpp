#include "script.h"

#include <sstream>
#include <vector>

#include "program/state_json.h"
#include "fake/fake_serial.h"
#include "program/program.h"
#include "protocol/frame.h"

namespace pm48 {

namespace {

std::string devicePath(int port) { return "/dev/fake/com" + std::to_string(port); }

}  // namespace

Runner::Runner(std::ostream& out) : out_(out), serial_([this] { return sched_.now(); }) {}
Runner::~Runner() = default;

Program& Runner::program() {
    if (!program_) start();
    return *program_;
}

nlohmann::ordered_json Runner::state() { return dumpState(program(), &serial_.writes()); }

std::int64_t Runner::number(const std::string& tok) const {
    try {
        std::size_t used = 0;
        bool neg = !tok.empty() && tok[0] == '-';
        std::string body = neg ? tok.substr(1) : tok;
        std::int64_t v;
        if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
            v = std::stoll(body.substr(2), &used, 16), used += 2;
        else
            v = std::stoll(body, &used, 10);
        if (body.empty() || used != body.size() || body[0] == '+' || body[0] == '-') fail("bad number '" + tok + "'");
        return neg ? -v : v;
    } catch (const std::logic_error&) {
        fail("bad number '" + tok + "'");
    }
}

int Runner::port(const std::string& tok) const {
    std::int64_t n = number(tok);
    if (n < kFirstPort || n > kLastPort) fail("port number out of 1 to 256: '" + tok + "'");
    return static_cast<int>(n);
}

std::uint8_t Runner::hexByteToken(const std::string& tok) const {
    std::string t = tok;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
    // One digit or two.
    if (t.size() == 1) t.insert(0, "0");
    std::optional<std::uint8_t> b = protocol::parseHexByte(t);
    if (!b) fail("bad hex byte '" + tok + "'");
    return *b;
}

std::vector<std::uint8_t> Runner::bytes(const std::vector<std::string>& toks, std::size_t from) const {
    std::vector<std::uint8_t> out;
    protocol::FieldValues fields;
    bool inFrame = false;
    auto endFrame = [&] {
        if (!inFrame) return;
        protocol::LineFrame f = protocol::buildLine(fields);
        out.insert(out.end(), f.begin(), f.end());
        fields.clear();
        inFrame = false;
    };
    for (std::size_t i = from; i < toks.size(); ++i) {
        const std::string& t = toks[i];
        if (t == "frame") {
            endFrame();
            inFrame = true;
            continue;
        }
        std::size_t eq = t.find('=');
        if (eq != std::string::npos) {
            if (!inFrame) fail("field '" + t + "' outside a frame");
            std::string name = t.substr(0, eq);
            const protocol::Field* f = protocol::findField(name);
            if (!f) fail("unknown frame field '" + name + "'");
            std::int64_t v = number(t.substr(eq + 1));
            if (!protocol::fits(*f, v)) fail("value out of range for " + name + ": '" + t.substr(eq + 1) + "'");
            fields[name] = v;
            continue;
        }
        endFrame();
        out.push_back(hexByteToken(t));
    }
    endFrame();
    return out;
}

void Runner::start() {
    std::vector<std::string> paths;
    for (int n = kFirstPort; n <= kLastPort; ++n) paths.push_back(devicePath(n));
    program_ = std::make_unique<Program>(sched_, serial_, PortMap(paths));
    program_->load();
}

void Runner::line(int number, const std::string& raw) {
    lineNo_ = number;
    std::string text = raw.substr(0, raw.find('#'));
    std::istringstream words(text);
    std::vector<std::string> toks;
    for (std::string w; words >> w;) toks.push_back(w);
    if (toks.empty()) return;
    const std::string& cmd = toks[0];

    if (cmd == "ports" || cmd == "busy" || cmd == "denied") {
        beforeStart(cmd);
        if (toks.size() < 2) fail("usage: " + cmd + " N ...");
        auto kind = cmd == "ports" ? FakeSerial::Device::Free
                    : cmd == "busy" ? FakeSerial::Device::Busy
                                    : FakeSerial::Device::Denied;
        for (std::size_t i = 1; i < toks.size(); ++i) serial_.addDevice(devicePath(port(toks[i])), kind);
    } else if (cmd == "start") {
        need(toks, 1, "start");
        if (program_) fail("start given twice");
        start();
    } else if (cmd == "wait") {
        need(toks, 2, "wait MS");
        std::int64_t ms = this->number(toks[1]);
        if (ms < 0) fail("bad number '" + toks[1] + "'");
        program();
        sched_.advance(ms);
    } else if (cmd == "rx") {
        if (toks.size() < 2) fail("usage: rx PORT [BYTES | frame FIELD=VALUE ...]");
        int p = port(toks[1]);
        auto data = bytes(toks, 2);
        program();
        serial_.deliver(devicePath(p), data);
    } else if (cmd == "buffer") {
        if (toks.size() < 2) fail("usage: buffer PORT BYTES");
        int p = port(toks[1]);
        auto data = bytes(toks, 2);
        serial_.leaveInBuffer(devicePath(p), data);
    } else if (cmd == "comm") {
        need(toks, 2, "comm EVENT");
        std::int64_t event = this->number(toks[1]);
        program();
        serial_.notify(static_cast<int>(event));
    } else if (cmd == "press" || cmd == "release" || cmd == "click" || cmd == "dblclick") {
        need(toks, 1, cmd.c_str());
        Image& key = program().form.Image2;
        auto& handler = cmd == "press"     ? key.onMouseDown
                        : cmd == "release" ? key.onMouseUp
                        : cmd == "click"   ? key.onClick
                                           : key.onDblClick;
        if (handler) handler();
    } else if (cmd == "check") {
        need(toks, 3, "check NAME 0|1");
        auto& box = controlOf<CheckBox>(toks[1], ControlKind::CheckBox, "check box");
        std::int64_t v = this->number(toks[2]);
        if (v != 0 && v != 1) fail("bad check box value '" + toks[2] + "'");
        box.setValue(static_cast<int>(v));
    } else if (cmd == "text") {
        if (toks.size() < 2) fail("usage: text NAME [TEXT]");
        auto& box = controlOf<TextBox>(toks[1], ControlKind::TextBox, "text box");
        std::size_t at = text.find(toks[1]) + toks[1].size();
        std::string rest = at < text.size() ? text.substr(at + 1) : std::string();
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
        // "\n" in a script stands for a line break in the box.
        for (std::size_t i; (i = rest.find("\\n")) != std::string::npos;) rest.replace(i, 2, "\n");
        box.setText(rest);
    } else if (cmd == "button") {
        need(toks, 2, "button NAME");
        controlOf<Button>(toks[1], ControlKind::Button, "button").click();
    } else if (cmd == "window") {
        if (toks.size() < 2) fail("usage: window maximize|minimize|restore|size W H");
        Window& w = program().form.window;
        if (toks[1] == "maximize" && toks.size() == 2) w.setState(WindowState::Maximized);
        else if (toks[1] == "minimize" && toks.size() == 2) w.setState(WindowState::Minimized);
        else if (toks[1] == "restore" && toks.size() == 2) w.setState(WindowState::Normal);
        else if (toks[1] == "size" && toks.size() == 4)
            w.userResize(static_cast<int>(this->number(toks[2])), static_cast<int>(this->number(toks[3])));
        else fail("usage: window maximize|minimize|restore|size W H");
    } else if (cmd == "unplug" || cmd == "plug") {
        need(toks, 2, (cmd + " PORT").c_str());
        int p = port(toks[1]);
        program();
        if (cmd == "unplug") serial_.unplug(devicePath(p));
        else serial_.plug(devicePath(p));
    } else if (cmd == "dump") {
        auto all = dumpState(program(), &serial_.writes());
        if (toks.size() == 1) {
            out_ << jsonLine(all) << '\n';
        } else {
            std::string missing;
            auto some = selectKeys(all, {toks.begin() + 1, toks.end()}, missing);
            if (!missing.empty()) fail("nothing named '" + missing + "' to dump");
            out_ << jsonLine(some) << '\n';
        }
        out_.flush();
    } else {
        fail("unknown command '" + cmd + "'");
    }
}

void runScript(std::istream& in, std::ostream& out) {
    Runner runner(out);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) runner.line(n, text);
}

}  // namespace pm48
