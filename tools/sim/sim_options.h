// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// pm48-sim's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "simulator.h"

namespace pm48::sim {

inline constexpr double kMaxSpeed = 3600;

struct CommandLine {
    SimOptions sim;
    std::optional<std::uint32_t> seed;  // none: a different run each time
    std::string device;                 // empty: a new pseudo-terminal
    std::string logPath;                // empty: no log
    std::string playPath;               // --play: a raw capture to send instead of live frames
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error;  // not empty: the command line is wrong (exit status 2)
};

// pm48-sim's options, taken into c, in the order the usage shows them.
std::vector<options::Option> commandLineOptions(CommandLine& c);

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace pm48::sim
