// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The broker as a test plays it: the publisher's calls are written down, and
// what the broker answers is queued by the test and told at the next
// service(), as a real client tells it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "publish/mqtt_transport.h"

namespace pm48::publish::test {

struct Published {
    MqttMessage message;
    int qos;
    std::uint64_t id;
};

class FakeTransport : public MqttTransport {
public:
    void setListener(MqttTransportListener* l) override { listener_ = l; }
    void connect() override {
        ++connects;
        connecting = true;
    }
    bool publish(const MqttMessage& m, int qos, std::uint64_t id) override {
        if (!connected) return false;
        published.push_back({m, qos, id});
        return true;
    }
    void disconnect() override {
        ++disconnects;
        connected = connecting = false;
    }
    void abort() override {
        ++aborts;
        connected = connecting = false;
        answers_.clear();
    }
    void service() override {
        auto answers = std::move(answers_);
        answers_.clear();
        for (auto& a : answers) a();
    }

    // What the broker does next, told at the next service().
    void accept() {
        answers_.push_back([this] {
            connecting = false;
            connected = true;
            listener_->connected();
        });
    }
    void refuse(ConnectFailure why, std::string detail = "refused") {
        answers_.push_back([this, why, detail] {
            connecting = false;
            listener_->connectFailed(why, detail);
        });
    }
    void drop(ConnectFailure why = ConnectFailure::Closed, std::string detail = "closed") {
        answers_.push_back([this, why, detail] {
            connected = false;
            listener_->connectionLost(why, detail);
        });
    }
    // The broker takes every message published so far that it has not taken.
    void ackAll() {
        answers_.push_back([this] {
            const std::size_t n = published.size();  // not those its answers bring
            for (std::size_t i = acked_; i < n; ++i) listener_->delivered(published[i].id);
            acked_ = std::max(acked_, n);
        });
    }
    void forgetUnacked() { acked_ = published.size(); }

    std::vector<Published> published;
    int connects = 0, disconnects = 0, aborts = 0;
    bool connecting = false, connected = false;

private:
    MqttTransportListener* listener_ = nullptr;
    std::vector<std::function<void()>> answers_;
    std::size_t acked_ = 0;
};

}  // namespace pm48::publish::test
