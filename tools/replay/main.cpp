// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-replay SCRIPT: runs a scenario against the window in virtual time and
// prints the dumps it asks for as JSON lines. Reads stdin without SCRIPT or
// with "-".
#include <fstream>
#include <iostream>
#include <string>

#include "about/version_text.h"
#include "script.h"

namespace {

// Turns the command line into one input stream, hands it to runScript, and turns the outcome into
// messages and an exit status. The arguments are taken left to right, so --help or --version
// answers at once and whatever follows is not looked at. Dumps go to standard output while the
// script runs, so those made before a bad line stay printed.
const char* const usageText =
    "Usage: pm48-replay [SCRIPT]\n"
    "Runs a scenario script against the pm48 window in virtual time, with\n"
    "simulated serial ports, and prints the window's state as one JSON line\n"
    "for each dump the script asks for. Reads standard input without SCRIPT\n"
    "or with -.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version and the licence\n"
    "\n"
    "Exit status: 0 when the script ran to its end, 2 when the script or the\n"
    "command line is wrong (the message names the line).\n"
    "The scenario language is in pm48-replay(1).\n";

}  // namespace

int main(int argc, char** argv) {
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << usageText << "\n" << pm48::commandUsage();
            return 0;
        }
        if (a == "--version") {
            std::cout << pm48::versionText("pm48-replay");
            return 0;
        }
        // A lone "-" is one byte long and falls through to be kept as the script name, which later
        // selects standard input.
        if (a.size() > 1 && a[0] == '-') {
            std::cerr << "pm48-replay: unknown option '" << a << "'\n" << usageText;
            return 2;
        }
        if (!script.empty()) {
            std::cerr << "pm48-replay: one script at a time\n" << usageText;
            return 2;
        }
        script = a;
    }
    // Declared outside the if because in may point to it until runScript is done.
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
        // Puts the dumps already made ahead of the error message when both streams go to one
        // place.
        std::cout.flush();
        std::cerr << "pm48-replay: " << (script.empty() || script == "-" ? "stdin" : script) << ": " << e.what()
                  << "\n";
        if (e.unknownCommand) std::cerr << "\n" << pm48::commandUsage();
        return 2;
    }
    return 0;
}
