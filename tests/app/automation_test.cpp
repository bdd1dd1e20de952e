// SPDX-License-Identifier: GPL-3.0-or-later
// pm48's automation: the millisecond values it takes from the environment and
// a state file it cannot write. What the state file holds is the state dump's
// business; the click and the quit are run by the end-to-end test with the
// simulator.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "app/automation.h"
#include "app/environment_values.h"
#include "view_fixture.h"

namespace pm48::test {
namespace {

struct MsCase {
    const char* text;
    std::optional<int> ms;
};

TEST(EnvironmentValues, onlyAWholeNumberOfMillisecondsIsTaken) {
    const MsCase cases[] = {
        {"0", 0},
        {"2500", 2500},
        {"007", 7},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"12ms", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const MsCase& c : cases) EXPECT_EQ(app::parseMilliseconds(c.text), c.ms) << "'" << c.text << "'";
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { ::unsetenv(name_); }

private:
    const char* name_;
};

TEST(EnvironmentValues, eachWrongValueIsNamedAndAGoodOneIsNot) {
    ScopedEnv click("PM48_CLICK_AT_MS", "12ms");
    ScopedEnv quit("PM48_QUIT_AFTER_MS", "2500");
    EXPECT_EQ(app::wrongEnvironmentValues(),
              "pm48: PM48_CLICK_AT_MS must be a whole number of milliseconds, not '12ms'\n");
    EXPECT_EQ(app::millisecondsFromEnvironment("PM48_QUIT_AFTER_MS"), 2500);
    EXPECT_EQ(app::millisecondsFromEnvironment("PM48_CLICK_AT_MS"), std::nullopt);
}

class StateFile : public ViewFixture {};

// Qt's own warnings may come on standard error too.
int timesSaid(const std::string& err, const std::string& start) {
    int n = 0;
    for (std::size_t at = err.find(start); at != std::string::npos; at = err.find(start, at + 1)) ++n;
    return n;
}

TEST_F(StateFile, oneThatCannotBeWrittenIsSaidOnceUntilAWriteSucceeds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("gone/state.json")).toStdString();
    ScopedEnv file("PM48_STATE_FILE", path);
    app::Automation automation(*program, *view);

    testing::internal::CaptureStderr();
    acceptFrame();
    deliverFrame({});
    const std::string start = "pm48: the state file " + path + " was not written: ";
    EXPECT_EQ(timesSaid(testing::internal::GetCapturedStderr(), start), 1);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    testing::internal::CaptureStderr();
    deliverFrame({});
    EXPECT_EQ(timesSaid(testing::internal::GetCapturedStderr(), start), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
    testing::internal::CaptureStderr();
    deliverFrame({});
    EXPECT_EQ(timesSaid(testing::internal::GetCapturedStderr(), start), 1) << "a new failure is said again";
}

}  // namespace
}  // namespace pm48::test
