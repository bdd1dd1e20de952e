// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/metrics_server.h"

#include <arpa/inet.h>
#include <prometheus/exposer.h>
#include <prometheus/registry.h>

#include <charconv>
#include <exception>

namespace pm48::publish {

// Parses the text of an address into host and port, and starts an HTTP server on it that hands out
// a metrics registry. Parsing takes the brackets off an IPv6 host and text() puts them back, so
// that the colons of the address and the one before the port stay apart. Bad text and a failed
// bind both come back as a value with a reason, not as an exception.
std::string MetricsAddress::text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

ParsedMetricsAddress parseMetricsAddress(std::string_view text) {
    MetricsAddress a;
    std::string_view port = text;
    if (text.starts_with('[')) {
        const std::size_t close = text.find("]:");
        if (close == std::string_view::npos)
            return {std::nullopt, "takes [ADDRESS:]PORT, an IPv6 address as [::1]:PORT"};
        // For [::1]:9100 the "]:" is at 4, so the host is ::1 and the port text starts at 6.
        a.host = std::string(text.substr(1, close - 1));
        port = text.substr(close + 2);
        in6_addr v6{};
        if (inet_pton(AF_INET6, a.host.c_str(), &v6) != 1)
            return {std::nullopt, "has no IPv6 address between '[' and ']'"};
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // An IPv6 address without brackets is cut at its last colon: ::1 leaves ":" as the host,
        // which inet_pton refuses.
        a.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
        in_addr v4{};
        if (inet_pton(AF_INET, a.host.c_str(), &v4) != 1)
            return {std::nullopt, "takes an IP address before the port (IPv6 in brackets), not a host name"};
    }
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), a.port);
    // from_chars stops at the first character it cannot use: 80x gives 80, and only the comparison
    // with the end refuses it.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || a.port < 0 || a.port > 65535)
        return {std::nullopt, "takes a port from 0 to 65535"};
    return {a, {}};
}

MetricsServer::~MetricsServer() = default;

std::unique_ptr<MetricsServer> MetricsServer::start(const MetricsAddress& address,
                                                    std::shared_ptr<prometheus::Registry> registry,
                                                    std::string& error) {
    std::unique_ptr<MetricsServer> s(new MetricsServer);
    try {
        // Two threads: a scrape and a curl beside it.
        s->exposer_ = std::make_unique<prometheus::Exposer>(address.text(), 2);
    } catch (const std::exception&) {
        // civetweb's own text says little more than that binding failed.
        error = "cannot serve metrics on " + address.text() + ": the address is in use or not this machine's";
        return nullptr;
    }
    // The exposer holds the registry weakly, so this reference keeps it alive while it is served.
    s->registry_ = std::move(registry);
    s->exposer_->RegisterCollectable(s->registry_);
    const auto ports = s->exposer_->GetListeningPorts();
    s->port_ = ports.empty() ? address.port : ports.front();
    return s;
}

}  // namespace pm48::publish
