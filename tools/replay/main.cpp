// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-replay SCRIPT: runs a scenario against the window in virtual time and
// prints the dumps it asks for as JSON lines. Reads stdin without SCRIPT or
// with "-".
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "about/version_text.h"
#include "options/option_table.h"
#include "script.h"

namespace {

// Turns the command line into an action and at most one script name, then prints the help or the
// version, or runs the script with its dumps on standard output. The option callbacks write their
// choice into main's action while parse() runs. Mistakes in the command line or the script go to
// standard error and end with status 2.
enum class Action { run, help, version };

// The callbacks keep a reference to action, so it must outlive the options. They return an empty
// string to say that nothing is wrong.
std::vector<pm48::options::Option> commandLineOptions(Action& action) {
    auto choose = [&action](Action a) {
        return [&action, a](const std::string&) {
            action = a;
            return std::string();
        };
    };
    return {
        {.names = {"--help", "-h"}, .help = "this text", .endsLine = true, .take = choose(Action::help)},
        {.names = {"--version"},
         .help = "the version and the licence",
         .endsLine = true,
         .take = choose(Action::version)},
    };
}

std::string usageText() {
    // The table is built here just for its names and help texts; no callback runs, so this value
    // is never changed.
    Action unused = Action::run;
    return pm48::options::usageText({"Usage: pm48-replay [SCRIPT]\n"
                                     "Runs a scenario script against the pm48 window in virtual time, with\n"
                                     "simulated serial ports, and prints the window's state as one JSON line\n"
                                     "for each dump the script asks for. Reads standard input without SCRIPT\n"
                                     "or with -.\n",
                                     "Exit status: 0 when the script ran to its end, 2 when the script or the\n"
                                     "command line is wrong (the message names the line).\n"
                                     "The scenario language is in pm48-replay(1).\n",
                                     13},
                                    commandLineOptions(unused));
}

}  // namespace

int main(int argc, char** argv) {
    std::string script;
    Action action = Action::run;
    const auto problem =
        pm48::options::parse(commandLineOptions(action), std::vector<std::string>(argv + 1, argv + argc),
                             [&script](const std::string& word) {
                                 // An empty script also means that none was given yet, so a second
                                 // word is refused.
                                 if (!script.empty()) return std::string("one script at a time");
                                 script = word;
                                 return std::string();
                             });
    if (problem) {
        using Kind = pm48::options::Problem::Kind;
        std::cerr << "pm48-replay: "
                  << (problem->kind == Kind::unknown ? "unknown option '" + problem->argument + "'" : problem->text)
                  << "\n"
                  << usageText();
        return 2;
    }
    if (action == Action::help) {
        std::cout << usageText() << "\n" << pm48::commandUsage();
        return 0;
    }
    if (action == Action::version) {
        std::cout << pm48::versionText("pm48-replay");
        return 0;
    }
    // Declared outside the branch because in may point to it until the script has run.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!script.empty() && script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "pm48-replay: cannot read " << script << "\n";
            return 2;
        }
        in = &file;
    }
    try {
        pm48::runScript(*in, std::cout);
    } catch (const pm48::ScriptError& e) {
        // Dumps made before the failing line come out ahead of the message when both streams share
        // a terminal.
        std::cout.flush();
        std::cerr << "pm48-replay: " << (script.empty() || script == "-" ? "stdin" : script) << ": " << e.what()
                  << "\n";
        // The whole command list helps only when the command name was unknown; other errors say
        // what is wrong with the line.
        if (e.unknownCommand) std::cerr << "\n" << pm48::commandUsage();
        return 2;
    }
    return 0;
}
