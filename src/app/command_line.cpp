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
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet",
};
// These stand alone: the parser doesn't skip an argument after them.
constexpr std::array<std::string_view, 2> qtSwitches = {"reverse", "widgetcount"};
// Also written -name=value; the last three only so.
constexpr std::array<std::string_view, 5> qtOptionsWithEquals = {
    "style", "stylesheet", "qmljsdebugger", "dialogs", "fontengine",
};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Qt's options, not shown in the usage: their values pass through untouched.
// Qt reads them with one dash or two.
void addQtOptions(std::vector<options::Option>& table) {
    auto spellings = [](std::string_view name) {
        return std::vector<std::string>{"-" + std::string(name), "--" + std::string(name)};
    };
    for (std::string_view name : qtSwitches) table.push_back({.names = spellings(name)});
    for (std::string_view name : qtOptionsWithValue)
        table.push_back(
            {.names = spellings(name), .valueName = "VALUE", .equalsValue = among(qtOptionsWithEquals, name)});
    for (std::string_view name : qtOptionsWithEquals)
        if (!among(qtOptionsWithValue, name))
            table.push_back(
                {.names = spellings(name), .valueName = "VALUE", .separateValue = false, .equalsValue = true});
}

// The only value a command line can get wrong: the chart takes one recording.
std::string takeChartFile(CommandLine& cmd, const std::string& file) {
    if (!cmd.chartFile.empty()) return "one recording at a time";
    cmd.chartFile = file;
    return {};
}

}  // namespace

std::vector<options::Option> commandLineOptions(CommandLine& cmd) {
    auto action = [&cmd](CommandLine::Action a) {
        return [&cmd, a](const std::string&) {
            cmd.action = a;
            return std::string();
        };
    };
    std::vector<options::Option> table = {
        {.names = {"--chart"},
         .valueName = QT_TRANSLATE_NOOP("pm48::CommandLine", "FILE"),
         .help = QT_TRANSLATE_NOOP("pm48::CommandLine",
                                   "open a recording (CSV or JSON Lines) in the chart window,\nas FILE alone does"),
         .equalsValue = true,
         .emptyIsMissing = true,
         .take = [&cmd](const std::string& file) { return takeChartFile(cmd, file); }},
        {.names = {"--help", "-h"},
         .help = QT_TRANSLATE_NOOP("pm48::CommandLine", "this text"),
         .endsLine = true,
         .take = action(CommandLine::Action::help)},
        {.names = {"--version"},
         .help = QT_TRANSLATE_NOOP("pm48::CommandLine", "the version and the licence"),
         .endsLine = true,
         .take = action(CommandLine::Action::version)},
    };
    addQtOptions(table);
    return table;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cmd;
    // A file manager starts "pm48 FILE" for a recording opened in it.
    auto file = [&cmd](const std::string& word) { return takeChartFile(cmd, word); };
    if (auto problem = options::parse(commandLineOptions(cmd), args, file)) {
        cmd.action = CommandLine::Action::wrong;
        cmd.wrongArgument = problem->argument;
        cmd.missingValue = problem->kind == options::Problem::Kind::missingValue;
        cmd.secondFile = problem->kind == options::Problem::Kind::badValue;
    }
    return cmd;
}

}  // namespace pm48::app
