// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MQTT seam over libmosquitto, run inside the caller's own loop: no
// thread of its own, no callback at an odd moment. A message is written to
// the socket when it is published, and service() reads the broker's answers,
// writes what the socket could not take and keeps the connection alive. Only
// the connect runs on a thread of its own, as long as it takes to look up the
// host name and start the connection: a slow name server must not hold up
// the caller. Each connection gets a fresh client, so nothing the library
// kept of an old one is sent again behind the publisher's back.
#include <memory>
#include <optional>
#include <string>

#include "publish/broker_url.h"
#include "publish/credentials.h"
#include "publish/mqtt_transport.h"

namespace pm48::publish {

struct MosquittoSettings {
    BrokerAddress broker;
    std::string clientId;
    std::optional<Credentials> credentials;
    // With TLS: the certificates to trust; empty: the system's.
    std::string caFile;
    // Published by the broker when the connection ends without a word.
    std::optional<MqttMessage> will;
    int keepAliveS = 30;
};

class MosquittoTransport : public MqttTransport {
public:
    explicit MosquittoTransport(MosquittoSettings settings);
    // Waits for a connect in progress to return (a host name being looked up).
    ~MosquittoTransport() override;
    MosquittoTransport(const MosquittoTransport&) = delete;
    MosquittoTransport& operator=(const MosquittoTransport&) = delete;

    void setListener(MqttTransportListener* listener) override { listener_ = listener; }
    void connect() override;
    bool publish(const MqttMessage& message, int qos, std::uint64_t id) override;
    void disconnect() override;
    void abort() override;
    void service() override;

private:
    struct Connection;
    void fail(ConnectFailure why, const std::string& detail);

    MosquittoSettings settings_;
    MqttTransportListener* listener_ = nullptr;
    std::unique_ptr<Connection> connection_;
};

}  // namespace pm48::publish
