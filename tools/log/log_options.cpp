// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "config_file.h"
#include "publish/broker_url.h"
#include "publish/metrics_server.h"

namespace pm48::log {

// Turns pm48-log's arguments into a CommandLine. commandLineOptions builds a table whose take
// handlers check a value and write it straight into the CommandLine they refer to, returning a
// complaint or an empty string. parseCommandLine runs the config file through that table first and
// the arguments second, so a later value replaces an earlier one, and then lets contradiction
// judge the options that depend on each other. The CommandLine must stay in place for as long as
// the table is used.
record::Format CommandLine::effectiveFormat() const {
    // A given --format wins over the file's name: csv with -o run.jsonl writes CSV.
    if (format) return *format;
    if (auto byName = record::formatOfPath(output)) return *byName;
    return record::Format::Csv;
}

namespace {

// Seconds, whole or with a fraction ("0.5", "10"), as milliseconds.
std::optional<std::int64_t> seconds(const std::string& text) {
    // strtod alone would also take signs, leading blanks, exponents, hex, "inf" and "nan"; letting
    // through digits and points only shuts these out.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double s = std::strtod(text.c_str(), &end);
    // "1.2.3" and "." pass the character check but fail here, as strtod stops before the end of
    // the text. A very long row of digits becomes infinity and is refused too. The upper bound
    // keeps the milliseconds at 1e12 or less, well within 64 bits.
    if (end != text.c_str() + text.size() || !std::isfinite(s) || s > 1e9) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(s * 1000));
}

// Takes a number of seconds into out, named option in the complaint.
auto secondsInto(const char* option, bool zeroAllowed, std::function<void(std::int64_t)> out) {
    return [=](const std::string& v) {
        auto ms = seconds(v);
        // The test is on the rounded milliseconds, so where zero is not allowed "0.0004" is
        // refused as well: 0.4 ms rounds to 0.
        if (!ms || (*ms == 0 && !zeroAllowed))
            return std::string(option) + " takes a number of seconds" + (zeroAllowed ? "" : " above 0") + ", not '" +
                   v + "'";
        out(*ms);
        return std::string();
    };
}

// Sets flag; a switch has nothing to say.
auto set(bool& flag, bool to = true) {
    // The flag is held by reference and the target value by copy. With to = false the same helper
    // serves --no-discovery, which clears a flag that starts out true.
    return [&flag, to](const std::string&) {
        flag = to;
        return std::string();
    };
}

// Takes the value into text.
auto into(std::string& text) {
    return [&text](const std::string& v) {
        text = v;
        return std::string();
    };
}

// An option that means something only with --mqtt: noted, checked at the end.
auto forMqtt(CommandLine& c, const char* option, std::function<std::string(const std::string&)> take) {
    return [&c, option, take](const std::string& v) {
        // The first such option is kept for the message. Whether --mqtt is there cannot be judged
        // yet, since it may come later on the line, or on the command line when this option stands
        // in the config file.
        if (c.mqttOnly.empty()) c.mqttOnly = option;
        return take(v);
    };
}

// Plain ranges rather than isalnum, so the answer does not depend on the locale and the bytes of a
// non-ASCII letter are refused.
bool idChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
}

}  // namespace

