// SPDX-License-Identifier: GPL-3.0-or-later
// The credentials file: refused unless only its owner may read it, its lines
// read as they are, and no message that names a secret.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "publish/credentials.h"

namespace pm48::publish::test {
namespace {

class CredentialsFile : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path_.c_str()); }
    std::string write(const std::string& text, mode_t mode) {
        std::remove(path_.c_str());
        std::ofstream(path_) << text;
        ::chmod(path_.c_str(), mode);
        return path_;
    }
    std::string path_ = ::testing::TempDir() + "pm48-credentials-" + std::to_string(::getpid());
};

TEST_F(CredentialsFile, isReadWhenOnlyItsOwnerMayReadIt) {
    const auto read =
        readCredentialsFile(write("# for the bench broker\nusername pm48\n\npassword s3 cret \r\n", 0600));
    ASSERT_TRUE(read.credentials) << read.error;
    EXPECT_EQ(read.credentials->username, "pm48");
    EXPECT_EQ(read.credentials->password, "s3 cret ") << "the rest of the line as it is";
    const auto alone = readCredentialsFile(write("username token-only\n", 0400));
    ASSERT_TRUE(alone.credentials) << alone.error;
    EXPECT_FALSE(alone.credentials->password);
}

TEST_F(CredentialsFile, isRefusedWhenOthersMayReadIt) {
    for (mode_t mode : {0640, 0604, 0644}) {
        const auto read = readCredentialsFile(write("username pm48\npassword s3cret\n", mode));
        EXPECT_FALSE(read.credentials) << std::oct << mode;
        char text[8];
        std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
        EXPECT_EQ(read.error,
                  path_ + " may be read by others (mode " + text + "); let only its owner read it: chmod 600 " + path_);
    }
}

TEST_F(CredentialsFile, aBadLineIsNamedButNotShown) {
    struct Case {
        const char* text;
        std::string error;
    } cases[] = {
        {"username pm48\ns3cret\n", ", line 2: neither a username nor a password line"},
        {"user pm48 s3cret\n", ", line 1: neither a username nor a password line"},
        {"password s3cret\n", " has no username line"},
    };
    for (const Case& c : cases) {
        const auto read = readCredentialsFile(write(c.text, 0600));
        EXPECT_FALSE(read.credentials) << c.text;
        EXPECT_EQ(read.error, path_ + c.error);
        EXPECT_EQ(read.error.find("s3cret"), std::string::npos);
    }
    const auto missing = readCredentialsFile(path_ + "-none");
    EXPECT_EQ(missing.error, "cannot read " + path_ + "-none: No such file or directory");
}

TEST(CredentialsEnvironment, comeFromTwoVariables) {
    std::map<std::string, std::string> env;
    auto getenv = [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_FALSE(credentialsFromEnvironment(getenv));
    env["PM48_MQTT_USERNAME"] = "pm48";
    env["PM48_MQTT_PASSWORD"] = "s3cret";
    const auto c = credentialsFromEnvironment(getenv);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->username, "pm48");
    EXPECT_EQ(c->password, "s3cret");
}

}  // namespace
}  // namespace pm48::publish::test
