// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-sim's command line: what it takes and what it refuses.
#include <gtest/gtest.h>

#include "sim_options.h"

namespace pm48::sim {
namespace {

// Feeds argument lists, without a program name, to the command line parser and checks the settings
// or the error text that come back. Taking the vector by value lets the tests pass plain braced
// lists, an empty one included. Accepted input is recognised by an empty error, and refused input
// by a fragment of the reason.
ParsedCommandLine parse(std::vector<std::string> args) { return parseCommandLine(args); }

TEST(SimCommandLine, DefaultsAndEveryOption) {
    const ParsedCommandLine none = parse({});
    EXPECT_EQ(none.error, "");
    EXPECT_EQ(none.line.sim.rate, 5);
    EXPECT_FALSE(none.line.sim.line.split);
    EXPECT_FALSE(none.line.sim.line.noise);
    EXPECT_FALSE(none.line.seed);
    EXPECT_EQ(none.line.device, "");
    EXPECT_EQ(none.line.logPath, "");
    EXPECT_FALSE(none.line.help);
    EXPECT_EQ(none.line.sim.profile, Profile::Supply);
    EXPECT_EQ(none.line.sim.speed, 1);
    const ParsedCommandLine discharge = parse({"--profile", "discharge", "--speed", "60"});
    EXPECT_EQ(discharge.error, "");
    EXPECT_EQ(discharge.line.sim.profile, Profile::Discharge);
    EXPECT_EQ(discharge.line.sim.speed, 60);
    // 0.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(parse({"--speed", "0.5", "--profile", "supply"}).line.sim.speed, 0.5);
    EXPECT_EQ(parse({"--profile", "busy"}).line.sim.profile, Profile::Busy);

    // Rate and seed sit at their upper limits here; 37 and 4294967296 are refused in the next
    // test.
    const ParsedCommandLine all = parse({"--rate", "36", "--split", "--noise", "--seed", "4294967295", "--device",
                                         "/dev/ttyUSB0", "--log", "/tmp/sim.log"});
    EXPECT_EQ(all.error, "");
    EXPECT_EQ(all.line.sim.rate, 36);
    EXPECT_TRUE(all.line.sim.line.split);
    EXPECT_TRUE(all.line.sim.line.noise);
    EXPECT_EQ(all.line.seed, 4294967295u);
    EXPECT_EQ(all.line.device, "/dev/ttyUSB0");
    EXPECT_EQ(all.line.logPath, "/tmp/sim.log");
    EXPECT_TRUE(parse({"--help"}).line.help);
    EXPECT_TRUE(parse({"-h"}).line.help);
}

TEST(SimCommandLine, RefusesWhatItCannotDoWithAReason) {
    // The rate limit follows from the line: a frame of 52 bytes at 520 microseconds each takes
    // 27.04 ms, so 36 fit in a second and 37 do not. "5x" shows that the whole text must be a
    // number. "nan" needs its own row because comparisons with NaN are false, so a check for
    // values out of range alone would let it through.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--rate", "37"}, "at most 36 frames"},
        {{"--rate", "0"}, "at least 1"},
        {{"--rate", "5x"}, "whole number"},
        {{"--rate", ""}, "whole number"},
        {{"--rate"}, "--rate needs a value"},
        {{"--seed", "-1"}, "0 to 4294967295"},
        {{"--seed", "4294967296"}, "0 to 4294967295"},
        {{"--device"}, "--device needs a value"},
        {{"--log"}, "--log needs a value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"--profile", "charge"}, "supply, discharge or busy"},
        {{"--profile"}, "--profile needs a value"},
        {{"--speed", "0"}, "above 0"},
        {{"--speed", "-2"}, "above 0"},
        {{"--speed", "3601"}, "at most 3600"},
        {{"--speed", "fast"}, "factor"},
        {{"--speed", "nan"}, "factor"},
        {{"/dev/ttyUSB0"}, "unknown option"},
    };
    for (const auto& [args, reason] : bad) {
        SCOPED_TRACE(args.empty() ? "" : args[0]);
        const ParsedCommandLine p = parse(args);
        // Looks for a fragment, so the wording around it may change; an empty error fails too,
        // since no fragment is found in it.
        EXPECT_NE(p.error.find(reason), std::string::npos) << p.error;
    }
}

TEST(SimCommandLine, UsageNamesEveryOption) {
    // This list is kept by hand: a new option is checked only once it is added here.
    const std::string usage = usageText();
    for (const char* option :
         {"--rate", "--profile", "--speed", "--device", "--split", "--noise", "--seed", "--log", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace pm48::sim
