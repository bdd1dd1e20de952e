// SPDX-License-Identifier: GPL-3.0-or-later
#include "script.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "fake/fake_serial.h"
#include "program/program.h"
#include "program/state_json.h"
#include "protocol/frame.h"
#include "token_text.h"

namespace pm48 {

namespace {

// Runs a scenario script against a Program that lives on a virtual clock and fake serial devices.
// runScript() hands each line to Runner::line(), which splits it, finds its row in commands(),
// checks the number of arguments and runs the handler. Handlers reach the window through
// program(), which creates it on first use, so the commands that add devices must come earlier.
// wait() moves the clock from one due tick to the next, and dump() prints the state. The limits on
// ticks and writes count over the whole script, not per command.
std::string devicePath(int port) { return "/dev/fake/com" + std::to_string(port); }

}  // namespace

// The fake serial side asks the scheduler for the time, so both share one virtual clock.
Runner::Runner(std::ostream& out) : out_(out), serial_([this] { return sched_.now(); }) {}
Runner::~Runner() = default;

// Creates the window on first use, which is why some handlers call this and ignore the result.
Program& Runner::program() {
    if (!program_) start();
    return *program_;
}

nlohmann::ordered_json Runner::state() {
    nlohmann::ordered_json j = dumpState(program());
    // This copies the whole write history, which dump() avoids by moving it out and back.
    j["tx"] = tx();
    return j;
}

// The result starts with the time, then has the keys in the order given. An unknown key ends the
// call with an empty result and its name in missing; when missing is null the key is left out and
// the rest goes on.
nlohmann::ordered_json Runner::state(const std::vector<std::string>& keys, std::string* missing) {
    // Only what is named is built.
    Program& p = program();
    nlohmann::ordered_json j;
    j["t"] = *dumpKey(p, "t");
    for (const std::string& key : keys) {
        if (key == "tx") {
            j["tx"] = tx();
        } else if (auto value = dumpKey(p, key)) {
            j[key] = std::move(*value);
        } else if (missing) {
            *missing = key;
            return {};
        }
    }
    return j;
}

// txBuilt_ is the number of writes already converted: at 3 with 5 writes logged, only the entries
// at 3 and 4 are built. This relies on the log growing at its end only.
nlohmann::ordered_json& Runner::tx() {
    // Each write is turned into JSON once, when a dump first shows it.
    const WriteLog& writes = serial_.writes();
    for (; txBuilt_ < writes.size(); ++txBuilt_) tx_.push_back(txEntry(program(), writes[txBuilt_]));
    return tx_;
}

// The sign is taken off first, so that -0x10 is seen as hex and gives -16. The digits must fit
// without their sign, so the lowest 64-bit value is refused. What stoll throws for no digits or
// too many is a logic_error, reported as a bad number as well.
std::int64_t Runner::number(const std::string& tok) const {
    try {
        std::size_t used = 0;
        bool neg = !tok.empty() && tok[0] == '-';
        std::string body = neg ? tok.substr(1) : tok;
        std::int64_t v;
        // A bare 0x is too short for this branch; it is read as decimal, stops after the 0 and is
        // refused below.
        if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
            v = std::stoll(body.substr(2), &used, 16), used += 2;
        else
            v = std::stoll(body, &used, 10);
        // used must cover the whole token: 12ab stops at 2 of 4 characters and fails. stoll would
        // take a sign of its own, so --5 and +5 are caught by the first character.
        if (body.empty() || used != body.size() || body[0] == '+' || body[0] == '-')
            fail("bad number " + quotedToken(tok));
        return neg ? -v : v;
    } catch (const std::logic_error&) { fail("bad number " + quotedToken(tok)); }
}

// Both bounds are allowed values; what opens the error message.
std::int64_t Runner::number(const std::string& tok, std::int64_t lo, std::int64_t hi, const char* what) const {
    std::int64_t v = number(tok);
    if (v < lo || v > hi)
        fail(std::string(what) + " out of " + std::to_string(lo) + " to " + std::to_string(hi) + ": " +
             quotedToken(tok));
    return v;
}

int Runner::port(const std::string& tok) const {
    return static_cast<int>(number(tok, kFirstPort, kLastPort, "port number"));
}

// The digits are hex with or without 0x, unlike in number(): 12 means 18 here, and 5 is read as
// 05.
std::uint8_t Runner::hexByteToken(const std::string& tok) const {
    std::string t = tok;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
    // One digit or two.
    if (t.size() == 1) t.insert(0, "0");
    std::optional<std::uint8_t> b = protocol::parseHexByte(t);
    if (!b) fail("bad hex byte " + quotedToken(tok));
    return *b;
}

// Builds the payload from raw hex bytes and frames, mixed in any order. The word frame opens a
// frame and the FIELD=VALUE words after it fill it; the next frame, a raw byte or the end of the
// line closes it and appends its bytes. A frame without fields is still built, from an empty set.
// from skips the words before the payload, such as the command and the port.
std::vector<std::uint8_t> Runner::bytes(const std::vector<std::string>& toks, std::size_t from) const {
    std::vector<std::uint8_t> out;
    protocol::FieldValues fields;
    bool inFrame = false;
    auto endFrame = [&] {
        if (!inFrame) return;
        protocol::LineFrame f = protocol::buildLine(fields);
        out.insert(out.end(), f.begin(), f.end());
        // Cleared so that no value carries over into the next frame.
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
            if (!inFrame) fail("field " + quotedToken(t) + " outside a frame");
            std::string name = t.substr(0, eq);
            const protocol::Field* f = protocol::findField(name);
            if (!f) fail("unknown frame field " + quotedToken(name));
            std::int64_t v = number(t.substr(eq + 1));
            if (!protocol::fits(*f, v)) fail("value out of range for " + name + ": " + quotedToken(t.substr(eq + 1)));
            // A field given twice keeps its last value.
            fields[name] = v;
            continue;
        }
        // The open frame goes out before the raw byte, so the bytes keep the order of the script.
        endFrame();
        out.push_back(hexByteToken(t));
    }
    endFrame();
    return out;
}

