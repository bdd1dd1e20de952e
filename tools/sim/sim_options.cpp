// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_options.h"

#include <charconv>

namespace pm48::sim {

namespace {

// True only if the whole text is one number that fits: "12x" stops at the x, so ptr falls short of
// end, and a leading space or plus sign is refused too. out may have been written even when the
// result is false, so use it only on true.
bool readNumber(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

// Works as readNumber does, but from_chars also reads exponents, "inf" and "nan" here, so the
// caller has to check the range with those in mind.
bool readReal(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

// The returned function keeps a reference, so the flag must outlive it. It ignores its argument
// and cannot fail: an empty result means the option was accepted.
auto set(bool& flag) {
    return [&flag](const std::string&) {
        flag = true;
        return std::string();
    };
}

// Stores the text unchecked, under the same lifetime rule as set(); a second call replaces the
// first value.
auto into(std::string& text) {
    return [&text](const std::string& v) {
        text = v;
        return std::string();
    };
}

}  // namespace

// The functions in the table write straight into c, so c must outlive the table. Each returns an
// empty string on success or the message for the user, and stores its value only after its checks
// pass, so a refused value leaves the default in place. Every return in one of these lambdas must
// have the type std::string, or its return type cannot be deduced.
std::vector<options::Option> commandLineOptions(CommandLine& c) {
    return {
        {.names = {"--rate"},
         .valueName = "N",
         .help = "frames a second, 1 to 36 (default 5)",
         .take =
             [&c](const std::string& v) {
                 long long rate = 0;
                 if (!readNumber(v, rate)) return "--rate takes a whole number of frames a second, not '" + v + "'";
                 if (auto problem = frameRateProblem(rate)) return *problem;
                 c.sim.rate = static_cast<int>(rate);
                 return std::string();
             }},
        {.names = {"--profile"},
         .valueName = "P",
         .help = "supply (default): a supply into a drifting load;\n"
                 "discharge: a battery under a constant 1.5 A, from 12.6 V\n"
                 "down to its 9.0 V cut-off, where the output switches off;\n"
                 "busy: every figure changes in every frame (a load test)",
         .take =
             [&c](const std::string& v) {
                 // The match is exact, so "Supply" is refused.
                 if (v == "supply")
                     c.sim.profile = Profile::Supply;
                 else if (v == "discharge")
                     c.sim.profile = Profile::Discharge;
                 else if (v == "busy")
                     c.sim.profile = Profile::Busy;
                 else
                     return "--profile is supply, discharge or busy, not '" + v + "'";
                 return std::string();
             }},
        {.names = {"--speed"},
         .valueName = "F",
         .help = "the meter's time runs F times as fast (default 1, up to 3600)",
         .take =
             [&c](const std::string& v) {
                 double speed = 0;
                 // The negated test is deliberate: "nan" compares false with everything, so speed
                 // <= 0 would let it through. "inf" fails the upper bound.
                 if (!readReal(v, speed) || !(speed > 0) || speed > kMaxSpeed)
                     return "--speed takes a factor above 0 and at most 3600, not '" + v + "'";
                 c.sim.speed = speed;
                 return std::string();
             }},
        {.names = {"--device"},
         .valueName = "PATH",
         .help = "send on this serial device instead (19200 8N1, raw)",
         .take = into(c.device)},
        {.names = {"--split"},
         .help = "cut frames into several writes at random places",
         .take = set(c.sim.line.split)},
        {.names = {"--noise"},
         .help = "stray bytes between frames, now and then a bad check byte",
         .take = set(c.sim.line.noise)},
        {.names = {"--seed"},
         .valueName = "N",
         .help = "the same readings and line noise on every run",
         .take =
             [&c](const std::string& v) {
                 long long seed = 0;
                 // The range is tested in the wider type, before the cast, which would otherwise
                 // turn -1 into 4294967295 and 4294967296 into 0.
                 if (!readNumber(v, seed) || seed < 0 || seed > 0xFFFFFFFFLL)
                     return "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                 // This also marks the seed as given, so a seed of 0 differs from no seed.
                 c.seed = static_cast<std::uint32_t>(seed);
                 return std::string();
             }},
        {.names = {"--log"},
         .valueName = "FILE",
         .help = "one JSON line per frame sent and per key command taken",
         .take = into(c.logPath)},
        {.names = {"--play"},
         .valueName = "FILE",
         .help = "send a raw capture of pm48-log instead, with its timing, sped\n"
                 "up by the speed factor; then stay on the line, silent",
         .take = into(c.playPath)},
        {.names = {"--help", "-h"}, .help = "this text", .take = set(c.help)},
        {.names = {"--version"}, .help = "the version and the licence", .take = set(c.version)},
    };
}

// The table refers to p.line and is gone once parse returns, so handing p back leaves no reference
// to the local behind.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine p;
    if (auto problem = options::parse(commandLineOptions(p.line), args)) p.error = options::problemText(*problem);
    return p;
}

// The table needs a CommandLine to bind to, though no option is taken here. Using the parser's own
// table keeps the help in step with what is accepted.
std::string usageText() {
    CommandLine unused;
    return options::usageText({"Usage: pm48-sim [OPTION]...\n"
                               "A simulated KAVRO PM-48 meter: sends its 52-byte frames at a steady rate and\n"
                               "answers the key commands 7E 5F 02 (next field), 03 (output on/off) and\n"
                               "04 (leave editing).\n"
                               "\n"
                               "By default it opens a new pseudo-terminal and prints the path of its slave\n"
                               "side on a line of its own; give that path to pm48 as PM48_PORTS.\n",
                               "Ends cleanly on SIGINT or SIGTERM. Exit status 0 when stopped so, 1 when\n"
                               "the line or the log fails, 2 when the command line is wrong.\n"
                               "See pm48-sim(1).\n",
                               17},
                              commandLineOptions(unused));
}

}  // namespace pm48::sim