// The handlers capture c by reference, so c must outlive the table and must not be moved while it
// is in use.
std::vector<options::Option> commandLineOptions(CommandLine& c) {
    return {
        {.names = {"-o", "--output"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "write the rows to FILE, - for standard output (default: standard\n"
                                   "output, but no rows with --mqtt or --metrics)"),
         .take =
             [&c](const std::string& v) {
                 c.output = v == "-" ? "" : v;
                 // Needed because "-" is stored as an empty output, which is also the default:
                 // with --mqtt, "-o -" still writes rows, while no -o at all writes none.
                 c.outputGiven = true;
                 return std::string();
             }},
        {.names = {"--format"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FORMAT"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "csv or jsonl (default: by the extension of FILE, else csv)"),
         .take =
             [&c](const std::string& v) {
                 c.format = record::parseFormat(v);
                 // A value that is not recognised leaves format empty, and that is what raises the
                 // complaint.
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
         .take =
             [&c](const std::string& v) {
                 char* end = nullptr;
                 long long n = std::strtoll(v.c_str(), &end, 10);
                 // strtoll would accept blanks and a sign, so the digits are checked separately.
                 // "0" fails on n < 1; a number too large for long long comes back as its maximum
                 // and is taken as that.
                 if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || *end || n < 1)
                     return "--count takes a whole number of rows above 0, not '" + v + "'";
                 c.count = n;
                 return std::string();
             }},
        {.names = {"--port"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "PATH"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "the meter's serial device (default: the ports pm48 tries)"),
         .take =
             [&c](const std::string& v) {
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
         .take =
             [&c](const std::string& v) {
                 c.raw = v;
                 return std::string();
             }},
        {.names = {"--name"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "NAME"),
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "the meter's name in MQTT topics and metrics (default: from\n"
                                   "its device, such as its /dev/serial/by-id entry)"),
         .take =
             [&c](const std::string& v) {
                 // all_of is true for an empty range, so the empty name needs its own test.
                 if (v.empty() || !std::all_of(v.begin(), v.end(), idChar))
                     return "--name takes letters, digits, '-' and '_', not '" + v + "'";
                 c.name = v;
                 return std::string();
             }},
        {.names = {"--mqtt"},
         .valueName = "URL",
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "publish every row to an MQTT broker: mqtt://HOST[:PORT], or\n"
                                   "mqtts://HOST[:PORT] for TLS"),
         .take =
             [&c](const std::string& v) {
                 auto parsed = publish::parseBrokerUrl(v);
                 // A URL with a password in it is not repeated.
                 if (!parsed.address)
                     return "--mqtt " + (v.find('@') == std::string::npos ? "'" + v + "' " : "") + parsed.error;
                 // The text is kept, not the parsed address. contradiction parses it again and
                 // counts on this check having passed.
                 c.mqtt = v;
                 return std::string();
             }},
        {.names = {"--mqtt-prefix"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "PREFIX"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "the topics' first levels (default pm48): PREFIX/NAME/state"),
         .take = forMqtt(c, "--mqtt-prefix",
                         [&c](const std::string& v) {
                             // A slash at either end or a double slash would make an empty topic
                             // level: "lab/bench" passes, "/lab", "lab/" and "lab//bench" do not.
                             // '+' and '#' are MQTT's wildcards, which a topic published to may
                             // not contain.
                             const bool bad = v.empty() || v.front() == '/' || v.back() == '/' ||
                                              v.find_first_of("+#") != std::string::npos ||
                                              v.find("//") != std::string::npos;
                             if (bad)
                                 return "--mqtt-prefix takes topic levels without '+', '#' or empty levels, not '" + v +
                                        "'";
                             c.mqttPrefix = v;
                             return std::string();
                         })},
        {.names = {"--mqtt-qos"},
         .valueName = "QOS",
         .help = QT_TRANSLATE_NOOP("LogTexts", "0 or 1 (default 1: the broker confirms every reading)"),
         .take = forMqtt(c, "--mqtt-qos",
                         [&c](const std::string& v) {
                             if (v != "0" && v != "1") return "--mqtt-qos takes 0 or 1, not '" + v + "'";
                             // The comparison itself gives the number: true is 1, false is 0.
                             c.mqttQos = v == "1";
                             return std::string();
                         })},
        {.names = {"--mqtt-credentials"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "the broker's user name and password, from a file only its\n"
                                   "owner may read (else PM48_MQTT_USERNAME, PM48_MQTT_PASSWORD)"),
         .take = forMqtt(c, "--mqtt-credentials", into(c.mqttCredentials))},
        {.names = {"--mqtt-ca"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "check the broker's certificate against the CAs in FILE\n"
                                   "(default: the system's)"),
         .take = forMqtt(c, "--mqtt-ca", into(c.mqttCa))},
        {.names = {"--no-discovery"},
         .help = QT_TRANSLATE_NOOP("LogTexts", "no Home Assistant discovery configs"),
         .take = forMqtt(c, "--no-discovery", set(c.discovery, false))},
        {.names = {"--mqtt-forget"},
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "remove the meter from the broker (its discovery configs,\n"
                                   "availability and link) and end"),
         .take = forMqtt(c, "--mqtt-forget", set(c.mqttForget))},
        {.names = {"--metrics"},
         .valueName = "[ADDRESS:]PORT",
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "serve the readings to Prometheus at /metrics on PORT, on\n"
                                   "127.0.0.1 unless ADDRESS is given (0.0.0.0: all)"),
         .take =
             [&c](const std::string& v) {
                 auto parsed = publish::parseMetricsAddress(v);
                 if (!parsed.address) return "--metrics '" + v + "' " + parsed.error;
                 c.metrics = v;
                 return std::string();
             }},
        {.names = {"--config"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "first read options from FILE, one a line, without dashes"),
         .take = into(c.config)},
        {.names = {"--summary"},
         .help = QT_TRANSLATE_NOOP("LogTexts",
                                   "at the end, the run's summary on standard error: its time,\n"
                                   "voltages, mean current and power, Ah and Wh"),
         .take = set(c.summary)},
        {.names = {"--summary-json"},
         .valueName = QT_TRANSLATE_NOOP("LogTexts", "FILE"),
         .help = QT_TRANSLATE_NOOP("LogTexts", "at the end, the run's summary as JSON to FILE"),
         .take =
             [&c](const std::string& v) {
                 c.summaryJson = v;
                 // An empty name would look the same as the option not being given, so it has to
                 // be reported here.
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

namespace {

// The --config file's options, taken before the command line's, so that
// these have the last word.
std::string readConfig(const std::vector<options::Option>& table, const std::vector<std::string>& args,
                       const ReadFile& readFile) {
    std::string path;
    // The arguments are searched by hand because the file must be applied before they are parsed.
    // The bound leaves a --config at the very end, with no value after it, to that later parse.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--config") continue;
        if (!path.empty()) return "--config is given twice";
        // Stepping over the value keeps a file that is itself called "--config" from being read as
        // a second option.
        path = args[++i];
    }
    // Without a readFile function a named file is passed over without an error.
    if (path.empty() || !readFile) return {};
    std::string error;
    const std::optional<std::string> text = readFile(path, error);
    if (!text) return "cannot read " + path + ": " + error;
    return applyConfigFile(table, path, *text);
}

// Runs once both sources are taken, so it also finds clashes between them, such as force in the
// config file and --append on the command line. The first clash found is the one reported.
std::string contradiction(const CommandLine& c) {
    if (c.force && c.append) return "--force and --append do not go together";
    // "-o -" ends up here too, since it leaves output empty.
    if (c.append && c.output.empty()) return "--append needs -o FILE";
    if (!c.mqttOnly.empty() && c.mqtt.empty()) return c.mqttOnly + " needs --mqtt URL";
    // Reading address without a check relies on what came before: a CA file is set through
    // forMqtt, so the line above has returned if there is no URL, and --mqtt stores a URL only
    // after it has parsed.
    if (!c.mqttCa.empty() && !publish::parseBrokerUrl(c.mqtt).address->tls) return "--mqtt-ca needs an mqtts:// URL";
    if (c.mqttForget) {
        // outputGiven rather than output, so that "-o -" is refused as well.
        if (c.outputGiven || !c.raw.empty()) return "--mqtt-forget records nothing: it takes no -o or --raw";
        if (c.name.empty() && c.port.empty()) return "--mqtt-forget needs --name or --port: the meter to remove";
    }
    return {};
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, const ReadFile& readFile) {
    ParsedCommandLine p;
    CommandLine& c = p.line;
    // The table refers to p.line, so it must not be kept beyond this call, where the result may
    // live at another address.
    const std::vector<options::Option> table = commandLineOptions(c);
    // With "every 60" in the file and --every 10 in the arguments, everyMs is first 60000 and then
    // 10000. A switch such as quiet, once set by the file, stays set, as no option clears it.
    p.error = readConfig(table, args, readFile);
    // The line may be half filled when an error is returned, so error has to be looked at before
    // line is used.
    if (!p.error.empty()) return p;
    if (auto problem = options::parse(table, args))
        p.error = options::problemText(*problem);
    else
        p.error = contradiction(c);
    return p;
}

}  // namespace pm48::log
