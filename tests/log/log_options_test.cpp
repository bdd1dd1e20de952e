// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-log's command line: each option, the format by extension, and the
// mistakes that end the program with status 2 before it starts.
#include <gtest/gtest.h>

#include <map>

#include "log_options.h"

namespace {

using pm48::log::parseCommandLine;
using pm48::record::Format;

pm48::log::CommandLine parse(std::vector<std::string> args) {
    auto p = parseCommandLine(args);
    EXPECT_EQ(p.error, "") << args.size();
    return p.line;
}

TEST(LogOptions, everyOptionOfTheCommandLine) {
    auto c = parse({"-o", "run.jsonl", "--every", "0.5", "--duration", "3600", "--count", "10", "--port",
                    "/dev/ttyUSB0", "--wait", "0", "--raw", "cap.scn", "--append", "--quiet"});
    EXPECT_EQ(c.output, "run.jsonl");
    EXPECT_EQ(c.effectiveFormat(), Format::JsonLines);
    EXPECT_EQ(c.everyMs, 500);
    EXPECT_EQ(c.durationMs, 3'600'000);
    EXPECT_EQ(c.count, 10);
    EXPECT_EQ(c.port, "/dev/ttyUSB0");
    EXPECT_EQ(c.waitMs, 0);
    EXPECT_EQ(c.raw, "cap.scn");
    EXPECT_TRUE(c.append);
    EXPECT_TRUE(c.quiet);
    EXPECT_FALSE(c.force);

    auto d = parse({});
    EXPECT_EQ(d.output, "");
    EXPECT_EQ(d.effectiveFormat(), Format::Csv);
    EXPECT_EQ(d.everyMs, 0);
    EXPECT_EQ(d.waitMs, 30'000);
    EXPECT_FALSE(d.durationMs);
    EXPECT_FALSE(d.count);

    EXPECT_EQ(parse({"-o", "run.txt"}).effectiveFormat(), Format::Csv);
    EXPECT_EQ(parse({"-o", "run.csv", "--format", "jsonl"}).effectiveFormat(), Format::JsonLines);
    EXPECT_EQ(parse({"--format", "jsonl"}).effectiveFormat(), Format::JsonLines);
    EXPECT_EQ(parse({"-o", "-"}).output, "");
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_TRUE(parse({"-o", "a.csv", "--force"}).force);
    EXPECT_TRUE(parse({"--summary"}).summary);
    EXPECT_FALSE(d.summary);
    EXPECT_EQ(parse({"--summary-json", "run.json"}).summaryJson, "run.json");
    EXPECT_FALSE(parse({"--summary-json", "run.json"}).summary) << "JSON to the file only";
}

TEST(LogOptions, mistakesAreNamed) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--every"}, "--every needs a value"},
        {{"--every", "0"}, "--every takes a number of seconds above 0, not '0'"},
        {{"--every", "-1"}, "--every takes a number of seconds above 0, not '-1'"},
        {{"--duration", "1h"}, "--duration takes a number of seconds above 0, not '1h'"},
        {{"--wait", "x"}, "--wait takes a number of seconds, not 'x'"},
        {{"--count", "0"}, "--count takes a whole number of rows above 0, not '0'"},
        {{"--count", "2.5"}, "--count takes a whole number of rows above 0, not '2.5'"},
        {{"--format", "xlsx"}, "--format takes csv or jsonl, not 'xlsx'"},
        {{"--frobnicate"}, "unknown option '--frobnicate' (try --help)"},
        {{"-o", "a.csv", "--force", "--append"}, "--force and --append do not go together"},
        {{"--append"}, "--append needs -o FILE"},
        {{"--summary-json"}, "--summary-json needs a value"},
        {{"--summary-json", ""}, "--summary-json needs a file"},
    };
    for (const auto& [args, error] : cases) EXPECT_EQ(parseCommandLine(args).error, error) << args[0];
}

}  // namespace

