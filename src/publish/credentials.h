// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user name and password for the broker. They come from a file that
// only its owner may read, or from the environment (PM48_MQTT_USERNAME and
// PM48_MQTT_PASSWORD), never from the command line, and no message ever
// shows them. The file holds lines "username NAME" and "password SECRET"
// (everything after the first space, as it is; a broker may take a user
// name alone); blank lines and lines that start with '#' are left alone.
#include <functional>
#include <optional>
#include <string>

namespace pm48::publish {

struct Credentials {
    std::string username;
    std::optional<std::string> password;  // none: the user name alone
};

struct CredentialsRead {
    std::optional<Credentials> credentials;
    std::string error;  // why the file was refused; names no secret
};

CredentialsRead readCredentialsFile(const std::string& path);

// From the environment, as getenv would give it; none when neither is set.
std::optional<Credentials> credentialsFromEnvironment(const std::function<const char*(const char*)>& getenv);

}  // namespace pm48::publish