// Every port number gets a path in the map, whether or not a device was added for it. Devices are
// added under the same devicePath(), which is how the two meet.
void Runner::start() {
    std::vector<std::string> paths;
    for (int n = kFirstPort; n <= kLastPort; ++n) paths.push_back(devicePath(n));
    program_ = std::make_unique<Program>(sched_, serial_, PortMap(paths));
    program_->load();
}

// Every command of the script language: its words, what it does, and how it
// runs. The usage text is made from the same rows.
const std::vector<Runner::Command>& Runner::commands() {
    using D = FakeSerial::Device;
    // Each row holds the name, the arguments as shown in the usage, the description, the least and
    // most arguments, whether it must come before start, and the handler. line() checks the counts
    // first, so handlers may index the words they require without a test. kAny means no upper
    // limit.
    static const std::vector<Command> table = {
        {"ports", "N ...", "before start: ports whose devices exist and are free", 1, kAny, true,
         [](Runner& r, const Line& l) { r.addDevices(l, D::Free); }},
        {"busy", "N ...", "before start: ports that another program holds open", 1, kAny, true,
         [](Runner& r, const Line& l) { r.addDevices(l, D::Busy); }},
        {"denied", "N ...", "before start: ports that the user may not open", 1, kAny, true,
         [](Runner& r, const Line& l) { r.addDevices(l, D::Denied); }},
        {"start", "", "create the window and run start-up (implied by any other)", 0, 0, false,
         [](Runner& r, const Line&) {
             // This also fails when an earlier command has already created the window.
             if (r.program_) r.fail("start given twice");
             r.start();
         }},
        {"wait", "MS", "advance virtual time, running every tick due, in order", 1, 1, false,
         [](Runner& r, const Line& l) { r.wait(r.number(l.words[1], 0, kLongestWait, "wait")); }},
        {"rx", "PORT [BYTES | frame FIELD=VALUE ...]",
         "one receive event from PORT's device, dropped while the\n"
         "port is closed; no bytes: an event that carries none",
         1, kAny, false,
         [](Runner& r, const Line& l) {
             // The port and the bytes are parsed before the window is created, so a bad line fails
             // without starting it.
             int p = r.port(l.words[1]);
             auto data = r.bytes(l.words, 2);
             r.program();
             r.serial_.deliver(devicePath(p), data);
         }},
        {"buffer", "PORT BYTES", "bytes the device holds before anyone opens it", 1, kAny, false,
         [](Runner& r, const Line& l) {
             // Unlike rx this does not create the window, so the bytes can be in place before
             // start-up runs.
             int p = r.port(l.words[1]);
             r.serial_.leaveInBuffer(devicePath(p), r.bytes(l.words, 2));
         }},
        {"comm", "EVENT", "a notification of another kind from the open port", 1, 1, false,
         [](Runner& r, const Line& l) {
             // CommEvent is a signed 16-bit value.
             std::int64_t event = r.number(l.words[1], -32768, 32767, "comm event");
             r.program();
             r.serial_.notify(static_cast<int>(event));
         }},
        {"press", "", "the key's MouseDown event", 0, 0, false,
         [](Runner& r, const Line&) { r.keyEvent(&Image::onMouseDown); }},
        {"release", "", "the key's MouseUp event", 0, 0, false,
         [](Runner& r, const Line&) { r.keyEvent(&Image::onMouseUp); }},
        {"click", "", "the key's Click event", 0, 0, false,
         [](Runner& r, const Line&) { r.keyEvent(&Image::onClick); }},
        {"dblclick", "", "the key's DblClick event", 0, 0, false,
         [](Runner& r, const Line&) { r.keyEvent(&Image::onDblClick); }},
        {"check", "NAME 0|1", "set a check box, which raises its Click event", 2, 2, false,
         [](Runner& r, const Line& l) {
             auto& box = r.controlOf<CheckBox>(l.words[1], ControlKind::CheckBox, "check box");
             std::int64_t v = r.number(l.words[2]);
             if (v != 0 && v != 1) r.fail("bad check box value " + quotedToken(l.words[2]));
             box.setValue(static_cast<int>(v));
         }},
        {"text", "NAME [TEXT]", "set a text box to the rest of the line (\\n: a line break)", 1, kAny, false,
         [](Runner& r, const Line& l) {
             auto& box = r.controlOf<TextBox>(l.words[1], ControlKind::TextBox, "text box");
             box.setText(l.textAfterName());
         }},
        {"button", "NAME", "run a button's Click event", 1, 1, false,
         [](Runner& r, const Line& l) { r.controlOf<Button>(l.words[1], ControlKind::Button, "button").click(); }},
        {"window", "maximize|minimize|restore|size W H", "what the user does to the window", 1, 3, false,
         [](Runner& r, const Line& l) { r.windowCommand(l); }},
        {"unplug", "PORT", "PORT's device disappears", 1, 1, false,
         [](Runner& r, const Line& l) {
             int p = r.port(l.words[1]);
             r.program();
             r.serial_.unplug(devicePath(p));
         }},
        {"plug", "PORT", "PORT's device comes back", 1, 1, false,
         [](Runner& r, const Line& l) {
             int p = r.port(l.words[1]);
             r.program();
             r.serial_.plug(devicePath(p));
         }},
        {"dump", "[NAME ...]", "print one JSON line: the named controls and values, or all", 0, kAny, false,
         [](Runner& r, const Line& l) { r.dump(l); }},
    };
    return table;
}