namespace {

using pm48::log::ReadFile;

// A --config file from a table of names and texts.
ReadFile files(std::map<std::string, std::string> texts) {
    return [texts](const std::string& path, std::string& error) -> std::optional<std::string> {
        auto it = texts.find(path);
        if (it == texts.end()) {
            error = "No such file or directory";
            return std::nullopt;
        }
        return it->second;
    };
}

TEST(LogOptions, theOptionsBeyondTheFile) {
    auto c = parse({"--name", "bench-2", "--mqtt", "mqtts://ha.local", "--mqtt-prefix", "lab/pm48", "--mqtt-qos", "0",
                    "--mqtt-credentials", "/etc/pm48/b.cred", "--mqtt-ca", "/etc/ca.pem", "--no-discovery", "--metrics",
                    "[::1]:9148"});
    EXPECT_EQ(c.name, "bench-2");
    EXPECT_EQ(c.mqtt, "mqtts://ha.local");
    EXPECT_EQ(c.mqttPrefix, "lab/pm48");
    EXPECT_EQ(c.mqttQos, 0);
    EXPECT_EQ(c.mqttCredentials, "/etc/pm48/b.cred");
    EXPECT_EQ(c.mqttCa, "/etc/ca.pem");
    EXPECT_FALSE(c.discovery);
    EXPECT_EQ(c.metrics, "[::1]:9148");
    // To a broker or an endpoint alone: no rows, unless -o asks for them.
    EXPECT_FALSE(c.writesRows());
    EXPECT_TRUE(parse({"--metrics", "9148", "-o", "-"}).writesRows());
    EXPECT_TRUE(parse({}).writesRows());
    EXPECT_EQ(parse({"--output", "a.csv"}).output, "a.csv");
}

TEST(LogOptions, mistakesBeyondTheFileAreNamed) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--mqtt", "mqtt://b", "--mqtt-qos", "2"}, "--mqtt-qos takes 0 or 1, not '2'"},
        {{"--mqtt", "mqtt://b", "--mqtt-prefix", "a/+/b"},
         "--mqtt-prefix takes topic levels without '+', '#' or empty levels, not 'a/+/b'"},
        {{"--mqtt", "mqtt://b", "--mqtt-prefix", "pm48/"},
         "--mqtt-prefix takes topic levels without '+', '#' or empty levels, not 'pm48/'"},
        {{"--name", "bench 2"}, "--name takes letters, digits, '-' and '_', not 'bench 2'"},
        {{"--no-discovery"}, "--no-discovery needs --mqtt URL"},
        {{"--mqtt", "mqtt://b", "--mqtt-forget"}, "--mqtt-forget needs --name or --port: the meter to remove"},
        {{"--mqtt", "mqtt://b", "--mqtt-forget", "--name", "x", "-o", "a.csv"},
         "--mqtt-forget records nothing: it takes no -o or --raw"},
        {{"--mqtt", "mqtt://u:pw@b"},
         "--mqtt takes no user name or password: give them in a file with --mqtt-credentials"},
        {{"--metrics", "99999"}, "--metrics '99999' takes a port from 0 to 65535"},
    };
    for (const auto& [args, error] : cases) EXPECT_EQ(parseCommandLine(args).error, error) << args[0];
}

TEST(LogOptions, aConfigFileComesFirstAndItsMistakesNameTheLine) {
    const std::string conf = "# the bench\n  port /dev/pm48-bench  \n\nevery 10\nquiet\nmqtt mqtt://ha.local\r\n";
    auto p = parseCommandLine({"--config", "b.conf", "--every", "2"}, files({{"b.conf", conf}}));
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.line.port, "/dev/pm48-bench");
    EXPECT_EQ(p.line.everyMs, 2000) << "the command line has the last word";
    EXPECT_TRUE(p.line.quiet);
    EXPECT_EQ(p.line.mqtt, "mqtt://ha.local");

    const std::pair<std::string, std::string> cases[] = {
        {"every 10\ncolour blue\n", "b.conf, line 2: unknown option 'colour'"},
        {"\n\n--every 10\n", "b.conf, line 3: write '--every' without its dashes"},
        {"every\n", "b.conf, line 1: every needs a value"},
        {"quiet yes\n", "b.conf, line 1: quiet takes no value"},
        {"every soon\n", "b.conf, line 1: --every takes a number of seconds above 0, not 'soon'"},
        {"config other.conf\n", "b.conf, line 1: a config file cannot name another"},
    };
    for (const auto& [text, error] : cases)
        EXPECT_EQ(parseCommandLine({"--config", "b.conf"}, files({{"b.conf", text}})).error, error) << text;
    EXPECT_EQ(parseCommandLine({"--config", "none.conf"}, files({})).error,
              "cannot read none.conf: No such file or directory");
    EXPECT_EQ(parseCommandLine({"--config", "a", "--config", "b"}, files({})).error, "--config is given twice");
}

}  // namespace
