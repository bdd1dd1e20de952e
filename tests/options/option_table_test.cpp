// SPDX-License-Identifier: GPL-3.0-or-later
// A command-line table: how its rows read the arguments, where reading stops,
// and the usage the same rows print. The programs' own tables are checked
// on their parsers and on the programs (tests/cli).
#include <gtest/gtest.h>

#include <map>

#include "options/option_table.h"

namespace {

using pm48::options::Option;
using pm48::options::parse;
using pm48::options::Problem;
using Kind = Problem::Kind;

// A table that writes what it takes into a map, one entry per option.
struct Taken {
    std::map<std::string, std::string> values;
    std::vector<std::string> words;

    std::vector<Option> table() {
        auto into = [this](const char* key) {
            return [this, key](const std::string& v) {
                if (v == "bad") return std::string("no good");
                values[key] = v;
                return std::string();
            };
        };
        return {
            {.names = {"--chart"},
             .valueName = "FILE",
             .help = "a file",
             .equalsValue = true,
             .emptyIsMissing = true,
             .take = into("chart")},
            {.names = {"-o"}, .valueName = "FILE", .help = "output", .take = into("o")},
            {.names = {"--quiet", "-q"}, .help = "say nothing", .take = into("quiet")},
            {.names = {"--help", "-h"}, .help = "this text", .endsLine = true, .take = into("help")},
            // Passed through: not shown, values of either form, or '=' only.
            {.names = {"-style", "--style"}, .valueName = "NAME", .equalsValue = true, .take = into("style")},
            {.names = {"-dialogs"}, .valueName = "KIND", .separateValue = false, .equalsValue = true},
            {.names = {"-reverse"}},
        };
    }
};

struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> values;
    std::optional<Problem> problem = std::nullopt;
    bool withOperand = false;
    std::vector<std::string> words = {};
};

TEST(OptionTable, readsEachSpellingAndStopsAtTheFirstProblem) {
    const Case cases[] = {
        {{}, {}},
        {{"--chart", "a.csv", "-o", "-", "-q"}, {{"chart", "a.csv"}, {"o", "-"}, {"quiet", ""}}},
        {{"--chart=a=b.csv", "--quiet"}, {{"chart", "a=b.csv"}, {"quiet", ""}}},
        // A value is the next argument, whatever it looks like.
        {{"-o", "--help"}, {{"o", "--help"}}},
        {{"-style=", "--style", "Fusion"}, {{"style", "Fusion"}}},
        {{"-dialogs=xp", "-reverse"}, {}},
        // What follows an option that ends the line is not read.
        {{"-q", "--help", "--bogus", "-o"}, {{"quiet", ""}, {"help", ""}}},
        {{"--bogus", "--help"}, {}, Problem{Kind::unknown, "--bogus", ""}},
        {{"--chart"}, {}, Problem{Kind::missingValue, "--chart", ""}},
        {{"--chart="}, {}, Problem{Kind::missingValue, "--chart", ""}},
        {{"-q", "-o"}, {{"quiet", ""}}, Problem{Kind::missingValue, "-o", ""}},
        {{"-o=a.csv"}, {}, Problem{Kind::unknown, "-o=a.csv", ""}},
        {{"--quiet=1"}, {}, Problem{Kind::unknown, "--quiet=1", ""}},
        {{"-dialogs", "xp"}, {}, Problem{Kind::unknown, "-dialogs", ""}},
        {{"-o", "bad"}, {}, Problem{Kind::badValue, "-o", "no good"}},
        {{"a.csv"}, {}, Problem{Kind::unknown, "a.csv", ""}},
        {{"-"}, {}, Problem{Kind::unknown, "-", ""}},
        // Words that are no option go to the operand; "-" is such a word.
        {{"a.scn", "-q"}, {{"quiet", ""}}, std::nullopt, true, {"a.scn"}},
        {{"-"}, {}, std::nullopt, true, {"-"}},
        {{"-x"}, {}, Problem{Kind::unknown, "-x", ""}, true},
        {{"a", "b"}, {}, Problem{Kind::badValue, "b", "one only"}, true, {"a"}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Taken taken;
        auto operand = [&taken](const std::string& word) {
            if (!taken.words.empty()) return std::string("one only");
            taken.words.push_back(word);
            return std::string();
        };
        const auto problem = c.withOperand ? parse(taken.table(), c.args, operand) : parse(taken.table(), c.args);
        EXPECT_EQ(taken.values, c.values);
        EXPECT_EQ(taken.words, c.words);
        ASSERT_EQ(problem.has_value(), c.problem.has_value());
        if (!problem) continue;
        EXPECT_EQ(problem->kind, c.problem->kind);
        EXPECT_EQ(problem->argument, c.problem->argument);
        EXPECT_EQ(problem->text, c.problem->text);
    }
}

TEST(OptionTable, problemsInTheWordsOfTheToolsWithoutTranslation) {
    EXPECT_EQ(pm48::options::problemText({Kind::unknown, "--fast", ""}), "unknown option '--fast' (try --help)");
    EXPECT_EQ(pm48::options::problemText({Kind::missingValue, "--rate", ""}), "--rate needs a value");
    EXPECT_EQ(pm48::options::problemText({Kind::badValue, "--rate", "--rate is too high"}), "--rate is too high");
}

TEST(OptionTable, usageShowsTheRowsAtTheColumnInTheUsersLanguage) {
    Taken taken;
    const std::vector<Option> table = taken.table();
    EXPECT_EQ(pm48::options::usageText({"Usage: x [OPTION]...\n", "See x(1).\n", 16}, table),
              "Usage: x [OPTION]...\n"
              "\n"
              "  --chart FILE  a file\n"
              "  -o FILE       output\n"
              "  --quiet       say nothing\n"
              "  --help        this text\n"
              "\n"
              "See x(1).\n");
    // A text of several lines goes on under the column; a spelling too wide
    // for it puts its text on the next line. Wide characters take two columns.
    const std::vector<Option> other = {
        {.names = {"--wait"}, .valueName = "S", .help = "give up after S seconds\n(default 30)"},
        {.names = {"--a-very-long-option"}, .valueName = "VALUE", .help = "its text"},
        {.names = {"-o"}, .valueName = "FILE", .help = "output"},
    };
    const std::map<std::string, std::string> chinese = {{"FILE", "文件"}, {"output", "输出"}};
    auto translate = [&chinese](const char* english) {
        auto found = chinese.find(english);
        return found == chinese.end() ? std::string(english) : found->second;
    };
    EXPECT_EQ(pm48::options::usageText({"用法：x\n", "完\n", 12}, other, translate),
              "用法：x\n"
              "\n"
              "  --wait S  give up after S seconds\n"
              "            (default 30)\n"
              "  --a-very-long-option VALUE\n"
              "            its text\n"
              "  -o 文件   输出\n"
              "\n"
              "完\n");
}

TEST(OptionTable, displayWidthCountsWideCharactersTwice) {
    EXPECT_EQ(pm48::options::displayWidth(""), 0u);
    EXPECT_EQ(pm48::options::displayWidth("--chart FILE"), 12u);
    EXPECT_EQ(pm48::options::displayWidth("--chart 文件"), 12u);
    EXPECT_EQ(pm48::options::displayWidth("（默认 30）"), 11u);
    EXPECT_EQ(pm48::options::displayWidth("°C µs"), 5u);
}

}  // namespace