std::string Runner::Line::textAfterName() const {
    // Only the one blank after the name separates; the text keeps the rest.
    std::size_t at = text.find(words[1]) + words[1].size();
    // With two blanks after the name, the second belongs to the text. Blanks at the end are
    // dropped, and so is the carriage return of a CRLF line; a name with nothing after it gives an
    // empty text.
    std::string rest = at < text.size() ? text.substr(at + 1) : std::string();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
    // There is no way to write a backslash followed by n literally. The loop ends because the line
    // break put in holds no backslash.
    for (std::size_t i; (i = rest.find("\\n")) != std::string::npos;) rest.replace(i, 2, "\n");
    return rest;
}

std::string Runner::Command::usage() const { return *args ? std::string(name) + " " + args : std::string(name); }

// From 1000, a wait of 250 with a timer due at 1100 and 1200 stops at those two instants, then
// moves on to 1250. A tick due exactly at the end still runs. nextDue() below zero means that
// nothing is scheduled.
void Runner::wait(std::int64_t ms) {
    program();
    const std::int64_t until = sched_.now() + ms;
    // From one instant with ticks due to the next, as advance() would run
    // them, counting on the way.
    for (std::int64_t next; (next = sched_.nextDue()) >= 0 && next <= until;) {
        // Counted once per instant, so timers due together add one. ticks_ is not reset between
        // waits.
        if (++ticks_ > kMostTicks) fail("more than " + std::to_string(kMostTicks) + " timer ticks in one script");
        sched_.advanceTo(next);
        // Checked at each instant, so a program that writes without end is stopped inside a long
        // wait.
        checkWrites();
    }
    sched_.advanceTo(until);
}

