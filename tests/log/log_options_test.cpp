// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-log's command line: each option, the format by extension, and the
// mistakes that end the program with status 2 before it starts.
#include <gtest/gtest.h>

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
