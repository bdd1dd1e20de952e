// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The broker's address as the user gives it: mqtt://HOST[:PORT] (port 1883)
// or mqtts://HOST[:PORT] for TLS (port 8883). HOST is a name, an IPv4
// address or an IPv6 address in brackets. A user name or password in the URL
// is refused: secrets do not go on the command line.
#include <optional>
#include <string>
#include <string_view>

namespace pm48::publish {

struct BrokerAddress {
    std::string host;  // without brackets
    int port = 1883;
    bool tls = false;
    // As the user reads it: mqtts://[::1]:8883
    std::string text() const;
};

struct ParsedBrokerUrl {
    std::optional<BrokerAddress> address;
    std::string error;  // what is wrong with the URL, when there is no address
};

ParsedBrokerUrl parseBrokerUrl(std::string_view url);

}  // namespace pm48::publish