// writesCounted_ remembers how far the bytes were added up, apart from txBuilt_, so counting does
// not depend on dumps. Reaching a limit exactly is still allowed.
void Runner::checkWrites() {
    const WriteLog& writes = serial_.writes();
    if (writes.size() > kMostWrites) fail("more than " + std::to_string(kMostWrites) + " writes in one script");
    for (; writesCounted_ < writes.size(); ++writesCounted_) bytesWritten_ += writes[writesCounted_].bytes.size();
    if (bytesWritten_ > kMostWrittenBytes)
        fail("more than " + std::to_string(kMostWrittenBytes) + " bytes written in one script");
}

// Starts at 1 to skip the command word; every other word is a port number.
void Runner::addDevices(const Line& l, FakeSerial::Device kind) {
    for (std::size_t i = 1; i < l.words.size(); ++i) serial_.addDevice(devicePath(port(l.words[i])), kind);
}

// event picks which of the key's handlers to call. Just that one runs: click does not bring press
// or release with it, so a script gives each event itself. An unset handler is passed over.
void Runner::keyEvent(std::function<void()> Image::*event) {
    const auto& handler = program().form.Image2.*event;
    if (handler) handler();
}

// The table allows one to three arguments for all forms, so the exact count is checked here: size
// with a width but no height falls through to the usage message.
void Runner::windowCommand(const Line& l) {
    Window& w = program().form.window;
    const std::string& what = l.words[1];
    std::size_t n = l.words.size();
    if (what == "maximize" && n == 2)
        w.setState(WindowState::Maximized);
    else if (what == "minimize" && n == 2)
        w.setState(WindowState::Minimized);
    else if (what == "restore" && n == 2)
        w.setState(WindowState::Normal);
    else if (what == "size" && n == 4) {
        // Form1 keeps its size in signed 16-bit twips.
        auto width = static_cast<int>(number(l.words[2], 1, 32767, "window width"));
        auto height = static_cast<int>(number(l.words[3], 1, 32767, "window height"));
        w.userResize(width, height);
    } else
        fail("usage: window maximize|minimize|restore|size W H");
}

void Runner::dump(const Line& l) {
    nlohmann::ordered_json j;
    if (l.words.size() == 1) {
        j = dumpState(program());
        // Lent to the dump and taken back, so the history is not copied.
        j["tx"] = std::move(tx());
        out_ << jsonLine(j) << '\n';
        tx_ = std::move(j["tx"]);
    } else {
        // The line is built completely before anything is printed, so an unknown name leaves no
        // partial output.
        std::vector<std::string> names(l.words.begin() + 1, l.words.end());
        std::string missing;
        j = state(names, &missing);
        if (!missing.empty()) fail("nothing named " + quotedToken(missing) + " to dump");
        out_ << jsonLine(j) << '\n';
    }
    // Flushed after each dump, so a program reading through a pipe gets the line before the next
    // command runs.
    out_.flush();
}

