// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a scenario script against the window in virtual time with simulated
// ports; dumps go to out. A bad script stops with ScriptError.
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake/fake_serial.h"
#include "platform/scheduler.h"
#include "program/program.h"
#include "shell/controls.h"
#include "token_text.h"

namespace pm48 {

struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& what, bool unknownCommand = false)
        : std::runtime_error("line " + std::to_string(line) + ": " + what),
          line(line),
          unknownCommand(unknownCommand) {}
    int line;
    bool unknownCommand;  // the usage tells which there are
};

// One scenario, run a line at a time.
class Runner {
public:
    explicit Runner(std::ostream& out);
    ~Runner();
    void line(int number, const std::string& text);
    // The whole dump as it stands now (starts the window if need be).
    nlohmann::ordered_json state();
    // Only "t" and these keys; a name the dump does not have is left out, or
    // given back in missing, which stops there.
    nlohmann::ordered_json state(const std::vector<std::string>& keys, std::string* missing = nullptr);

    // A script's own limits, so that no line can run for long or misread.
    static constexpr std::size_t kLongestLine = 1 << 20;      // bytes
    static constexpr std::int64_t kLongestWait = 86'400'000;  // ms: a day
    static constexpr std::int64_t kMostTicks = 10'000'000;    // counted as instants with ticks due
    static constexpr std::size_t kMostWrites = 1'000'000;
    static constexpr std::size_t kMostWrittenBytes = 64u << 20;
    Program& program();
    FakeSerial& serial() { return serial_; }

    struct Line {
        std::vector<std::string> words;  // the command, then its arguments
        std::string text;                // the line without its comment
        // The rest of the line after the second word, for a text box.
        std::string textAfterName() const;
    };
    static constexpr int kAny = -1;
    struct Command {
        const char* name;
        const char* args;  // as the usage shows them
        const char* what;
        int minArgs, maxArgs;  // maxArgs kAny: no upper bound
        bool beforeStart;      // only before the window is started
        void (*run)(Runner&, const Line&);
        std::string usage() const;
    };
    static const std::vector<Command>& commands();

private:
    [[noreturn]] void fail(const std::string& what) const { throw ScriptError(lineNo_, what); }
    std::int64_t number(const std::string& tok) const;
    // A number in lo..hi; what names it in the error.
    std::int64_t number(const std::string& tok, std::int64_t lo, std::int64_t hi, const char* what) const;
    int port(const std::string& tok) const;
    std::uint8_t hexByteToken(const std::string& tok) const;
    std::vector<std::uint8_t> bytes(const std::vector<std::string>& toks, std::size_t from) const;
    void start();
    void addDevices(const Line& l, FakeSerial::Device kind);
    void keyEvent(std::function<void()> Image::*event);
    void windowCommand(const Line& l);
    void dump(const Line& l);
    void wait(std::int64_t ms);
    // The write limits, on what was written since the last look.
    void checkWrites();
    // "tx" so far; each write is built once.
    nlohmann::ordered_json& tx();
    template <class T>
    T& controlOf(const std::string& name, ControlKind kind, const char* what) {
        Control* c = program().form.find(name);
        if (!c || c->kind() != kind) fail("no " + std::string(what) + " named " + quotedToken(name));
        return static_cast<T&>(*c);
    }

    std::ostream& out_;
    Scheduler sched_;
    FakeSerial serial_;
    std::unique_ptr<Program> program_;
    int lineNo_ = 0;
    nlohmann::ordered_json tx_ = nlohmann::ordered_json::array();
    std::size_t txBuilt_ = 0;
    std::int64_t ticks_ = 0;
    std::size_t writesCounted_ = 0, bytesWritten_ = 0;
};

void runScript(std::istream& in, std::ostream& out);
// Every command of the script language, one a line, for --help.
std::string commandUsage();

}  // namespace pm48
