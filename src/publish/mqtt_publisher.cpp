// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_publisher.h"

#include "publish/discovery.h"
#include "publish/state_payload.h"

namespace pm48::publish {

namespace {
// Control messages (availability, link, discovery) have ids of their own.
constexpr std::uint64_t kControlBit = std::uint64_t{1} << 63;

// Moves readings from a bounded queue to the broker through the transport, as a state machine
// driven by tick(). The transport's answers arrive as connected(), delivered(), connectFailed()
// and connectionLost(), and pump() refills what may be in flight. Failures end in retryLater(),
// which chooses between another wait and the end. Control messages share the transport but carry
// the top bit in their ids, so a confirmation finds the right list. Nothing is locked: calls must
// come from one thread.
template <class F, class... A>
void tell(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace

MqttPublisher::MqttPublisher(MqttTransport& transport, std::function<std::int64_t()> monotonicMs,
                             PublisherSettings settings, PublisherEvents events)
    : transport_(transport),
      monotonicMs_(std::move(monotonicMs)),
      settings_(std::move(settings)),
      events_(std::move(events)),
      queue_(settings_.capacity) {
    transport_.setListener(this);
}

// The transport is only referenced and must outlive the publisher; it must not go on calling an
// object that is gone.
MqttPublisher::~MqttPublisher() { transport_.setListener(nullptr); }

void MqttPublisher::start() {
    if (state_ != State::Idle) return;
    // With nothing to record, add() takes no rows, and closeIfDone() closes once the removals are
    // confirmed.
    if (settings_.forget) finishing_ = true;
    connectNow();
}

void MqttPublisher::connectNow() {
    state_ = State::Connecting;
    connectStartedMs_ = now();
    transport_.connect();
}

void MqttPublisher::add(const record::Row& row) {
    if (finishing_ || state_ == State::Closed) return;
    const std::uint64_t before = queue_.dropped();
    queue_.push(row);
    // The count grew, so this row pushed an older one out; the flag is cleared at the next
    // connect.
    if (queue_.dropped() != before && !toldDropping_) {
        toldDropping_ = true;
        tell(events_.dropping, queue_.capacity());
    }
    // It goes out at the next tick, with the others that came meanwhile.
}

void MqttPublisher::setLink(bool up) {
    if (link_ == up) return;
    // Kept even without a connection: sendControls() publishes the latest value at the next
    // connect.
    link_ = up;
    if (state_ == State::Connected && !settings_.forget)
        sendControl({settings_.topics.link(), up ? "up" : "down", true});
}

void MqttPublisher::tick() {
    if (state_ == State::Closed || state_ == State::Idle) return;
    // May change state_ through the listener calls, so the state is looked at again below.
    transport_.service();
    pump();
    closeIfDone();
    if (state_ == State::Waiting && now() >= retryAtMs_) {
        connectNow();
    } else if (state_ == State::Connecting && now() - connectStartedMs_ >= settings_.connectTimeoutMs) {
        // abort() tells the listener nothing, so the retry has to be set up by hand.
        transport_.abort();
        retryLater(ConnectFailure::TimedOut,
                   "no answer within " + std::to_string(settings_.connectTimeoutMs / 1000) + " s", false);
    }
}

void MqttPublisher::finish() {
    // A second call does something only during a wait, which it cuts short.
    if (finishing_ && state_ != State::Waiting) return;
    finishing_ = true;
    if (state_ == State::Idle) {
        state_ = State::Closed;
    } else if (state_ == State::Waiting) {
        connectNow();
    } else {
        closeIfDone();
    }
}

void MqttPublisher::abandon() {
    if (state_ == State::Closed) return;
    if (state_ != State::Idle) transport_.abort();
    state_ = State::Closed;
}

void MqttPublisher::connected() {
    if (state_ != State::Connecting) return;
    state_ = State::Connected;
    connectedAtMs_ = now();
    const bool again = everConnected_ && outage_;
    everConnected_ = true;
    outage_ = false;
    toldFailure_.reset();
    toldDropping_ = false;
    // Only what was lost since the last connect: with 12 dropped in all and 5 by then, 7 are told.
    const std::uint64_t dropped = queue_.dropped() - droppedAtConnect_;
    droppedAtConnect_ = queue_.dropped();
    tell(events_.connected, again, queue_.size(), dropped);
    // Before pump(), so that "online" leaves ahead of the first reading.
    sendControls();
    pump();
    closeIfDone();
}

void MqttPublisher::sendControls() {
    const MeterTopics& t = settings_.topics;
    if (settings_.forget) {
        for (const MqttMessage& m : forgetMessages(t)) sendControl(m);
        return;
    }
    sendControl({t.availability(), "online", true});
    if (link_) sendControl({t.link(), *link_ ? "up" : "down", true});
    if (settings_.discovery)
        for (const MqttMessage& m : discoveryConfigs(t, settings_.softwareVersion)) sendControl(m);
}

void MqttPublisher::sendControl(const MqttMessage& message) {
    // When one message of a series fails, the state is no longer Connected and the rest are
    // skipped here.
    if (state_ != State::Connected) return;
    const std::uint64_t id = kControlBit | nextControlId_++;
    // Entered before publishing: if that fails, connectionLost() clears the whole set.
    controlsInFlight_.insert(id);
    // Retained messages at QoS 1 whatever the readings' QoS: the state a
    // dashboard keeps must not be lost.
    if (!transport_.publish(message, 1, id)) transport_.abort(), connectionLost(ConnectFailure::Closed, {});
}

void MqttPublisher::pump() {
    while (state_ == State::Connected && queue_.inFlight() < settings_.maxInFlight) {
        auto next = queue_.takeNext();
        if (!next) break;
        if (!transport_.publish({settings_.topics.state(), statePayload(next->second), false}, settings_.qos,
                                next->first)) {
            transport_.abort();
            // Moves the state to Waiting, which ends the loop; the reading not taken is queued for
            // sending again.
            connectionLost(ConnectFailure::Closed, {});
        }
    }
}

void MqttPublisher::delivered(std::uint64_t id) {
    if (id & kControlBit)
        controlsInFlight_.erase(id);
    else
        queue_.delivered(id);
    pump();
    closeIfDone();
}

void MqttPublisher::closeIfDone() {
    // Readings in flight still count in the queue's size, so this waits for their confirmation
    // too.
    if (!finishing_ || state_ != State::Connected || queue_.size() > 0 || !controlsInFlight_.empty()) return;
    if (!offlineSent_ && !settings_.forget) {
        // Closing takes two passes: the first sends "offline", and its confirmation calls this
        // again to disconnect. A clean disconnect makes the broker discard the will, so "offline"
        // has to be sent here.
        offlineSent_ = true;
        sendControl({settings_.topics.availability(), "offline", true});
        return;
    }
    transport_.disconnect();
    state_ = State::Closed;
}

void MqttPublisher::connectFailed(ConnectFailure why, const std::string& detail) {
    if (state_ != State::Connecting) return;
    retryLater(why, detail, false);
}

void MqttPublisher::connectionLost(ConnectFailure why, const std::string& detail) {
    if (state_ != State::Connected) return;
    backoff_.connectionHeld(now() - connectedAtMs_);
    queue_.resendInFlight();
    controlsInFlight_.clear();
    // The next connect publishes "online" again, so "offline" must follow once more.
    offlineSent_ = false;
    retryLater(why, detail, true);
}

void MqttPublisher::retryLater(ConnectFailure why, const std::string& detail, bool lost) {
    // At the end a broker out of reach gets one more try, not a wait for the next.
    const bool giveUp = finishing_ && !lost;
    // While finishing, a lost connection still gets a new try, but a try that fails closes the
    // publisher.
    state_ = giveUp ? State::Closed : State::Waiting;
    const std::int64_t wait = backoff_.next();
    retryAtMs_ = now() + wait;
    outage_ = true;
    if (lost) {
        toldFailure_ = std::pair{why, detail};
        // Each loss is told; later failed tries only when reason or detail differs from the last
        // one told.
        tell(events_.lost, why, detail, wait);
    } else if (toldFailure_ != std::pair{why, detail}) {
        toldFailure_ = std::pair{why, detail};
        tell(events_.unreachable, why, detail, giveUp ? -1 : wait);
    }
}

}  // namespace pm48::publish
