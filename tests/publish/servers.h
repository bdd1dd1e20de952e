// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real servers the readings go to, as the tests start them: Mosquitto
// and Prometheus from their Debian packages on free ports with configs of
// their own, a subscriber (mosquitto_sub) that writes down what it gets, a
// test CA with a certificate for localhost and one for another name, and
// peers that misbehave on purpose. Waits are for events, with generous
// limits; nothing here measures how long anything took.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim_process.h"

namespace pm48::publish::test {

using sim::test::ChildProcess;

// A TCP port on 127.0.0.1 that nothing listens on just now.
int freePort();
// Something accepts connections on the port.
bool accepting(int port);
// GET over HTTP with curl: the body, empty on any failure.
std::string httpGet(const std::string& url);

// A CA and two server certificates it signed: one for localhost and
// 127.0.0.1, one for wrong.example. Made once, with openssl.
struct TestCa {
    std::string dir, caCert, goodCert, goodKey, wrongCert, wrongKey;
};
const TestCa& testCa();

struct BrokerConfig {
    // With TLS: "good" or "wrong", the certificate the broker shows.
    std::string certificate;
    // With a login: only this user and password are let in.
    std::string user, password;
    // Sessions and their messages kept over a restart (stopped with SIGTERM).
    bool persistence = false;
};

class Mosquitto {
public:
    explicit Mosquitto(BrokerConfig config = {});
    ~Mosquitto();
    int port() const { return port_; }
    // SIGTERM, waited for: with persistence its sessions are saved.
    void stop();
    // Again, on the same port.
    void start();
    std::string log() const;

private:
    bool launch();
    BrokerConfig config_;
    std::string dir_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

// mosquitto_sub on topics, every message as "topic payload" on a line.
class Subscriber {
public:
    // persistent: a session of its own at QoS 1 that outlives a restart.
    Subscriber(const Mosquitto& broker, std::vector<std::string> topics, bool persistent = false,
               std::vector<std::string> extra = {});
    ~Subscriber();
    std::vector<std::string> lines() const;
    // The payloads on one topic, in order.
    std::vector<std::string> payloads(const std::string& topic) const;

private:
    std::string file_;
    std::unique_ptr<ChildProcess> process_;
};

// A peer on a port that is no MQTT broker: it closes each connection at
// once, or answers with bytes that are not MQTT.
class FakePeer {
public:
    enum class Kind { Closes, Garbage };
    explicit FakePeer(Kind kind);
    ~FakePeer();
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class Prometheus {
public:
    // Scrapes 127.0.0.1:targetPort every second.
    explicit Prometheus(int targetPort);
    ~Prometheus();
    // The value of an instant query's first sample; empty when there is none.
    std::string query(const std::string& expression) const;
    std::string log() const;

private:
    std::string dir_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace pm48::publish::test
