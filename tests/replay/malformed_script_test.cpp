// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-replay as a user runs it, on scripts it must refuse: each stops at once
// with exit status 2 and a short one-line message naming the line, whatever
// the script holds (numbers out of range, a line without end, a flood of
// writes, NUL and other control bytes). Each refusal is a check of the
// script's own limits, so none can take long. Also --help, and the byte order mark
// an editor may put before the first line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "script.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 unless a normal exit is seen, so it cannot pass for the 0 or 2 the tests
// expect.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads the bytes as they are, NULs included; a file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program through the shell, with the script on standard input and both outputs caught in
// files. The process id and the counter give each call its own directory, so tests running side by
// side do not meet. args is not quoted, so it may hold several words.
Outcome replay(const std::string& script, const std::string& args = "") {
    static int n = 0;
    fs::path dir =
        fs::path(testing::TempDir()) / ("pm48_replay_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which puts the whole script on
    // disk before the program starts.
    std::ofstream(dir / "script.scn", std::ios::binary) << script;
    std::string cmd = std::string("'") + PM48_REPLAY_PROGRAM + "' " + args + " < '" + (dir / "script.scn").string() +
                      "' > '" + (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
    int raw = std::system(cmd.c_str());
    Outcome r;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
    // 512. The code may be read only after a normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    fs::remove_all(dir);
    return r;
}

// The message may be followed by more lines, as the command list is after an unknown command.
// Without a line break the whole text is returned.
std::string head(const std::string& s) { return s.substr(0, s.find('\n')); }

TEST(MalformedScript, stopsWithStatus2AndAShortMessageNamingTheLine) {
    // Long, yet below the line limit of 1048576 bytes, so it is refused for what it says and not
    // for its length. The 3 MiB line below is over that limit.
    const std::string longToken(600'000, 'x');
    const std::string endlessLine = "rx 3 " + std::string(3 << 20, 'A');
    const std::string floodOfText =
        "ports 3\nwait 2000\nrx 3 frame\ncheck chkHexSend 0\ncheck chkAutoSend 1\n"
        "text txtInterval 1\ntext txtSend " +
        std::string(1'000'000, 'x') + "\nbutton cmdSend\nwait 1000\n";
    const struct {
        const char* what;
        // Scripts with a NUL are built with an explicit length, 9 and 14 bytes, because a plain
        // literal would end at the NUL. The byte order mark's literal is closed before "dump", or
        // the hex escape would take in the d.
        std::string script;
        // Often just the start of the message. Quoted text is shortened and control bytes are
        // escaped; a character the cut would split is left out whole, so 39 of 42 bytes are shown.
        std::string message;  // the first line of stderr holds it
    } cases[] = {
        {"a wait of 31 years", "wait 1000000000000\n", "line 1: wait out of 0 to 86400000: '1000000000000'"},
        {"the largest wait", "ports 3\nwait 9223372036854775807\n", "line 2: wait out of 0 to 86400000"},
        {"a wait past 64 bits", "wait 9223372036854775808\n", "line 1: bad number '9223372036854775808'"},
        {"a wait back in time", "start\nwait -1\n", "line 2: wait out of 0 to 86400000: '-1'"},
        {"a wait in hex past a day", "wait 0x7FFFFFFF\n", "line 1: wait out of 0 to 86400000: '0x7FFFFFFF'"},
        {"a CommEvent past 16 bits", "comm 99999999999999\n", "line 1: comm event out of -32768 to 32767"},
        {"a CommEvent past 64 bits", "comm 99999999999999999999\n", "line 1: bad number"},
        {"a window wider than twips go", "window size 99999999999 5\n", "line 1: window width out of 1 to 32767"},
        {"a window of negative size", "start\n\nwindow size -1 -1\n", "line 3: window width out of 1 to 32767: '-1'"},
        {"a window of no height", "window size 5000 0\n", "line 1: window height out of 1 to 32767: '0'"},
        {"a port past 256 in hex", "ports 3 0x101\n", "line 1: port number out of 1 to 256: '0x101'"},
        {"a frame field past 64 bits", "rx 3 frame volt=99999999999999999999\n", "line 1: bad number"},
        {"a long unknown command", longToken + "\n",
         "line 1: unknown command 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'... (600000 bytes)"},
        {"a long bad byte", "ports 3\nrx 3 FA " + longToken + "\n", "line 2: bad hex byte 'xxxxxxxxxx"},
        {"a line without end", "ports 3\n" + endlessLine, "line 2: line longer than 1048576 bytes"},
        {"a megabyte sent every millisecond", floodOfText, "line 9: more than 67108864 bytes written in one script"},
        {"a NUL in a byte", std::string("rx 3 F\0A\n", 9), "line 1: bad hex byte 'F\\x00A'"},
        {"a NUL in a command", std::string("start\n\0wait 5\n", 14), "line 2: unknown command '\\x00wait'"},
        {"other control bytes", "dump Label8\x01\x1b[2J\n", "line 1: nothing named 'Label8\\x01\\x1B[2J' to dump"},
        {"a cut inside a character", "ports 3\nrx 3 " + std::string(39, 'F') + "\xE2\x84\x83\n",
         "line 2: bad hex byte '" + std::string(39, 'F') + "'... (42 bytes)"},
        {"a byte order mark after the first line",
         "start\n\xEF\xBB\xBF"
         "dump\n",
         "line 2: unknown command '\\uFEFFdump'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome r = replay(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(head(r.err).find(c.message), std::string::npos) << head(r.err).substr(0, 300);
        // Looks at all of stderr: a NUL from the script must come out escaped, not raw.
        EXPECT_EQ(r.err.find('\0'), std::string::npos);
        EXPECT_LT(head(r.err).size(), 200u);
    }
}

TEST(MalformedScript, anUnknownCommandIsFollowedByTheCommandsThereAre) {
    Outcome r = replay("jump 3\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1: unknown command 'jump'"), std::string::npos);
    // Taken from the runner's own table, so a command added there is checked here too.
    for (const pm48::Runner::Command& c : pm48::Runner::commands())
        EXPECT_NE(r.err.find("\n  " + c.usage()), std::string::npos) << c.name;
}

TEST(ReplayHelp, listsEveryCommandAndExits0) {
    // The same list as after an unknown command, but on standard output, with stderr left empty.
    Outcome r = replay("", "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    for (const pm48::Runner::Command& c : pm48::Runner::commands())
        EXPECT_NE(r.out.find("\n  " + c.usage()), std::string::npos) << c.name;
}

TEST(ByteOrderMark, beforeTheFirstLineIsAccepted) {
    Outcome r = replay(
        "\xEF\xBB\xBF"
        "ports 3\nstart\ndump t\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The mark must not become part of "ports", and with no wait in the script the virtual time is
    // still 0.
    EXPECT_EQ(r.out, "{\"t\":0}\n");
}

}  // namespace
