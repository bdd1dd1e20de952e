// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// pm48's command line, read before any window exists, so that --help and
// --version work without a display. Qt's own standard options pass through
// for QApplication to take.
#include <string>
#include <vector>

#include "options/option_table.h"

namespace pm48::app {

struct CommandLine {
    enum class Action { run, help, version, wrong };
    Action action = Action::run;
    // --chart FILE or FILE alone: a recording to show in the chart window.
    std::string chartFile;
    // For wrong: the argument not understood, and whether it only lacked its
    // value, or was a second recording.
    std::string wrongArgument;
    bool missingValue = false;
    bool secondFile = false;
};

// pm48's options, taken into cmd: its own, shown in the usage, then Qt's.
std::vector<options::Option> commandLineOptions(CommandLine& cmd);

// args without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace pm48::app
