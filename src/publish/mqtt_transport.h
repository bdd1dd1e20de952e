// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam between the publisher and an MQTT client library: connect, hand
// over a message, disconnect, and a service call a few times a second that
// does the network's work and tells the listener what came of it. Nothing
// here waits for the network, and the listener is told only from inside
// service(), never from inside connect() or publish(). The tests put a fake
// in its place and play the broker in virtual time.
#include <cstdint>
#include <string>

#include "publish/mqtt_message.h"

namespace pm48::publish {

enum class ConnectFailure {
    Unreachable,   // no connection: no such host, refused, no route, …
    LoginRefused,  // the broker turned the user name or password down, or the client
    Tls,           // the TLS handshake failed: a certificate not trusted or for another name
    Protocol,      // the other end does not speak MQTT
    Closed,        // the broker closed the connection
    TimedOut,      // no answer in time
};

class MqttTransportListener {
public:
    virtual ~MqttTransportListener() = default;
    // The broker accepted the connection.
    virtual void connected() = 0;
    // A connect ended without a connection.
    virtual void connectFailed(ConnectFailure why, const std::string& detail) = 0;
    // An accepted connection ended without disconnect().
    virtual void connectionLost(ConnectFailure why, const std::string& detail) = 0;
    // The broker has the message (QoS 1), or it went out (QoS 0).
    virtual void delivered(std::uint64_t id) = 0;
};

class MqttTransport {
public:
    virtual ~MqttTransport() = default;
    virtual void setListener(MqttTransportListener* listener) = 0;
    // Starts a connection; connected() or connectFailed() follows.
    virtual void connect() = 0;
    // Hands one message over while connected; false when it cannot be taken
    // now (the connection is going).
    virtual bool publish(const MqttMessage& message, int qos, std::uint64_t id) = 0;
    // Ends the connection cleanly (the broker drops the will); nothing is told after it.
    virtual void disconnect() = 0;
    // Drops the connection, or the attempt, without a word to the broker;
    // nothing is told about it.
    virtual void abort() = 0;
    // Reads, writes and keeps the connection alive; tells the listener.
    virtual void service() = 0;
};

}  // namespace pm48::publish
