// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings to an MQTT broker: an observer of the recording's rows that
// never holds it up. Each row goes into a bounded queue and on to the broker
// at the next tick while it is connected, with those that came meanwhile
// (one wake-up of the broker for a few readings, not one each), at most
// maxInFlight at a time; a reading stays
// queued until the broker has it, so a broken connection costs none (the
// ones in flight go again: duplicates only across a reconnect, and always in
// order). While the broker cannot be reached the readings wait, with their
// own times, and the tries go on with back-off (1 s doubling to 60 s). At
// every connect the retained availability ("online"), the link state and
// Home Assistant's discovery configs go out first. The clock is passed in,
// so the back-off and the time limits are tested in virtual time.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "publish/backoff.h"
#include "publish/meter_topics.h"
#include "publish/mqtt_transport.h"
#include "publish/reading_queue.h"
#include "record/reading.h"

namespace pm48::publish {

struct PublisherSettings {
    MeterTopics topics;
    int qos = 1;
    bool discovery = true;
    std::string softwareVersion;  // in the discovery's device block
    std::size_t capacity = ReadingQueue::kDefaultCapacity;
    std::size_t maxInFlight = 500;
    std::int64_t connectTimeoutMs = 30'000;
    // Only removes the meter from the broker (its discovery configs, its
    // retained availability and link) and finishes.
    bool forget = false;
};

struct PublisherEvents {
    // Connected; after an outage, with the readings kept meanwhile and those
    // dropped for room.
    std::function<void(bool again, std::size_t kept, std::uint64_t dropped)> connected;
    // A try failed: told once an outage, and again when the reason changes;
    // retryMs is -1 for the last try at the end.
    std::function<void(ConnectFailure why, const std::string& detail, std::int64_t retryMs)> unreachable;
    std::function<void(ConnectFailure why, const std::string& detail, std::int64_t retryMs)> lost;
    // The queue is full and the oldest readings go: told once an outage.
    std::function<void(std::size_t capacity)> dropping;
};

class MqttPublisher : private MqttTransportListener {
public:
    MqttPublisher(MqttTransport& transport, std::function<std::int64_t()> monotonicMs, PublisherSettings settings,
                  PublisherEvents events);
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;
    ~MqttPublisher() override;

    // The first connect.
    void start();
    void add(const record::Row& row);
    // Whether data arrives from the meter; published when it changes.
    void setLink(bool up);
    // A few times a second: the network's work, the next try when its wait is over.
    void tick();
    // No more readings: deliver those queued, then "offline", then
    // disconnect. A wait for the next try is cut short, and a try that fails
    // from now on is the last.
    void finish();
    // Gives up on what is left: the connection is dropped.
    void abandon();

    // Finished and disconnected, or abandoned.
    bool done() const { return state_ == State::Closed; }
    bool isConnected() const { return state_ == State::Connected; }
    std::size_t queued() const { return queue_.size(); }
    std::uint64_t dropped() const { return queue_.dropped(); }
    const MeterTopics& topics() const { return settings_.topics; }

private:
    enum class State { Idle, Connecting, Connected, Waiting, Closed };

    void connected() override;
    void connectFailed(ConnectFailure why, const std::string& detail) override;
    void connectionLost(ConnectFailure why, const std::string& detail) override;
    void delivered(std::uint64_t id) override;

    void connectNow();
    void sendControl(const MqttMessage& message);
    void sendControls();
    void pump();
    void closeIfDone();
    void retryLater(ConnectFailure why, const std::string& detail, bool lost);
    std::int64_t now() const { return monotonicMs_(); }

    MqttTransport& transport_;
    std::function<std::int64_t()> monotonicMs_;
    PublisherSettings settings_;
    PublisherEvents events_;
    ReadingQueue queue_;
    Backoff backoff_;
    State state_ = State::Idle;
    std::int64_t connectStartedMs_ = 0;
    std::int64_t connectedAtMs_ = 0;
    std::int64_t retryAtMs_ = 0;
    std::optional<bool> link_;
    std::set<std::uint64_t> controlsInFlight_;
    std::uint64_t nextControlId_ = 0;
    bool finishing_ = false;
    bool offlineSent_ = false;
    bool everConnected_ = false;
    bool outage_ = false;  // a failure was told since the last connect
    std::optional<std::pair<ConnectFailure, std::string>> toldFailure_;
    bool toldDropping_ = false;
    std::uint64_t droppedAtConnect_ = 0;
};

}  // namespace pm48::publish
