// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pm48::app {

namespace {

// The options that QGuiApplication, QApplication and the X11 platform take
// from every Qt program's command line.
constexpr std::array<std::string_view, 12> qtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet",
};
// These stand alone: the parser doesn't skip an argument after them.
constexpr std::array<std::string_view, 2> qtSwitches = {"reverse", "widgetcount"};
// Written -name=value only.
constexpr std::array<std::string_view, 5> qtOptionsWithEquals = {
    "style", "stylesheet", "qmljsdebugger", "dialogs", "fontengine",
};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Reads from left to right and stops at the first help, version or wrong argument, so what follows
// it is not checked. Otherwise the action stays run.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cmd;
    auto wrong = [&cmd](const std::string& arg, bool missingValue) {
        cmd.action = CommandLine::Action::wrong;
        cmd.wrongArgument = arg;
        cmd.missingValue = missingValue;
        return cmd;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            cmd.action = CommandLine::Action::help;
            return cmd;
        }
        if (arg == "--version") {
            cmd.action = CommandLine::Action::version;
            return cmd;
        }
        if (arg == "--chart") {
            if (i + 1 >= args.size()) return wrong(arg, true);
            // The next argument is taken as it stands, even with a leading dash: "--chart --help"
            // names a file "--help".
            cmd.chartFile = args[++i];
            continue;
        }
        if (arg.starts_with("--chart=")) {
            // 8 is the length of "--chart=".
            cmd.chartFile = arg.substr(8);
            if (cmd.chartFile.empty()) return wrong("--chart", true);
            continue;
        }
        // Qt reads its options with one dash or two.
        std::string_view name = arg;
        // Two dashes must be tried first, since the test for one would also match and leave a dash
        // in the name. An argument without a dash is wrong, because no positional ones are taken.
        if (name.starts_with("--")) name.remove_prefix(2);
        else if (name.starts_with("-")) name.remove_prefix(1);
        else return wrong(arg, false);
        if (among(qtSwitches, name)) continue;
        if (among(qtOptionsWithValue, name)) {
            if (i + 1 >= args.size()) return wrong(arg, true);
            // The value is skipped unread, or it would be judged as an argument of its own and
            // refused for having no dash.
            ++i;
            continue;
        }
        const std::size_t eq = name.find('=');
        // "-style=fusion" is cut at index 5 to "style" and passes. "-platform=xcb" is refused, as
        // platform is only in the list that takes its value as a separate argument.
        if (eq != std::string_view::npos && among(qtOptionsWithEquals, name.substr(0, eq))) continue;
        return wrong(arg, false);
    }
    return cmd;
}

}  // namespace pm48::app
