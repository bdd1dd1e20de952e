// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The /metrics endpoint over HTTP, served by prometheus-cpp on threads of
// its own, so a scrape never waits for the recording nor the recording for
// a scrape. [ADDRESS:]PORT: ADDRESS is an IPv4 address or an IPv6 address
// in brackets, 127.0.0.1 when left out, so nothing is served beyond this
// machine unless asked for; port 0 takes any free port.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace prometheus {
class Exposer;
class Registry;
}  // namespace prometheus

namespace pm48::publish {

struct MetricsAddress {
    std::string host = "127.0.0.1";  // without brackets
    int port = 0;
    // host:port, brackets around an IPv6 address.
    std::string text() const;
};

struct ParsedMetricsAddress {
    std::optional<MetricsAddress> address;
    std::string error;
};

ParsedMetricsAddress parseMetricsAddress(std::string_view text);

class MetricsServer {
public:
    ~MetricsServer();
    // Serving from now on; none and the reason when the address cannot be bound.
    static std::unique_ptr<MetricsServer> start(const MetricsAddress& address,
                                                std::shared_ptr<prometheus::Registry> registry, std::string& error);
    // The port bound, the one asked for or, for 0, the one found.
    int port() const { return port_; }

private:
    MetricsServer() = default;
    std::unique_ptr<prometheus::Exposer> exposer_;
    std::shared_ptr<prometheus::Registry> registry_;
    int port_ = 0;
};

}  // namespace pm48::publish
