// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_options.h"

#include <charconv>

namespace pm48::sim {

namespace {

// Turns the argument list into a CommandLine in one pass from left to right, on top of the
// defaults. An option that takes a value consumes the next argument, which is checked before it is
// stored, and the first mistake ends the pass with a message in error. Options before the mistake
// stay stored, so a caller must look at error before using line. When an option is repeated, the
// last one wins. The usage text stands beside the parser and repeats its limits by hand.
bool readNumber(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

// The whole text must be the number: "2.5" passes, while "2.5x" fails because parsing stops before
// the end. "inf" and "nan" do parse, so the caller's range check has to deal with them.
bool readReal(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option. The value is taken
        // as it stands, even when it begins with dashes: "--log --split" logs to a file named
        // "--split".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                p.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Parsing goes on after --help and --version, so a mistake further along is still
        // reported.
        if (a == "--help" || a == "-h") {
            p.line.help = true;
        } else if (a == "--version") {
            p.line.version = true;
        } else if (a == "--split") {
            p.line.sim.line.split = true;
        } else if (a == "--noise") {
            p.line.sim.line.noise = true;
        } else if (a == "--rate") {
            if (!value(v)) return p;
            long long rate = 0;
            if (!readNumber(v, rate)) {
                p.error = "--rate takes a whole number of frames a second, not '" + v + "'";
                return p;
            }
            // Checked as a long long, before the cast to int below could change a very large
            // number into one that looks valid.
            if (auto problem = frameRateProblem(rate)) {
                p.error = *problem;
                return p;
            }
            p.line.sim.rate = static_cast<int>(rate);
        } else if (a == "--seed") {
            if (!value(v)) return p;
            long long seed = 0;
            // The upper bound is the largest 32-bit value, so the cast below loses nothing. A
            // number too big even for long long already fails in readNumber.
            if (!readNumber(v, seed) || seed < 0 || seed > 0xFFFFFFFFLL) {
                p.error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                return p;
            }
            // Kept apart from sim.seed, so the caller can tell a seed that was given from the
            // default.
            p.line.seed = static_cast<std::uint32_t>(seed);
        } else if (a == "--profile") {
            if (!value(v)) return p;
            if (v == "supply") p.line.sim.profile = Profile::Supply;
            else if (v == "discharge") p.line.sim.profile = Profile::Discharge;
            else {
                p.error = "--profile is supply or discharge, not '" + v + "'";
                return p;
            }
        } else if (a == "--speed") {
            if (!value(v)) return p;
            double speed = 0;
            // Written as !(speed > 0) because that also refuses NaN, for which speed <= 0 would be
            // false. Infinity fails against kMaxSpeed.
            if (!readReal(v, speed) || !(speed > 0) || speed > kMaxSpeed) {
                p.error = "--speed takes a factor above 0 and at most 3600, not '" + v + "'";
                return p;
            }
            p.line.sim.speed = speed;
        } else if (a == "--device") {
            // Paths go straight into their field without a check here. An empty argument has the
            // same effect as leaving the option out.
            if (!value(p.line.device)) return p;
        } else if (a == "--log") {
            if (!value(p.line.logPath)) return p;
        } else if (a == "--play") {
            if (!value(p.line.playPath)) return p;
        } else {
            p.error = "unknown option '" + a + "' (try --help)";
            return p;
        }
    }
    return p;
}

// The numbers in this text are typed in, not computed: the default rate and speed come from
// SimOptions and the top speed from kMaxSpeed, so a change there needs one here too.
std::string usageText() {
    return "Usage: pm48-sim [OPTION]...\n"
           "A simulated KAVRO PM-48 meter: sends its 52-byte frames at a steady rate and\n"
           "answers the key commands 7E 5F 02 (next field), 03 (output on/off) and\n"
           "04 (leave editing).\n"
           "\n"
           "By default it opens a new pseudo-terminal and prints the path of its slave\n"
           "side on a line of its own; give that path to pm48 as PM48_PORTS.\n"
           "\n"
           "  --rate N       frames a second, 1 to 36 (default 5)\n"
           "  --profile P    supply (default): a supply into a drifting load;\n"
           "                 discharge: a battery under a constant 1.5 A, from 12.6 V\n"
           "                 down to its 9.0 V cut-off, where the output switches off\n"
           "  --speed F      the meter's time runs F times as fast (default 1, up to 3600)\n"
           "  --device PATH  send on this serial device instead (19200 8N1, raw)\n"
           "  --split        cut frames into several writes at random places\n"
           "  --noise        stray bytes between frames, now and then a bad check byte\n"
           "  --seed N       the same readings and line noise on every run\n"
           "  --log FILE     one JSON line per frame sent and per key command taken\n"
           "  --play FILE    send a raw capture of pm48-log instead, with its timing, sped\n"
           "                 up by the speed factor; then stay on the line, silent\n"
           "  --help         this text\n"
           "  --version      the version and the licence\n"
           "\n"
           "Ends cleanly on SIGINT or SIGTERM. Exit status 0 when stopped so, 1 when\n"
           "the line or the log fails, 2 when the command line is wrong.\n"
           "See pm48-sim(1).\n";
}

}  // namespace pm48::sim
