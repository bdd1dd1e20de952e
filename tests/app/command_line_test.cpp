// SPDX-License-Identifier: GPL-3.0-or-later
// pm48's command line as parsed before the window: our options, Qt's
// standard options passed through, and everything else refused; and the
// Chinese --help naming the chart as the menu does. What is printed for each
// case is checked on the program itself (tests/cli).
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTranslator>

#include "app/command_line.h"
#include "app/command_line_texts.h"

namespace {

using pm48::app::CommandLine;
using pm48::app::parseCommandLine;
using Action = CommandLine::Action;

struct Case {
    std::vector<std::string> args;
    Action action;
    std::string chartFile = "";
    std::string wrongArgument = "";
    bool missingValue = false;
    bool secondFile = false;
};

TEST(CommandLine, readsOurOptionsPassesQtsAndRefusesTheRest) {
    const Case cases[] = {
        {{}, Action::run},
        {{"--help"}, Action::help},
        {{"-h"}, Action::help},
        {{"--version"}, Action::version},
        {{"--chart", "day.csv"}, Action::run, "day.csv"},
        {{"--chart=day.jsonl"}, Action::run, "day.jsonl"},
        // A file name that looks like an option is still the file.
        {{"--chart", "--help"}, Action::run, "--help"},
        {{"--chart"}, Action::wrong, "", "--chart", true},
        {{"--chart="}, Action::wrong, "", "--chart", true},
        // A recording alone is opened as with --chart (a file manager's "pm48 FILE"), one at a time.
        {{"day.csv"}, Action::run, "day.csv"},
        {{"-platform", "offscreen", "/tmp/a b.jsonl", "-reverse"}, Action::run, "/tmp/a b.jsonl"},
        {{"-"}, Action::run, "-"},
        {{"a.csv", "b.csv"}, Action::wrong, "", "b.csv", false, true},
        {{"a.csv", "--chart", "b.csv"}, Action::wrong, "", "--chart", false, true},
        {{"--chart=a.csv", "b.csv"}, Action::wrong, "", "b.csv", false, true},
        // Qt's options, with one dash or two, their values skipped.
        {{"-platform", "offscreen", "-style", "Fusion", "-reverse"}, Action::run},
        {{"--platform", "xcb", "-display", ":1", "-geometry", "800x600+0+0"}, Action::run},
        {{"-style=Fusion", "-stylesheet=a.qss", "-qmljsdebugger=port:1234", "-widgetcount"}, Action::run},
        {{"-qwindowtitle", "--version"}, Action::run},
        {{"-platform"}, Action::wrong, "", "-platform", true},
        {{"-platform", "offscreen", "--chart", "a.csv", "--version"}, Action::version, "a.csv"},
        // Everything else: the first wrong argument is named.
        {{"--fast"}, Action::wrong, "", "--fast"},
        {{"-reverse=1"}, Action::wrong, "", "-reverse=1"},
        {{"-platform=offscreen"}, Action::wrong, "", "-platform=offscreen"},
        {{"--"}, Action::wrong, "", "--"},
        {{"--bogus", "--help"}, Action::wrong, "", "--bogus"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const CommandLine cmd = parseCommandLine(c.args);
        EXPECT_EQ(cmd.action, c.action);
        if (cmd.action != Action::wrong) { EXPECT_EQ(cmd.chartFile, c.chartFile); }
        EXPECT_EQ(cmd.wrongArgument, c.wrongArgument);
        EXPECT_EQ(cmd.missingValue, c.missingValue);
        EXPECT_EQ(cmd.secondFile, c.secondFile);
    }
}

QString fileText(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// One word for the chart in every Chinese text: the menu's, in --help, the
// desktop entry and the software centres' description.
TEST(ChineseTexts, nameTheChartAsTheMenuDoes) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTranslator zh;
    ASSERT_TRUE(zh.load(QLocale(), "pm48", "_", ":/i18n"));
    const QString usage = QString::fromStdString(pm48::app::CommandLineTexts().usage());
    QLocale::setDefault(QLocale::c());
    const QString word = zh.translate("pm48::chart::ChartOpener", "Chart");
    ASSERT_FALSE(word.isEmpty());
    const QString source = PM48_SOURCE_DIR "/packaging/io.github.pm48_companion.pm48";
    const QString desktop = fileText(source + ".desktop"), metainfo = fileText(source + ".metainfo.xml");
    EXPECT_TRUE(usage.contains(word + "窗口")) << usage.toStdString();
    EXPECT_TRUE(desktop.contains(word)) << desktop.toStdString();
    EXPECT_TRUE(metainfo.contains(word + "窗口"));
    for (const QString& text : {usage, desktop, metainfo}) EXPECT_FALSE(text.contains("曲线")) << "another word for it";
}

}  // namespace
