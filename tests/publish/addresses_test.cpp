// SPDX-License-Identifier: GPL-3.0-or-later
// The broker's URL and the metrics address as the user types them: tables of
// what is taken and what is refused, and why.
#include <gtest/gtest.h>

#include "publish/broker_url.h"
#include "publish/metrics_server.h"

namespace pm48::publish::test {
namespace {

TEST(BrokerUrl, takesMqttAndMqttsWithTheirPorts) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        bool tls;
        const char* text;
    } cases[] = {
        {"mqtt://broker.local", "broker.local", 1883, false, "mqtt://broker.local:1883"},
        {"mqtt://10.0.0.5:1884/", "10.0.0.5", 1884, false, "mqtt://10.0.0.5:1884"},
        {"mqtts://ha.example.org", "ha.example.org", 8883, true, "mqtts://ha.example.org:8883"},
        {"mqtts://[::1]:9883", "::1", 9883, true, "mqtts://[::1]:9883"},
        {"mqtt://[fe80::1]", "fe80::1", 1883, false, "mqtt://[fe80::1]:1883"},
    };
    for (const Case& c : cases) {
        const ParsedBrokerUrl p = parseBrokerUrl(c.url);
        ASSERT_TRUE(p.address) << c.url << ": " << p.error;
        EXPECT_EQ(p.address->host, c.host) << c.url;
        EXPECT_EQ(p.address->port, c.port) << c.url;
        EXPECT_EQ(p.address->tls, c.tls) << c.url;
        EXPECT_EQ(p.address->text(), c.text) << c.url;
    }
}

TEST(BrokerUrl, refusesWhatItCannotUseAndSaysWhy) {
    struct Case {
        const char* url;
        const char* why;
    } cases[] = {
        {"broker.local", "takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"},
        {"tcp://broker.local:1883", "takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"},
        {"mqtt://user:secret@broker", "takes no user name or password: give them in a file with --mqtt-credentials"},
        {"mqtt://broker/pm48", "takes no path after the host and port"},
        {"mqtt://", "names no host"},
        {"mqtt://:1883", "names no host"},
        {"mqtt://broker:0", "has a port that is not a number from 1 to 65535"},
        {"mqtt://broker:65536", "has a port that is not a number from 1 to 65535"},
        {"mqtt://broker:", "has a port that is not a number from 1 to 65535"},
        {"mqtt://broker:18x3", "has a port that is not a number from 1 to 65535"},
        {"mqtt://bro ker", "has a host name with characters a host name cannot have"},
        {"mqtt://[::1", "has an IPv6 address without its closing ']'"},
        {"mqtt://[broker]:1", "has no IPv6 address between '[' and ']'"},
    };
    for (const Case& c : cases) {
        const ParsedBrokerUrl p = parseBrokerUrl(c.url);
        EXPECT_FALSE(p.address) << c.url;
        EXPECT_EQ(p.error, c.why) << c.url;
    }
}

TEST(MetricsAddress, aPortAloneIsThisMachineOnly) {
    struct Case {
        const char* given;
        const char* bound;  // nullptr: refused
    } cases[] = {
        {"9148", "127.0.0.1:9148"},
        {"0", "127.0.0.1:0"},
        {"0.0.0.0:9148", "0.0.0.0:9148"},
        {"[::1]:9148", "[::1]:9148"},
        {"[::]:80", "[::]:80"},
        {"localhost:9148", nullptr},
        {"9148x", nullptr},
        {"70000", nullptr},
        {"[::1]9148", nullptr},
        {"", nullptr},
        {"1.2.3:9148", nullptr},
        {"[nope]:1", nullptr},
    };
    for (const Case& c : cases) {
        const ParsedMetricsAddress p = parseMetricsAddress(c.given);
        if (!c.bound) {
            EXPECT_FALSE(p.address) << c.given;
            EXPECT_FALSE(p.error.empty()) << c.given;
            continue;
        }
        ASSERT_TRUE(p.address) << c.given << ": " << p.error;
        EXPECT_EQ(p.address->text(), c.bound);
    }
}

}  // namespace
}  // namespace pm48::publish::test
