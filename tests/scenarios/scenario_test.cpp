// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every scenario file under tests/scenarios. A scenario is a pm48-replay
// script with expectation lines mixed in (scenario_expectation.h), and
//   expect-error TEXT       the next script line fails with a message holding TEXT
// Each scenario file is one test; a failure names the file and line.
// Usage: pm48_scenario_tests FILE.scn ...
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "scenario_expectation.h"
#include "script.h"

namespace {

namespace fs = std::filesystem;

// The scenario files named on the command line; ctest runs one per test.
std::vector<std::string>& scenarioFiles() {
    static std::vector<std::string> files;
    return files;
}

class Scenario : public testing::TestWithParam<std::string> {};

TEST_P(Scenario, holdsEveryExpectation) {
    std::ifstream in(GetParam());
    ASSERT_TRUE(in) << GetParam();
    std::ostringstream dumps;
    pm48::Runner runner(dumps);
    std::string pendingError;
    int pendingLine = 0;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (n == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // as the runner skips it
        std::string where = fs::path(GetParam()).filename().string() + ":" + std::to_string(n);
        if (pm48::test::isExpectation(text)) {
            std::string wrong = pm48::test::unmet(text, runner.state(pm48::test::keysRead(text)));
            EXPECT_TRUE(wrong.empty()) << where << ": " << wrong;
            continue;
        }
        std::istringstream words(text);
        std::string cmd;
        words >> cmd;
        if (cmd == "expect-error") {
            std::getline(words, pendingError);
            pendingError.erase(0, pendingError.find_first_not_of(' '));
            pendingLine = n;
            continue;
        }
        if (!pendingError.empty()) {
            try {
                runner.line(n, text);
                ADD_FAILURE() << where << ": expected an error holding '" << pendingError << "'";
            } catch (const pm48::ScriptError& e) {
                EXPECT_NE(std::string(e.what()).find(pendingError), std::string::npos) << where << ": " << e.what();
                EXPECT_EQ(e.line, n) << where;
            }
            pendingError.clear();
            continue;
        }
        try {
            runner.line(n, text);
        } catch (const pm48::ScriptError& e) { FAIL() << where << ": " << e.what(); }
    }
    EXPECT_TRUE(pendingError.empty()) << "expect-error at line " << pendingLine << " has no line after it";
}

std::string scenarioName(const testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Scenario, testing::ValuesIn(scenarioFiles()), scenarioName);

}  // namespace

int main(int argc, char** argv) {
    // The files must be known before the tests are registered.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--", 0) != 0) scenarioFiles().push_back(argv[i]);
    testing::InitGoogleTest(&argc, argv);
    if (scenarioFiles().empty()) {
        std::cerr << "usage: pm48_scenario_tests FILE.scn ...\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