void Runner::line(int number, const std::string& raw) {
    // Set before the first check, so errors carry the number of this line.
    lineNo_ = number;
    if (raw.size() > kLongestLine) fail("line longer than " + std::to_string(kLongestLine) + " bytes");
    std::string_view body = raw;
    // An editor's UTF-8 byte order mark before the first command.
    if (number == 1 && body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    Line l;
    // A # cuts the line wherever it stands, even inside the text of a text command. Without one,
    // find() gives npos and the whole line is kept.
    l.text = std::string(body.substr(0, body.find('#')));
    // Splitting at white space also removes the carriage return of a CRLF line, and a line with
    // only blanks or a comment ends up without words.
    std::istringstream words(l.text);
    for (std::string w; words >> w;) l.words.push_back(w);
    if (l.words.empty()) return;
    const std::string& name = l.words[0];
    auto cmd = std::find_if(commands().begin(), commands().end(), [&](const Command& c) { return name == c.name; });
    // Thrown directly to set the unknown-command flag, by which main() decides to print the
    // command list.
    if (cmd == commands().end()) throw ScriptError(lineNo_, "unknown command " + quotedToken(name), true);
    if (cmd->beforeStart && program_) fail("'" + name + "' must come before start");
    int args = static_cast<int>(l.words.size()) - 1;
    if (args < cmd->minArgs || (cmd->maxArgs != kAny && args > cmd->maxArgs)) fail("usage: " + cmd->usage());
    cmd->run(*this, l);
    // Covers writes made by the command itself, outside any wait.
    checkWrites();
}

std::string commandUsage() {
    std::string out =
        "Commands, one a line; # starts a comment; numbers are decimal, or hex with 0x.\n"
        "A script's limits: lines of " +
        std::to_string(Runner::kLongestLine) + " bytes, waits of " + std::to_string(Runner::kLongestWait) + " ms,\n" +
        std::to_string(Runner::kMostTicks) + " timer ticks, " + std::to_string(Runner::kMostWrites) + " writes and " +
        std::to_string(Runner::kMostWrittenBytes) + " bytes written in all.\n";
    // A usage longer than the column puts its text on the lines below.
    constexpr std::size_t kColumn = 20;
    // The two extra blanks match the margin before each usage, so the lines below align with the
    // column.
    const std::string indent(2 + kColumn, ' ');
    for (const Runner::Command& c : Runner::commands()) {
        std::string u = c.usage();
        // A usage of 19 characters still gets one blank after it; from 20 on the description moves
        // to the next line.
        out += "  " + u + (u.size() < kColumn ? std::string(kColumn - u.size(), ' ') : "\n" + indent);
        for (char ch : std::string_view(c.what)) out += ch == '\n' ? "\n" + indent : std::string(1, ch);
        out += "\n";
    }
    out += "Frame fields, in frame order (1-byte fields 0 to 255, the others signed):\n ";
    std::size_t at = 1;
    for (const protocol::Field& f : protocol::kFields) {
        // at is the length of the current line, 1 for its leading blank. At 70, a name of 7
        // letters fills the line to 78 and stays, while one of 8 starts a new line.
        if (at + 1 + f.name.size() > 78) out += "\n ", at = 1;
        out += " " + std::string(f.name);
        at += 1 + f.name.size();
    }
    out += "\n";
    return out;
}

namespace {

// One line without its line feed, read no further than most bytes, so a
// line without end cannot fill the memory.
bool readLine(std::istream& in, std::string& line, std::size_t most) {
    line.clear();
    // Reading from the buffer directly leaves the stream's state flags alone, so the return value
    // is what tells the caller of the end.
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
        // The rest of an overlong line stays unread. With the limit runScript() passes, line()
        // refuses the piece, so the rest is never taken for a new line.
        if (line.size() >= most) return true;
    }
    // A last line without a line feed still counts, while input that ends right after a line feed
    // adds no empty line.
    return any;
}

}  // namespace

void runScript(std::istream& in, std::ostream& out) {
    Runner runner(out);
    std::string text;
    // One byte more than allowed is read, so that line() can tell an overlong line from one of
    // exactly the longest length.
    for (int n = 1; readLine(in, text, Runner::kLongestLine + 1); ++n) runner.line(n, text);
}

}  // namespace pm48
