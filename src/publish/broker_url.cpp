// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/broker_url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pm48::publish {

std::string BrokerAddress::text() const {
    // parseBrokerUrl lets a colon into the host only from the bracketed form, so a colon here
    // means the brackets have to come back. Without them the port's colon could not be told from
    // the address's own.
    const bool v6 = host.find(':') != std::string::npos;
    return std::string(tls ? "mqtts://" : "mqtt://") + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

namespace {

// The cast is needed because isalnum is undefined for a negative char, which a non-ASCII byte can
// be.
bool hostNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'; }

ParsedBrokerUrl fail(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedBrokerUrl parseBrokerUrl(std::string_view url) {
    BrokerAddress a;
    std::string_view rest;
    if (url.starts_with("mqtt://")) {
        rest = url.substr(7);
    } else if (url.starts_with("mqtts://")) {
        rest = url.substr(8);
        a.tls = true;
        a.port = 8883;
    } else {
        return fail("takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]");
    }
    if (rest.ends_with('/')) rest.remove_suffix(1);
    // Comes before the split at the colon: me:pw@host would otherwise be refused as a bad port,
    // which hides the real reason.
    if (rest.find('@') != std::string_view::npos)
        return fail("takes no user name or password: give them in a file with --mqtt-credentials");
    if (rest.find_first_of("/?#") != std::string_view::npos) return fail("takes no path after the host and port");
    std::string_view port;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return fail("has an IPv6 address without its closing ']'");
        a.host = std::string(rest.substr(1, close - 1));
        std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return fail("has something else than :PORT after the address");
        if (!after.empty()) port = after.substr(1);
        // Dots are let through for addresses with an IPv4 tail, such as ::ffff:1.2.3.4.
        const bool v6 = !a.host.empty() && std::all_of(a.host.begin(), a.host.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        });
        if (!v6) return fail("has no IPv6 address between '[' and ']'");
    } else {
        // With no colon, substr takes the whole rest as the host. An IPv6 address without brackets
        // fails further down: "::1" splits into host ":" and port "1", and hostNameChar refuses
        // the colon.
        const std::size_t colon = rest.rfind(':');
        a.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) port = rest.substr(colon + 1);
        if (a.host.empty()) return fail("names no host");
        if (!std::all_of(a.host.begin(), a.host.end(), hostNameChar))
            return fail("has a host name with characters a host name cannot have");
    }
    // A null data pointer means that no port was written, so the scheme's default stays. "host:"
    // leaves an empty view that points into the URL, which is not null and is refused below.
    if (port.data() != nullptr) {
        int p = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        // from_chars stops at the first character it cannot use, so "1883x" parses as 1883 and
        // only the end check refuses it. A number too large for int is reported through ec.
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
            return fail("has a port that is not a number from 1 to 65535");
        a.port = p;
    }
    return {a, {}};
}

}  // namespace pm48::publish
