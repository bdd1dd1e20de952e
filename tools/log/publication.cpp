// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication.h"

#include <unistd.h>
#include <QDateTime>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "log_texts.h"
#include "publish/meter_id.h"

namespace pm48::log {

// Sends what a recording session produces to an MQTT broker and a Prometheus endpoint, whichever
// the command line asks for. setUp() comes first: it fills broker_ and metrics_, and the later
// methods take an empty one to mean that side is off. observe() then subscribes to rows, readings
// and serial bytes, but publishing starts only when meterFound() has a name for the meter. After
// that tick() moves the publisher on and copies its figures into the metrics, until finish() or
// abandon() ends it. forget() needs setUp() too, but no session.
Publication::Publication(const CommandLine& cmd, PublicationContext context)
    : cmd_(cmd), context_(std::move(context)) {}

int Publication::setUp() {
    if (!cmd_.mqtt.empty()) {
        broker_ = publish::parseBrokerUrl(cmd_.mqtt).address;
        if (!cmd_.mqttCredentials.empty()) {
            const publish::CredentialsRead read = publish::readCredentialsFile(cmd_.mqttCredentials);
            if (!read.credentials) {
                context_.say(read.error);
                return 2;
            }
            credentials_ = read.credentials;
        } else {
            // The environment is consulted only when no credentials file is named, so the two are
            // not mixed.
            credentials_ = publish::credentialsFromEnvironment([](const char* n) { return std::getenv(n); });
        }
        if (!cmd_.mqttCa.empty() && ::access(cmd_.mqttCa.c_str(), R_OK) != 0) {
            context_.say("cannot read " + cmd_.mqttCa + ": " + std::strerror(errno));
            return 2;
        }
    }
    if (!cmd_.metrics.empty()) {
        metrics_ = std::make_unique<publish::MeterMetrics>();
        std::string error;
        // The parse result is dereferenced untested, so cmd_.metrics must already be known to
        // parse. metrics_ is declared before server_, so the server is destroyed before the
        // registry it was started with.
        server_ = publish::MetricsServer::start(*publish::parseMetricsAddress(cmd_.metrics).address,
                                                metrics_->registry(), error);
        if (!server_) {
            context_.say(error);
            return 1;
        }
        // The notice shows the port the server reports, in case it differs from the one asked for.
        publish::MetricsAddress bound = *publish::parseMetricsAddress(cmd_.metrics).address;
        bound.port = server_->port();
        context_.notice(metricsServingText(bound.text()));
    }
    return 0;
}

// Call after setUp(), as broker_ and metrics_ decide what is subscribed. program is kept as a
// plain pointer for tick() and must stay alive as long as that is called.
void Publication::observe(LogSession& session, Program& program, record::ObservedBackend& serial) {
    program_ = &program;
    if (broker_)
        rows_ = session.rowWritten().subscribe([this](const record::Row& row) {
            // Rows that come before meterFound() has made the publisher are skipped, not kept for
            // later.
            if (publisher_) publisher_->add(row);
        });
    if (metrics_) {
        readings_ = session.readings().reading.subscribe(
            [this](const record::Reading& r) { metrics_->frameAccepted(r, QDateTime::currentMSecsSinceEpoch()); });
        bytes_ = serial.notified.subscribe([this](const SerialEvent& e, const std::vector<std::uint8_t>& bytes) {
            if (e.kind == SerialEvent::Kind::Received) tally_.feed(bytes);
        });
    }
}

std::unique_ptr<publish::MqttPublisher> Publication::makePublisher(const std::string& meter, bool forget) {
    const publish::MeterTopics topics{cmd_.mqttPrefix, meter};
    publish::MosquittoSettings ms;
    ms.broker = *broker_;
    // A broker drops the older of two connections with the same client id, so two recorders using
    // one meter name would push each other out.
    ms.clientId = "pm48-log-" + meter;
    ms.credentials = credentials_;
    ms.caFile = cmd_.mqttCa;
    // Forgetting leaves nothing behind, not even a will.
    if (!forget) ms.will = publish::MqttMessage{topics.availability(), "offline", true};
    transport_ = std::make_unique<publish::MosquittoTransport>(ms);

    publish::PublisherSettings settings;
    settings.topics = topics;
    settings.qos = cmd_.mqttQos;
    settings.discovery = cmd_.discovery;
    settings.softwareVersion = std::string("pm48-log ") + PM48_VERSION;
    settings.forget = forget;
    const std::string url = broker_->text();
    publish::PublisherEvents e;
    // The handlers look up context_ when they run, so a later setVoice() also applies to a
    // publisher already made. url and the state topic are copied because both are locals here.
    e.connected = [this, url, state = topics.state()](bool again, std::size_t kept, std::uint64_t dropped) {
        context_.notice(again ? brokerBackText(url, kept, dropped) : brokerConnectedText(url, state));
    };
    e.unreachable = [this, url](publish::ConnectFailure why, const std::string& detail, std::int64_t retryMs) {
        context_.say(brokerFailedText(why, url, detail, retryMs));
    };
    e.lost = [this, url](publish::ConnectFailure, const std::string& detail, std::int64_t retryMs) {
        context_.say(brokerLostText(url, detail, retryMs));
    };
    e.dropping = [this](std::size_t capacity) { context_.say(brokerFullText(capacity)); };
    return std::make_unique<publish::MqttPublisher>(*transport_, context_.monotonicMs, settings, e);
}

// The first name stays: later calls return at once, so the topics cannot change in mid-session.
void Publication::meterFound(const std::string& device) {
    if (!meter_.empty()) return;
    meter_ = !cmd_.name.empty() ? cmd_.name : publish::meterIdOfDevice(device);
    if (metrics_) metrics_->setMeter(meter_, broker_.has_value());
    if (broker_) {
        publisher_ = makePublisher(meter_, false);
        publisher_->start();
    }
}

// The link state is set before the publisher's own tick, and the queue figures are read after it,
// so the metrics show what that tick left.
void Publication::tick() {
    if (program_ && !meter_.empty()) {
        // The window's own watchdog: frames within the last 2 to 3 seconds.
        const bool up = program_->form.Image3.visible();
        if (publisher_) publisher_->setLink(up);
        if (metrics_) metrics_->setLink(up);
    }
    if (publisher_) publisher_->tick();
    if (metrics_) {
        metrics_->setFramesFailed(tally_.failed());
        if (publisher_) metrics_->setBrokerQueue(publisher_->queued(), publisher_->dropped());
    }
}

// This only asks for the end; finished() tells when it is reached, and is true at once without a
// publisher.
void Publication::finish() {
    if (publisher_) publisher_->finish();
}

std::size_t Publication::abandon() {
    if (!publisher_) return 0;
    // Those dropped for room never reached it either.
    const std::size_t left = publisher_->queued() + static_cast<std::size_t>(publisher_->dropped());
    publisher_->abandon();
    return left;
}

// No frame has named a device here, so the port option stands in for it. The name must match the
// one published under, or other topics are addressed.
void Publication::forget() {
    meter_ = !cmd_.name.empty() ? cmd_.name : publish::meterIdOfDevice(cmd_.port);
    publisher_ = makePublisher(meter_, true);
    publisher_->start();
}

}  // namespace pm48::log
