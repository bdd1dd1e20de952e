// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_options.h"

#include <cmath>
#include <cstdlib>

namespace pm48::log {

record::Format CommandLine::effectiveFormat() const {
    if (format) return *format;
    if (auto byName = record::formatOfPath(output)) return *byName;
    return record::Format::Csv;
}

namespace {

// Seconds, whole or with a fraction ("0.5", "10"), as milliseconds.
std::optional<std::int64_t> seconds(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double s = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(s) || s > 1e9) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(s * 1000));
}

// Takes a number of seconds into out, named option in the complaint.
auto secondsInto(const char* option, bool zeroAllowed, std::function<void(std::int64_t)> out) {
    return [=](const std::string& v) {
        auto ms = seconds(v);
        if (!ms || (*ms == 0 && !zeroAllowed))
            return std::string(option) + " takes a number of seconds" + (zeroAllowed ? "" : " above 0") + ", not '" + v +
                   "'";
        out(*ms);
        return std::string();
    };
}

// Sets flag; a switch has nothing to say.
auto set(bool& flag) {
    return [&flag](const std::string&) {
        flag = true;
        return std::string();
    };
}

}  // namespace

std::vector<options::Option> commandLineOptions(CommandLine& c) {
    return {
        {.names = {"-o"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "write the rows to FILE (default: standard output)"),
         .take = [&c](const std::string& v) {
             c.output = v == "-" ? "" : v;
             return std::string();
         }},
        {.names = {"--format"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FORMAT"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "csv or jsonl (default: by the extension of FILE, else csv)"),
         .take = [&c](const std::string& v) {
             c.format = record::parseFormat(v);
             return c.format ? std::string() : "--format takes csv or jsonl, not '" + v + "'";
         }},
        {.names = {"--every"},
         .valueName = "S",
         .help = QT_TRANSLATE_NOOP("LogTexts", "one row every S seconds: the last reading of each period"),
         .take = secondsInto("--every", false, [&c](std::int64_t ms) { c.everyMs = ms; })},
        {.names = {"--duration"},
         .valueName = "S",
         .help = QT_TRANSLATE_NOOP("LogTexts", "stop S seconds after the first frame"),
         .take = secondsInto("--duration", false, [&c](std::int64_t ms) { c.durationMs = ms; })},
        {.names = {"--count"},
         .valueName = "N",
         .help = QT_TRANSLATE_NOOP("LogTexts", "stop after N rows"),
         .take = [&c](const std::string& v) {
             char* end = nullptr;
             long long n = std::strtoll(v.c_str(), &end, 10);
             if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || *end || n < 1)
                 return "--count takes a whole number of rows above 0, not '" + v + "'";
             c.count = n;
             return std::string();
         }},
        {.names = {"--port"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "PATH"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "the meter's serial device (default: the ports pm48 tries)"),
         .take = [&c](const std::string& v) {
             c.port = v;
             return std::string();
         }},
        {.names = {"--wait"},
         .valueName = "S",
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "give up when no meter is found within S seconds\n(default 30; 0 waits for ever)"),
         .take = secondsInto("--wait", true, [&c](std::int64_t ms) { c.waitMs = ms; })},
        {.names = {"--raw"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "also capture every byte received, as a pm48-replay script"),
         .take = [&c](const std::string& v) {
             c.raw = v;
             return std::string();
         }},
        {.names = {"--summary"},
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "at the end, the run's summary on standard error: its time,\n"
                                   "voltages, mean current and power, Ah and Wh"),
         .take = set(c.summary)},
        {.names = {"--summary-json"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "at the end, the run's summary as JSON to FILE"),
         .take = [&c](const std::string& v) {
             c.summaryJson = v;
             return v.empty() ? std::string("--summary-json needs a file") : std::string();
         }},
        {.names = {"--force"},
         .help = QT_TRANSLATE_NOOP("LogTexts", "replace FILE, and the raw capture's file, if they exist"),
         .take = set(c.force)},
        {.names = {"--append"},
         .help = QT_TRANSLATE_NOOP("LogTexts", "add rows to FILE; its header must match"),
         .take = set(c.append)},
        {.names = {"--quiet"},
         .help = QT_TRANSLATE_NOOP("LogTexts", "no status line and no notices on standard error"),
         .take = set(c.quiet)},
        {.names = {"--help", "-h"}, .help = QT_TRANSLATE_NOOP("LogTexts", "this text"), .take = set(c.help)},
        {.names = {"--version"},
         .help = QT_TRANSLATE_NOOP("LogTexts", "the version and the licence"),
         .take = set(c.version)},
    };
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine p;
    CommandLine& c = p.line;
    if (auto problem = options::parse(commandLineOptions(c), args)) p.error = options::problemText(*problem);
    else if (c.force && c.append) p.error = "--force and --append do not go together";
    else if (c.append && c.output.empty()) p.error = "--append needs -o FILE";
    return p;
}

}  // namespace pm48::log
